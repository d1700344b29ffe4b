// The savings and investment reports against the demo branch: what each refresh sends, that the
// grid shows the server's rows in the Part's column order, the PDF (qpdf, pdftotext) and the CSV
// read back, and the client lookup closed without a choice, which leaves the client cache alone.
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../admin/PruebaAdmin.h"
#include "../admin/ReportesAdminPrueba.h"
#include "Caches.h"
#include "RejillaReporte.h"
#include "dlgBusqueda.h"
#include "dlgParteSocialGrid.h"
#include "dlgRInversiones.h"
#include "dlgRSaldosInversiones.h"
#include "dlgSaldosClientesGrid.h"

namespace {

// Runs the savings report dialogs through their refresh, CSV and PDF tools and checks the chain
// from the filters to the files. The text of the statement sent is compared whole, the grid is
// compared with a query made apart from the dialog, and the files are read back and compared with
// the grid. Those separate queries go through enCentro, which sets the search path so that tables
// and functions need no schema prefix. Caches are loaded before a dialog is built, and a refresh
// must come before an export that is to hold rows.
std::string enCentro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

// The demo's month before this one (last December in January): its year and month, from the
// demo branch's own periods.
std::pair<int, int> mesAnterior() {
    // The newest period that ended before the first day of this month is taken, so on any day of
    // January 2027 the answer is "2026 12". Numbers above 12 are left out.
    const std::string p = enCentro("SELECT ejercicio || ' ' || periodo FROM periodo WHERE sucursal = 1 AND periodo <= 12 "
                                   "AND fechafin < date_trunc('month', current_date) ORDER BY fechafin DESC LIMIT 1");
    // The text is cut at its blank into year and month. An empty answer would make std::stoi
    // throw, which fails the test here and not later with a wrong month.
    const size_t blanco = p.find(' ');
    return {std::stoi(p.substr(0, blanco)), std::stoi(p.substr(blanco + 1))};
}

// Fields of a CSV line.
size_t campos(const std::string& linea) { return static_cast<size_t>(std::count(linea.begin(), linea.end(), '|')) + 1; }

class ReportesAhorroTest : public prueba::ReporteAdminTest {
protected:
    ReportesAhorroTest() : ReporteAdminTest({306, 307, 701, 702}) {}
    // The base SetUp comes first because the loads need its session. enviadas is cleared last, so
    // that ultima cannot find a statement sent by the loading.
    void SetUp() override {
        ReporteAdminTest::SetUp();
        for (void (*cargar)() : {loadSucursales, loadUsuarios, loadProductops, loadEstatusContrato, loadTiposCliente}) cargar();
        enviadas.clear();
    }
    // Searches from the newest statement back, so after several refreshes the last one is
    // compared. An empty string means that no statement held the name.
    std::string ultima(const std::string& funcion) const {
        for (auto it = enviadas.rbegin(); it != enviadas.rend(); ++it)
            if (it->find(funcion) != std::string::npos) return *it;
        return "";
    }
    std::string hoy() const { return Fecha::Today().textoBD(); }
};

// Three refreshes go from no filters to a real product; comparing whole statements fixes the place
// of every argument, its quotes and its blanks.
TEST_F(ReportesAhorroTest, InvestmentReportSendsItsFiltersAndShowsTheServersRowsInItsOrder) {
    dlgRInversiones dlg(nullptr);
    EXPECT_EQ(dlg.GetTitle(), "Reporte de Pagares");
    prueba::herramienta(dlg, dlgRInversiones::kIdCsv);
    EXPECT_EQ(prueba::leerArchivo(archivo("inversiones.csv")),
              "PROMOTOR|CLAVE|NOMBRE|CONTRATO|TP|INICIO|VENCIMIENTO|MONTO|TASA|ESTATUS\r\n")
        << "the CSV before any fill holds its header only";
    prueba::herramienta(dlg, dlgRInversiones::kIdActualizar);
    // With nothing chosen, the text filters go as empty strings, the status as -1 and both dates
    // as today.
    EXPECT_EQ(ultima("rinversiones"), "select * from rinversiones(1, '" + hoy() + "', '" + hoy() + "', '', '', '', -1, '' );");

    dlg.desde->SetValue(wxDateTime(1, wxDateTime::Jan, wxDateTime::Today().GetYear()));
    prueba::elige(dlg.listas[dlgRInversiones::kIdProducto], 0);
    prueba::elige(dlg.listas[dlgRInversiones::kIdEstatus], 1);
    prueba::herramienta(dlg, dlgRInversiones::kIdActualizar);
    const std::string desde = std::to_string(wxDateTime::Today().GetYear()) + "-01-01";
    EXPECT_EQ(ultima("rinversiones"),
              "select * from rinversiones(1, '" + desde + "', '" + hoy() + "', '', '', '<TODOS>', 1, '' );");
    // The demo's own product from here on: tests running beside this one write investments of theirs.
    prueba::eligeTexto(dlg.listas[dlgRInversiones::kIdProducto], "PAG PAGARE A PLAZO FIJO");
    // Of the chosen entry "PAG PAGARE A PLAZO FIJO" just the key before the first blank reaches
    // the server.
    prueba::herramienta(dlg, dlgRInversiones::kIdActualizar);
    EXPECT_EQ(ultima("rinversiones"),
              "select * from rinversiones(1, '" + desde + "', '" + hoy() + "', '', '', 'PAG', 1, '' );");
    // Counted on the contract table and not through rinversiones, so the check also covers the
    // filtering done by the server's function.
    const std::string esperadas = enCentro("SELECT count(*) FROM contrato c WHERE c.producto = 'PAG' AND c.estatus = 1 "
                                           "AND c.fecha BETWEEN '" + desde + "' AND current_date");
    ASSERT_EQ(std::to_string(dlg.grid->GetNumberRows()), esperadas);
    // Without this, an empty result on both sides would pass the count, and the cell reads below
    // would have no row 0.
    ASSERT_GT(dlg.grid->GetNumberRows(), 0);
    // The row is built in the grid's own format: the key without padding and the amount with
    // commas and two decimals, 1234.5 as 1,234.50. There is no ORDER BY, because the order in
    // which the function returns its rows is what the grid must keep.
    const std::string primera = enCentro("SELECT promotor || '|' || btrim(clave) || '|' || to_char(monto, 'FM999,990.00') || '|' "
                                         "|| estatus FROM rinversiones(1, '" + desde + "', '" + hoy() +
                                         "', '', '', 'PAG', 1, '') LIMIT 1");
    // Cells 0, 1, 7 and 9 are PROMOTOR, CLAVE, MONTO and ESTATUS in the CSV heading's order.
    EXPECT_EQ(dlg.grid->GetCellValue(0, 0) + "|" + dlg.grid->GetCellValue(0, 1) + "|" + dlg.grid->GetCellValue(0, 7) + "|" +
                  dlg.grid->GetCellValue(0, 9),
              wxString::FromUTF8(primera));

    prueba::herramienta(dlg, dlgRInversiones::kIdCsv);
    const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo("inversiones.csv")));
    EXPECT_EQ(lineas.size(), static_cast<size_t>(dlg.grid->GetNumberRows()) + 1);
    // Ten fields mean nine bars, in the heading as in the rows; a bar inside a name would break
    // this count.
    for (const auto& l : lineas) EXPECT_EQ(campos(l), 10u) << l;
    prueba::herramienta(dlg, dlgRInversiones::kIdPdf);
    // Stops here if the PDF is not valid, since the text checks that follow would then say nothing
    // useful.
    ASSERT_TRUE(prueba::pdfValido(archivo("inversiones.pdf")));
    const std::string texto = prueba::textoPdf(archivo("inversiones.pdf"));
    EXPECT_TRUE(prueba::contiene(texto, "PAGARES DEL")) << texto;
    EXPECT_TRUE(prueba::contiene(texto, "ESTATUS"));
    // The status filter is 1, so this word has to come from the printed rows, while ESTATUS above
    // comes from the heading.
    EXPECT_TRUE(prueba::contiene(texto, "ACTIVO"));
}

