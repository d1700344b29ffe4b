/*
 * Prints the first column of one statement's result as text lines on a single page. The calls
 * follow a fixed order: Consultar fetches the lines, PageSetup settles paper, orientation and
 * margins, and the print run then uses OnBeginPrinting for the logical page size and OnPrintPage
 * to draw. The settings are held both in plain members, from which the page size is computed, and
 * in pageSetup, which wx uses to fit the page, so the two have to agree.
 */
#include "QuickPrint.h"

#include <algorithm>
#include <iostream>

#include <wx/dc.h>
#include <wx/paper.h>
#include <wx/printdlg.h>

#include "Forma.h"
#include "PaginaCarta.h"

// The statement is cut to its first 255 characters. The default paper and orientation are copied
// into pageSetup so that GetPrintData already carries them before PageSetup runs.
QuickPrint::QuickPrint(const wxString& titulo, float escala, const std::string& consulta)
    : wxPrintout(titulo), scale(escala), query(consulta.substr(0, 255)) {
    pageSetup.GetPrintData().SetPaperId(paperId);
    pageSetup.GetPrintData().SetOrientation(orientation);
}

void QuickPrint::Consultar() {
    Trazar(query);
    ejecutar(query, "query ");
    lineas.clear();
    for (int i = 0; i < gResultado.rows(); ++i) lineas.push_back(gResultado.value(i, 0));
    // gResultado is a global that other queries use too, so it is emptied once the lines have been
    // copied out of it.
    gResultado = Resultado();
}

bool QuickPrint::PageSetup(wxWindow* padre) {
    wxPrintData datos;
    datos.SetPrintMode(wxPRINT_MODE_PRINTER);
    datos.SetNoCopies(1);
    datos.SetOrientation(orientation);
    datos.SetPaperId(paperId);
    // Rebuilt from the members, so a second call opens on the values last confirmed. A cancel
    // returns before the members are written.
    pageSetup = wxPageSetupDialogData(datos);
    pageSetup.SetMarginTopLeft(wxPoint(marginLeft, marginTop));
    pageSetup.SetMarginBottomRight(wxPoint(marginRight, marginBottom));
    // GTK's own window, where the paper reads "Carta" (the toolkit's dialog shows "US Letter").
    if (!ConfiguraPagina(padre, pageSetup)) {
        Trazar("user canceled at first dialog");
        return false;
    }
    orientation = pageSetup.GetPrintData().GetOrientation();
    paperId = pageSetup.GetPrintData().GetPaperId();
    marginLeft = pageSetup.GetMarginTopLeft().x;
    marginTop = pageSetup.GetMarginTopLeft().y;
    marginRight = pageSetup.GetMarginBottomRight().x;
    marginBottom = pageSetup.GetMarginBottomRight().y;
    return true;
}

bool QuickPrint::OnBeginDocument(int startPage, int endPage) {
    Trazar("beginning to print document, from page " + std::to_string(startPage) + " to " + std::to_string(endPage));
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

void QuickPrint::OnBeginPrinting() {
    // The paper's size in tenths of a millimetre, from the paper chosen.
    wxSize papel = wxThePrintPaperDatabase ? wxThePrintPaperDatabase->GetSize(pageSetup.GetPrintData().GetPaperId()) : wxSize();
    // A paper with no size in the database is taken from the setup data, which hold millimetres,
    // hence the factor of 10.
    if (papel.x <= 0 || papel.y <= 0) papel = pageSetup.GetPaperSize() * 10;
    const float largo = static_cast<float>(std::max(papel.x, papel.y)) / 10;
    const float corto = static_cast<float>(std::min(papel.x, papel.y)) / 10;
    const float izq = static_cast<float>(marginLeft), der = static_cast<float>(marginRight);
    const float arr = static_cast<float>(marginTop), aba = static_cast<float>(marginBottom);
    if (orientation == wxPORTRAIT) {
        // Millimetres become centimetres, then logical units. Letter with the default margins and
        // a scale of 30 gives (21.59 - 1 - 1) * 30 = 587 wide, and the height follows the
        // printable proportion, 264.4 / 195.9, giving 792.
        logicalWidth = static_cast<int>((corto / 10 - izq / 10 - der / 10) * scale);
        const float proporcion = (largo - arr - aba) / (corto - izq - der);
        logicalHeight = static_cast<int>(static_cast<float>(logicalWidth) * proporcion);
    } else {
        // In landscape the short side is the height, so the top and bottom margins come off it and
        // the width is the derived one.
        logicalHeight = static_cast<int>((corto / 10 - arr / 10 - aba / 10) * scale);
        const float proporcion = (largo - izq - der) / (corto - arr - aba);
        logicalWidth = static_cast<int>(static_cast<float>(logicalHeight) * proporcion);
    }
}

bool QuickPrint::OnPrintPage(int page) {
    Trazar("printing page ", page);
    wxDC* dc = GetDC();
    if (dc == nullptr || !dc->IsOk()) {
        Trazar("DC is not Ok, interrupting printing");
        return false;
    }
    FitThisSizeToPageMargins(wxSize(logicalWidth, logicalHeight), pageSetup);
    const wxRect margenes = GetLogicalPageMarginsRect(pageSetup);
    // The fit keeps the proportions, so one direction may have room to spare; half of the
    // difference on each axis centres the drawing.
    OffsetLogicalOrigin((margenes.width - logicalWidth) / 2, (margenes.height - logicalHeight) / 2);
    Trazar("printable area : (0, 0) to (" + std::to_string(logicalWidth) + ", " + std::to_string(logicalHeight) + ")");
    dc->Clear();
    wxFont letra(7, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
    // A face the text layer cannot use leaves the font invalid: any monospaced face keeps the
    // server's columns in place.
    if (!letra.SetFaceName("Courier 10 Pitch"))
        letra = wxFont(7, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
    dc->SetFont(letra);
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->SetTextForeground(*wxBLACK);
    dc->SetTextBackground(*wxWHITE);
    const wxCoord alto = dc->GetCharHeight();
    wxCoord y = 0;
    for (const std::string& linea : lineas) {
        // The step comes before the drawing, so the first line starts one line below the top: with
        // a height of 12, the lines fall at 15, 30, 45.
        y += alto + 3;
        dc->DrawText(fromLatin1(linea), 0, y);
    }
    return true;
}

void QuickPrint::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) {
    *minPage = 1;
    *maxPage = pageCount;
    *selPageFrom = 1;
    *selPageTo = pageCount;
}

void imprimeCheque(wxWindow* padre, long movimiento) {
    Trazar("Imprime Cheque");
    QuickPrint impresion(wxString::FromUTF8("Impresión de Movimiento"), 30.0f,
                         sqlf("select * from rformatocheque(%li);", movimiento));
    try {
        impresion.Consultar();
    } catch (const ErrorZafre& e) {
        muestraError(padre, fromLatin1(e.what()));
        return;
    }
    if (!impresion.PageSetup(padre)) return;
    // Taken after the page setup, so the print dialog opens with the paper and orientation just
    // confirmed.
    wxPrintDialogData datos(impresion.GetPrintData());
    wxPrinter impresora(&datos);
    const CartaAlImprimir carta;   // the print dialog names the paper as the page setup did
    // Over the window it was asked from, which is active again when the dialog closes.
    if (!impresora.Print(padre, &impresion, true)) std::cerr << "Failed!!" << std::endl;
}
