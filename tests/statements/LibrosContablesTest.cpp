// The chart-of-accounts report, the journal and the general ledger against the demo branch: what
// each fill sends, the rows against the server's, the exports (PDF through qpdf and pdftotext,
// CSV read back) and a refused call shown under "Error".
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <map>
#include <string>
#include <vector>

#include "../admin/PruebaAdmin.h"
#include "../admin/ReportesAdminPrueba.h"
#include "Caches.h"
#include "dlgReporteCatalogo.h"
#include "dlgReporteDiario.h"
#include "dlgRLibrodeMayor.h"

namespace {

std::string enCentro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

// A choice in a drop-down list, as the user makes it.
void elige(wxOwnerDrawnComboBox* lista, int posicion) {
    lista->SetSelection(posicion);
    wxCommandEvent ev(wxEVT_COMBOBOX, lista->GetId());
    ev.SetEventObject(lista);
    ev.SetInt(posicion);
    lista->GetEventHandler()->ProcessEvent(ev);
}

class LibrosContablesTest : public prueba::ReporteAdminTest {
protected:
    LibrosContablesTest() : ReporteAdminTest({618, 620, 622}) {}
    void SetUp() override {
        ReporteAdminTest::SetUp();
        loadSucursales();
        loadCatalogo();
        enviadas.clear();
    }
    // The demo's year whose January is open and holds vouchers.
    static const std::string& anio() { return prueba::anioDemo(); }
};

TEST_F(LibrosContablesTest, TheChartReportListsTheRangeAndMarksThePostingAccounts) {
    dlgReporteCatalogo dlg(nullptr);
    // Before the first fill the exports hold no row.
    prueba::herramienta(dlg, dlgReporteCatalogo::kIdCsv);
    EXPECT_EQ(prueba::lineasCrLf(prueba::leerArchivo(archivo("catalogo.csv"))),
              std::vector<std::string>{"Cuenta|Afectable|Nombre"});

    dlg.FillGrid();
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from rcatalogo('', '');"});
    const int todas = std::stoi(enCentro("SELECT count(*) FROM catalogo"));
    ASSERT_EQ(dlg.grid->GetNumberRows(), todas) << "empty bounds: the whole chart";
    const int afectables = std::stoi(enCentro("SELECT count(*) FROM catalogo WHERE afectable = 1"));
    int marcadas = 0;
    for (int r = 0; r < todas; ++r) marcadas += dlg.grid->GetCellValue(r, 1) == "*";
    EXPECT_EQ(marcadas, afectables);

    // An entry sends its first 40 characters; the server bounds the range by the account it names.
    wxOwnerDrawnComboBox* inicial = dlg.listas[dlgReporteCatalogo::kIdCuentaInicial];
    wxOwnerDrawnComboBox* final = dlg.listas[dlgReporteCatalogo::kIdCuentaFinal];
    int caja = -1;
    for (unsigned i = 0; i < inicial->GetCount() && caja < 0; ++i)
        if (inicial->GetString(i).StartsWith("1101 ")) caja = static_cast<int>(i);
    ASSERT_GE(caja, 0);
    elige(inicial, caja);
    elige(final, caja);
    enviadas.clear();
    dlg.FillGrid();
    ASSERT_EQ(enviadas.size(), 1u);
    const std::string entrada = q(toLatin1(inicial->GetValue()).substr(0, 40));
    EXPECT_EQ(enviadas[0], "select * from rcatalogo('" + entrada + "', '" + entrada + "');");
    const int bajo1101 = std::stoi(enCentro("SELECT count(*) FROM catalogo WHERE cuenta LIKE '1101%'"));
    ASSERT_EQ(dlg.grid->GetNumberRows(), bajo1101) << "1101 and the accounts below it";
    EXPECT_EQ(dlg.grid->GetCellValue(0, 0), "1101");

    prueba::herramienta(dlg, dlgReporteCatalogo::kIdPdf);
    prueba::herramienta(dlg, dlgReporteCatalogo::kIdCsv);
    EXPECT_EQ(abiertos, (std::vector<std::string>{"catalogo.csv", "catalogo.pdf", "catalogo.csv"}));
    ASSERT_TRUE(prueba::pdfValido(archivo("catalogo.pdf")));
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("catalogo.pdf")), "Catalogo de Cuentas"));
    const auto csv = prueba::lineasCrLf(prueba::leerArchivo(archivo("catalogo.csv")));
    ASSERT_EQ(csv.size(), static_cast<size_t>(bajo1101) + 1);
    EXPECT_EQ(csv[1].rfind("1101| |", 0), 0u) << csv[1];
}