// The CSV carries five columns more than the PDF, from ESREINVERSION to INC-DEC, so both files are
// made from the same fill and their headings compared.
TEST_F(ReportesAhorroTest, InvestmentBalancesPdfHoldsFifteenColumnsAndItsCsvTwenty) {
    dlgRSaldosInversiones dlg(nullptr);
    prueba::herramienta(dlg, dlgRSaldosInversiones::kIdActualizar);
    EXPECT_EQ(ultima("rsaldosinversiones"), "select * from rsaldosinversiones(1, '" + hoy() + "', '', '','', '');");
    // The demo's own product: tests running beside this one write investments of theirs.
    prueba::eligeTexto(dlg.listas[dlgRSaldosInversiones::kIdProducto], "PAG PAGARE A PLAZO FIJO");
    prueba::herramienta(dlg, dlgRSaldosInversiones::kIdActualizar);
    EXPECT_EQ(ultima("rsaldosinversiones"), "select * from rsaldosinversiones(1, '" + hoy() + "', '', '','PAG', '');");
    // The expected count comes from the same server function, so this proves that the grid neither
    // drops nor repeats rows, not that the function selects the right ones.
    EXPECT_EQ(std::to_string(dlg.grid->GetNumberRows()),
              enCentro("SELECT count(*) FROM rsaldosinversiones(1, '" + hoy() + "', '', '', 'PAG', '')"));
    ASSERT_GT(dlg.grid->GetNumberRows(), 0);
    // Column 15, counted from zero, is ESREINVERSION, the first of those that the PDF leaves out.
    EXPECT_EQ(dlg.grid->GetCellValue(0, 15), "NO");
    prueba::herramienta(dlg, dlgRSaldosInversiones::kIdCsv);
    const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo("saldosinversiones.csv")));
    // One line for the heading and one for each grid row; ASSERT guards the read of lineas[0].
    ASSERT_EQ(lineas.size(), static_cast<size_t>(dlg.grid->GetNumberRows()) + 1);
    EXPECT_EQ(lineas[0], "PROMOTOR|CLAVE|NOMBRE|CONTRATO|TP|INICIO|VENCIMIENTO|ULT. PAGO INT.|TASA|MONTO|DIAS T|DIAS P|"
                         "INT. BRUTO|ISR|INT. NETO|ESREINVERSION|CONTRATOANT|MONTOANT|VENCIMIENTOANT|INC-DEC");
    for (const auto& l : lineas) EXPECT_EQ(campos(l), 20u) << l;
    prueba::herramienta(dlg, dlgRSaldosInversiones::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("saldosinversiones.pdf")));
    const std::string texto = prueba::textoPdf(archivo("saldosinversiones.pdf"));
    EXPECT_TRUE(prueba::contiene(texto, "SALDOS DE PAGARES AL")) << texto;
    EXPECT_TRUE(prueba::contiene(texto, "INT. NETO"));
    // The first and the last of the five extra headings stand for the whole group; INT. NETO, the
    // last one printed, was found above.
    EXPECT_FALSE(prueba::contiene(texto, "ESREINVERSION"));
    EXPECT_FALSE(prueba::contiene(texto, "INC-DEC"));
}

