#include "dlgColonia.h"

#include <wx/checkbox.h>

#include "Ayuda.h"
#include "BarraHerramientas.h"
#include "Caches.h"
#include "FormaAdmin.h"
#include "Imagenes.h"

dlgColonia::dlgColonia(wxWindow* parent, int iRecord, long municipio)
    : wxDialog(parent, wxID_ANY, "Colonia", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    escribeTraza("iRecord == ", iRecord);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdGuardar, " F10-Guardar", " Guardar", guardar_xpm}}), 0, wxEXPAND, 0);

    MarcoCampos marco(this, sizer);
    marco.filaVacia();
    cp = marco.texto("C.P.:", kIdCampo, 11, 10);
    marco.filaVacia();
    nombre = marco.texto("Nombre:", kIdCampo, 41, 80);
    marco.filaVacia();
    soloLocal = new wxCheckBox(marco.caja(), kIdSoloLocal, " Solo en BD local");
    marco.agrega(soloLocal);
    marco.vacio();
    marco.filaVacia();

    Bind(wxEVT_TOOL, &dlgColonia::OnGuardar, this, kIdGuardar);
    Bind(wxEVT_MENU, &dlgColonia::OnAyuda, this, kIdAyuda);
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F1, kIdAyuda}});

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    nombre->SetFocus();

    const int elMunicipio = static_cast<int>(municipio);
    if (iRecord == -1) {
        colonia = Colonia();
        escribeTraza("Nuevo");
        colonia.SetMunicipio(elMunicipio);
        return;
    }
    escribeTraza("Edicion ");
    colonia = Colonia();
    colonia.isNew = false;
    colonia.SetMunicipio(elMunicipio);
    loadColonias(municipio);
    auto c = gMapColonias.find(iRecord);
    if (c == gMapColonias.end()) return;   // not in that municipality: an empty form
    colonia.id = c->second.id;
    colonia.tipo = c->second.tipo;
    colonia.nombre = c->second.nombre;
    colonia.cp = c->second.cp;
    colonia.modified = c->second.modified;
    colonia.isNew = c->second.isNew;
    escribeTraza("Colonia " + colonia.nombre);
    nombre->ChangeValue(fromLatin1(colonia.nombre));
    cp->ChangeValue(wxString::Format("%i", colonia.cp));
}

dlgColonia::~dlgColonia() = default;

void dlgColonia::OnGuardar(wxCommandEvent&) {
    try {
        colonia.SetTipo(9);
        colonia.SetNombre(textoMayusculas(nombre));
        colonia.SetCp(static_cast<int>(enteroDe(cp->GetValue())));
        colonia.Validate();
        if (!preguntaSi(this, "Registrar ?")) return;
        const bool local = soloLocal->GetValue();
        if (colonia.isNew) {
            if (local)
                colonia.AddNewLocal();
            else
                colonia.AddNew();
            gMapColonias[colonia.id] = colonia;
            ++gNumColonias;
        } else {
            if (local)
                colonia.UpdateLocal();
            else
                colonia.Update();
            gMapColonias.erase(colonia.id);
            gMapColonias.emplace(colonia.id, colonia);
        }
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    avisaRegistroExitoso(this);
    Close();
}

void dlgColonia::OnAyuda(wxCommandEvent&) { MostrarAyuda(kAyudaColonias); }
