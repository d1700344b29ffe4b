// "Auxiliar": one account's lines in a period, one branch or all (sauxiliar), with the balance
// before and after each and the totals of debits and credits; a double click opens the voucher
// when the session's branch holds it (each line names its branch, and another branch's voucher
// is refused: voucher ids repeat between branches).
#pragma once

#include <wx/dialog.h>

#include "RejillaReporte.h"

class dlgAuxiliarGrid : public wxDialog {
public:
    dlgAuxiliarGrid(wxWindow* parent, const wxString& cuenta, int ejercicio, int periodo, int sucursal);

    enum { kIdPdf = 0, kIdCsv = 1 };

    void LlenaGrid();
    void GeneraPDF(wxCommandEvent& event);
    void GeneraCSV(wxCommandEvent& event);
    // Opens the voucher of a grid row in the voucher editor; the totals row opens nothing, and a
    // line of another branch's books only shows why.
    void AbrePoliza(int fila);

    RejillaReporte* grid = nullptr;
    double totalDebe = 0, totalHaber = 0;

private:
    const wxString cuenta_;
    const int ejercicio_, periodo_, sucursal_;
};