TEST_F(ReportesAhorroTest, ShareCapitalReportKeepsItsCsvHeadingAndSendsItsPositions) {
    dlgParteSocialGrid dlg(nullptr);
    prueba::herramienta(dlg, dlgParteSocialGrid::kIdActualizar);
    const Fecha f = Fecha::Today();
    // Year and month start at today's, and the two lists send -1 while nothing is chosen.
    EXPECT_EQ(ultima("rpartesocial"), "select * from rpartesocial(1," + std::to_string(f.anio()) + ", " +
                                          std::to_string(f.mes()) + ",-1,-1);");
    // These lists send the position itself: 1 and 0 here become the last two arguments of the next
    // statement.
    prueba::elige(dlg.listas[dlgParteSocialGrid::kIdParteSocial], 1);
    prueba::elige(dlg.listas[dlgParteSocialGrid::kIdMovimiento], 0);
    // Last month (tests running beside this one write movements today), typed with a leading zero.
    const auto [anio, mes] = mesAnterior();
    dlg.ejercicio->ChangeValue(std::to_string(anio));
    // March is typed as 03 and must be sent as 3. October, typed as 010, must give 10, so the text
    // has to be read as decimal and not as octal.
    dlg.periodo->ChangeValue("0" + std::to_string(mes));
    prueba::herramienta(dlg, dlgParteSocialGrid::kIdActualizar);
    EXPECT_EQ(ultima("rpartesocial"), "select * from rpartesocial(1," + std::to_string(anio) + ", " +
                                          std::to_string(mes) + ",1,0);");
    // The same function is asked with the same arguments, so a difference means rows lost or added
    // on the way to the grid.
    EXPECT_EQ(std::to_string(dlg.grid->GetNumberRows()),
              enCentro("SELECT count(*) FROM rpartesocial(1, " + std::to_string(anio) + ", " + std::to_string(mes) +
                       ", 1, 0)"));
    prueba::herramienta(dlg, dlgParteSocialGrid::kIdCsv);
    const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo("partesocial.csv")));
    EXPECT_EQ(lineas.at(0), "CLAVE|NOMBRE|SALDO INCIIAL|DEPOSITOS|RETIROS|SALDO FINAL");
    EXPECT_EQ(lineas.size(), static_cast<size_t>(dlg.grid->GetNumberRows()) + 1);
    prueba::herramienta(dlg, dlgParteSocialGrid::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("partesocial.pdf")));
    const std::string texto = prueba::textoPdf(archivo("partesocial.pdf"));
    // The title prints the month as the number that was sent, without the zero typed before it.
    EXPECT_TRUE(prueba::contiene(texto, "PARTE SOCIAL EJERCICIO " + std::to_string(anio) + " PERIODO " +
                                            std::to_string(mes)))
        << texto;
    EXPECT_TRUE(prueba::contiene(texto, "SALDO INICIAL"));
}

