// The financial statement dialogs against the demo branch: the trial balance with its totals row,
// red negatives and the drill-down to the ledger and on to the voucher; the spreading of the
// by-branch blocks; the balance sheet by fiscal year and its CSV; the filled balance-sheet form
// read back flattened; every PDF through qpdf.
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../admin/PruebaAdmin.h"
#include "../admin/ReportesAdminPrueba.h"
#include "BloquesColumnas.h"
#include "Caches.h"
#include "dlgAuxiliarGrid.h"
#include "dlgBalanceGeneralGrid.h"
#include "dlgBalanceGralxEjercicioGrid.h"
#include "dlgBalanceGralxSucursalGrid.h"
#include "dlgBalanzaGrid.h"
#include "dlgPoliza.h"
#include "dlgRAnexosdelCatalogo.h"
#include "dlgReporteAuxiliarMov.h"

namespace {

// Fills each statement dialog and compares three things: the SQL it sent, the cells it shows and
// the files it exports. Expected figures come from enCentro, which runs the same server functions
// apart from the dialog, with the demo branch's schema in the search path. The list of sent
// statements is cleared just before a fill whose statements are compared, so queries from setup or
// opening do not mix in. Line counts recur throughout: a CSV has a heading above its rows, and
// some reports add a totals row or an empty line that the grid may not show.
std::string enCentro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

// The years are kept as text because they go into edit fields and SQL; anioNumero converts for
// wxDateTime, which needs a number.
class EstadosTest : public prueba::ReporteAdminTest {
protected:
    EstadosTest() : ReporteAdminTest({601, 608, 609, 614, 615, 619, 621}) {}
    void SetUp() override {
        ReporteAdminTest::SetUp();
        loadSucursales();
        enviadas.clear();
    }
    static const std::string& anio() { return prueba::anioDemo(); }
    static int anioNumero() { return std::stoi(anio()); }
    static const std::string& anioSinAbrir() { return prueba::anioSinAbrir(); }
    // January of the demo year: open, and before the months the other tests write in.
    static void enero(DialogoReporte& dlg) {
        dlg.ejercicio->ChangeValue(anio());
        if (dlg.periodo) dlg.periodo->ChangeValue("1");   // a report of the whole year has none
    }
};

// Block spreading, as the balance sheet by branch uses it.
struct CasoBloques {
    const char* nombre;
    int filas;
    int bloques;
    // Whole division of filas by bloques, so 61 rows over 3 blocks give 20, and 0 when there are
    // no blocks.
    size_t filasRejilla;
};

TEST(RepartirBloques, EachBlockFillsItsColumnAndTheFirstGivesTheLabels) {
    const CasoBloques casos[] = {{"three branches, 60 rows", 60, 3, 20},
                                 {"three branches, 61 rows: the last is dropped", 61, 3, 20},
                                 {"fewer rows than branches", 2, 3, 0},
                                 {"no branch", 60, 0, 0},
                                 {"no rows", 0, 3, 0}};
    for (const CasoBloques& c : casos) {
        ReportRowArray filas;
        // Labels repeat every 20 rows, the block height in the cases that give a grid, while the
        // values keep counting; this tells the blocks apart.
        for (int i = 0; i < c.filas; ++i)
            filas.push_back({TextoReporte("L" + std::to_string(i % 20)), TextoReporte(std::to_string(i))});
        const ReportRowArray rejilla = RepartirBloques(filas, c.bloques);
        // Stops at a wrong height, since the loop below compares against this many rows.
        ASSERT_EQ(rejilla.size(), c.filasRejilla) << c.nombre;
        for (size_t r = 0; r < rejilla.size(); ++r) {
            ASSERT_EQ(rejilla[r].size(), static_cast<size_t>(c.bloques) + 1) << c.nombre;
            EXPECT_EQ(rejilla[r][0].utf8(), "L" + std::to_string(r)) << c.nombre;
            // Block k starts at source row k times the height: with 20 rows per block, grid row 5
            // holds 5, 25 and 45 in columns 1 to 3.
            for (int k = 0; k < c.bloques; ++k)
                EXPECT_EQ(rejilla[r][static_cast<size_t>(k) + 1].utf8(), std::to_string(static_cast<size_t>(k) * c.filasRejilla + r))
                    << c.nombre << " row " << r << " column " << k + 1;
        }
    }
}

TEST_F(EstadosTest, TheTrialBalanceAddsTheMarkedRowsAndShowsNegativesInRed) {
    dlgBalanzaGrid dlg(nullptr);
    enero(dlg);
    enviadas.clear();
    dlg.FillGrid();
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from sbalanza(" + anio() + ",1,'0','99999',0,1);"});
    const int n = std::stoi(enCentro("SELECT count(*) FROM sbalanza(" + anio() + ", 1, '0', '99999', 0, 1)"));
    // With no accounts the checks on totals and highlighting would prove nothing.
    ASSERT_GT(n, 0);
    ASSERT_EQ(dlg.grid->GetNumberRows(), n + 1) << "n rows and the totals row";
    EXPECT_EQ(dlg.grid->GetCellValue(n, 1), "SUMAS .....");
    EXPECT_EQ(dlg.grid->GetCellValue(n, 3), dlg.grid->GetCellValue(n, 4)) << "debits equal credits over the roots";
    // Only rows with marca '1' are summed, the same rows that the loop below expects to be
    // highlighted.
    EXPECT_EQ(dlg.grid->GetCellValue(n, 3).utf8_string(),
              formatMoney(std::stod(enCentro("SELECT sum(cargos) FROM sbalanza(" + anio() + ", 1, '0', '99999', 0, 1) WHERE marca = '1'"))));
    for (int r = 0; r <= n; ++r) {
        // The loop also visits the totals row, at index n; the test r < n comes first so that
        // marcadas is not indexed for it, and the row must not be highlighted.
        const bool raiz = r < n && dlg.marcadas[static_cast<size_t>(r)];
        EXPECT_EQ(dlg.grid->GetCellBackgroundColour(r, 1) == wxColour(255, 255, 200), raiz)
            << "row " << r << ": only the rows added into the totals are highlighted";
    }
    bool negativo = false;
    // Stops after the first row with a negative amount, having checked its four amount columns. If
    // January has no negatives, nothing is compared here.
    for (int r = 0; r < n && !negativo; ++r)
        for (int c = 2; c <= 5; ++c)
            if (dlg.grid->GetCellValue(r, c).StartsWith("-")) {
                EXPECT_EQ(dlg.grid->GetCellTextColour(r, c), *wxRED) << "row " << r << " column " << c;
                negativo = true;
            }

    // By dates the two dates go day first, read so by the server.
    dlg.casillas[dlgBalanzaGrid::kIdPorFechas]->SetValue(true);
    // SetValue on a checkbox sends no event, so the handler is called by hand to switch the dialog
    // to dates.
    wxCommandEvent marca(wxEVT_CHECKBOX, dlgBalanzaGrid::kIdPorFechas);
    dlg.OnPorFechas(marca);
    EXPECT_FALSE(dlg.ejercicio->IsEnabled());
    dlg.desde->SetValue(wxDateTime(5, wxDateTime::Jan, anioNumero()));
    dlg.hasta->SetValue(wxDateTime(31, wxDateTime::Jan, anioNumero()));
    enviadas.clear();
    dlg.FillGrid();
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from sbalanza('05/01/" + anio() + "','31/01/" + anio() + "','0','99999',0,1);"});
    // Reading by dates must list the same accounts as reading by period, plus the totals row.
    EXPECT_EQ(dlg.grid->GetNumberRows(), n + 1);

    prueba::herramienta(dlg, dlgBalanzaGrid::kIdPdf);
    prueba::herramienta(dlg, dlgBalanzaGrid::kIdCsv);
    EXPECT_EQ(abiertos, (std::vector<std::string>{"balanza.pdf", "balanza.csv"}));
    EXPECT_TRUE(prueba::pdfValido(archivo("balanza.pdf")));
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("balanza.pdf")), "del 05/01/" + anio() + " al 31/01/" + anio()));
    const auto csv = prueba::lineasCrLf(prueba::leerArchivo(archivo("balanza.csv")));
    // The heading, n accounts and the totals row.
    ASSERT_EQ(csv.size(), static_cast<size_t>(n) + 2);
    EXPECT_EQ(csv[0], "Cuenta|Nombre|Saldo Inicial|Cargos|Abonos|Saldo Final");
    // rfind with position 0 tests for a prefix; the leading separator is the empty account field.
    EXPECT_EQ(csv.back().rfind("|SUMAS .....|", 0), 0u);
}

