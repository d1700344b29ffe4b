// The printout of a query: column 0 of every row of one statement, one line under the other in a
// small monospaced type, on one page whose logical area is scaled to the paper and margins chosen
// in the page setup dialog. The cheque of a bank movement is printed this way: the server lays
// out its lines.
#pragma once

#include <string>
#include <vector>

#include <wx/cmndata.h>
#include <wx/print.h>

class QuickPrint : public wxPrintout {
public:
    // `escala`: logical units per centimetre across the short side of the paper between the margins.
    QuickPrint(const wxString& titulo, float escala, const std::string& consulta);

    // Runs the statement and keeps the lines to print; a refusal throws ErrorZafre. Runs before
    // the page setup, so that no server error reaches the print loop.
    void Consultar();
    // The page setup window over the printout's defaults (Letter, shown as "Carta", portrait,
    // margins 10, 10, 10 and 5 mm); true when confirmed.
    bool PageSetup(wxWindow* padre = nullptr);
    wxPrintData GetPrintData() const { return pageSetup.GetPrintData(); }

    bool OnBeginDocument(int startPage, int endPage) override;
    void OnBeginPrinting() override;
    void OnEndPrinting() override {}
    bool HasPage(int page) override { return page >= 1 && page <= pageCount; }
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;

    wxPageSetupDialogData pageSetup;
    wxPaperSize paperId = wxPAPER_LETTER;
    wxPrintOrientation orientation = wxPORTRAIT;
    int pageCount = 1;
    int marginLeft = 10;
    int marginRight = 10;
    int marginTop = 10;
    int marginBottom = 5;
    float scale;
    int logicalWidth = 0;
    int logicalHeight = 0;
    std::string query;
    std::vector<std::string> lineas;   // ISO-8859-1, as the server gave them
};

// " Cheque": the cheque of a bank movement (rformatocheque) through the page setup and print
// dialogs. A server refusal is shown under "Error" before any dialog; a cancelled page setup
// prints nothing.
void imprimeCheque(wxWindow* padre, long movimiento);
