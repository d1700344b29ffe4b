// The collection reports against the real server: a loan of its own with 101 instalments due on
// consecutive days of 2001 (the first paid whole), what each refresh sends, the grid and both
// exports, the paid mark, the collection cards made one per item in the list's order (each from
// its own branch when another branch numbers its instalments alike) with a window telling how far
// the run is, and the overdue portfolio at a date. The cards are filled for a few items only:
// each is a pdftk run (a JVM to start).
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../admin/PruebaAdmin.h"
#include "../admin/ReportesAdminPrueba.h"
#include "Caches.h"
#include "OtraSucursal.h"
#include "ProgresoVisto.h"
#include "SelectorReporte.h"
#include "dlgCarteraVencidaGrid.h"
#include "dlgCobranzaEsperada.h"
#include "dlgGestionGrid.h"

namespace {

// Counts the separators and adds one, so an empty line has one field and a line ending in a
// separator has an empty last one.
size_t campos(const std::string& linea) { return static_cast<size_t>(std::count(linea.begin(), linea.end(), '|')) + 1; }

// The value pdftk reads from a field of a filled form.
std::string valorCampo(const std::string& pdf, const std::string& campo) {
    const std::string texto = prueba::correr("pdftk " + pdf + " dump_data_fields_utf8").texto;
    // The line break at the end keeps a field from matching a longer name that begins the same
    // way.
    const size_t i = texto.find("FieldName: " + campo + "\n");
    // A field the form lacks gives a text of its own, so it can't be mistaken for a field that is
    // there but empty.
    if (i == std::string::npos) return "(sin campo)";
    const size_t v = texto.find("FieldValue: ", i);
    // Dashes part one field's record from the next. A value found beyond them belongs to a later
    // field, so this one is empty.
    const size_t fin = texto.find("---", i);
    if (v == std::string::npos || (fin != std::string::npos && v > fin)) return "";
    // 12 is the length of "FieldValue: ", and the value runs from there to the end of its line.
    return texto.substr(v + 12, texto.find('\n', v) - v - 12);
}

// Instalment k is due k days after 1 January 2001, so the 1st falls on 2 January and the 101st on
// 12 April. Each is 100 of principal and 10 of interest, 110 in all, and the balance after it is
// 10,100 - 100k. The first one's payment is written to the instalment, to abono and to
// abonoamortizacion, so the three must agree. The fixed keys and folio are what the cleanup finds
// the rows by, so a change here must be made there too.
constexpr const char* kCartera = R"SQL(
SET search_path = public, centro;
INSERT INTO productoa (clave, finalidad, tipotablaamortizacion, descripcion, tasanormal, tasamoratoria, diastraspaso,
                       aplicaiva, formulamoratorio, clasificacion, ctaactivoreserva)
VALUES ('TSRV', 1, 1, 'SERVICIO DE PRUEBA', 40, 36, 90, false, 3, 1, '1309TS');
INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, nombre,
                     paterno, calle)
VALUES (1, 'TSP', 1, 1, 1, 1, 2, 'TSRV01', 'CLIENTE', 'COBRANZA', 'CALLE UNO');
WITH p AS (
  INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, cliente, estatus, finalidad, clasificacion,
                        condicionpago, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento,
                        fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud)
  SELECT 1, 'TSRV', 'CO1', 'TSP', 1, id, 3, 1, 1, 1, 'PTSRV01', 101, 40, 36, '2001-01-01', '2001-04-12', '2001-01-02',
         '2001-01-01', 1, 'TSP', 10100, '2001-01-01', 97001
    FROM cliente WHERE clave = 'TSRV01'
  RETURNING prestamoid)
INSERT INTO amortizacion (prestamoid, noamortizacion, fecha, saldo, capital, interesnormal, iva, total,
                          pagocapital, pagointeres, fechapago)
