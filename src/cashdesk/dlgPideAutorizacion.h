// "Autorizacion": asks the teller for the key of an unused authorisation and leaves its id in
// gAutorizacionID (0 when none was accepted), and the key as typed (trimmed, in capitals) in
// autorizacion.clave. It only reads: the caller spends it. The caller says above the key what
// needs the authorisation (the amount and the limit it exceeds, the rebate).
#pragma once

#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Autorizacion.h"

class dlgPideAutorizacion : public wxDialog {
public:
    explicit dlgPideAutorizacion(wxWindow* parent, const wxString& porQue = wxString());
    enum { kIdGuardar = 11001, kIdAyuda = 11002, kIdClave = 11003 };

    void OnGuardar(wxCommandEvent& event);

    wxTextCtrl* clave = nullptr;
    wxStaticText* motivo = nullptr;   // why the key is asked; none when the caller gave no reason
    Autorizacion autorizacion;
};
