// The password change of the logged-in user: the current password and the new one twice go to
// the server, which judges them and changes the password of the user's login role. F10 asks
// "Registrar  ?" first; the trace shows the passwords masked.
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
    // Sends the three fields to ucambiopassword.
    void Escribir() override;
};