SELECT p.prestamoid, k, DATE '2001-01-01' + k, 10100 - 100 * k, 100, 10, 0, 110,
       CASE WHEN k = 1 THEN 100 ELSE 0 END, CASE WHEN k = 1 THEN 10 ELSE 0 END,
       CASE WHEN k = 1 THEN DATE '2001-01-02' END
  FROM p, generate_series(1, 101) k;
INSERT INTO abono (folio, serie, fecha, clienteid, prestamoid, estatusprestamo, capital, interesnormal, interesmoratorio,
                   iva, total, pagado)
SELECT 970000001, 'TSP', '2001-01-02', cliente, prestamoid, 3, 100, 10, 0, 0, 110, '{0,0,0,0,0}'
  FROM prestamo WHERE clave = 'PTSRV01';
-- What the payment applied to its instalment, as the cash desk keeps it.
INSERT INTO abonoamortizacion (abonoid, amortizacionid, pagocapital, pagointeres, interesmoratorio, fechamoratorio)
SELECT b.abonoid, a.amortizacionid, 100, 10, 0, DATE '2001-01-02'
  FROM abono b JOIN amortizacion a ON a.prestamoid = b.prestamoid AND a.noamortizacion = 1 WHERE b.folio = 970000001;
UPDATE amortizacion a SET fechamoratorio = DATE '2001-01-02'
  FROM prestamo p WHERE p.prestamoid = a.prestamoid AND p.clave = 'PTSRV01' AND a.noamortizacion = 1;
)SQL";

// Runs against the order of the inserts: payment, loan, client, product. Deleting rows that don't
// exist is no error, so it can also run before the first insert.
constexpr const char* kQuitaCartera = R"SQL(
SET search_path = public, centro;
DELETE FROM abono WHERE folio = 970000001;
DELETE FROM prestamo WHERE clave = 'PTSRV01';
DELETE FROM cliente WHERE clave = 'TSRV01';
DELETE FROM productoa WHERE clave = 'TSRV';
)SQL";

// Each test gets the loan anew and can list it through the helpers below. `enviadas` collects the
// statements sent to the server and `abiertos` the files handed to the opener, and the tests check
// both.
class ReportesCobranzaTest : public prueba::ReporteAdminTest {
protected:
    ReportesCobranzaTest() : ReporteAdminTest({801, 805, 806}) {}
    void SetUp() override {
        // Rows left by a run that was cut short would clash with the fixed keys, so they are
        // removed before the insert.
        prueba::admin(kQuitaCartera);
        prueba::admin(kCartera);
        ReporteAdminTest::SetUp();
        // The lists are loaded once the test product exists, so that the tests can choose TSRV by
        // its text.
        for (void (*cargar)() : {loadSucursales, loadUsuarios, loadProductoas, loadClasificacionesCredito}) cargar();
        // Cleared last, so the statements sent while setting up are not taken for a dialog's.
        enviadas.clear();
    }
    void TearDown() override {
        ReporteAdminTest::TearDown();
        prueba::admin(kQuitaCartera);
    }
    // Searches from the newest statement back, because a test refreshes more than once and wants
    // the latest call. It gives an empty text when the function was never called, which fails the
    // comparison with a readable message.
    std::string ultima(const std::string& funcion) const {
        for (auto it = enviadas.rbegin(); it != enviadas.rend(); ++it)
            if (it->find(funcion) != std::string::npos) return *it;
        return "";
    }
    // Today as the database writes it, which is what a dialog sends while its dates are untouched.
    static std::string hoy() { return Fecha::Today().textoBD(); }
    // The loan's items due from `dia` of April 2001 to its last, on the 12th, listed.
    static void ultimas(dlgGestionGrid& dlg, int dia) {
        // With one instalment due a day, the start day sets how many items are listed: from the
        // 10th there are three (the 99th to the 101st), from the 11th two. This keeps the card
        // runs short.
        dlg.desde->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dia), wxDateTime::Apr, 2001));
        dlg.hasta->SetValue(wxDateTime(12, wxDateTime::Apr, 2001));
        prueba::eligeTexto(dlg.listas[dlgGestionGrid::kIdProducto], "TSRV SERVICIO DE PRUEBA");
        prueba::herramienta(dlg, dlgGestionGrid::kIdActualizar);
    }
    // From the first due date to the last, both included, so the whole loan is listed.
    static void periodo(DialogoReporte& dlg) {
        dlg.desde->SetValue(wxDateTime(2, wxDateTime::Jan, 2001));
        dlg.hasta->SetValue(wxDateTime(12, wxDateTime::Apr, 2001));
    }
};