TEST_F(EstadosTest, ADoubleClickOpensTheLedgerAndTheLedgerOpensTheVoucher) {
    dlgBalanzaGrid dlg(nullptr);
    enero(dlg);
    dlg.FillGrid();
    // Stays at -1 when the account is not listed, which the assertion below turns into a failure
    // before the cell is read.
    int fila = -1;
    for (int r = 0; r < dlg.grid->GetNumberRows(); ++r)
        if (dlg.grid->GetCellValue(r, 0) == "1101-01") fila = r;
    ASSERT_GE(fila, 0);
    // Taken before the ledger opens, so that the lambda can compare it with the ledger's last
    // balance.
    const wxString cierre = dlg.grid->GetCellValue(fila, 5);
    wxTEST_DIALOG(dlg.AbreAuxiliar(fila), prueba::ExpectDialogo<dlgAuxiliarGrid>([&](dlgAuxiliarGrid* aux) {
                      // Index of the totals row, and so also the number of movements above it.
                      const int n = aux->grid->GetNumberRows() - 1;
                      // A failed ASSERT inside the lambda leaves only the lambda; the checks after
                      // the dialog still run.
                      ASSERT_GT(n, 0);
                      EXPECT_EQ(aux->grid->GetCellValue(n, 4), "SUMAS .....");
                      // Row n - 1 is the last movement, just above the totals, and column 8 holds
                      // its balance.
                      EXPECT_EQ(aux->grid->GetCellValue(n - 1, 8), cierre)
                          << "the ledger's last balance is the trial balance's closing";
                      const wxString poliza = aux->grid->GetCellValue(0, 9);
                      // Nested inside the outer expectation because the voucher editor opens while
                      // the ledger is still showing. Column 9 gives the voucher id it must load.
                      wxTEST_DIALOG(aux->AbrePoliza(0), prueba::ExpectDialogo<dlgPoliza>([&](dlgPoliza* editor) {
                                        EXPECT_EQ(wxString::Format("%i", editor->poliza.id), poliza);
                                    }));
                      // No dialog is expected at this point, so one that opened would be reported
                      // as a failure.
                      aux->AbrePoliza(n);   // the totals row opens nothing
                      wxCommandEvent pdf(wxEVT_TOOL, dlgAuxiliarGrid::kIdPdf);
                      aux->GeneraPDF(pdf);
                  }));
    EXPECT_EQ(abiertos, std::vector<std::string>{"auxiliar.pdf"});
    EXPECT_TRUE(prueba::pdfValido(archivo("auxiliar.pdf")));
}

