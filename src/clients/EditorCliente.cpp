/*
 * Keeps one Cliente record in step with the controls that two kinds of client file share.
 * Selectors and the date write into the record as soon as the user chooses, while text fields are
 * read into it only by leeEncabezado and leeComunes. A derived file builds its own fields first,
 * then calls enlazaComunes and carga, because the shared methods use control pointers that are not
 * initialised here. carga fills the record before the controls, and Escribir hands the record to
 * escribeRegistro together with the client cache.
 */
#include "EditorCliente.h"

#include "Ayuda.h"
#include "Caches.h"
#include "ReglasCliente.h"

EditorCliente::EditorCliente(wxWindow* parent, const wxString& titulo, const Ids& ids, bool moral)
    : DialogoEditor(parent, {titulo, ids.guardar, ids.ayuda, kAyudaClientes, " F10-Guardar",
                             moral ? " F10-Guardar" : " Guardar", "Registrar ?", false}) {
    SetName("dialog");
    MarcoCampos marco(this, cuerpo(), 4);
    promotor = amarillo(marco.selector("Promotor:", ids.promotor, 300));
    llenaPromotores(promotor);
    sucursal = selectorDe(marco, "Sucursal:", ids.sucursal, 200, gMapSucursales, nombreEntrada<Sucursal>);
    tipoPersona = amarillo(marco.selector("Tipo de Persona:", ids.tipoPersona, 200));
    // Type 2 goes to the legal person's file and every other type to the individual's: with moral
    // true, id 2 gives true == true and is listed, while id 1 gives false == true and is left out.
    for (const auto& par : gMapPersonas)
        if ((par.first == 2) == moral) tipoPersona->Append(fromLatin1(par.second.descripcion));
    noSolicitud = marco.texto("No. de Solicitud:", kIdTexto, 11, 10, wxTE_RIGHT);
    campoCalculado(noSolicitud);
    marco.etiqueta("Fecha de Solicitud:");
    fechaSolicitud = creaFecha(marco.caja(), ids.fechaSolicitud, 14);
    marco.agrega(fechaSolicitud);
    clave = marco.texto("Clave:", kIdTexto, 21, 20);
    campoCalculado(clave);
    estatus = amarillo(marco.selector("Estatus:", ids.estatus, 200));
    motivoBaja = marco.selector("Motivo Baja:", ids.motivoBaja, 200);
    llenaSelector(motivoBaja, gMapMotivosBaja, descripcionEntrada<MotivoBaja>);
    motivoBaja->SetBackgroundColour(kGrisCliente);
    // Stays disabled until aplicaEstatus sees status 3 chosen.
    motivoBaja->Disable();
    for (wxOwnerDrawnComboBox* s : {promotor, sucursal, tipoPersona, estatus}) botonesSelector(s);
    // The legal person's file gives the reason of removal the pictures too.
    if (moral) botonesSelector(motivoBaja);
    notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    cuerpo()->Add(notebook, 0, wxEXPAND, 0);

    // The handlers below hold a reference to the member itself, so they keep working after carga
    // assigns a whole client to it; the record must not be replaced by another object.
    Cliente& c = cliente;
    enlazaPromotor(this, promotor, c);
    // The record takes the new branch before aplicaSucursal runs, because the next key is asked
    // for the branch the record holds.
    porPosicion(this, sucursal, gMapSucursales, "Sucursal ", [this](int id) {
        asigna(cliente, cliente.sucursal, id);
        aplicaSucursal(this, cliente, clave);
    });
    // This list and the status list hold only part of their catalogues, so the position in the
    // list is not the position in the map and the entry is found by its description.
    porDescripcion(this, tipoPersona, gMapPersonas, "Persona ", [&c](int id) { asigna(c, c.tipoPersona, id); });
    porDescripcion(this, estatus, gMapEstatusCliente, "Estatus Cliente ", [this](int id) {
        asigna(cliente, cliente.estatus, id);
        aplicaEstatus(this, cliente, clave, motivoBaja);
    });
    porPosicion(this, motivoBaja, gMapMotivosBaja, "MotivoBaja", [&c](int id) { asigna(c, c.motivoBaja, id); });
    Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { cliente.SetFechaSolicitud(fechaDe(fechaSolicitud)); },
         ids.fechaSolicitud);
}

// The panel is a child of the notebook, which destroys it with its other pages; the caller only
// adds controls to its sizer.
wxPanel* EditorCliente::pagina(const wxString& titulo, bool elegida) {
    auto* panel = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                              "panel");
    panel->SetSizer(new wxBoxSizer(wxVERTICAL));
    notebook->AddPage(panel, titulo, elegida);
    return panel;
}