// Only the whole number at the start decides: "2.5" reads as 2 and is paid, while "0.75" reads as
// 0 and is not, though it is above zero. An empty text or letters read as 0 too. A negative number
// is neither, and its mark is empty.
TEST_F(ReportesCobranzaTest, ThePaidMarkReadsTheIntegerPrefixAndThenTheAmount) {
    const struct {
        const char* valor;
        const char* estatus;
    } casos[] = {{"1", "PAGADO"}, {"2.5", "PAGADO"}, {"558.00", "PAGADO"}, {"0", dlgGestionGrid::kNoPagado},
                 {"0.75", dlgGestionGrid::kNoPagado}, {"", dlgGestionGrid::kNoPagado},
                 {"ABC", dlgGestionGrid::kNoPagado}, {"  -3", ""}};
    for (const auto& c : casos) EXPECT_EQ(dlgGestionGrid::Estatus(c.valor), wxString(c.estatus)) << "'" << c.valor << "'";
}

TEST_F(ReportesCobranzaTest, CollectionItemsAreListedAndExported) {
    dlgGestionGrid dlg(nullptr);
    EXPECT_EQ(dlg.GetTitle(), wxString(L"Gestión de Cobranza"));
    // The first refresh leaves everything as the dialog opens: today as both ends of the period,
    // and the other filters sent as empty texts.
    prueba::herramienta(dlg, dlgGestionGrid::kIdActualizar);
    EXPECT_EQ(ultima("rgestion"), "select * from rgestion(1, '" + hoy() + "', '" + hoy() + "', '', '', '', '', '' );")
        << "the untouched branch preset sends the login branch";
    periodo(dlg);
    prueba::eligeTexto(dlg.listas[dlgGestionGrid::kIdProducto], "TSRV SERVICIO DE PRUEBA");
    prueba::eligeTexto(dlg.listas[dlgGestionGrid::kIdEstatus], "NO PAGADO");
    prueba::herramienta(dlg, dlgGestionGrid::kIdActualizar);
    EXPECT_EQ(ultima("rgestion"), "select * from rgestion(1, '2001-01-02', '2001-04-12', '', '', 'TSRV', 'NO PAGADO', '' );");
    // The 101 instalments less the first, the only one paid.
    EXPECT_EQ(dlg.grid->GetNumberRows(), 100);
    prueba::eligeTexto(dlg.listas[dlgGestionGrid::kIdEstatus], "<TODOS>");
    prueba::herramienta(dlg, dlgGestionGrid::kIdActualizar);
    ASSERT_EQ(dlg.grid->GetNumberRows(), 101);
    EXPECT_EQ(dlg.numRenglones, 101);
    EXPECT_EQ(dlg.grid->GetCellValue(0, 10), "PAGADO");
    EXPECT_EQ(dlg.grid->GetCellValue(1, 10), "") << "an unpaid item shows an empty cell";
    // GetAttr hands over a counted reference, which the DecRef below releases. The null check
    // stops the test before the pointer is used.
    wxGridCellAttr* marca = dlg.grid->GetTable()->GetAttr(1, 10, wxGridCellAttr::Any);
    ASSERT_NE(marca, nullptr);
    EXPECT_EQ(marca->GetBackgroundColour(), wxColour(255, 0, 0));
    EXPECT_EQ(marca->GetTextColour(), wxColour(255, 255, 255));
    marca->DecRef();
    EXPECT_EQ(dlg.grid->GetCellValue(0, 9), "110.00");

    // The grid is not refreshed after this change, so the exports must still give the rows and the
    // period of the last fill.
    dlg.desde->SetValue(wxDateTime(1, wxDateTime::Jan, 1999));   // changed after the fill
    prueba::herramienta(dlg, dlgGestionGrid::kIdCsv);
    const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo("gestioncobranza.csv")));
    // The heading and the 101 items.
    ASSERT_EQ(lineas.size(), 102u);
    EXPECT_EQ(lineas[0], "PROMOTOR|GRUPO|CLAVE|NOMBRE|FECHA|HORA|CAPITAL|INTERES|IVA|TOTAL|ESTATUS");
    EXPECT_EQ(lineas[1], "TSP||TSRV01|CLIENTE COBRANZA|02/01/2001||100.00|10.00|0.00|110.00|PAGADO");
    // The unpaid mark is written out as dashes in the file, though the same item's cell in the
    // grid is empty.
    EXPECT_EQ(lineas[2], "TSP||TSRV01|CLIENTE COBRANZA|03/01/2001||100.00|10.00|0.00|110.00|-----------");
    prueba::herramienta(dlg, dlgGestionGrid::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("gestioncobranza.pdf")));
    EXPECT_EQ(prueba::paginasPdf(archivo("gestioncobranza.pdf")), 2) << "60 rows a landscape page";
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("gestioncobranza.pdf"), 1), "02/01/2001 AL 12/04/2001"))
        << "the title keeps the period of the fill";
}

