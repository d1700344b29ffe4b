/*
 * Shows the ledger lines of one account and leads from a line to its voucher. The constructor
 * stores the account, year, period and branch, builds the grid and fills it once through
 * LlenaGrid, which also adds up the totals and appends them as a last row. AbrePoliza and
 * GeneraPDF then work from the rows the grid keeps, without asking the server for the lines again.
 * The hidden last two columns carry what AbrePoliza needs to find the voucher.
 */
#include "dlgAuxiliarGrid.h"

#include "Anchos.h"

#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "CargaPoliza.h"
#include "Forma.h"
#include "Imagenes.h"
#include "Poliza.h"
#include "Registro.h"
#include "SelectorReporte.h"
#include "Valores.h"
#include "dlgPoliza.h"

namespace {
constexpr int kColumnaPoliza = 9;     // hidden: the PDF prints the nine before it
constexpr int kColumnaSucursal = 10;  // hidden, last: the branch whose books hold the voucher
}

dlgAuxiliarGrid::dlgAuxiliarGrid(wxWindow* parent, const wxString& cuenta, int ejercicio, int periodo, int sucursal)
    : wxDialog(parent, wxID_ANY, "Auxiliar", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      cuenta_(cuenta), ejercicio_(ejercicio), periodo_(periodo), sucursal_(sucursal) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdPdf, " PDF", "PDF", pdf_xpm}, {kIdCsv, " CSV", "CSV", csv_xpm}}), 0, wxEXPAND, 0);
    const auto T = Formato::Texto, D = Formato::Dinero;
    // The eleven columns stand in the order of sauxiliar's result, and the two of width 0 are the
    // hidden ones. Moving a column also means changing the two constants above, the format list
    // and totals row in LlenaGrid, and the PDF lists.
    grid = new RejillaReporte(this, wxID_ANY, wxSize(1000, 500),
                              {{"Fecha", 100, Formato::Fecha}, {"Serie", 35, T},
                               {"T", 35, T, true, wxNullColour, wxNullColour, true, Alineacion::Derecha}, {"No.", 50, T},
                               {"Concepto", 250, T}, {"Saldo Inicial", 125, D}, {"Debe", 125, D}, {"Haber", 125, D},
                               {"Saldo Final", 125, D}, {"", 0, T}, {"", 0, T}});
    sizer->Add(grid, 1, wxEXPAND, 0);
    Bind(wxEVT_TOOL, &dlgAuxiliarGrid::GeneraPDF, this, kIdPdf);
    Bind(wxEVT_TOOL, &dlgAuxiliarGrid::GeneraCSV, this, kIdCsv);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) { AbrePoliza(e.GetRow()); });
    teclasDialogo(this);
    // The fill needs the grid created above, and it runs before the dialog is sized and shown.
    LlenaGrid();
    sizer->Fit(this);
    ajustaAlMostrar(this);
    CentreOnScreen(wxBOTH);
    SetCursor(wxCursor(wxCURSOR_ARROW));
}

void dlgAuxiliarGrid::LlenaGrid() {
    Trazar("Llena Grid");
    // Starting from zero keeps a second fill from adding to the first one's sums, and leaves 0 in
    // both totals when the query is refused.
    totalDebe = totalHaber = 0;
    ReportRowArray filas;
    try {
        const Resultado& r = ejecutar(sqlf("select * from sauxiliar(%i,%i,'%s',%i);", ejercicio_, periodo_,
                                           q(toLatin1(cuenta_)).c_str(), sucursal_));
        const auto T = Formato::Texto, D = Formato::Dinero;
        filas = FilasDeResultado(r, {Formato::Fecha, T, T, T, T, D, D, D, D, T, T});
        for (int i = 0; i < r.rows(); ++i) {
            // Result columns 6 and 7 are "Debe" and "Haber". Lines with debits of 100.00 and 50.00
            // leave totalDebe at 150.00.
            totalDebe += parseMoney(r.value(i, 6));
            totalHaber += parseMoney(r.value(i, 7));
        }
        gResultado.clear();
    } catch (const ErrorZafre& e) {
        gResultado.clear();
        Trazar(e.what());
        muestraError(this, fromLatin1(e.what()));
    }
    // Added outside the try, so it appears after a refused query too, then as the only row. Its
    // voucher cell is empty, which stops AbrePoliza at the id test.
    filas.push_back({"", "", "", "", "SUMAS .....", "", formatMoney(totalDebe), formatMoney(totalHaber), "", "", ""});
    grid->Mostrar(std::move(filas));
}

void dlgAuxiliarGrid::GeneraPDF(wxCommandEvent&) {
    // Headings, widths and alignments are parallel lists of nine entries, one for each visible
    // column; they must change together.
    ExportarPdf("auxiliar.pdf", "Auxiliar al " + fromLatin1(blankZeroDate(Fecha::Today().texto())),
                {"Fecha", "Serie", "Tipo", "No", "Concepto", "Saldo Inicial", "Debe", "Haber", "Saldo Final"},
                {15, 8, 8, 12, 60, 24, 24, 24, 24},
                {Alineacion::Izquierda, Alineacion::Centro, Alineacion::Centro, Alineacion::Derecha, Alineacion::Izquierda,
                 Alineacion::Derecha, Alineacion::Derecha, Alineacion::Derecha, Alineacion::Derecha},
                grid->Filas());
}

void dlgAuxiliarGrid::GeneraCSV(wxCommandEvent&) { Trazar("Generar Archivo CSV"); }

void dlgAuxiliarGrid::AbrePoliza(int fila) {
    if (fila < 0 || static_cast<size_t>(fila) >= grid->Filas().size()) return;
    Trazar("Buscar auxiliar contable si la cuenta es afectable Row " + std::to_string(fila) + "   Col 0");
    const std::string texto = grid->Filas()[static_cast<size_t>(fila)][kColumnaPoliza].utf8();
    Trazar(texto);
    Poliza poliza;
    poliza.Clear();
    poliza.id = static_cast<int>(enteroDe(texto));
    // An id below 1 means the row names no voucher, as in the totals row, so nothing is loaded and
    // no message is shown.
    if (poliza.id < 1) return;
    // Voucher ids repeat between branches: another branch's voucher is not opened as the session's.
    const int sucursal = static_cast<int>(enteroDe(grid->Filas()[static_cast<size_t>(fila)][kColumnaSucursal].wx()));
    if (!AbribleEnLaSesion(this, sucursal, wxString::Format(L"La póliza %i", poliza.id), true)) return;
    // A false result ends here, before an editor is built around a voucher that was not loaded.
    if (!cargaPoliza(this, poliza)) return;
    dlgPoliza editor(this, poliza);
    editor.ShowModal();
}