void EditorCliente::domicilio(MarcoCampos& marco, const IdsDomicilio& ids, const wxString& etiquetaTelefono,
                              std::function<void()> alReiniciar) {
    marco.filaVacia();
    calle = amarillo(marco.texto("Calle:", kIdTexto, 41, 50));
    marco.vacio(2);
    noExterior = amarillo(marco.texto("No. Ext.:", kIdTexto, 11, 10));
    noInterior = marco.texto("No. Int.:", kIdTexto, 11, 10);
    // Runs when the user picks a level of the address. A new state, for example, stores its id,
    // sets municipality, colonia and postal code to 0, marks the record modified, blanks the
    // postal code field and calls alReiniciar. The callback is captured by value because it
    // outlives this method.
    construyeDomicilio(this, marco, {ids.colonia, ids.municipio, ids.estado, kIdTexto}, false,
                       [this, alReiniciar](Nivel nivel, int id, long elCp) {
                           switch (nivel) {
                           case Nivel::Estado:
                               // Assigned directly, without asigna, since the reset that follows
                               // marks the record modified anyway.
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
                               // Returns instead of breaking: a colonia brings its own postal
                               // code, which the lines after the switch would blank on screen.
                               return;
                           }
                           cp->ChangeValue(wxString());
                           // The callback may be empty, for a file with nothing further to reset.
                           if (alReiniciar) alReiniciar();
                       });
    for (wxOwnerDrawnComboBox* s : {colonia, municipio, estado}) botonesSelector(amarillo(s));
    amarillo(cp);
    localidad = selectorDe(marco, "Localidad:", ids.localidad, 300, gMapLocalidades, nombreEntrada<Localidad>);
    marco.vacio(2);
    entreCalles = marco.texto("Entre Calles:", kIdTexto, 51, 50);
    marco.vacio(2);
    referencia = marco.texto("Referencia Domicilio:", kIdTexto, 51, 50);
    marco.vacio(2);
    telefonoCasa = marco.texto(etiquetaTelefono, kIdTexto, 21, 20);
    marco.vacio(2);
}

// Leaves the record ready for editing, new or copied from the cache. A server error thrown on the
// way is not caught here; it leaves the dialog's construction and is shown by abreExpediente.
EditorCliente::Carga EditorCliente::carga(int iRecord) {
    cliente.Clear();
    if (iRecord == -1) {
        cliente.isNew = true;
        llenaEstatus(estatus, true, 0);
        // One number from the server, shown and stored (each call takes a number of its own).
        asigna(cliente, cliente.noSolicitud, cliente.NextSolicitud());
        noSolicitud->ChangeValue(wxString::Format("%i", cliente.noSolicitud));
        // Setting the text raises no selection event, so the branch id is given to the record
        // separately.
        sucursal->SetValue(fromLatin1(gNombreSucursal));
        asigna(cliente, cliente.sucursal, gSucursalID);
        Trazar("SucursalID ", gSucursalID);
        return Carga::Nuevo;
    }
    // The branch can be chosen only while the client is new.
    sucursal->Disable();
    const Cliente* enCache = clienteEnPosicion(iRecord);
    if (enCache == nullptr) return Carga::Nada;   // the opener refuses such a position (abreExpediente)
    Trazar("Estatus cliente ID ", enCache->estatus);
    // The choices depend on the status the client already has: one with status 2 is offered only
    // 3.
    llenaEstatus(estatus, false, enCache->estatus);
    // A copy, so edits do not touch the cached client. It must precede ModeloAControles, which
    // shows the values of this record.
    cliente = *enCache;
    Trazar("Cliente " + cliente.nombre);
    ModeloAControles();
    // The reason of removal is read separately and shown afterwards, as muestraEncabezado does not
    // cover it.
    cliente.SelectMotivoBaja();
    muestraEnSelector(motivoBaja, descripcionDe(gMapMotivosBaja, cliente.motivoBaja));
    return Carga::Existente;
}

void EditorCliente::muestraEncabezado() {
    muestraEnSelector(promotor, nombrePromotor(cliente.promotor));
    muestraEnSelector(sucursal, nombreDe(gMapSucursales, cliente.sucursal));
    muestraEnSelector(tipoPersona, descripcionDe(gMapPersonas, cliente.tipoPersona));
    noSolicitud->ChangeValue(wxString::Format("%i", cliente.noSolicitud));
    muestraFecha(fechaSolicitud, cliente.fechaSolicitud);
    muestraEnSelector(estatus, descripcionDe(gMapEstatusCliente, cliente.estatus));
    // Status 4 leads to no other, so there is nothing to choose.
    if (cliente.estatus == 4) estatus->Disable();
    clave->ChangeValue(fromLatin1(cliente.clave));
}

