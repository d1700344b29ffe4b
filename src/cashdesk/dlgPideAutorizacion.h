// "Autorizacion": asks the teller for the key of an unused authorisation and leaves its id in
// gAutorizacionID (0 when none was accepted), and the key as typed (trimmed, in capitals) in
// autorizacion.clave. It only reads: the caller spends it.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "Autorizacion.h"

class dlgPideAutorizacion : public wxDialog {
public:
    explicit dlgPideAutorizacion(wxWindow* parent);
    enum { kIdGuardar = 11001, kIdAyuda = 11002, kIdClave = 11003 };

    void OnGuardar(wxCommandEvent& event);

    wxTextCtrl* clave = nullptr;
    Autorizacion autorizacion;
};