// The last three items of the loan (the 99th to the 101st instalment, the last one included).
TEST_F(ReportesCobranzaTest, ACardIsFilledPerItemInTheListsOrderWhileAWindowTellsHowFarTheRunIs) {
    dlgGestionGrid dlg(nullptr);
    ultimas(dlg, 10);
    ASSERT_EQ(dlg.grid->GetNumberRows(), 3);

    // Without the card form nothing is opened, the reason is shown and no window is left.
    abiertos.clear();
    // The form has not been copied to the test's folder yet, so the run must stop at this message.
    // wxTEST_DIALOG answers the modal dialog, which would otherwise wait for a user, and fails the
    // test if it doesn't appear.
    wxTEST_DIALOG(prueba::herramienta(dlg, dlgGestionGrid::kIdCedula),
                  prueba::ExpectError(L"No se encontró la plantilla del formulario cedulacobranza.pdf"));
    EXPECT_TRUE(abiertos.empty());
    EXPECT_EQ(prueba::ventanaProgreso(), nullptr) << "the window is gone after a failed run";
    std::filesystem::copy_file(std::string(ZAFRE_APP_DIR) + "/cedulacobranza.pdf", archivo("cedulacobranza.pdf"));
    // Its name fits the pattern of the cards, but its number is beyond this run's three, so no new
    // card overwrites it. It can only disappear by being deleted.
    std::ofstream(archivo("ced-200.pdf")) << "a card of an earlier run";
    // Forgets the refresh and the failed run, so that the requests counted below are those of this
    // run alone.
    enviadas.clear();
    {
        // Watches the run through the statement that asks for a card and the pattern of the filled
        // files. It has to exist before the tool is pressed, since what it checks happens during
        // the run.
        prueba::ProgresoVisto progreso("fcedulacobranza", "ced-*.pdf");
        prueba::herramienta(dlg, dlgGestionGrid::kIdCedula);
        // As each card is asked for, the window reads its number among the run's and the cards
        // before it are filled.
        progreso.comprueba("Cédulas de cobranza", "Cédula", 3);
    }
    EXPECT_EQ(prueba::ventanaProgreso(), nullptr) << "the window is gone once the cards are joined";
    ASSERT_EQ(abiertos, std::vector<std::string>{"cedulacobranzai.pdf"});
    EXPECT_FALSE(prueba::existe(archivo("ced-200.pdf"))) << "an earlier run's card is deleted, not joined";
    ASSERT_TRUE(prueba::pdfValido(archivo("cedulacobranzai.pdf")));
    EXPECT_EQ(prueba::paginasPdf(archivo("cedulacobranzai.pdf")), 3) << "a card per item, the last one too";
    // The files are numbered from 00 by their place in the list, not by instalment: row 0 holds
    // the 99th.
    EXPECT_EQ(valorCampo(archivo("ced-00.pdf"), "amortizacion"), "99 DE 101");
    EXPECT_EQ(valorCampo(archivo("ced-01.pdf"), "amortizacion"), "100 DE 101");
    EXPECT_EQ(valorCampo(archivo("ced-02.pdf"), "amortizacion"), "101 DE 101");
    // The cards were asked for in the list's order, each from the fill's branch.
    std::vector<std::string> pedidas;
    for (const std::string& s : enviadas)
        if (prueba::contiene(s, "fcedulacobranza")) pedidas.push_back(s);
    ASSERT_EQ(pedidas.size(), 3u);
    // The instalments' ids are given by the database, so they are read back by loan key and
    // number: 99 + i for row i. The 1 at the end is the branch.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(pedidas[i], "SELECT * FROM fcedulacobranza(" +
                                  prueba::admin("SELECT a.amortizacionid FROM centro.amortizacion a JOIN centro.prestamo p "
                                                "USING (prestamoid) WHERE p.clave = 'PTSRV01' AND a.noamortizacion = " +
                                                std::to_string(99 + i)) +
                                  ",1);");
}