// Reads only the two text fields; the selectors and the date have already reached the record
// through their handlers.
void EditorCliente::leeEncabezado() {
    asigna(cliente, cliente.noSolicitud, static_cast<int>(enteroDe(noSolicitud->GetValue())));
    cliente.SetClave(textoMayusculasLatin1(clave));
}

void EditorCliente::Escribir() { escribeRegistro(cliente, gMapClientes, gNumClientes); }

void EditorCliente::muestraComunes() {
    const Cliente& c = cliente;
    // The first pair is spelled with make_pair to give the list its type; the bare braces after it
    // depend on that. Pointers to the strings avoid copying them, and ChangeValue sends no text
    // event.
    for (auto [campo, texto] : {std::make_pair(paterno, &c.paterno), {materno, &c.materno}, {nombre, &c.nombre},
                                {rfc, &c.rfc}, {curp, &c.curp}, {ife, &c.ife}, {calle, &c.calle},
                                {noExterior, &c.noExterior}, {noInterior, &c.noInterior},
                                {entreCalles, &c.entreCalles}, {referencia, &c.referencia},
                                {telefonoCasa, &c.telefonoCasa}, {correo, &c.correo},
                                {observaciones, &c.observaciones}})
        campo->ChangeValue(fromLatin1(*texto));
    // The address goes by ids, from state down to colonia, with the postal code beside them.
    muestraDomicilio(c.estado, c.municipio, c.colonia, c.cp);
    muestraEnSelector(localidad, nombreDe(gMapLocalidades, c.localidad));
    muestraEnSelector(tipoCliente, descripcionDe(gMapTiposCliente, c.tipoCliente));
    muestraEnSelector(motivoIngreso, descripcionDe(gMapMotivosIngreso, c.motivoIngreso));
    muestraEnSelector(medioEntero, descripcionDe(gMapMediosEntero, c.medioEntero));
}

// Must run before the record is validated or written, or the texts typed since loading are missed.
// Selectors are absent because their handlers store each choice at once.
void EditorCliente::leeComunes() {
    Cliente& c = cliente;
    c.SetPaterno(textoMayusculasLatin1(paterno));
    c.SetMaterno(textoMayusculasLatin1(materno));
    c.SetNombre(textoMayusculasLatin1(nombre));
    c.SetRFC(textoMayusculasLatin1(rfc));
    c.SetCURP(textoMayusculasLatin1(curp));
    c.SetIFE(textoMayusculasLatin1(ife));
    c.SetCalle(textoMayusculasLatin1(calle));
    c.SetNoExterior(textoMayusculasLatin1(noExterior));
    c.SetNoInterior(textoMayusculasLatin1(noInterior));
    c.SetEntreCalles(textoMayusculasLatin1(entreCalles));
    c.SetReferencia(textoMayusculasLatin1(referencia));
    c.SetTelefonoCasa(textoMayusculasLatin1(telefonoCasa));
    c.SetCorreo(textoMayusculasLatin1(correo));
    c.SetObservaciones(textoMayusculasLatin1(observaciones));
    // The record carries the series of the session's user, whoever had it before.
    c.SetUsuario(gSerieUsuario);
}

void EditorCliente::enlazaComunes() {
    Cliente& c = cliente;
    // Binding by position needs each list to follow its map entry for entry; a filtered or
    // re-sorted list would give the record the id of another entry.
    porPosicion(this, localidad, gMapLocalidades, "Localidad", [&c](int id) { asigna(c, c.localidad, id); });
    porPosicion(this, tipoCliente, gMapTiposCliente, "Tipo Cliente ", [&c](int id) { asigna(c, c.tipoCliente, id); });
    porPosicion(this, motivoIngreso, gMapMotivosIngreso, "Motivo Ingreso ",
                [&c](int id) { asigna(c, c.motivoIngreso, id); });
    porPosicion(this, medioEntero, gMapMediosEntero, "Medio se Entero ", [&c](int id) { asigna(c, c.medioEntero, id); });
    for (wxOwnerDrawnComboBox* s : {localidad, tipoCliente, motivoIngreso, medioEntero}) botonesSelector(s);
}
