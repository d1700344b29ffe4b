// "Cancelar Folio": cancels a registered folio given its date, number and teller's series, with
// the reason. The server finds what kind of folio it is and reverses it whole in one transaction.
#pragma once

#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

class dlgCancelarFolio : public wxDialog {
public:
    explicit dlgCancelarFolio(wxWindow* parent);
    enum { kIdCancelar = 11501, kIdFecha, kIdFolio, kIdSerie, kIdConcepto };

    void OnCancelar(wxCommandEvent& event);

    wxDatePickerCtrl* fecha = nullptr;
    wxTextCtrl* folio = nullptr;
    wxTextCtrl* serie = nullptr;
    wxTextCtrl* concepto = nullptr;
};
