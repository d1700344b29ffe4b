/*
 * Edits one individual client through pages of controls over a single record, the inherited member
 * cliente. The constructor creates the controls page by page, binds the events, and only then
 * loads a record. ModeloAControles copies the record to the controls and ControlesAModelo copies
 * the typed fields back, while selector choices and the birth date enter the record as they are
 * made. Queries made here read their rows from the global gResultado and then empty it.
 * gMapMunicipios serves both the birth state and the address state, so the order of loads matters.
 */
#include "dlgCliente.h"

#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/panel.h>

#include <cstdio>

#include "Ayuda.h"
#include "Caches.h"
#include "Imagenes.h"
#include "ReglasCliente.h"
#include "dlgBusqueda.h"

namespace {

// A money field shows an amount as 1,234.50.
wxString dinero(double v) { return fromLatin1(formatMoney(v)); }

double importeDe(const wxTextCtrl* campo) { return parseMoney(toLatin1(campo->GetValue())); }

// Raises the modified flag only on a real change: a stored 800 with 800 in the field leaves it
// alone, while 950 is stored and raises it. miembro must be a member of c itself, since the flag
// raised is c's.
void asignaImporte(Cliente& c, double& miembro, double valor) {
    if (miembro == valor) return;
    miembro = valor;
    c.modified = true;
}

}  // namespace

// The control pointers have no initial value in the class, so the pages that create them must be
// built before the selector buttons, the bindings or anything else here uses them.
dlgCliente::dlgCliente(wxWindow* parent, int iRecord)
    : EditorCliente(parent, "Expediente Persona Fisica",
                    {kIdPromotor, kIdSucursal, kIdTipoPersona, kIdEstatus, kIdMotivoBaja, kIdFechaSolicitud, kIdGuardar,
                     kIdAyuda},
                    false) {
    construyeGenerales(pagina("    Generales", true));
    construyePaginaDomicilio(pagina("Domicilio"));
    construyeEstadisticos(pagina(L"Estadísticos"));
    construyeTrabajo(pagina("Trabajo"));
    construyeConyuge(pagina("Conyuge"));
    {
        wxPanel* p = pagina("Observaciones");
        MarcoCampos marco(p, p->GetSizer(), 2);
        marco.filaVacia();
        observaciones = marco.texto("Observaciones:", kIdTexto, 71, static_cast<int>(Cliente::kObservaciones),
                                    wxTE_MULTILINE);
    }
    {
        wxPanel* p = pagina("Foto");
        auto* caja = new wxStaticBoxSizer(wxVERTICAL, p);
        p->GetSizer()->Add(caja, 1, wxEXPAND | wxALL, 5);
        caja->Add(CrearBarra(caja->GetStaticBox(),
                             {{kIdVerFoto, " F2-Ver Foto", "Ver Foto", actualizar_xpm}, separadorBarra(),
                              {kIdCapturarFoto, "F3-Capturar", "Capturar Fotografia", imagenNuevo()}, separadorBarra(),
                              {kIdBorrarFoto, "F4-Borrar", "Borrar Foto Capturada", imagenEliminar()}, separadorBarra()},
                             EstiloBarra::TextoAlLado, wxSize(400, 50)),
                  0, 0, 0);
        // Starts empty: the photo is fetched only when the user views it or captures one. The 320
        // by 240 matches the size muestraFoto scales to.
        bmpFoto = new wxStaticBitmap(caja->GetStaticBox(), wxID_STATIC, wxBitmap(), wxDefaultPosition, wxSize(320, 240));
        caja->Add(bmpFoto, 1, wxALIGN_CENTER, 0);
    }
    pagina("Firma");

    for (wxOwnerDrawnComboBox* s : {municipioNacimiento, estadoNacimiento, sexo, estadoCivil, regimen, nivelEstudios,
                                    tipoVivienda, ocupacion, empresa, ocupacionConyuge, empresaConyuge})
        botonesSelector(s);
    enlazaSelectores();
    // These are command events, which climb from the controls in the pages to the dialog, where
    // the id picks the handler. An id bound here must stay unique; the text fields that share
    // kIdTexto could not be told apart this way.
    Bind(wxEVT_DATE_CHANGED, &dlgCliente::OnFechaNacimiento, this, kIdFechaNac);
    Bind(wxEVT_TOOL, &dlgCliente::OnRfcCurp, this, kIdRfcCurp);
    Bind(wxEVT_TOOL, &dlgCliente::OnBuscarConyuge, this, kIdBuscarConyuge);
    Bind(wxEVT_TOOL, &dlgCliente::OnVerFoto, this, kIdVerFoto);
    Bind(wxEVT_TOOL, &dlgCliente::OnCapturarFoto, this, kIdCapturarFoto);
    Bind(wxEVT_TOOL, &dlgCliente::OnBorrarFoto, this, kIdBorrarFoto);
    termina(paterno);

    // A new client has no marital status yet, so the property regime is greyed and disabled until
    // the marital status handler in enlazaSelectores enables it.
    if (carga(iRecord) == Carga::Nuevo) {
        regimen->SetBackgroundColour(kGrisCliente);
        regimen->Disable();
        idClienteConyuge = 0;
        edad->ChangeValue("0");
    }
}

