#include "dlgEmpresa.h"

#include "Ayuda.h"
#include "BarraHerramientas.h"
#include "Caches.h"
#include "FormaAdmin.h"
#include "Imagenes.h"

dlgEmpresa::dlgEmpresa(wxWindow* parent, int iRecord)
    : wxDialog(parent, wxID_ANY, "Empresa", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdGuardar, " F10-Guardar", " Guardar", guardar_xpm}}), 0, wxEXPAND, 0);

    MarcoCampos marco(this, sizer);
    marco.filaVacia();
    nombre = marco.texto("Nombre:", kIdTextoAdmin, 51, 50, wxTE_MULTILINE);
    calle = marco.texto("Calle:", kIdTextoAdmin, 41, 40, wxTE_MULTILINE);
    noExterior = marco.texto("No. Ext.:", kIdTextoAdmin, 11, 10);
    noInterior = marco.texto("No. Int.:", kIdTextoAdmin, 11, 10);
    colonia = marco.selector("Colonia:", kIdColonia, 400, true);
    municipio = marco.selector("Municipio:", kIdMunicipio, 400);
    estado = marco.selector("Estado:", kIdEstado, 300);
    llenaSelector(estado, gMapEstados, [](const Estado& e) { return fromLatin1(e.nombre); });
    // The postal code is the chosen colonia's: a typed one would not be kept, so none is typed.
    cp = marco.texto("C.P.:", kIdTextoAdmin, 11, 10);
    campoCalculado(cp);
    entreCalles = marco.texto("Entre Calles:", kIdTextoAdmin, 41, 40, wxTE_MULTILINE);
    referencia = marco.texto("Referencia Domicilio:", kIdTextoAdmin, 51, 50, wxTE_MULTILINE);
    marco.vacio();

    Bind(wxEVT_TOOL, &dlgEmpresa::OnGuardar, this, kIdGuardar);
    Bind(wxEVT_MENU, &dlgEmpresa::OnAyuda, this, kIdAyuda);
    Bind(wxEVT_COMBOBOX, &dlgEmpresa::OnEstado, this, kIdEstado);
    Bind(wxEVT_COMBOBOX, &dlgEmpresa::OnMunicipio, this, kIdMunicipio);
    Bind(wxEVT_COMBOBOX, &dlgEmpresa::OnColonia, this, kIdColonia);
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F1, kIdAyuda}});

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    nombre->SetFocus();

    if (iRecord == -1) {
        empresa = Empresa();   // numbers 0, texts empty, not modified, new
        return;
    }
    auto it = enPosicion(gMapEmpresas, iRecord);
    if (it == gMapEmpresas.end()) {
        empresa.isNew = false;   // a row past the cache: an empty form
        return;
    }
    empresa = it->second;
    escribeTraza("Empresa " + empresa.nombre);
    nombre->ChangeValue(fromLatin1(empresa.nombre));
    calle->ChangeValue(fromLatin1(empresa.calle));
    noExterior->ChangeValue(fromLatin1(empresa.noExterior));
    noInterior->ChangeValue(fromLatin1(empresa.noInterior));
    entreCalles->ChangeValue(fromLatin1(empresa.entreCalles));
    referencia->ChangeValue(fromLatin1(empresa.referencia));
    // A state or municipality no longer in its catalogue leaves its selector and those below empty.
    if (gMapEstados.count(empresa.estado)) {
        estado->SetSelection(posicionDe(gMapEstados, empresa.estado));
        loadMunicipios(empresa.estado);
        llenaSelector(municipio, gMapMunicipios, [](const Municipio& m) { return fromLatin1(m.nombre); });
        if (gMapMunicipios.count(empresa.municipio)) {
            municipio->SetSelection(posicionDe(gMapMunicipios, empresa.municipio));
            loadColonias(empresa.municipio);
            llenaSelector(colonia, gMapColoniasPorNombre, [](const Colonia& c) { return fromLatin1(c.nombre); });
            auto c = gMapColonias.find(empresa.colonia);
            if (c != gMapColonias.end()) muestraEnSelector(colonia, fromLatin1(c->second.nombre));
        }
    }
    cp->ChangeValue(wxString::Format("%li", static_cast<long>(empresa.cp)));
}

dlgEmpresa::~dlgEmpresa() = default;

void dlgEmpresa::OnEstado(wxCommandEvent& event) {
    const int n = event.GetSelection();
    escribeTraza("", n);
    auto e = enPosicion(gMapEstados, n);
    if (e == gMapEstados.end()) return;
    escribeTraza("Estado ", e->first);
    empresa.SetEstado(e->first);
    loadMunicipios(e->first);
    vaciaSelector(colonia);
    llenaSelector(municipio, gMapMunicipios, [](const Municipio& m) { return fromLatin1(m.nombre); });
    empresa.modified = true;
}

void dlgEmpresa::OnMunicipio(wxCommandEvent& event) {
    const int n = event.GetSelection();
    escribeTraza("", n);
    auto m = enPosicion(gMapMunicipios, n);
    if (m == gMapMunicipios.end()) return;
    escribeTraza("Municipio ", m->first);
    empresa.SetMunicipio(m->first);
    loadColonias(m->first);
    llenaSelector(colonia, gMapColonias, [](const Colonia& c) { return fromLatin1(c.nombre); });
    empresa.modified = true;
}

void dlgEmpresa::OnColonia(wxCommandEvent& event) {
    escribeTraza("", event.GetSelection());
    auto c = gMapColoniasPorNombre.find(colonia->GetValue());
    if (c == gMapColoniasPorNombre.end()) return;
    escribeTraza("Colonia ", c->second.id);
    empresa.SetColonia(c->second.id);
    cp->ChangeValue(wxString::Format("%li", static_cast<long>(c->second.cp)));
    escribeTraza("C.P. ", c->second.cp);
    empresa.SetCp(c->second.cp);
    empresa.modified = true;
}

void dlgEmpresa::OnGuardar(wxCommandEvent&) {
    escribeTraza("", gNumEmpresas);
    try {
        empresa.SetNombre(textoMayusculas(nombre));
        empresa.SetCalle(textoMayusculas(calle));
        empresa.SetNoExterior(textoMayusculas(noExterior));
        empresa.SetNoInterior(textoMayusculas(noInterior));
        empresa.SetEntreCalles(textoMayusculas(entreCalles));
        empresa.SetReferencia(textoMayusculas(referencia));
        empresa.Validate();
        if (!preguntaSi(this, "Registrar ?")) return;
        if (empresa.isNew) {
            empresa.AddNew();
            gMapEmpresas[empresa.id] = empresa;
            ++gNumEmpresas;
        } else {
            empresa.Update();
            gMapEmpresas.erase(empresa.id);
            gMapEmpresas.emplace(empresa.id, empresa);
        }
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    avisaRegistroExitoso(this);
    Close();
}

void dlgEmpresa::OnAyuda(wxCommandEvent&) { MostrarAyuda(kAyudaEmpresas); }
