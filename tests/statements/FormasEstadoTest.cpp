// The statement forms (income statement, sources and uses, ratios) filled by pdftk from the
// server's FDF text and read back flattened; the refusals that run no pdftk; the account
// balances with their totals row, exports, raw test line and the drill-down to the ledger.
#include <wx/checkbox.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../admin/PruebaAdmin.h"
#include "../admin/ReportesAdminPrueba.h"
#include "Archivos.h"
#include "Caches.h"
#include "SelectorReporte.h"
#include "dlgAuxiliarGrid.h"
#include "dlgEdoResultadosGrid.h"
#include "dlgOrigenAplicacion.h"
#include "dlgRazonesFinancieras.h"
#include "dlgSaldoCtasGrid.h"

namespace {

// Sets the schema path in the same command as the query, so unqualified names such as ssaldoctas
// are looked up in public and then in centro. Most callers here pass the returned text to
// std::stod or std::stoi, so their queries must give a single number.
std::string enCentro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

class FormasEstadoTest : public prueba::ReporteAdminTest {
protected:
    FormasEstadoTest() : ReporteAdminTest({610, 611, 613, 623}) {}
    void SetUp() override {
        ReporteAdminTest::SetUp();
        loadSucursales();
        // Cleared last, so nothing the set-up sent is counted: the account balances test compares
        // the whole list without clearing it first.
        enviadas.clear();
    }
    // copy_file throws if the target already exists, so a test may copy each template only once.
    void plantilla(const std::string& base) {
        std::filesystem::copy_file(std::string(ZAFRE_APP_DIR) + "/" + base + ".pdf", archivo(base + ".pdf"));
    }
    // The text of a filled form once flattened.
    std::string textoPlano(const std::string& lleno) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return a string.
        EXPECT_TRUE(prueba::aplanar(archivo(lleno), archivo("plano.pdf")));
        return prueba::textoPdf(archivo("plano.pdf"));
    }
};

// The demo's January figure of a balance-sheet line, as the forms print amounts.
std::string lineaBalance(int linea) {
    // WITH ORDINALITY numbers the function's rows from 1 in the order they come, so linea is a row
    // position and not an account: 17 takes the seventeenth row.
    return formatMoney(std::stod(enCentro("SELECT importe FROM rbalance_sdoperiodo(1, " + prueba::anioDemo() + ", 1, 0) WITH ORDINALITY x(importe, n) "
                                          "WHERE n = " + std::to_string(linea))));
}

// A call written for the demo's year: "{anio}" becomes it.
std::string conAnio(std::string sql) {
    // Only the first "{anio}" is replaced, and text without one comes back unchanged. The 6 is the
    // length of the mark: for 2024, rrazones(1,{anio},1,1) becomes rrazones(1,2024,1,1).
    const auto i = sql.find("{anio}");
    if (i != std::string::npos) sql.replace(i, 6, prueba::anioDemo());
    return sql;
}

// One statement form. base names the template, the filled file (base plus "f.pdf") and the test
// case. crea is a factory because the table is built before any test runs, while the dialog has to
// be created inside the test, after SetUp.
struct CasoForma {
    const char* base;
    std::function<std::unique_ptr<DialogoFormaEstado>()> crea;
    const char* sql;   // the call for January of the demo's year ("{anio}"), the login branch, in thousands
    const char* titulo;
};
// The year comes first in fedoresultados and second in the other two calls, so each case spells
// out its whole call.
const CasoForma kFormas[] = {
    {"edoresultados", [] { return std::make_unique<dlgEdoResultadosGrid>(nullptr); },
     "SELECT * FROM fedoresultados({anio},1,1,1);", "Estado de Resultados"},
    {"origenaplicacion", [] { return std::make_unique<dlgOrigenAplicacion>(nullptr); },
     "SELECT * FROM rorigen_aplicacion(1,{anio},1,1);", "Origen - Aplicación"},
    {"razonesfinancieras", [] { return std::make_unique<dlgRazonesFinancieras>(nullptr); },
     "SELECT * FROM rrazones(1,{anio},1,1);", "Razones Financieras"},
};

// WithParamInterface and not TestWithParam: the fixture already derives from ::testing::Test, and
// TestWithParam would bring in a second copy of it.
class CadaFormaEstado : public FormasEstadoTest, public ::testing::WithParamInterface<CasoForma> {};