// The frame has four columns and a label with its field takes two, so rows must add up to four
// cells: the RFC row is two, plus one for the toolbar and one empty, and the CURP row is two plus
// vacio(2). A field added without its filler shifts the ones after it.
void dlgCliente::construyeGenerales(wxWindow* p) {
    MarcoCampos marco(p, p->GetSizer(), 4);
    marco.filaVacia();
    paterno = amarillo(marco.texto("Paterno:", kIdTexto, 21, 20));
    paternoAdicional = marco.texto("Paterno Adic:", kIdTexto, 21, 20);
    materno = marco.texto("Materno:", kIdTexto, 21, 20);
    maternoAdicional = marco.texto("Materno Adic:", kIdTexto, 21, 20);
    nombre = amarillo(marco.texto("Nombre:", kIdTexto, 31, 80));
    nombreAdicional = marco.texto("Nombre Adic:", kIdTexto, 31, 80);
    // Tab reads the names down their column (Paterno, Materno, Nombre), then the additional ones.
    materno->MoveAfterInTabOrder(paterno);
    nombre->MoveAfterInTabOrder(materno);
    paternoAdicional->MoveAfterInTabOrder(nombre);
    maternoAdicional->MoveAfterInTabOrder(paternoAdicional);
    nombreAdicional->MoveAfterInTabOrder(maternoAdicional);
    marco.filaVacia();
    rfc = amarillo(marco.texto("RFC:", kIdTexto, 21, 20));
    marco.agrega(CrearBarra(marco.caja(), {{kIdRfcCurp, "RFC-CURP", " RFC-CURP", imagenEditar()}}));
    marco.vacio();
    curp = amarillo(marco.texto("CURP:", kIdTexto, 21, 20));
    marco.vacio(2);
    ife = amarillo(marco.texto("No. de IFE:", kIdTexto, 21, 20));
    marco.vacio(2);
    marco.filaVacia();
    marco.etiqueta("Fecha Nac.:");
    fechaNacimiento = creaFecha(marco.caja(), kIdFechaNac, 14);
    marco.agrega(fechaNacimiento);
    marco.vacio(2);
    edad = marco.texto("Edad:", kIdTexto, 4, 3, wxTE_RIGHT);
    // OnFechaNacimiento fills the age from the birth date, and ControlesAModelo later reads it
    // back from this field, so what is shown here is what goes into the record.
    campoCalculado(edad);
    marco.vacio(2);
    // The place of birth reads as it is chosen: state, then municipality.
    estadoNacimiento = selectorDe(marco, "Estado Nac.:", kIdEstadoNac, 300, gMapEstados, nombreEntrada<Estado>);
    marco.vacio(2);
    municipioNacimiento = amarillo(marco.selector("Municipio Nac.:", kIdMunicipioNac, 320));
}

