#include "dlgClienteMoral.h"

#include <wx/panel.h>

#include "Ayuda.h"
#include "Caches.h"
#include "ReglasCliente.h"

namespace {

const wxColour kAmarillo(255, 255, 200);
const wxColour kGris(237, 236, 235);

wxPanel* pagina(wxNotebook* libro, const wxString& titulo, bool elegida = false) {
    auto* panel = new wxPanel(libro, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    panel->SetSizer(new wxBoxSizer(wxVERTICAL));
    libro->AddPage(panel, titulo, elegida);
    return panel;
}

template <class W>
W* amarillo(W* w) {
    w->SetBackgroundColour(kAmarillo);
    return w;
}

template <class M, class F>
wxOwnerDrawnComboBox* selectorDe(MarcoCampos& marco, const wxString& etiqueta, int id, int pixeles, const M& mapa,
                                 F texto) {
    auto* s = amarillo(marco.selector(etiqueta, id, pixeles));
    llenaSelector(s, mapa, texto);
    return s;
}
template <class E>
wxString descripcion(const E& e) { return fromLatin1(e.descripcion); }
template <class E>
wxString nombreDeEntrada(const E& e) { return fromLatin1(e.nombre); }

}  // namespace

dlgClienteMoral::dlgClienteMoral(wxWindow* parent, int iRecord)
    : DialogoEditor(parent, {"Expediente Persona Moral", kIdGuardar, kIdAyuda, kAyudaClientes, " F10-Guardar",
                             " F10-Guardar", "Registrar ?", false}) {
    {
        MarcoCampos marco(this, cuerpo(), 4, 0, wxALL | wxALIGN_CENTER_HORIZONTAL);
        promotor = amarillo(marco.selector("Promotor:", kIdPromotor, 300));
        llenaPromotores(promotor);
        sucursal = selectorDe(marco, "Sucursal:", kIdSucursal, 200, gMapSucursales, nombreDeEntrada<Sucursal>);
        tipoPersona = amarillo(marco.selector("Tipo de Persona:", kIdTipoPersona, 200));
        if (gMapPersonas.count(2)) tipoPersona->Append(fromLatin1(gMapPersonas[2].descripcion));
        noSolicitud = marco.texto("No. de Solicitud:", kIdTexto, 11, 10, wxTE_RIGHT);
        campoCalculado(noSolicitud);
        marco.etiqueta("Fecha de Solicitud:");
        fechaSolicitud = creaFecha(marco.caja(), kIdFechaSolicitud, 14);
        marco.agrega(fechaSolicitud);
        clave = marco.texto("Clave:", kIdTexto, 21, 20);
        campoCalculado(clave);
        estatus = amarillo(marco.selector("Estatus:", kIdEstatus, 200));
        motivoBaja = marco.selector("Motivo Baja:", kIdMotivoBaja, 200);
        llenaSelector(motivoBaja, gMapMotivosBaja, descripcion<MotivoBaja>);
        motivoBaja->SetBackgroundColour(kGris);
        motivoBaja->Disable();
    }
    notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    cuerpo()->Add(notebook, 0, wxEXPAND, 0);
    {
        wxPanel* p = pagina(notebook, "    Generales", true);
        MarcoCampos marco(p, p->GetSizer(), 2);
        marco.filaVacia();
        razonSocial = amarillo(marco.texto(L"Razón Social:", kIdTexto, 61, 100));
        rfc = amarillo(marco.texto("RFC:", kIdTexto, 21, 20));
        actividad = selectorDe(marco, "Actividad o Giro:", kIdActividad, 400, gMapOcupaciones, nombreDeEntrada<Ocupacion>);
        marco.etiqueta(L"Fecha de Constitución:");
        fechaConstitucion = creaFecha(marco.caja(), kIdFechaConstitucion, 14);
        marco.agrega(fechaConstitucion);
        marco.filaVacia();
        paterno = amarillo(marco.texto("Parteno Rep. Legal:", kIdTexto, 21, 20));
        materno = marco.texto("Materno Rep. Legal:", kIdTexto, 21, 20);
        nombre = amarillo(marco.texto("Nombre Rep. Legal:", kIdTexto, 31, 80));
        curp = amarillo(marco.texto("CURP Rep. Legal:", kIdTexto, 21, 20));
        ife = amarillo(marco.texto("No. de IFE Rep. Legal:", kIdTexto, 21, 20));
    }
    {
        wxPanel* p = pagina(notebook, "Domicilio");
        MarcoCampos marco(p, p->GetSizer(), 4);
        marco.filaVacia();
        calle = amarillo(marco.texto("Calle:", kIdTexto, 41, 50));
        marco.vacio(2);
        noExterior = amarillo(marco.texto("No. Ext.:", kIdTexto, 11, 10));
        noInterior = marco.texto("No. Int.:", kIdTexto, 11, 10);
        // A new state or municipality leaves what hangs from it unchosen, so that the save asks
        // for it again instead of storing an address of another state.
        construyeDomicilio(this, marco, {kIdColonia, kIdMunicipio, kIdEstado, kIdTexto}, false,
                           [this](Nivel nivel, int id, long elCp) {
                               switch (nivel) {
                               case Nivel::Estado:
                                   cliente.estado = id;
                                   reiniciaPorEstado(cliente);
                                   break;
                               case Nivel::Municipio:
                                   cliente.municipio = id;
                                   reiniciaPorMunicipio(cliente);
                                   break;
                               case Nivel::Colonia:
                                   cliente.colonia = id;
                                   cliente.cp = static_cast<int>(elCp);
                                   cliente.modified = true;
                                   return;
                               }
                               cp->ChangeValue(wxString());
                           });
        for (wxWindow* w : {static_cast<wxWindow*>(colonia), static_cast<wxWindow*>(municipio),
                            static_cast<wxWindow*>(estado), static_cast<wxWindow*>(cp)})
            w->SetBackgroundColour(kAmarillo);
        localidad = selectorDe(marco, "Localidad:", kIdLocalidad, 300, gMapLocalidades, nombreDeEntrada<Localidad>);
        marco.vacio(2);
        entreCalles = marco.texto("Entre Calles:", kIdTexto, 51, 50);
        marco.vacio(2);
        referencia = marco.texto("Referencia Domicilio:", kIdTexto, 51, 50);
        marco.vacio(2);
        telefono = marco.texto(L"Teléfono:", kIdTexto, 21, 20);
        marco.vacio(2);
        correo = marco.texto(L"Correo Electrónico:", kIdTexto, 41, 80);
    }
    {
        wxPanel* p = pagina(notebook, L"Estadísticos");
        MarcoCampos marco(p, p->GetSizer(), 2);
        marco.filaVacia();
        tipoCliente = selectorDe(marco, "Tipo Cliente:", kIdTipoCliente, 200, gMapTiposCliente, descripcion<TipoCliente>);
        marco.filaVacia();
        motivoIngreso = selectorDe(marco, "Motivo de Ingreso:", kIdMotivoIngreso, 200, gMapMotivosIngreso,
                                   descripcion<MotivoIngreso>);
        marco.filaVacia();
        medioEntero = selectorDe(marco, "Medio se Entero:", kIdMedioEntero, 200, gMapMediosEntero,
                                 descripcion<MediosEntero>);
        marco.filaVacia();
    }
    {
        wxPanel* p = pagina(notebook, "Observaciones");
        MarcoCampos marco(p, p->GetSizer(), 2);
        marco.filaVacia();
        observaciones = marco.texto("Observaciones:", kIdTexto, 71, static_cast<int>(Cliente::kObservaciones),
                                    wxTE_MULTILINE);
    }
    pagina(notebook, "Foto");
    pagina(notebook, "Firma");
    for (wxOwnerDrawnComboBox* s : {promotor, sucursal, tipoPersona, estatus, motivoBaja, colonia, municipio, estado,
                                    localidad, tipoCliente, motivoIngreso, medioEntero, actividad})
        botonesSelector(s);

    Cliente& c = cliente;
    enlazaPromotor(this, promotor, c);
    porPosicion(this, sucursal, gMapSucursales, "Sucursal ", [this](int id) {
        asigna(cliente, cliente.sucursal, id);
        aplicaSucursal(this, cliente, clave);
    });
    porDescripcion(this, tipoPersona, gMapPersonas, "Persona ", [&c](int id) { asigna(c, c.tipoPersona, id); });
    porDescripcion(this, estatus, gMapEstatusCliente, "Estatus Cliente ", [this](int id) {
        asigna(cliente, cliente.estatus, id);
        aplicaEstatus(this, cliente, clave, motivoBaja);
    });
    porPosicion(this, localidad, gMapLocalidades, "Localidad", [&c](int id) { asigna(c, c.localidad, id); });
    porPosicion(this, tipoCliente, gMapTiposCliente, "Tipo Cliente ", [&c](int id) { asigna(c, c.tipoCliente, id); });
    porPosicion(this, motivoIngreso, gMapMotivosIngreso, "Motivo Ingreso ",
                [&c](int id) { asigna(c, c.motivoIngreso, id); });
    porPosicion(this, medioEntero, gMapMediosEntero, "Medio se Entero ", [&c](int id) { asigna(c, c.medioEntero, id); });
    porPosicion(this, actividad, gMapOcupaciones, "Ocupacion ", [&c](int id) { asigna(c, c.ocupacion, id); });
    porPosicion(this, motivoBaja, gMapMotivosBaja, "MotivoBaja", [&c](int id) { asigna(c, c.motivoBaja, id); });
    Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { cliente.SetFechaSolicitud(fechaDe(fechaSolicitud)); },
         kIdFechaSolicitud);
    Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { cliente.SetFechaNacimiento(fechaDe(fechaConstitucion)); },
         kIdFechaConstitucion);

    cliente.Clear();
    if (iRecord == -1) {
        cliente.isNew = true;
        llenaEstatus(estatus, true, 0);
        asigna(cliente, cliente.noSolicitud, cliente.NextSolicitud());
        noSolicitud->ChangeValue(wxString::Format("%i", cliente.noSolicitud));
        sucursal->SetValue(fromLatin1(gNombreSucursal));
        asigna(cliente, cliente.sucursal, gSucursalID);
        Trazar("SucursalID ", gSucursalID);
    } else {
        sucursal->Disable();
        if (const Cliente* enCache = clienteEnPosicion(iRecord)) {
            Trazar("Estatus cliente ID ", enCache->estatus);
            llenaEstatus(estatus, false, enCache->estatus);
            cliente = *enCache;
            Trazar("Cliente " + cliente.nombre);
            ModeloAControles();
        }
    }
    termina(paterno);
}