// The report is refreshed first with its presets and then for a past month. The client search
// comes last, because it needs the client cache replaced by a known one.
TEST_F(ReportesAhorroTest, MovementBalancesSendTheirPresetsAndASearchClosedWithoutAChoiceKeepsTheClientCache) {
    dlgSaldosClientesGrid dlg(nullptr);
    prueba::herramienta(dlg, dlgSaldosClientesGrid::kIdActualizar);
    const Fecha f = Fecha::Today();
    // The preset amount limits, 0 and 999999999.99, are written with six decimals, and the product
    // list sends -1 while nothing is chosen.
    EXPECT_EQ(ultima("rsaldomovimientos"), "select * from rsaldomovimientos(1, '', '', -1, " + std::to_string(f.anio()) +
                                               ", " + std::to_string(f.mes()) +
                                               ", 0.000000, 999999999.990000, '');");
    // Last month: tests running beside this one write movements today.
    const auto [anio, mes] = mesAnterior();
    dlg.ejercicio->ChangeValue(std::to_string(anio));
    dlg.periodo->ChangeValue(std::to_string(mes));
    prueba::herramienta(dlg, dlgSaldosClientesGrid::kIdActualizar);
    EXPECT_EQ(ultima("rsaldomovimientos"), "select * from rsaldomovimientos(1, '', '', -1, " + std::to_string(anio) + ", " +
                                               std::to_string(mes) + ", 0.000000, 999999999.990000, '');");
    // The limits are written shorter here, but 999999999.99 and 999999999.990000 are the same
    // number to the server, so the rows are the same.
    EXPECT_EQ(std::to_string(dlg.grid->GetNumberRows()),
              enCentro("SELECT count(*) FROM rsaldomovimientos(1, '', '', -1, " + std::to_string(anio) + ", " +
                       std::to_string(mes) + ", 0, 999999999.99, '')"));
    prueba::herramienta(dlg, dlgSaldosClientesGrid::kIdCsv);
    const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo("saldosmovimientos.csv")));
    EXPECT_EQ(lineas.at(0), "CLAVE|NOMBRE|PRODUCTO|SALDO INICIAL|DEPOSITOS|RETIROS|SALDO FINAL");
    prueba::herramienta(dlg, dlgSaldosClientesGrid::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("saldosmovimientos.pdf")));

    // One made-up client with id 77 replaces the cache, so that a search which emptied or refilled
    // it would show in the size or in the first key.
    gMapClientes.clear();
    Cliente uno;
    uno.Clear();
    uno.id = 77;
    gMapClientes[77] = uno;
    gNumClientes = 1;
    // The search is expected to open and is closed with no action given to it, so neither the key
    // field nor the cache may change.
    wxTEST_DIALOG(prueba::herramienta(dlg, dlgSaldosClientesGrid::kIdBuscar1), prueba::ExpectDialogo<dlgBusqueda>());
    EXPECT_EQ(dlg.claves[0]->GetValue(), "");
    EXPECT_EQ(gMapClientes.size(), 1u);
    EXPECT_EQ(gMapClientes.begin()->first, 77);
    // Takes the made-up client out again, so that a later test in the same process does not find
    // it.
    gMapClientes.clear();
}

}  // namespace