void dlgCliente::construyePaginaDomicilio(wxWindow* p) {
    MarcoCampos marco(p, p->GetSizer(), 4);
    // A new state or municipality also leaves the locality unchosen.
    domicilio(marco, {kIdColonia, kIdMunicipio, kIdEstado, kIdLocalidad}, L"Teléfono Casa:", [this] {
        cliente.localidad = 0;
        llenaLocalidades();
    });
    celular = marco.texto("Celular:", kIdTexto, 21, 20);
    marco.vacio(2);
    telefonoRecados = marco.texto(L"Teléfono Recados:", kIdTexto, 21, 20);
    marco.vacio(2);
    correo = marco.texto("Correo Electronico:", kIdTexto, 41, 80);
}

void dlgCliente::llenaLocalidades() {
    vaciaSelector(localidad);
    llenaSelector(localidad, gMapLocalidades, nombreEntrada<Localidad>);
}

void dlgCliente::construyeEstadisticos(wxWindow* p) {
    MarcoCampos marco(p, p->GetSizer(), 2);
    marco.filaVacia();
    tipoCliente = selectorDe(marco, "Tipo:", kIdTipo, 200, gMapTiposCliente, descripcionEntrada<TipoCliente>);
    sexo = amarillo(marco.selector("Sexo:", kIdSexo, 200));
    // The order of these entries is the stored code: position 0 is kept as 0 and position 1 as 1,
    // and ModeloAControles selects by the same number. An entry added in front would change the
    // meaning of records already stored.
    sexo->Append("0.- MASCULINO");
    sexo->Append("1.- FEMENINO");
    marco.filaVacia();
    estadoCivil = selectorDe(marco, "Estado Civil:", kIdEstadoCivil, 200, gMapEstadosCiviles, descripcionEntrada<EstadoCivil>);
    regimen = selectorDe(marco, L"Régimen de Bienes:", kIdRegimen, 200, gMapRegimenesBienes, descripcionEntrada<RegimenBienes>);
    marco.filaVacia();
    nivelEstudios = selectorDe(marco, "Nivel de Estudios:", kIdNivelEstudios, 200, gMapNivelesEstudio,
                               descripcionEntrada<NivelEstudio>);
    marco.filaVacia();
    tipoVivienda = selectorDe(marco, "Tipo de Vivienda:", kIdTipoVivienda, 200, gMapTiposVivienda,
                              descripcionEntrada<TipoVivienda>);
    tiempoVivienda = marco.texto("Tiempo en Vivienda:", kIdTexto, 11, 10);
    marco.filaVacia();
    motivoIngreso = selectorDe(marco, "Motivo de Ingreso:", kIdMotivoIngreso, 200, gMapMotivosIngreso,
                               descripcionEntrada<MotivoIngreso>);
    medioEntero = selectorDe(marco, "Medio se Entero:", kIdMedioEntero, 200, gMapMediosEntero,
                             descripcionEntrada<MediosEntero>);
    marco.filaVacia();
}

void dlgCliente::construyeTrabajo(wxWindow* p) {
    MarcoCampos marco(p, p->GetSizer(), 4);
    ocupacion = amarillo(marco.selector(L"Ocupación:", kIdOcupacion, 400));
    // The handler in enlazaSelectores must use this same map, since it turns the chosen position
    // into an id. If the list and the handler used maps in different orders, the third name could
    // yield another occupation's id.
    llenaSelector(ocupacion, gMapOcupacionesPorNombre, nombreEntrada<Ocupacion>);
    marco.vacio(2);
    marco.etiqueta("Negocio Propio:");
    negocioPropio = new wxCheckBox(marco.caja(), kIdEtiqueta, wxString());
    marco.agrega(negocioPropio);
    marco.vacio(2);
    empresa = marco.selector("Empresa:", kIdEmpresa, 400);
    llenaSelector(empresa, gMapEmpresas, nombreEntrada<Empresa>);
    marco.vacio(2);
    puesto = marco.texto("Puesto:", kIdTexto, 41, 40);
    marco.vacio(2);
    telefonoTrabajo = marco.texto("Telefono del Trabajo:", kIdTexto, 21, 20);
    marco.vacio(2);
    horarioTrabajo = marco.texto("Horario de Trabajo:", kIdTexto, 21, 20);
    marco.vacio(2);
    horarioDomicilio = marco.texto("Horario de Domicilio:", kIdTexto, 21, 20);
    marco.vacio(2);
    ingresoMensual = marco.numero("Ingreso Mensual $:", kIdTexto, 11, 10, Numero::Importe);
    ingresoExtra = marco.numero("Ingreso Extra $:", kIdTexto, 11, 10, Numero::Importe);
    gastoMensual = marco.numero("Gasto Mensual $:", kIdTexto, 11, 10, Numero::Importe);
    marco.vacio(2);
    gastoAlimentos = marco.numero("Gasto Alimentos $:", kIdTexto, 11, 10, Numero::Importe);
    gastoLuz = marco.numero("Gasto Luz $:", kIdTexto, 11, 10, Numero::Importe);
    gastoAgua = marco.numero("Gasto Agua $:", kIdTexto, 11, 10, Numero::Importe);
    gastoRenta = marco.numero("Gasto Renta $:", kIdTexto, 11, 10, Numero::Importe);
    dependientes = marco.numero("Dependientes Economicos:", kIdTexto, 4, 3, Numero::Entero, wxTE_CENTER);
    marco.vacio(2);
    edadesDependientes = marco.texto("Edades Dependientes:", kIdTexto, 21, 20);
    marco.vacio(2);
    compromisoAhorro = marco.numero("Compromiso de Ahorro $:", kIdTexto, 11, 10, Numero::Importe);
    periodoAhorro = marco.numero("Periodo Ahorro:", kIdTexto, 4, 3, Numero::Entero, wxTE_CENTER);
}

