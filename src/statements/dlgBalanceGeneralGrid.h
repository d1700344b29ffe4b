// "Balance General": the balance-sheet form of a period, one branch or all, filled by pdftk with
// the FDF text fbalance composes.
#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgBalanceGeneralGrid : public wxDialog {
public:
    explicit dlgBalanceGeneralGrid(wxWindow* parent);

    enum { kIdPdf = 0, kIdSucursal = 2, kIdMiles = 4, kIdEjercicio = 5, kIdPeriodo = 6 };

    void OnSucursal(wxCommandEvent& event);
    void FillPdfForm(wxCommandEvent& event);

    int sucursalID;   // the login branch until another entry is picked (0: all)
    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxTextCtrl* ejercicio = nullptr;
    wxTextCtrl* periodo = nullptr;
    wxCheckBox* miles = nullptr;
};