TEST_F(EstadosTest, TheBalanceByYearWritesItsLinesAndAnEmptyLine) {
    dlgBalanceGralxEjercicioGrid dlg(nullptr);
    dlg.ejercicio->ChangeValue(anio());
    enviadas.clear();
    dlg.FillGrid();
    // An assertion rather than an expectation, because enviadas[12] below would read past the end
    // of a shorter list. The last of the thirteen statements asks for period 13, the year's close.
    ASSERT_EQ(enviadas.size(), 13u);
    EXPECT_EQ(enviadas[0], "select * from rbalancexejercicio(1," + anio() + ",0);");
    EXPECT_EQ(enviadas[12], "select * from rbalance_sdoperiodo(1," + anio() + ",13,0);");
    const int n = std::stoi(enCentro("SELECT count(*) FROM rbalancexejercicio(1, " + anio() + ", 0)"));
    EXPECT_EQ(dlg.grid->GetNumberRows(), n) << "the empty line is the exports' only";
    // Filas keeps the rows for the exports, so it counts the trailing empty line that the grid
    // leaves out.
    EXPECT_EQ(dlg.grid->Filas().size(), static_cast<size_t>(n) + 1);
    EXPECT_EQ(dlg.grid->GetCellValue(0, 13), "") << "the year is not closed: CIERRE stays empty";
    prueba::herramienta(dlg, dlgBalanceGralxEjercicioGrid::kIdPdf);
    prueba::herramienta(dlg, dlgBalanceGralxEjercicioGrid::kIdCsv);
    EXPECT_TRUE(prueba::pdfValido(archivo("balance_ejercicio.pdf")));
    const auto csv = prueba::lineasCrLf(prueba::leerArchivo(archivo("balance_ejercicio.csv")));
    // The heading, n lines and the empty line.
    ASSERT_EQ(csv.size(), static_cast<size_t>(n) + 2);
    EXPECT_EQ(csv[0], " |ENERO|FEBRERO|MARZO|ABRIL|MAYO|JUNIO|JULIO|AGOSTO|SEPTIEMBRE|OCTUBRE|NOVIEMBRE|DICIEMBRE|CIERRE");
    // Fourteen empty fields joined by thirteen separators.
    EXPECT_EQ(csv.back(), std::string(13, '|'));
}

