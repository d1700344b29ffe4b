// "Reimpresión": prints again the receipts of a registered folio, given its date, number and
// teller's series. It writes nothing.
#pragma once

#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

class dlgReimprimir : public wxDialog {
public:
    explicit dlgReimprimir(wxWindow* parent);
    enum { kIdImprimir = 11201, kIdFecha, kIdFolio, kIdSerie };

    void OnImprimir(wxCommandEvent& event);

    wxDatePickerCtrl* fecha = nullptr;
    wxTextCtrl* folio = nullptr;
    wxTextCtrl* serie = nullptr;
};