// On a desktop with no PDF viewer the run ends as every other export: it says where the joined
// cards are.
TEST_F(ReportesCobranzaTest, ACardRunNoProgramOpensTellsWhereTheCardsWereSaved) {
    // An opener that answers false stands for a desktop where no program takes the file.
    setAbridorArchivos([](const wxString&) { return false; });
    dlgGestionGrid dlg(nullptr);
    ultimas(dlg, 11);
    ASSERT_EQ(dlg.grid->GetNumberRows(), 2);
    std::filesystem::copy_file(std::string(ZAFRE_APP_DIR) + "/cedulacobranza.pdf", archivo("cedulacobranza.pdf"));
    // The cards are made and joined as usual. Only the ending differs: an information message with
    // the file's name and the current folder, in place of the opened file.
    wxTEST_DIALOG(prueba::herramienta(dlg, dlgGestionGrid::kIdCedula),
                  prueba::ExpectMensaje(wxString::Format(L"Se guardó cedulacobranzai.pdf en %s", wxGetCwd()),
                                        L"Información", wxICON_INFORMATION));
    EXPECT_EQ(prueba::paginasPdf(archivo("cedulacobranzai.pdf")), 2) << "the file the message names holds the cards";
}

TEST_F(ReportesCobranzaTest, WithEveryBranchEachCardIsItsOwnBranchsWhereInstalmentIdsRepeat) {
    // A second branch holds the loan's client, the loan and its first three instalments under the
    // same ids, the client under another key.
    prueba::OtraSucursal otra("GES");
    // Kept as text because it is only joined into the SQL of the copies below.
    const std::string prestamo = prueba::admin("SELECT prestamoid FROM centro.prestamo WHERE clave = 'PTSRV01'");
    otra.copia("cliente", "clave = 'TSRV01'");
    otra.copia("prestamo", "prestamoid = " + prestamo);
    // These three fall due from 2 to 4 January, the same period the dialog is given further down.
    otra.copia("amortizacion", "prestamoid = " + prestamo + " AND noamortizacion <= 3");
    // The instalment ids are now the same in both branches, so the client's key is what tells
    // whose card was filled. The loan is also moved to the new branch's number.
    prueba::admin("UPDATE " + otra.esquema + ".cliente SET clave = 'TSRVOT', nombre = 'OTRO'; UPDATE " + otra.esquema +
                  ".prestamo SET sucursalid = " + otra.id);
    dlgGestionGrid dlg(nullptr);
    // Asks for all the branches together. The branch then has to come from each row, as the
    // dialog's choice no longer names a single one.
    dlg.sucursal->SetValue(kConsolidado);
    dlg.desde->SetValue(wxDateTime(2, wxDateTime::Jan, 2001));
    dlg.hasta->SetValue(wxDateTime(4, wxDateTime::Jan, 2001));
    prueba::eligeTexto(dlg.listas[dlgGestionGrid::kIdProducto], "TSRV SERVICIO DE PRUEBA");
    prueba::herramienta(dlg, dlgGestionGrid::kIdActualizar);
    // Three instalments from each of the two branches.
    ASSERT_EQ(dlg.grid->GetNumberRows(), 6);
    std::filesystem::copy_file(std::string(ZAFRE_APP_DIR) + "/cedulacobranza.pdf", archivo("cedulacobranza.pdf"));
    enviadas.clear();
    prueba::herramienta(dlg, dlgGestionGrid::kIdCedula);
    ASSERT_EQ(abiertos, std::vector<std::string>{"cedulacobranzai.pdf"});
    std::vector<std::string> pedidas;
    for (const std::string& s : enviadas)
        if (prueba::contiene(s, "fcedulacobranza")) pedidas.push_back(s);
    ASSERT_EQ(pedidas.size(), 6u);
    // Each card is its row's client's, asked with its row's branch.
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        const std::string clave = dlg.grid->GetCellValue(r, 2).utf8_string();
        // The key in the row tells its branch: TSRVOT is only in the second one, and any other key
        // belongs to the login branch.
        const std::string rama = clave == "TSRVOT" ? otra.id : std::to_string(gSucursalID);
        // Had the id been looked up in the wrong branch, the card would still be filled, but with
        // the other client's key. Checking the number of cards alone would not notice it.
        EXPECT_EQ(valorCampo(archivo(wxString::Format("ced-%02d.pdf", r).utf8_string()), "clave"), clave);
        EXPECT_TRUE(prueba::contiene(pedidas[static_cast<size_t>(r)], "," + rama + ");")) << pedidas[static_cast<size_t>(r)];
    }
    // The rows come grouped by branch, so the loop above has gone through both kinds of row and
    // not the same one six times.
    EXPECT_EQ(prueba::columna(dlg.grid, 2),
              (std::vector<std::string>{"TSRV01", "TSRV01", "TSRV01", "TSRVOT", "TSRVOT", "TSRVOT"}));
}

