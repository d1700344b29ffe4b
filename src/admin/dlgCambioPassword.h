// The password change of the logged-in user. The current password is proven by logging in with
// it on a second connection and the two new entries are compared here; the server gets only the
// SCRAM verifier of the new password (as new password and confirmation) and changes the password
// of the user's login role. F10 asks "Registrar  ?" once the entries are right; the trace shows
// the three places masked.
#pragma once

#include "DialogoEditor.h"

class dlgCambioPassword : public DialogoEditor {
public:
    explicit dlgCambioPassword(wxWindow* parent);

    enum { kIdCambiar = 10005, kIdCampo = 10006, kIdAyuda = 10007 };

    wxTextCtrl* actual;
    wxTextCtrl* nueva;
    wxTextCtrl* confirmacion;

protected:
    // The fields as the login sends them (ISO-8859-1).
    void ControlesAModelo() override;
    // The current password logs in; the new one is given and typed the same twice.
    void Validar() override;
    // Sends the verifier of the new password to ucambiopassword.
    void Escribir() override;

private:
    std::string actual_, nueva_, confirmacion_;
};