TEST_F(LibrosContablesTest, TheJournalSendsItsSelectionAndEveryVoucherBalances) {
    dlgReporteDiario dlg(nullptr);
    EXPECT_EQ(dlg.listas[dlgReporteDiario::kIdTipo]->GetValue(), "Diario");
    const std::string hoy = wxDateTime::Today().FormatISODate().utf8_string();
    prueba::tecla(dlg, dlgReporteDiario::kIdActualizar);   // F2
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from rdiario(1,'" + hoy + "','" + hoy + "','D','" + op->serie + "');"});

    dlg.desde->SetValue(wxDateTime(1, wxDateTime::Jan, std::stoi(anio())));
    dlg.hasta->SetValue(wxDateTime(31, wxDateTime::Jan, std::stoi(anio())));
    elige(dlg.listas[dlgReporteDiario::kIdTipo], 4);
    dlg.serie->ChangeValue("");
    enviadas.clear();
    dlg.FillGrid();
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from rdiario(1,'" + anio() + "-01-01','" + anio() + "-01-31','<','');"});
    const int n = std::stoi(enCentro("SELECT count(*) FROM rdiario(1, '" + anio() + "-01-01', '" + anio() + "-01-31', '<', '')"));
    ASSERT_GT(n, 0) << "the demo books have January's vouchers";
    ASSERT_EQ(dlg.grid->GetNumberRows(), n);
    // Each voucher (number, type and date) adds up the same on both sides, as the grid shows it.
    std::map<std::string, double> saldo;
    for (int r = 0; r < n; ++r) {
        const wxString fecha = dlg.grid->GetCellValue(r, 3);
        ASSERT_TRUE(fecha.EndsWith("/01/" + anio()) && fecha.length() == 10) << fecha.utf8_string();
        const double debe = parseMoney(toLatin1(dlg.grid->GetCellValue(r, 6)));
        const double haber = parseMoney(toLatin1(dlg.grid->GetCellValue(r, 7)));
        const std::string poliza = (dlg.grid->GetCellValue(r, 0) + "|" + dlg.grid->GetCellValue(r, 2) + "|" + fecha).utf8_string();
        saldo[poliza] += debe - haber;
    }
    for (const auto& [poliza, diferencia] : saldo) EXPECT_NEAR(diferencia, 0, 0.005) << poliza;

    prueba::herramienta(dlg, dlgReporteDiario::kIdPdf);
    prueba::herramienta(dlg, dlgReporteDiario::kIdCsv);
    ASSERT_TRUE(prueba::pdfValido(archivo("reportediario.pdf")));
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("reportediario.pdf")), "REPORTE DE DIARIO DEL 01/01/" + anio() + " AL 31/01/" + anio()));
    const auto csv = prueba::lineasCrLf(prueba::leerArchivo(archivo("reportediario.csv")));
    ASSERT_EQ(csv.size(), static_cast<size_t>(n) + 1);
    EXPECT_EQ(csv[0], "NoPoliza|Serie|Tipo|Fecha|Cuenta|NombreCuenta|Debe|Haber|Concepto");
}

TEST_F(LibrosContablesTest, TheJournalOpensItsHelpSection) {
    prueba::LibroAyuda libro;
    ASSERT_TRUE(libro.abierto);
    dlgReporteDiario dlg(nullptr);
    prueba::tecla(dlg, dlgReporteDiario::kIdAyuda);
    EXPECT_EQ(libro.pagina(), "Reporte de diario");
}