void dlgCliente::construyeConyuge(wxWindow* p) {
    MarcoCampos marco(p, p->GetSizer(), 2);
    marco.filaVacia();
    marco.etiqueta("Clave:");
    // A sizer of its own lets the key and its search button share the single cell beside the label
    // in this two-column frame.
    auto* celda = new wxFlexGridSizer(1, 2, 0, 0);
    celda->AddGrowableCol(0);
    claveConyuge = new wxTextCtrl(marco.caja(), kIdTexto);
    anchoParaCeros(claveConyuge, 21);
    limitaLargo(claveConyuge, 20);
    celda->Add(claveConyuge, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    celda->Add(CrearBarra(marco.caja(), {{kIdBuscarConyuge, " F3 Buscar", " F3 Buscar", buscar_xpm}}), 0, wxEXPAND, 0);
    marco.agrega(celda);
    marco.filaVacia();
    paternoConyuge = marco.texto("Paterno:", kIdTexto, 21, 20);
    maternoConyuge = marco.texto("Materno:", kIdTexto, 21, 20);
    nombreConyuge = marco.texto("Nombre:", kIdTexto, 31, 80);
    marco.filaVacia();
    ocupacionConyuge = marco.selector(L"Ocupación:", kIdOcupacionConyuge, 400);
    llenaSelector(ocupacionConyuge, gMapOcupacionesPorNombre, nombreEntrada<Ocupacion>);
    empresaConyuge = marco.selector("Empresa:", kIdEmpresaConyuge, 400);
    llenaSelector(empresaConyuge, gMapEmpresas, nombreEntrada<Empresa>);
    puestoConyuge = marco.texto("Puesto:", kIdTexto, 41, 40);
}

void dlgCliente::enlazaSelectores() {
    // An alias of the member, not a local copy: the handlers below capture it by reference and run
    // long after this method has returned, which works because cliente lives as long as the
    // dialog.
    Cliente& c = cliente;
    // The old municipality belongs to the previous state, so its id is dropped and the list
    // refilled for the new one. modified is raised even when the same state is picked again,
    // because the municipality has been cleared all the same.
    porPosicion(this, estadoNacimiento, gMapEstados, "Estado ", [this](int id) {
        asigna(cliente, cliente.estadoNacimiento, id);
        cliente.municipioNacimiento = 0;
        cliente.modified = true;
        loadMunicipios(id);
        llenaSelector(municipioNacimiento, gMapMunicipios, nombreEntrada<Municipio>);
    });
    // Written out instead of using porPosicion, because the cache has to be switched around the
    // lookup. With birth state 5 and address state 9, it loads 5, turns the position into a
    // municipality id, then loads 9 again.
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& ev) {
        Trazar("", ev.GetSelection());
        // The birth municipalities are those of the birth state, whatever the address loaded since.
        loadMunicipios(cliente.estadoNacimiento);
        auto m = enPosicion(gMapMunicipios, ev.GetSelection());
        if (m == gMapMunicipios.end()) return;
        Trazar("Municipio ", m->first);
        // The id is copied before the reload below, which refills the map that m points into; m
        // must not be used after that.
        cliente.municipioNacimiento = m->first;
        cliente.modified = true;
        // Back to the address's municipalities, which the address selectors read.
        if (cliente.estado > 0) loadMunicipios(cliente.estado);
    }, kIdMunicipioNac);
    enlazaComunes();
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& ev) {
        Trazar("", ev.GetSelection());
        asigna(cliente, cliente.sexo, ev.GetSelection());
    }, kIdSexo);
    porDescripcion(this, estadoCivil, gMapEstadosCiviles, "Estado Civil ", [this](int id) {
        asigna(cliente, cliente.estadoCivil, id);
        regimen->SetBackgroundColour(kAmarilloCliente);
        regimen->Enable();
        aplicaRegimen(regimen, id);
    });
    porDescripcion(this, regimen, gMapRegimenesBienes, "Regimen ", [&c](int id) { asigna(c, c.regimenBienes, id); });
    porPosicion(this, nivelEstudios, gMapNivelesEstudio, "Nivel Estudios ",
                [&c](int id) { asigna(c, c.nivelEstudios, id); });
    porPosicion(this, tipoVivienda, gMapTiposVivienda, "Tipo Vivienda ", [&c](int id) { asigna(c, c.tipoVivienda, id); });
    porPosicion(this, ocupacion, gMapOcupacionesPorNombre, "Ocupacion ", [&c](int id) { asigna(c, c.ocupacion, id); });
    porPosicion(this, empresa, gMapEmpresas, "Empresa ", [&c](int id) { asigna(c, c.empresa, id); });
    porPosicion(this, ocupacionConyuge, gMapOcupacionesPorNombre, "Ocupacion Conyuge ",
                [&c](int id) { asigna(c, c.ocupacionConyuge, id); });
    porPosicion(this, empresaConyuge, gMapEmpresas, "Empresa Conyuge ",
                [&c](int id) { asigna(c, c.empresaConyuge, id); });
}