// pdftk runs twice, as the program runs it (the branch, then the consolidated figures); the
// flattening and reading back are qpdf's and poppler's.
TEST_P(CadaFormaEstado, EachFormIsFilledFromItsCallAndReadsBackFlattened) {
    const CasoForma& c = GetParam();
    plantilla(c.base);
    auto dlg = c.crea();
    EXPECT_EQ(dlg->GetTitle(), wxString::FromUTF8(c.titulo));
    EXPECT_FALSE(dlg->miles->GetValue());
    dlg->ejercicio->ChangeValue(prueba::anioDemo());
    dlg->periodo->ChangeValue("1");
    // Ticked for two later checks: the thousands flag that ends the expected call, and the "(MILES
    // DE PESOS)" legend on the form.
    dlg->miles->SetValue(true);
    // Drops whatever building the dialog sent or opened, so the checks below can demand exactly
    // one statement and one file.
    enviadas.clear();
    abiertos.clear();
    prueba::herramienta(*dlg, DialogoFormaEstado::kIdPdf);
    EXPECT_EQ(enviadas, std::vector<std::string>{conAnio(c.sql)});
    const std::string lleno = std::string(c.base) + "f.pdf";
    EXPECT_EQ(abiertos, std::vector<std::string>{lleno});
    ASSERT_TRUE(prueba::pdfValido(archivo(lleno)));
    const std::string texto = textoPlano(lleno);
    EXPECT_TRUE(prueba::contiene(texto, "ENERO " + prueba::anioDemo())) << texto;
    EXPECT_TRUE(prueba::contiene(texto, "(MILES DE PESOS)")) << texto;

    // "<CONSOLIDADO>" sends branch 0.
    dlg->sucursal->SetValue(kConsolidado);
    // The second run fills the same file name again, so textoPlano below reads the consolidated
    // form and not the branch's.
    enviadas.clear();
    prueba::herramienta(*dlg, DialogoFormaEstado::kIdPdf);
    ASSERT_EQ(enviadas.size(), 1u);
    EXPECT_EQ(dlg->sucursalID, 0);
    EXPECT_TRUE(prueba::contiene(textoPlano(lleno), "CONSOLIDADO"));
}

// The base doubles as the test name suffix. gtest takes only letters, digits and underscores
// there, and no repeats, so a new base has to keep to that.
INSTANTIATE_TEST_SUITE_P(Forma, CadaFormaEstado, ::testing::ValuesIn(kFormas),
                         [](const ::testing::TestParamInfo<CasoForma>& i) { return std::string(i.param.base); });

// Amounts in a column of a form share their right edge whatever their length: each template
// is filled with a short and a long amount in two fields of one column, once per column.
struct Columna {
    // corto and largo are field names inside the template: corto receives the short amount and
    // largo the long one.
    const char* base;
    const char* corto;
    const char* largo;
};
const Columna kColumnas[] = {
    {"balancegeneral", "disponibilidades", "totalactivo"},
    {"balancegeneral", "captacion", "totalpasivocapital"},
    {"edoresultados", "ingresosintereses_mes", "resultado_mes"},
    {"edoresultados", "ingresosintereses_acumulado", "resultado_acumulado"},
    {"origenaplicacion", "disponibilidades_origen", "totalorigen"},
    {"origenaplicacion", "disponibilidades_aplicacion", "totalaplicacion"},
    {"razonesfinancieras", "disponibilidades", "rentabilidadcapital"},
    {"estadocuenta", "inicial1", "inicial8"},
    {"estadocuenta", "retiros1", "retiros2"},
    {"estadocuenta", "final1", "final8"},
    {"cedulacobranza", "capital", "pendiente"},
    {"contratogrupal", "monto1", "monto10"},
    {"pagaregrupal", "monto1", "monto10"},
    {"solicitudgrupal", "monto1", "monto10"},
};

// Only the template and pdftk: no session is needed.
class ColumnaForma : public ::testing::TestWithParam<Columna> {};

