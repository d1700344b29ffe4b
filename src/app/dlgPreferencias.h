// The connection settings the login does not ask for: branch, database, server and port.
// Saving changes the login state at once and writes the five "/Login" settings.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class dlgPreferencias : public wxDialog {
public:
    explicit dlgPreferencias(wxWindow* parent);
    ~dlgPreferencias() override;

    void OnGuardar(wxCommandEvent& event);

    enum { kIdGuardar = 1 };

    wxTextCtrl* sucursal;
    wxTextCtrl* bd;
    wxTextCtrl* servidor;
    wxTextCtrl* puerto;
};