TEST_F(EstadosTest, TheBalanceByBranchHasOneColumnPerActiveBranch) {
    // Other tests may add or remove branches meanwhile, so the case is repeated, up to five times,
    // until the branches are the same before opening and after the fill.
    for (int intento = 0; intento < 5; ++intento) {
        // Must be read before the dialog is built, since the comparison after the fill has to
        // cover the opening as well.
        const std::string antes = prueba::sucursalesActivas();
        const int activas = std::stoi(enCentro("SELECT count(*) FROM ssucursal(NULL::integer) WHERE estatus = 1"));
        dlgBalanceGralxSucursalGrid dlg(nullptr);
        enero(dlg);
        // A branch added during the fill may make the server refuse it: run again; a refusal
        // while the branches stood still is a failure.
        wxString rechazo;
        wxTEST_DIALOG(dlg.FillGrid(), prueba::RechazoPosible(rechazo).Optional());
        // Checked before the refusal is judged: a refusal caused by a changing branch list is
        // dropped along with the attempt.
        if (prueba::sucursalesActivas() != antes) continue;
        ASSERT_TRUE(rechazo.empty()) << rechazo.utf8_string();
        EXPECT_EQ(dlg.grid->GetNumberCols(), activas + 1);
        const int lineas = std::stoi(enCentro("SELECT count(*) FROM estadolinea WHERE estado = 'BALANCE'"));
        // With no active branch there are no blocks to spread, so the grid has no rows although
        // the statement has lines.
        EXPECT_EQ(dlg.grid->GetNumberRows(), activas > 0 ? lineas : 0) << "the empty line is the exports' only";
        EXPECT_EQ(dlg.grid->Filas().size(), activas > 0 ? static_cast<size_t>(lineas) + 1 : 0u);
        prueba::herramienta(dlg, dlgBalanceGralxSucursalGrid::kIdPdf);
        EXPECT_TRUE(prueba::pdfValido(archivo("balance_sucursal.pdf")));
        // The CSV heading: an empty field for the labels, then each branch's name followed by "|".
        prueba::herramienta(dlg, dlgBalanceGralxSucursalGrid::kIdCsv);
        const auto csv = prueba::lineasCrLf(prueba::leerArchivo(archivo("balance_sucursal.csv")));
        std::string encabezado = "|";
        // Starts at 1 because column 0 holds the line labels.
        for (int c = 1; c <= activas; ++c) encabezado += dlg.grid->GetColLabelValue(c).utf8_string() + "|";
        ASSERT_FALSE(csv.empty());
        EXPECT_EQ(csv[0], encabezado);
        // With branches, the heading and the empty line add two to the grid's rows; without them
        // only the heading is left.
        EXPECT_EQ(csv.size(), static_cast<size_t>(dlg.grid->GetNumberRows()) + (activas > 0 ? 2 : 1));
        if (activas > 0) {
            // The empty line has no trailing separator, unlike the heading: with two branches it
            // is two separators, while the heading has three.
            EXPECT_EQ(csv.back(), std::string(static_cast<size_t>(activas), '|')) << "the empty last line";
        }
        // One attempt with unchanged branches is enough; the failure below is reached only when
        // the list changed in all five.
        return;
    }
    FAIL() << "las sucursales activas cambiaron durante cada intento";
}