// ChangeValue is used rather than SetValue so that filling the text fields sends no text-changed
// events.
void dlgCliente::ModeloAControles() {
    const Cliente& c = cliente;
    muestraEncabezado();
    edad->ChangeValue(wxString::Format("%i", c.edad));
    muestraFecha(fechaNacimiento, c.fechaNacimiento);
    muestraEnSelector(estadoNacimiento, nombreDe(gMapEstados, c.estadoNacimiento));
    // The birth state's municipalities first: the address's, loaded next, stay in the caches for
    // the address's selectors.
    loadMunicipios(c.estadoNacimiento);
    llenaSelector(municipioNacimiento, gMapMunicipios, nombreEntrada<Municipio>);
    // The name is looked up in gMapMunicipios, so this has to run before muestraComunes brings in
    // the address's municipalities.
    muestraEnSelector(municipioNacimiento, nombreDe(gMapMunicipios, c.municipioNacimiento));
    muestraComunes();
    celular->ChangeValue(fromLatin1(c.celular));
    telefonoRecados->ChangeValue(fromLatin1(c.telefonoRecados));
    if (c.sexo == 0 || c.sexo == 1) sexo->SetSelection(c.sexo);
    muestraEnSelector(estadoCivil, descripcionDe(gMapEstadosCiviles, c.estadoCivil));
    // The marital status is applied to the regime selector first and the stored regime is shown
    // after it, so the record's own value has the last word.
    aplicaRegimen(regimen, c.estadoCivil);
    muestraEnSelector(regimen, descripcionDe(gMapRegimenesBienes, c.regimenBienes));
    muestraEnSelector(nivelEstudios, descripcionDe(gMapNivelesEstudio, c.nivelEstudios));
    muestraEnSelector(tipoVivienda, descripcionDe(gMapTiposVivienda, c.tipoVivienda));
    tiempoVivienda->ChangeValue(fromLatin1(c.tiempoVivienda));
    muestraEnSelector(ocupacion, nombreDe(gMapOcupaciones, c.ocupacion));
    negocioPropio->SetValue(c.negocioPropio != 0);
    muestraEnSelector(empresa, nombreDe(gMapEmpresas, c.empresa));
    puesto->ChangeValue(fromLatin1(c.puesto));
    telefonoTrabajo->ChangeValue(fromLatin1(c.telefonoTrabajo));
    horarioTrabajo->ChangeValue(fromLatin1(c.horarioTrabajo));
    horarioDomicilio->ChangeValue(fromLatin1(c.horarioDomicilio));
    ingresoMensual->ChangeValue(dinero(c.ingresoMensual));
    ingresoExtra->ChangeValue(dinero(c.ingresoExtra));
    gastoMensual->ChangeValue(dinero(c.gastoMensual));
    dependientes->ChangeValue(wxString::Format("%i", c.dependientes));
    edadesDependientes->ChangeValue(fromLatin1(c.edadesDependientes));
    compromisoAhorro->ChangeValue(dinero(c.compromisoAhorro));
    periodoAhorro->ChangeValue(wxString::Format("%i", c.periodoAhorro));
    Trazar("lClienteConyugeID -> ", c.conyuge);
    // The record keeps only the spouse's id, so the key has to be fetched. It is cleared first so
    // that having no spouse, or getting no rows, shows an empty field rather than the key from an
    // earlier fill.
    szClaveConyuge.clear();
    if (c.conyuge > 0) {
        leerSinError(sqlf("select * from fbuscaclavecliente(%i)", c.conyuge));
        if (gResultado.rows() > 0) szClaveConyuge = cutToWidth(gResultado.value(0, 0), Cliente::kClave);
        gResultado.clear();
    }
    claveConyuge->ChangeValue(fromLatin1(szClaveConyuge));
    paternoConyuge->ChangeValue(fromLatin1(c.paternoConyuge));
    maternoConyuge->ChangeValue(fromLatin1(c.maternoConyuge));
    nombreConyuge->ChangeValue(fromLatin1(c.nombreConyuge));
    muestraEnSelector(ocupacionConyuge, nombreDe(gMapOcupaciones, c.ocupacionConyuge));
    Trazar("EmpresaID Conyuge", c.empresaConyuge);
    muestraEnSelector(empresaConyuge, nombreDe(gMapEmpresas, c.empresaConyuge));
    puestoConyuge->ChangeValue(fromLatin1(c.puestoConyuge));
    paternoAdicional->ChangeValue(fromLatin1(c.paternoAdicional));
    maternoAdicional->ChangeValue(fromLatin1(c.maternoAdicional));
    nombreAdicional->ChangeValue(fromLatin1(c.nombreAdicional));
    gastoAlimentos->ChangeValue(dinero(c.gastoAlimentos));
    gastoLuz->ChangeValue(dinero(c.gastoLuz));
    gastoAgua->ChangeValue(dinero(c.gastoAgua));
    gastoRenta->ChangeValue(dinero(c.gastoRenta));
}