void dlgClienteMoral::ModeloAControles() {
    const Cliente& c = cliente;
    muestraEnSelector(promotor, nombrePromotor(c.promotor));
    muestraEnSelector(sucursal, nombreDe(gMapSucursales, c.sucursal));
    muestraEnSelector(tipoPersona, descripcionDe(gMapPersonas, c.tipoPersona));
    noSolicitud->ChangeValue(wxString::Format("%i", c.noSolicitud));
    muestraFecha(fechaSolicitud, c.fechaSolicitud);
    muestraEnSelector(estatus, descripcionDe(gMapEstatusCliente, c.estatus));
    if (c.estatus == 4) estatus->Disable();
    clave->ChangeValue(fromLatin1(c.clave));
    paterno->ChangeValue(fromLatin1(c.paterno));
    materno->ChangeValue(fromLatin1(c.materno));
    nombre->ChangeValue(fromLatin1(c.nombre));
    razonSocial->ChangeValue(fromLatin1(c.razonSocial));
    rfc->ChangeValue(fromLatin1(c.rfc));
    curp->ChangeValue(fromLatin1(c.curp));
    ife->ChangeValue(fromLatin1(c.ife));
    muestraFecha(fechaConstitucion, c.fechaNacimiento);
    calle->ChangeValue(fromLatin1(c.calle));
    noExterior->ChangeValue(fromLatin1(c.noExterior));
    noInterior->ChangeValue(fromLatin1(c.noInterior));
    muestraDomicilio(c.estado, c.municipio, c.colonia, c.cp);
    muestraEnSelector(localidad, nombreDe(gMapLocalidades, c.localidad));
    entreCalles->ChangeValue(fromLatin1(c.entreCalles));
    referencia->ChangeValue(fromLatin1(c.referencia));
    telefono->ChangeValue(fromLatin1(c.telefonoCasa));
    correo->ChangeValue(fromLatin1(c.correo));
    muestraEnSelector(tipoCliente, descripcionDe(gMapTiposCliente, c.tipoCliente));
    muestraEnSelector(motivoIngreso, descripcionDe(gMapMotivosIngreso, c.motivoIngreso));
    muestraEnSelector(medioEntero, descripcionDe(gMapMediosEntero, c.medioEntero));
    observaciones->ChangeValue(fromLatin1(c.observaciones));
    muestraEnSelector(actividad, nombreDe(gMapOcupaciones, c.ocupacion));
    cliente.SelectMotivoBaja();
    muestraEnSelector(motivoBaja, descripcionDe(gMapMotivosBaja, cliente.motivoBaja));
}

