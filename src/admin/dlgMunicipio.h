// The municipality editor: the name of one municipality of a given state, written to the catalogue
// of every branch or, with " Solo en BD local", only to the session's.
#pragma once

#include <wx/dialog.h>

#include "Municipio.h"

class wxCheckBox;
class wxTextCtrl;

class dlgMunicipio : public wxDialog {
public:
    // iRecord: the id of the municipality to edit, or -1 for a new one.
    dlgMunicipio(wxWindow* parent, int iRecord, long estado);
    ~dlgMunicipio() override;

    // F10: the name in capitals into the record; when valid, "Registrar ?"; on Yes the
    // municipality is written, the municipality cache updated, "Registro Exitoso" shown and the
    // editor closed.
    void OnGuardar(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);

    enum { kIdGuardar = 10005, kIdCampo = 10006, kIdAyuda = 10007, kIdSoloLocal = 10008 };

    wxTextCtrl* nombre;
    wxCheckBox* soloLocal;
    Municipio municipio;
};