// This method reads none of the selectors itself, since the handlers in enlazaSelectores have
// already put each choice in the record. What is left is the typed text, the dates and the check
// box.
void dlgCliente::ControlesAModelo() {
    Cliente& c = cliente;
    leeEncabezado();
    leeComunes();
    asigna(c, c.edad, static_cast<int>(enteroDe(edad->GetValue())));
    c.SetCelular(textoMayusculasLatin1(celular));
    c.SetTelefonoRecados(textoMayusculasLatin1(telefonoRecados));
    c.SetTiempoVivienda(textoMayusculasLatin1(tiempoVivienda));
    c.SetPuesto(textoMayusculasLatin1(puesto));
    c.SetTelefonoTrabajo(textoMayusculasLatin1(telefonoTrabajo));
    c.SetHorarioTrabajo(textoMayusculasLatin1(horarioTrabajo));
    c.SetHorarioDomicilio(textoMayusculasLatin1(horarioDomicilio));
    asignaImporte(c, c.ingresoMensual, importeDe(ingresoMensual));
    asignaImporte(c, c.ingresoExtra, importeDe(ingresoExtra));
    asignaImporte(c, c.gastoMensual, importeDe(gastoMensual));
    asigna(c, c.dependientes, static_cast<int>(enteroDe(dependientes->GetValue())));
    c.SetEdadesDependientes(textoMayusculasLatin1(edadesDependientes));
    asignaImporte(c, c.compromisoAhorro, importeDe(compromisoAhorro));
    asigna(c, c.periodoAhorro, static_cast<int>(enteroDe(periodoAhorro->GetValue())));
    // The spouse is looked up again from the key; the names are kept as typed.
    const std::string claveC = textoMayusculasLatin1(claveConyuge);
    // Starting from 0 makes an emptied key remove the link to the spouse. The id found by
    // OnBuscarConyuge is overwritten as well, so the key in the field decides what is stored, even
    // if it was edited after the search.
    idClienteConyuge = 0;
    if (!claveC.empty()) {
        Cliente otro;
        otro.SelectByClave(claveC);
        idClienteConyuge = otro.id;
    }
    asigna(c, c.conyuge, static_cast<int>(idClienteConyuge));
    c.SetPaternoConyuge(textoMayusculasLatin1(paternoConyuge));
    c.SetMaternoConyuge(textoMayusculasLatin1(maternoConyuge));
    c.SetNombreConyuge(textoMayusculasLatin1(nombreConyuge));
    c.SetPuestoConyuge(textoMayusculasLatin1(puestoConyuge));
    asigna(c, c.negocioPropio, negocioPropio->GetValue() ? 1 : 0);
    c.SetFechaSolicitud(fechaDe(fechaSolicitud));
    c.SetFechaNacimiento(fechaDe(fechaNacimiento));
    c.SetPaternoAdicional(textoMayusculasLatin1(paternoAdicional));
    c.SetMaternoAdicional(textoMayusculasLatin1(maternoAdicional));
    c.SetNombreAdicional(textoMayusculasLatin1(nombreAdicional));
    asignaImporte(c, c.gastoAlimentos, importeDe(gastoAlimentos));
    asignaImporte(c, c.gastoLuz, importeDe(gastoLuz));
    asignaImporte(c, c.gastoAgua, importeDe(gastoAgua));
    asignaImporte(c, c.gastoRenta, importeDe(gastoRenta));
}