TEST_F(EstadosTest, TheAuxiliaryMovementsAndTheAnnexesExportTheirRows) {
    {
        dlgReporteAuxiliarMov dlg(nullptr);
        dlg.desde->SetValue(wxDateTime(1, wxDateTime::Jan, anioNumero()));
        dlg.hasta->SetValue(wxDateTime(31, wxDateTime::Jan, anioNumero()));
        enviadas.clear();
        dlg.FillGrid();
        // This report sends its dates year first, unlike the trial balance, which sends them day
        // first.
        EXPECT_EQ(enviadas, std::vector<std::string>{"select * from rauxiliarmovant(1,'','','" + anio() + "-01-01','" + anio() + "-01-31', -1);"});
        const int n = std::stoi(enCentro("SELECT count(*) FROM rauxiliarmovant(1, '', '', '" + anio() + "-01-01', '" + anio() + "-01-31', -1)"));
        const int totales = std::stoi(enCentro(
            "SELECT count(*) FROM rauxiliarmovant(1, '', '', '" + anio() + "-01-01', '" + anio() + "-01-31', -1) "
            "WHERE concepto LIKE 'TOTALES ...%'"));
        // Without a totals row the CSV count below could not show that empty lines are added.
        ASSERT_GT(totales, 0);
        EXPECT_EQ(dlg.grid->GetNumberRows(), n) << "the grid shows no empty line";
        // An empty line would have nothing in either column 0 or column 5; a row with text in one
        // of them passes.
        for (int f = 0; f < dlg.grid->GetNumberRows(); ++f)
            EXPECT_NE(dlg.grid->GetCellValue(f, 0) + dlg.grid->GetCellValue(f, 5), "") << "row " << f;
        prueba::herramienta(dlg, dlgReporteAuxiliarMov::kIdPdf);
        prueba::herramienta(dlg, dlgReporteAuxiliarMov::kIdCsv);
        EXPECT_TRUE(prueba::pdfValido(archivo("auxiliarmov.pdf")));
        const auto csv = prueba::lineasCrLf(prueba::leerArchivo(archivo("auxiliarmovimientos.csv")));
        // For example, 10 rows of which 2 are totals make 13 lines: the heading, the 10 rows and 2
        // empty lines.
        EXPECT_EQ(csv.size(), static_cast<size_t>(n + totales) + 1) << "an empty line after each totals row";
    }
    dlgRAnexosdelCatalogo dlg(nullptr);
    enero(dlg);
    enviadas.clear();
    dlg.FillGrid();
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from ranexosdelcatalogo(1,'',''," + anio() + ",1);"});
    const int n = std::stoi(enCentro("SELECT count(*) FROM ranexosdelcatalogo(1, '', '', " + anio() + ", 1)"));
    EXPECT_EQ(dlg.grid->GetNumberRows(), n);
    prueba::herramienta(dlg, dlgRAnexosdelCatalogo::kIdPdf);
    prueba::herramienta(dlg, dlgRAnexosdelCatalogo::kIdCsv);
    EXPECT_TRUE(prueba::pdfValido(archivo("anexosdelcatalogo.pdf")));
    // The annexes add no empty lines, so only the heading comes on top of the rows.
    EXPECT_EQ(prueba::lineasCrLf(prueba::leerArchivo(archivo("anexosdelcatalogo.csv"))).size(), static_cast<size_t>(n) + 1);
}