// Compares the right edges of two amounts of 4 and 12 characters. In a left-aligned column the
// long one would end well to the right of the short one, far beyond the tolerance of 0.3 mm.
TEST_P(ColumnaForma, TheFormsAmountColumnsAreRightAligned) {
    const Columna& c = GetParam();
    prueba::CarpetaTrabajo carpeta;
    const std::string plantilla = std::string(ZAFRE_APP_DIR) + "/" + c.base + ".pdf";
    const std::string lleno = std::string("alineado-") + c.base + ".pdf";
    // A minimal FDF with two fields. For the first case it sets disponibilidades to 7.00 and
    // totalactivo to 1,234,567.89. The names go between parentheses unescaped, so a field name in
    // the table must hold no parenthesis or backslash.
    const std::string fdf = std::string("%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [\n<< /T (") + c.corto +
                            ") /V (7.00) >>\n<< /T (" + c.largo + ") /V (1,234,567.89) >>\n] >> >>\nendobj\n"
                            "trailer\n<< /Root 1 0 R >>\n%%EOF";
    llenarFormulario(wxString::FromUTF8(plantilla), "alineado.fdf", fdf, wxString::FromUTF8(lleno));
    const auto palabras = prueba::palabrasPdf(lleno, 1);
    const prueba::Palabra corto = prueba::palabra(palabras, "7.00"), largo = prueba::palabra(palabras, "1,234,567.89");
    EXPECT_NEAR(corto.x1, largo.x1, 0.3) << "bordes derechos " << corto.x1 << " y " << largo.x1 << " mm";
}

INSTANTIATE_TEST_SUITE_P(Columna, ColumnaForma, ::testing::ValuesIn(kColumnas),
                         [](const ::testing::TestParamInfo<Columna>& i) {
                             // The base alone would repeat, as estadocuenta has three columns, so
                             // the short field is added: estadocuenta_inicial1,
                             // estadocuenta_retiros1, estadocuenta_final1.
                             return std::string(i.param.base) + "_" + i.param.corto;
                         });

TEST_F(FormasEstadoTest, TheIncomeStatementsResultIsTheBalanceSheetsAndTheOriginTotalsAgree) {
    plantilla("edoresultados");
    plantilla("origenaplicacion");
    {
        // miles stays unticked here, so the printed result can be matched with the balance sheet's
        // own figure.
        dlgEdoResultadosGrid dlg(nullptr);
        dlg.ejercicio->ChangeValue(prueba::anioDemo());
        dlg.periodo->ChangeValue("1");
        prueba::herramienta(dlg, DialogoFormaEstado::kIdPdf);
        const std::string resultado = lineaBalance(17);   // RESULTADO DEL EJERCICIO
        EXPECT_TRUE(prueba::contiene(textoPlano("edoresultadosf.pdf"), resultado)) << resultado;
    }
    dlgOrigenAplicacion dlg(nullptr);
    dlg.ejercicio->ChangeValue(prueba::anioDemo());
    dlg.periodo->ChangeValue("1");
    prueba::herramienta(dlg, DialogoFormaEstado::kIdPdf);
    // The totals are read from the FDF the dialog left in the folder, because there each amount
    // still stands beside its field name; the flattened text no longer ties them together.
    const std::string fdf = prueba::leerArchivo(archivo("origenaplicacion.fdf"));
    // Finds "/T (totalorigen) /V (", skips the four characters of "/V (" and returns the text up
    // to the next closing parenthesis. A field that is not there gives "?".
    const auto valor = [&](const std::string& campo) {
        const size_t i = fdf.find("/T (" + campo + ") /V (");
        if (i == std::string::npos) return std::string("?");
        const size_t a = fdf.find("/V (", i) + 4;
        return fdf.substr(a, fdf.find(')', a) - a);
    };
    // Needed before the comparison: if both fields were missing, both would read "?" and count as
    // equal.
    EXPECT_NE(valor("totalorigen"), "?");
    EXPECT_EQ(valor("totalorigen"), valor("totalaplicacion"));
    EXPECT_TRUE(prueba::contiene(textoPlano("origenaplicacionf.pdf"), valor("totalorigen")));
}