TEST_F(ReportesCobranzaTest, ExpectedCollectionIsWhatWasPaidPlusWhatIsMissing) {
    dlgCobranzaEsperada dlg(nullptr);
    // Without any choice the user goes as an empty text and the grouping as 0.
    prueba::herramienta(dlg, dlgCobranzaEsperada::kIdActualizar);
    EXPECT_EQ(ultima("rcobranzaesperada"),
              "select * from rcobranzaesperada(1, '', '', '" + hoy() + "', '" + hoy() + "', -1,  '', '',0);");
    periodo(dlg);
    prueba::eligeTexto(dlg.listas[dlgCobranzaEsperada::kIdProducto], "TSRV SERVICIO DE PRUEBA");
    prueba::elige(dlg.usuario, 0);
    // Ticking the box turns the last argument from 0 to 1.
    dlg.casillas[dlgCobranzaEsperada::kIdAgrupar]->SetValue(true);
    prueba::herramienta(dlg, dlgCobranzaEsperada::kIdActualizar);
    EXPECT_EQ(ultima("rcobranzaesperada"),
              "select * from rcobranzaesperada(1, '', '', '2001-01-02', '2001-04-12', -1,  'TSRV', '<TODOS>',1);");
    ASSERT_EQ(dlg.grid->GetNumberRows(), 101);
    const auto filas = prueba::celdas(dlg.grid);
    // The paid amount and the difference add up to the instalment's 110.00: the first row has
    // 110.00 and 0.00, and the second, still unpaid, 0.00 and 110.00.
    EXPECT_EQ(filas[0], (std::vector<std::string>{"TSP", "", "TSRV01", "CLIENTE COBRANZA", "02/01/2001", "10,100.00",
                                                  "100.00", "10.00", "110.00", "110.00", "0.00"}));
    EXPECT_EQ(filas[1][9], "0.00");
    EXPECT_EQ(filas[1][10], "110.00");
    prueba::herramienta(dlg, dlgCobranzaEsperada::kIdCsv);
    const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo("cobranzaesperada.csv")));
    ASSERT_EQ(lineas.size(), 102u);
    EXPECT_EQ(lineas[0], "PROMOTOR|GRUPO|CLAVE|NOMBRE|FECHA|MONTO|CAPITAL|INTERES|PAGO TOTAL|PAGADO|DIFERENCIA");
    // The heading is checked with the rows, so a column added to only one of them is caught.
    for (const auto& l : lineas) EXPECT_EQ(campos(l), 11u) << l;
    prueba::herramienta(dlg, dlgCobranzaEsperada::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("cobranzaesperada.pdf")));
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("cobranzaesperada.pdf"), 1),
                                 "COBRANZA ESPERADA DEL 02/01/2001 AL 12/04/2001"));
}

