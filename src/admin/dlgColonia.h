// The colonia editor: name and postal code of one colonia of a given municipality, written to the
// catalogue of every branch or, with " Solo en BD local", only to the session's.
#pragma once

#include <wx/dialog.h>

#include "Colonia.h"

class wxCheckBox;
class wxTextCtrl;

class dlgColonia : public wxDialog {
public:
    // iRecord: the id of the colonia to edit, or -1 for a new one.
    dlgColonia(wxWindow* parent, int iRecord, long municipio);
    ~dlgColonia() override;

    // F10: name in capitals and postal code into the record; when valid, "Registrar ?"; on Yes the
    // colonia is written, the colonia cache updated, "Registro Exitoso" shown and the editor closed.
    void OnGuardar(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);

    enum { kIdGuardar = 10005, kIdCampo = 10006, kIdAyuda = 10007, kIdSoloLocal = 10008 };

    wxTextCtrl* nombre;
    wxTextCtrl* cp;
    wxCheckBox* soloLocal;
    Colonia colonia;
};