// A statement of the form shape whose call gives no row.
class FormaSinFilas : public DialogoFormaEstado {
public:
    // Shares its base with the income statement, so it uses the same template and would write the
    // same edoresultadosf.pdf.
    FormaSinFilas() : DialogoFormaEstado(nullptr, "Sin filas", "edoresultados") {}

protected:
    // A valid query with one column and no rows, so the call succeeds and only the empty result is
    // left to report.
    std::string Consulta(int, int, int, int) const override { return "SELECT ''::text WHERE false;"; }
};

TEST_F(FormasEstadoTest, ARefusalNoRowOrAMissingTemplateIsShownAndNoStaleFormIsOpened) {
    plantilla("edoresultados");
    {
        dlgEdoResultadosGrid dlg(nullptr);
        dlg.ejercicio->ChangeValue(prueba::anioDemo());
        dlg.periodo->ChangeValue("1");
        prueba::herramienta(dlg, DialogoFormaEstado::kIdPdf);
        // Proves that the form exists first; otherwise its absence after the refusal would show
        // nothing.
        ASSERT_TRUE(prueba::existe(archivo("edoresultadosf.pdf")));
        abiertos.clear();
        dlg.ejercicio->ChangeValue("2099");
        wxTEST_DIALOG(prueba::herramienta(dlg, DialogoFormaEstado::kIdPdf),
                      prueba::ExpectError("El periodo 1/2099 no ha sido abierto"));
        EXPECT_TRUE(abiertos.empty());
        EXPECT_FALSE(prueba::existe(archivo("edoresultadosf.pdf"))) << "the earlier form is gone, pdftk not run";
    }
    {
        FormaSinFilas dlg;
        wxTEST_DIALOG(prueba::herramienta(dlg, DialogoFormaEstado::kIdPdf),
                      prueba::ExpectError(wxString::FromUTF8("No se obtuvo información")));
        EXPECT_TRUE(abiertos.empty());
        EXPECT_FALSE(prueba::existe(archivo("edoresultadosf.pdf")));
    }
    // No template in the working folder: pdftk's work cannot be done, and the user is told.
    dlgRazonesFinancieras dlg(nullptr);
    // The demo's January is open, so the period is no reason for a refusal; only edoresultados.pdf
    // was copied, so this form lacks its template.
    dlg.ejercicio->ChangeValue(prueba::anioDemo());
    dlg.periodo->ChangeValue("1");
    wxTEST_DIALOG(prueba::herramienta(dlg, DialogoFormaEstado::kIdPdf),
                  prueba::ExpectError(wxString::FromUTF8("No se encontró la plantilla")));
    EXPECT_TRUE(abiertos.empty());
}

