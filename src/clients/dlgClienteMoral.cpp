/*
 * Edits the file of a legal person, using the client record and the shared machinery of
 * EditorCliente. The constructor builds the pages, then binds the events, and only then loads the
 * record, since ModeloAControles writes into controls that must already exist. ControlesAModelo
 * takes the values back into cliente. Company data without fields of its own uses the
 * individual's: the date of incorporation is held as the date of birth and the activity as the
 * occupation.
 */
#include "dlgClienteMoral.h"

#include <wx/panel.h>

#include "Ayuda.h"
#include "Caches.h"
#include "ReglasCliente.h"

dlgClienteMoral::dlgClienteMoral(wxWindow* parent, int iRecord)
    : EditorCliente(parent, "Expediente Persona Moral",
                    {kIdPromotor, kIdSucursal, kIdTipoPersona, kIdEstatus, kIdMotivoBaja, kIdFechaSolicitud, kIdGuardar,
                     kIdAyuda},
                    true) {
    {
        wxPanel* p = pagina("    Generales", true);
        MarcoCampos marco(p, p->GetSizer(), 2);
        marco.filaVacia();
        razonSocial = amarillo(marco.texto(L"Razón Social:", kIdTexto, 61, 100));
        rfc = amarillo(marco.texto("RFC:", kIdTexto, 21, 20));
        actividad = selectorDe(marco, "Actividad o Giro:", kIdActividad, 400, gMapOcupaciones, nombreEntrada<Ocupacion>);
        marco.etiqueta(L"Fecha de Constitución:");
        fechaConstitucion = creaFecha(marco.caja(), kIdFechaConstitucion, 14);
        marco.agrega(fechaConstitucion);
        marco.filaVacia();
        // These five controls are inherited members, labelled here for the legal representative,
        // so the representative occupies the record's own name, CURP and voter card fields.
        paterno = amarillo(marco.texto("Parteno Rep. Legal:", kIdTexto, 21, 20));
        materno = marco.texto("Materno Rep. Legal:", kIdTexto, 21, 20);
        nombre = amarillo(marco.texto("Nombre Rep. Legal:", kIdTexto, 31, 80));
        curp = amarillo(marco.texto("CURP Rep. Legal:", kIdTexto, 21, 20));
        ife = amarillo(marco.texto("No. de IFE Rep. Legal:", kIdTexto, 21, 20));
    }
    {
        wxPanel* p = pagina("Domicilio");
        MarcoCampos marco(p, p->GetSizer(), 4);
        // A new state or municipality leaves what hangs from it unchosen, so that the save asks
        // for it again instead of storing an address of another state.
        domicilio(marco, {kIdColonia, kIdMunicipio, kIdEstado, kIdLocalidad}, L"Teléfono:", nullptr);
        correo = marco.texto(L"Correo Electrónico:", kIdTexto, 41, 80);
    }
    {
        wxPanel* p = pagina(L"Estadísticos");
        MarcoCampos marco(p, p->GetSizer(), 2);
        marco.filaVacia();
        tipoCliente = selectorDe(marco, "Tipo Cliente:", kIdTipoCliente, 200, gMapTiposCliente, descripcionEntrada<TipoCliente>);
        marco.filaVacia();
        motivoIngreso = selectorDe(marco, "Motivo de Ingreso:", kIdMotivoIngreso, 200, gMapMotivosIngreso,
                                   descripcionEntrada<MotivoIngreso>);
        marco.filaVacia();
        medioEntero = selectorDe(marco, "Medio se Entero:", kIdMedioEntero, 200, gMapMediosEntero,
                                 descripcionEntrada<MediosEntero>);
        marco.filaVacia();
    }
    {
        wxPanel* p = pagina("Observaciones");
        MarcoCampos marco(p, p->GetSizer(), 2);
        marco.filaVacia();
        observaciones = marco.texto("Observaciones:", kIdTexto, 71, static_cast<int>(Cliente::kObservaciones),
                                    wxTE_MULTILINE);
    }
    pagina("Foto");
    pagina("Firma");
    botonesSelector(actividad);
    enlazaComunes();

    // The lambda below outlives this constructor. That is sound because c names the member
    // cliente, which lives as long as the dialog, and not a local copy.
    Cliente& c = cliente;
    // The chosen activity goes into the record at the moment of selection, which is why
    // ControlesAModelo has no line for it.
    porPosicion(this, actividad, gMapOcupaciones, "Ocupacion ", [&c](int id) { asigna(c, c.ocupacion, id); });
    Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { cliente.SetFechaNacimiento(fechaDe(fechaConstitucion)); },
         kIdFechaConstitucion);

    carga(iRecord);
    termina(paterno);
}

void dlgClienteMoral::ModeloAControles() {
    const Cliente& c = cliente;
    muestraEncabezado();
    muestraComunes();
    // ChangeValue raises no text event, so showing a record does not look like typing by the user.
    razonSocial->ChangeValue(fromLatin1(c.razonSocial));
    muestraFecha(fechaConstitucion, c.fechaNacimiento);
    muestraEnSelector(actividad, nombreDe(gMapOcupaciones, c.ocupacion));
}

void dlgClienteMoral::ControlesAModelo() {
    Cliente& c = cliente;
    Trazar("", gNumClientes);
    // The copies come from the codes already held in the record, not from the selectors: with
    // estado 19, estadoNacimiento becomes 19 as well.
    asigna(c, c.estadoNacimiento, c.estado);
    asigna(c, c.municipioNacimiento, c.municipio);
    leeEncabezado();
    leeComunes();
    c.SetRazonSocial(textoMayusculasLatin1(razonSocial));
    // Read again although the date event already stores it, because a date the user never touched
    // raises no event.
    c.SetFechaNacimiento(fechaDe(fechaConstitucion));
    c.SetFechaSolicitud(fechaDe(fechaSolicitud));
}