// The date enters the record at once, and the age comes from the database function fedad, not from
// local arithmetic. A result of 34 shows as 34 and no rows as 0; the age reaches the record later,
// through ControlesAModelo.
void dlgCliente::OnFechaNacimiento(wxDateEvent&) {
    const Fecha f = fechaDe(fechaNacimiento);
    cliente.SetFechaNacimiento(f);
    leerSinError(sqlf("select * from fedad('%s')", q(f.textoBD()).c_str()));
    edad->ChangeValue(gResultado.rows() > 0 ? wxString::Format("%i", gResultado.intValue(0, 0)) : wxString("0"));
    gResultado.clear();
}

// Works from what is typed in the fields, not from the record, so it can run before the client is
// saved. One value comes back and replaces the contents of both CURP and RFC; with no rows, both
// keep what they had.
void dlgCliente::OnRfcCurp(wxCommandEvent&) {
    const Fecha f = fechaDe(fechaNacimiento);
    leerSinError(sqlf("select * from fcurprfc('%s', '%s', '%s', '%s')", q(toLatin1(paterno->GetValue())).c_str(),
                      q(toLatin1(materno->GetValue())).c_str(), q(toLatin1(nombre->GetValue())).c_str(),
                      q(f.textoBD()).c_str()));
    if (gResultado.rows() > 0) {
        const wxString raiz = fromLatin1(gResultado.value(0, 0));
        curp->ChangeValue(raiz);
        rfc->ChangeValue(raiz);
    }
    gResultado.clear();
}