TEST_F(LibrosContablesTest, TheLedgerAgreesWithTheTrialBalanceAndShowsARefusal) {
    dlgRLibrodeMayor dlg(nullptr);
    // A fresh dialog: the login branch, the current year and month twice, no account bounds.
    const wxDateTime hoy = wxDateTime::Today();
    EXPECT_EQ(dlg.sucursalID, 1);
    EXPECT_EQ(dlg.ejercicio->GetValue(), wxString::Format("%i", hoy.GetYear()));
    EXPECT_EQ(dlg.periodo->GetValue(), wxString::Format("%i", hoy.GetMonth() + 1));
    EXPECT_EQ(dlg.periodoFinal->GetValue(), dlg.periodo->GetValue());

    dlg.ejercicio->ChangeValue(anio());
    dlg.periodo->ChangeValue("1");
    dlg.periodoFinal->ChangeValue("1");
    elige(dlg.sucursal, 0);   // "<CONSOLIDADO>"
    enviadas.clear();
    dlg.FillGrid();
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from rlibrodemayor(0,'',''," + anio() + ",1,1);"});
    const std::string balanza = enCentro(
        "SELECT cargos || '|' || abonos || '|' || saldofinal FROM sbalanza(" + anio() + ", 1, '', '', 0, 0) WHERE cuenta = '1101-01'");
    int fila = -1;
    for (int r = 0; r < dlg.grid->GetNumberRows(); ++r)
        if (dlg.grid->GetCellValue(r, 0) == "1101-01") fila = r;
    ASSERT_GE(fila, 0);
    EXPECT_EQ((dlg.grid->GetCellValue(fila, 1) + "|" + dlg.grid->GetCellValue(fila, 2) + "|" + dlg.grid->GetCellValue(fila, 3))
                  .utf8_string(),
              balanza);
    EXPECT_EQ(dlg.grid->GetCellValue(fila, 4), dlg.grid->GetCellValue(fila, 1)) << "January: accumulated = the period's";

    // A year typed after the fill does not relabel the rows shown: the PDF carries the title of
    // the fill its rows came from.
    const int filas = dlg.grid->GetNumberRows();
    const std::string otro = std::to_string(std::stoi(anio()) - 1);
    dlg.ejercicio->ChangeValue(otro);
    prueba::herramienta(dlg, dlgRLibrodeMayor::kIdPdf);
    prueba::herramienta(dlg, dlgRLibrodeMayor::kIdCsv);
    ASSERT_TRUE(prueba::pdfValido(archivo("librodemayor.pdf")));
    const std::string pdf = prueba::textoPdf(archivo("librodemayor.pdf"));
    EXPECT_TRUE(prueba::contiene(pdf, "LIBRO DE MAYOR EJERCICIO " + anio() + " DEL PERIODO 1 AL")) << pdf;
    EXPECT_FALSE(prueba::contiene(pdf, "EJERCICIO " + otro)) << pdf;
    const auto csv = prueba::lineasCrLf(prueba::leerArchivo(archivo("librodemayor.csv")));
    ASSERT_EQ(csv.size(), static_cast<size_t>(filas) + 1);
    EXPECT_EQ(csv[0], "Cuenta|Cargos|Abonos|Saldo|Cargos Acumulados|Abonos Acumulados");

    // A period no branch has opened: the server's reason, and no stale rows.
    dlg.ejercicio->ChangeValue(prueba::anioSinAbrir());
    wxTEST_DIALOG(dlg.FillGrid(), prueba::ExpectError("El periodo 1/" + prueba::anioSinAbrir() + " no ha sido abierto"));
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0);
}

// A user without the journal's module: the server refuses the call, and the dialog says so.
class SinModuloDiarioTest : public prueba::ReporteAdminTest {
protected:
    SinModuloDiarioTest() : ReporteAdminTest({618}) {}
};

TEST_F(SinModuloDiarioTest, AJournalTheServerRefusesIsShownUnderError) {
    dlgReporteDiario dlg(nullptr);
    wxTEST_DIALOG(dlg.FillGrid(), prueba::ExpectError(wxString::FromUTF8("No tiene acceso a la opción !!!")));
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0);
}

}  // namespace