void dlgClienteMoral::ControlesAModelo() {
    Cliente& c = cliente;
    Trazar("", gNumClientes);
    asigna(c, c.estadoNacimiento, c.estado);
    asigna(c, c.municipioNacimiento, c.municipio);
    asigna(c, c.noSolicitud, static_cast<int>(enteroDe(noSolicitud->GetValue())));
    c.SetClave(textoMayusculasLatin1(clave));
    c.SetPaterno(textoMayusculasLatin1(paterno));
    c.SetMaterno(textoMayusculasLatin1(materno));
    c.SetNombre(textoMayusculasLatin1(nombre));
    c.SetRazonSocial(textoMayusculasLatin1(razonSocial));
    c.SetRFC(textoMayusculasLatin1(rfc));
    c.SetCURP(textoMayusculasLatin1(curp));
    c.SetIFE(textoMayusculasLatin1(ife));
    c.SetCalle(textoMayusculasLatin1(calle));
    c.SetNoExterior(textoMayusculasLatin1(noExterior));
    c.SetNoInterior(textoMayusculasLatin1(noInterior));
    c.SetEntreCalles(textoMayusculasLatin1(entreCalles));
    c.SetReferencia(textoMayusculasLatin1(referencia));
    c.SetTelefonoCasa(textoMayusculasLatin1(telefono));
    c.SetCorreo(textoMayusculasLatin1(correo));
    c.SetObservaciones(textoMayusculasLatin1(observaciones));
    c.SetUsuario(gSerieUsuario);
    c.SetFechaNacimiento(fechaDe(fechaConstitucion));
    c.SetFechaSolicitud(fechaDe(fechaSolicitud));
}

void dlgClienteMoral::Escribir() { escribeRegistro(cliente, gMapClientes, gNumClientes); }