// A period that is no month of the year, or a period or year no branch has opened, is said
// under "Error" by every ledger report, which then shows no rows.
TEST_F(EstadosTest, APeriodOutsideTheYearOrNotOpenedIsSaidAndShowsNoRows) {
    struct Caso {
        const char* caso;
        // A function rather than a dialog, so that each one is built when its case runs and
        // destroyed before the next.
        std::function<DialogoReporte*()> crea;
        std::string ejercicio;
        // Null for the report of a whole year, which has no period field to fill.
        const char* periodo;
        std::string mensaje;
    };
    const std::string fueraDelAnio = "El periodo 99 no es válido: los periodos van del 1 al 12, y el 13 es el cierre del ejercicio";
    // Matches the cases that ask for period 3; the report by year has its own wording without a
    // period.
    const std::string sinAbrir = "El periodo 3/" + anioSinAbrir() + " no ha sido abierto";
    const std::vector<Caso> casos = {
        {"trial balance, period 99", [] { return new dlgBalanzaGrid(nullptr); }, anio(), "99", fueraDelAnio},
        {"trial balance, a year not opened", [] { return new dlgBalanzaGrid(nullptr); }, anioSinAbrir(), "3", sinAbrir},
        {"annexes, period 99", [] { return new dlgRAnexosdelCatalogo(nullptr); }, anio(), "99", fueraDelAnio},
        {"annexes, a year not opened", [] { return new dlgRAnexosdelCatalogo(nullptr); }, anioSinAbrir(), "3", sinAbrir},
        {"balance by branch, period 99", [] { return new dlgBalanceGralxSucursalGrid(nullptr); }, anio(), "99",
         fueraDelAnio},
        {"balance by branch, a year not opened", [] { return new dlgBalanceGralxSucursalGrid(nullptr); },
         anioSinAbrir(), "3", sinAbrir},
        {"balance by year, a year not opened", [] { return new dlgBalanceGralxEjercicioGrid(nullptr); }, anioSinAbrir(),
         nullptr, "El ejercicio " + anioSinAbrir() + " no ha sido abierto"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::unique_ptr<DialogoReporte> dlg(c.crea());
        enero(*dlg);
        // A good fill comes first, so that the empty grid at the end shows that old rows were
        // removed and not merely that none were ever read.
        prueba::llenaConSucursalesQuietas(*dlg);
        ASSERT_GT(dlg->grid->GetNumberRows(), 0) << "January of the demo year is read";
        dlg->ejercicio->ChangeValue(c.ejercicio);
        if (c.periodo) dlg->periodo->ChangeValue(c.periodo);
        // The message holds accented letters in UTF-8, so it is converted explicitly and not
        // through the current locale.
        wxTEST_DIALOG(dlg->FillGrid(), prueba::ExpectError(wxString::FromUTF8(c.mensaje)));
        EXPECT_EQ(dlg->grid->GetNumberRows(), 0);
        // The exports write from Filas, so clearing the grid alone would still let the old rows
        // out.
        EXPECT_TRUE(dlg->grid->Filas().empty()) << "nor do the exports";
    }
}

TEST_F(EstadosTest, TheBalanceSheetFormIsFilledOrTheReasonShown) {
    // Puts the blank form in the test's own folder under the name the dialog reads. copy_file
    // throws if a file of that name is already there, which ends the test.
    std::filesystem::copy_file(std::string(ZAFRE_APP_DIR) + "/balancegeneral.pdf", archivo("balancegeneral.pdf"));
    dlgBalanceGeneralGrid dlg(nullptr);
    dlg.ejercicio->ChangeValue(anio());
    dlg.periodo->ChangeValue("1");
    enviadas.clear();
    // The PDF tool is used without FillGrid before it, so the one statement expected below is sent
    // by the tool itself.
    prueba::herramienta(dlg, dlgBalanceGeneralGrid::kIdPdf);
    EXPECT_EQ(enviadas, std::vector<std::string>{"SELECT * FROM fbalance(" + anio() + ",1,1,0);"});
    EXPECT_EQ(abiertos, std::vector<std::string>{"balancegeneralf.pdf"});
    ASSERT_TRUE(prueba::pdfValido(archivo("balancegeneralf.pdf")));
    // Flattening turns the form's field values into ordinary page text, which the text extraction
    // can then find.
    const prueba::Salida plano = prueba::correr("pdftk '" + archivo("balancegeneralf.pdf") + "' output '" +
                                                archivo("plano.pdf") + "' flatten");
    ASSERT_EQ(plano.codigo, 0) << plano.texto;
    const std::string texto = prueba::textoPdf(archivo("plano.pdf"));
    // WITH ORDINALITY numbers the function's rows in the order returned, and the ninth is the
    // total assets.
    const std::string total = formatMoney(std::stod(enCentro(
        "SELECT importe FROM rbalance_sdoperiodo(1, " + anio() + ", 1, 0) WITH ORDINALITY x(importe, n) WHERE n = 9")));
    EXPECT_TRUE(prueba::contiene(texto, "ENERO " + anio())) << texto;
    EXPECT_TRUE(prueba::contiene(texto, total)) << "the total assets " << total << " in " << texto;

    // A period not opened: the server's reason, and no stale form is opened.
    abiertos.clear();
    // The period field still holds 1 from the first run, hence 1/ in the message.
    dlg.ejercicio->ChangeValue(anioSinAbrir());
    wxTEST_DIALOG(prueba::herramienta(dlg, dlgBalanceGeneralGrid::kIdPdf),
                  prueba::ExpectError("El periodo 1/" + anioSinAbrir() + " no ha sido abierto"));
    EXPECT_TRUE(abiertos.empty());
    // The first run wrote this file, so its absence shows that the refused run removed it.
    EXPECT_FALSE(prueba::existe(archivo("balancegeneralf.pdf")));
}

}  // namespace