// Tries the typed key first, and opens the search dialog only when the key is empty or matches
// nobody. Either way the names land in the fields, where ControlesAModelo reads them as if typed.
void dlgCliente::OnBuscarConyuge(wxCommandEvent&) {
    const std::string claveC = textoMayusculasLatin1(claveConyuge);
    Cliente otro;
    if (!claveC.empty()) {
        leerSinError(sqlf("SELECT * from fclientexclave('%s');", q(claveC).c_str()));
        if (gResultado.rows() > 0) {
            idClienteConyuge = gResultado.intValue(0, 0);
            gResultado.clear();
            otro.SelectByClave(claveC);
            paternoConyuge->ChangeValue(fromLatin1(otro.paterno));
            maternoConyuge->ChangeValue(fromLatin1(otro.materno));
            nombreConyuge->ChangeValue(fromLatin1(otro.nombre));
            return;
        }
        gResultado.clear();
    }
    {
        // The block destroys the search dialog before its outcome is used; the chosen key comes
        // back in the global gClaveCliente.
        dlgBusqueda busqueda(this);
        busqueda.ShowModal();
    }
    claveConyuge->ChangeValue(gClaveCliente);
    // With no key chosen, otro keeps the values of a new Cliente, and these replace the spouse's
    // id and names in the dialog.
    if (!gClaveCliente.empty()) otro.SelectByClave(toLatin1(gClaveCliente));
    idClienteConyuge = otro.id;
    paternoConyuge->ChangeValue(fromLatin1(otro.paterno));
    maternoConyuge->ChangeValue(fromLatin1(otro.materno));
    nombreConyuge->ChangeValue(fromLatin1(otro.nombre));
}

void dlgCliente::muestraFoto() {
    // SelectFoto leaves the picture in this file, so any earlier copy is removed first; otherwise
    // another client's photo could be loaded as this one's.
    std::remove(Cliente::kArchivoFoto);
    if (cliente.id <= 0) return;
    unsigned int objeto = 0;
    try {
        objeto = cliente.SelectFoto(cliente.id);
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    Trazar("ID ", static_cast<long>(objeto));
    if (objeto == 0) return;
    // wxImage owns the handler once it is added; the check keeps each view from registering
    // another one.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    wxImage imagen;
    wxLogNull sinAvisos;   // a picture that does not load leaves the one shown
    // Scale stretches to exactly 320 by 240 without keeping proportions: 1600 by 1200 shrinks
    // evenly, while 300 by 400 comes out wider and flatter.
    if (imagen.LoadFile(Cliente::kArchivoFoto, wxBITMAP_TYPE_JPEG))
        bmpFoto->SetBitmap(wxBitmap(imagen.Scale(320, 240)));
}

void dlgCliente::OnVerFoto(wxCommandEvent&) { muestraFoto(); }

void dlgCliente::OnCapturarFoto(wxCommandEvent&) {
    wxFileDialog archivo(this, "Seleccione el Archivo", ".", wxString(), "JPG Archivos (*.jpg)|*.jpg",
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (archivo.ShowModal() != wxID_OK) return;
    Trazar(toLatin1(archivo.GetPath()));
    Trazar("", cliente.id);
    // A photo is filed under the client's id, so nothing is stored for a client not yet saved, and
    // muestraFoto then returns without loading one.
    if (cliente.id > 0) {
        // Only a picture is stored: a file that is not a JPEG would replace the photo with bytes
        // nobody can show.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
        wxImage prueba;
        bool esJpeg;
        {
            // Actually loading the file is the test, whatever its extension says. The log is
            // silenced only inside this block, so messages logged later are shown again.
            wxLogNull sinAvisos;
            esJpeg = prueba.LoadFile(archivo.GetPath(), wxBITMAP_TYPE_JPEG);
        }
        if (!esJpeg) {
            muestraError(this, "El archivo no es una imagen JPEG: elija otro");
            return;
        }
        try {
            cliente.AddNewFoto(toLatin1(archivo.GetPath()), cliente.id);
        } catch (const ErrorZafre& e) {
            muestraFallo(this, e);
        }
    }
    // Runs even after a failed store. It reads back from the database, so the picture it loads is
    // the stored one, not the file just chosen.
    muestraFoto();
}

// Deletes as soon as the user agrees, without waiting for the record to be saved, so closing the
// dialog without saving does not bring the photo back. A client with no id yet has nothing stored
// to delete.
void dlgCliente::OnBorrarFoto(wxCommandEvent&) {
    if (!preguntaSi(this, "Borrar Foto ?")) return;
    if (cliente.id <= 0) return;
    try {
        cliente.DeleteFoto(cliente.id);
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
    }
}
