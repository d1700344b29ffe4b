#include "dlgMunicipio.h"

#include <wx/checkbox.h>

#include "Ayuda.h"
#include "BarraHerramientas.h"
#include "Caches.h"
#include "FormaAdmin.h"
#include "Imagenes.h"

dlgMunicipio::dlgMunicipio(wxWindow* parent, int iRecord, long estado)
    : wxDialog(parent, wxID_ANY, "Municipio", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    escribeTraza("iRecord == ", iRecord);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdGuardar, " F10-Guardar", " Guardar", guardar_xpm}}), 0, wxEXPAND, 0);

    MarcoCampos marco(this, sizer);
    marco.filaVacia();
    nombre = marco.texto("Nombre:", kIdCampo, 41, 80);
    marco.filaVacia();
    soloLocal = new wxCheckBox(marco.caja(), kIdSoloLocal, " Solo en BD local");
    marco.agrega(soloLocal);
    marco.vacio();
    marco.filaVacia();

    Bind(wxEVT_TOOL, &dlgMunicipio::OnGuardar, this, kIdGuardar);
    Bind(wxEVT_MENU, &dlgMunicipio::OnAyuda, this, kIdAyuda);
    poneTeclas(this, {{WXK_F10, kIdGuardar}, {WXK_F1, kIdAyuda}});

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    nombre->SetFocus();

    const int elEstado = static_cast<int>(estado);
    municipio = Municipio();
    if (iRecord == -1) {
        escribeTraza("Nuevo");
        municipio.SetEstado(elEstado);
        return;
    }
    escribeTraza("Edicion ");
    municipio.isNew = false;
    municipio.SetEstado(elEstado);
    loadMunicipios(elEstado);
    auto m = gMapMunicipios.find(iRecord);
    if (m == gMapMunicipios.end()) return;   // not in that state: an empty form
    municipio.id = m->second.id;
    municipio.estado = m->second.estado;
    municipio.nombre = m->second.nombre;
    municipio.modified = m->second.modified;
    municipio.isNew = m->second.isNew;
    escribeTraza("Municipio " + municipio.nombre);
    nombre->ChangeValue(fromLatin1(municipio.nombre));
}

dlgMunicipio::~dlgMunicipio() = default;

void dlgMunicipio::OnGuardar(wxCommandEvent&) {
    try {
        municipio.SetNombre(textoMayusculas(nombre));
        municipio.Validate();
        if (!preguntaSi(this, "Registrar ?")) return;
        const bool local = soloLocal->GetValue();
        if (municipio.isNew) {
            if (local)
                municipio.AddNewLocal();
            else
                municipio.AddNew();
            gMapMunicipios[municipio.id] = municipio;
            ++gNumMunicipios;
        } else {
            if (local)
                municipio.UpdateLocal();
            else
                municipio.Update();
            gMapMunicipios.erase(municipio.id);
            gMapMunicipios.emplace(municipio.id, municipio);
        }
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    avisaRegistroExitoso(this);
    Close();
}

void dlgMunicipio::OnAyuda(wxCommandEvent&) { MostrarAyuda(kAyudaMunicipios); }