TEST_F(ReportesCobranzaTest, TheOverduePortfolioIsThePositionAtTheChosenDate) {
    dlgCarteraVencidaGrid dlg(nullptr);
    prueba::herramienta(dlg, dlgCarteraVencidaGrid::kIdActualizar);
    EXPECT_EQ(ultima("rcarteravencida"), "select * from rcarteravencida(1, '" + hoy() + "', '', '', -1, '', '');");
    // This report is taken at a single date, held by the first date control, so no end of period
    // is set.
    dlg.desde->SetValue(wxDateTime(1, wxDateTime::Feb, 2001));
    prueba::eligeTexto(dlg.listas[dlgCarteraVencidaGrid::kIdProducto], "TSRV SERVICIO DE PRUEBA");
    prueba::herramienta(dlg, dlgCarteraVencidaGrid::kIdActualizar);
    EXPECT_EQ(ultima("rcarteravencida"), "select * from rcarteravencida(1, '2001-02-01', '', '', -1, 'TSRV', '');");
    // One row for the whole loan, not one for each overdue instalment.
    ASSERT_EQ(dlg.grid->GetNumberRows(), 1);
    // Due on the 3rd of January and unpaid: 29 days late on the 1st of February, 29 instalments
    // overdue (the 3rd to the 31st of January).
    EXPECT_EQ(prueba::celdas(dlg.grid)[0],
              (std::vector<std::string>{"TSP", "", "TSRV01", "CLIENTE COBRANZA", "PTSRV01", "01/01/2001", "12/04/2001",
                                        "10,100.00", "10,000.00", "110.00", "29", "29", "2,900.00", "290.00", "0.00",
                                        prueba::admin("SELECT to_char(3190 + sum(interno.fmoratorio(100, 36, DATE '2001-01-01' + k, "
                                                      "'2001-02-01', 360)), 'FM999,999,990.00') FROM generate_series(2, 30) k"),
                                        "0.00", "10,000.00"}));
    // As the report is not refreshed, the PDF's title must keep 1 February 2001, the date of the
    // fill.
    dlg.desde->SetValue(wxDateTime(1, wxDateTime::Jan, 2002));   // changed after the fill
    prueba::herramienta(dlg, dlgCarteraVencidaGrid::kIdCsv);
    const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo("carteravencida.csv")));
    // The heading and the loan's single row.
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0], "PROMOTOR|GRUPO|CLAVE|NOMBRE|PRESTAMO|ENTREGA|VENCIMIENTO|MONTO|SALDO|IMP.AMORT.|ATRASO|"
                         "AMORT.VENC.|CAP.VENC.|INTERES|IVA|TOTAL PAGO|GARANTIA|CAP.RIESGO");
    EXPECT_EQ(campos(lineas[1]), 18u);
    prueba::herramienta(dlg, dlgCarteraVencidaGrid::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("carteravencida.pdf")));
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("carteravencida.pdf")), "CARTERA VENCIDA DE PRESTAMOS AL 01/02/2001"));
}

}  // namespace