TEST_F(FormasEstadoTest, TheAccountBalancesAddEveryBalanceAndExportTheTotalsRow) {
    dlgSaldoCtasGrid dlg(nullptr);
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0) << "empty until the first fill";
    dlg.ejercicio->ChangeValue(prueba::anioDemo());
    dlg.periodo->ChangeValue("1");
    prueba::herramienta(dlg, dlgSaldoCtasGrid::kIdActualizar);
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from ssaldoctas(" + prueba::anioDemo() + ",1,'0','99999',0,1);"});
    // The expected count comes from the same call made on the server, so the test does not depend
    // on how many accounts the demo has.
    const int n = std::stoi(enCentro("SELECT count(*) FROM ssaldoctas(" + prueba::anioDemo() + ", 1, '0', '99999', 0, 1)"));
    ASSERT_GT(n, 0);
    // One row per account plus the totals, which therefore sit at index n. It is an ASSERT because
    // the cells of row n are read next.
    ASSERT_EQ(dlg.grid->GetNumberRows(), n + 1);
    EXPECT_EQ(dlg.grid->GetCellValue(n, 1), "SUMAS .....");
    EXPECT_EQ(dlg.grid->GetCellValue(n, 2).utf8_string(),
              formatMoney(std::stod(enCentro("SELECT sum(saldofinal) FROM ssaldoctas(" + prueba::anioDemo() + ", 1, '0', '99999', 0, 1)"))));
    // Checks nothing when no demo balance is negative; the fixed rows given to Mostrar further
    // down cover that case.
    for (int r = 0; r < n; ++r) {
        if (!dlg.grid->GetCellValue(r, 2).StartsWith("-")) continue;
        EXPECT_EQ(dlg.grid->GetCellTextColour(r, 2), *wxRED) << r;
    }

    // The PDF first sends its test line: no queue has a name with a blank, so it is only traced.
    testing::internal::CaptureStdout();
    prueba::herramienta(dlg, dlgSaldoCtasGrid::kIdPdf);
    const std::string traza = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(prueba::contiene(traza, "no se pudo abrir bixolon")) << traza;
    prueba::herramienta(dlg, dlgSaldoCtasGrid::kIdCsv);
    EXPECT_EQ(abiertos, (std::vector<std::string>{"saldoctas.pdf", "saldoctas.csv"}));
    ASSERT_TRUE(prueba::pdfValido(archivo("saldoctas.pdf")));
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("saldoctas.pdf")),
                                 "Saldo de Cuentas al " + Fecha::Today().texto()));
    const auto csv = prueba::lineasCrLf(prueba::leerArchivo(archivo("saldoctas.csv")));
    // The header, n accounts and the totals row make n + 2 lines.
    ASSERT_EQ(csv.size(), static_cast<size_t>(n) + 2);
    EXPECT_EQ(csv[0], "Cuenta|Nombre|Saldo Final");
    EXPECT_EQ(csv.back(), "|SUMAS .....|" + dlg.grid->GetCellValue(n, 2).utf8_string());

    // Negative balances are red; the sum never is.
    dlg.grid->Mostrar({{TextoReporte("1101"), TextoReporte("A"), TextoReporte("-10.50")},
                       {TextoReporte(""), TextoReporte("SUMAS ....."), TextoReporte("-10.50")}});
    // Both rows hold -10.50, so the colour cannot depend on the amount alone: the totals row has
    // to be told apart.
    EXPECT_EQ(dlg.grid->GetCellTextColour(0, 2), *wxRED);
    EXPECT_NE(dlg.grid->GetCellTextColour(1, 2), *wxRED);

    // A refused fill shows the server's text and leaves the grid empty.
    dlg.ejercicio->ChangeValue("2099");
    wxTEST_DIALOG(prueba::herramienta(dlg, dlgSaldoCtasGrid::kIdActualizar),
                  prueba::ExpectError("El periodo 1/2099 no ha sido abierto"));
    // The grid held the two fixed rows until now, so zero rows shows that the refused fill removed
    // them.
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0);
}

TEST_F(FormasEstadoTest, TheLedgerOpensOnTheYearPeriodAndBranchOfTheLastFill) {
    dlgSaldoCtasGrid dlg(nullptr);
    dlg.ejercicio->ChangeValue(prueba::anioDemo());
    dlg.periodo->ChangeValue("1");
    dlg.FillGrid();
    int fila = -1;
    for (int r = 0; r < dlg.grid->GetNumberRows(); ++r)
        if (dlg.grid->GetCellValue(r, 0) == "1101-01") fila = r;
    ASSERT_GE(fila, 0);
    // Kept as text before the fields change, to compare with the ledger's closing balance.
    const wxString saldo = dlg.grid->GetCellValue(fila, 2);
    // Fields typed after the fill do not move the ledger away from the rows shown.
    dlg.ejercicio->ChangeValue("2099");
    dlg.periodo->ChangeValue("7");
    dlg.sucursal->SetValue(kConsolidado);
    // Leaves the ledger's query as the first entry, the one compared at the end.
    enviadas.clear();
    wxTEST_DIALOG(dlg.AbreAuxiliar(fila, 0), prueba::ExpectDialogo<dlgAuxiliarGrid>([&](dlgAuxiliarGrid* aux) {
                      // The ledger's last row is its totals, so n counts the movements and row n -
                      // 1 is the latest one, whose column 8 must equal the balance clicked.
                      const int n = aux->grid->GetNumberRows() - 1;
                      ASSERT_GT(n, 0);
                      EXPECT_EQ(aux->grid->GetCellValue(n - 1, 8), saldo) << "the ledger closes at the balance shown";
                  }));
    ASSERT_FALSE(enviadas.empty());
    // The demo's year, period 1 and branch 1 come from the fill; the typed values would have given
    // 2099, 7 and 0.
    EXPECT_EQ(enviadas[0], "select * from sauxiliar(" + prueba::anioDemo() + ",1,'1101-01',1);");
}

}  // namespace
