// "Copiar poliza": copies a journal voucher with its lines to a new voucher on a chosen date,
// under the login user's series; the server numbers the copy.
#pragma once

#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

class dlgCopiarPoliza : public wxDialog {
public:
    enum { kIdCopiar = 2, kIdFecha = 10005 };

    dlgCopiarPoliza(wxWindow* parent, long poliza);

    void OnCopiar(wxCommandEvent& event);

    wxDatePickerCtrl* fecha = nullptr;
    wxTextCtrl* serie = nullptr;

private:
    long poliza_;
};
