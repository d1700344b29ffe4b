// The password change of the logged-in user: the current password and the new one twice go to
// the server, which judges them and changes the password of the user's login role.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class dlgCambioPassword : public wxDialog {
public:
    explicit dlgCambioPassword(wxWindow* parent);
    ~dlgCambioPassword() override;

    // F10: after "Registrar  ?", sends the three fields to ucambiopassword (the trace shows
    // them masked); "Registro Exitoso" closes the dialog, a refusal shows the server's text.
    void OnCambiar(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);

    enum { kIdCambiar = 10005, kIdCampo = 10006, kIdAyuda = 10007 };

    wxTextCtrl* actual;
    wxTextCtrl* nueva;
    wxTextCtrl* confirmacion;
};
