// The cash count and the cash-desk reports against the real server: a day of the test user's
// series (a deposit in notes and by transfer, a withdrawal with change, and that withdrawal
// cancelled at once), what each dialog sends, what it shows, and its PDF and CSV; the block rows
// at an 80-row page break; the account statement filled by pdftk and read back.
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Caches.h"
#include "Cliente.h"
#include "PruebaCaja.h"
#include "ReportesAdminPrueba.h"
#include "dlgBusqueda.h"
#include "dlgCorteCaja.h"
#include "dlgEstadisticoGrid.h"
#include "dlgEstadoCuenta.h"
#include "dlgFoliosGrid.h"
#include "dlgRAnaliticoMovs.h"
#include "dlgRAutorizaciones.h"
#include "dlgTabulacionGrid.h"

namespace {

using caja_prueba::centro;
using Filas = std::vector<std::vector<std::string>>;

// Only the id and the name are set; the other fields keep whatever a default Sucursal holds. That
// is enough here because the tests choose a branch by its name and expect its id in the statement.
Sucursal sucursalEnCache(int id, const std::string& nombre) {
    Sucursal s;
    s.id = id;
    s.nombre = l1(nombre.c_str());
    return s;
}

// A text with each run of blanks and line ends made one blank (pdftotext spaces words its own way).
std::string compacta(const std::string& texto) {
    // A blank is dropped when the output already ends in one, so "DEL  01" becomes "DEL 01". A
    // leading blank survives as a single one because the output is still empty then. Space,
    // newline and tab count as blanks; other characters are copied as they are.
    std::string out;
    for (char c : texto) {
        const bool blanco = c == ' ' || c == '\n' || c == '\t';
        if (!blanco || out.empty() || out.back() != ' ') out += blanco ? ' ' : c;
    }
    return out;
}

// Reads a grid amount back as a number. The thousands commas go first because std::stod stops at
// the first one and would read "1,234.50" as 1. An empty cell counts as 0, since std::stod throws
// on an empty text; a leading minus is kept.
double importe(const std::string& texto) {
    std::string limpio;
    for (char c : texto)
        if (c != ',') limpio += c;
    return limpio.empty() ? 0 : std::stod(limpio);
}

// Gives the tests a user with an unused series, so that totals and row counts can be checked
// exactly against a server that also holds other data. Tests that need movements call dia()
// themselves, and must do so before building a dialog that reads as it is built.
class CorteCajaTest : public prueba::ReporteAdminTest {
protected:
    CorteCajaTest() : ReporteAdminTest({302, 303, 304, 305, 308, 313, 317}) {}

    void SetUp() override {
        ReporteAdminTest::SetUp();
        // Two registered branches that share a name (the server refuses a branch it does not hold).
        prueba::registrarSucursal(7001);
        prueba::registrarSucursal(7002);
        // The whole cache is replaced, so the branch lists hold these three names and no others.
        // 7001 and 7002 carry the same name on purpose: choosing "REPETIDA" then has two possible
        // ids, and the choice made between them can be tested.
        gMapSucursales = {{1, sucursalEnCache(1, "CENTRO")},
                          {7001, sucursalEnCache(7001, "REPETIDA")},
                          {7002, sucursalEnCache(7002, "REPETIDA")}};
        loadUsuarios();
        // A teller series of the test's own that no folio of today carries: series are handed out
        // again once a test's user is gone, and its folios stay.
        cajero = centro("SELECT pg_advisory_xact_lock(74211); INSERT INTO public.usuario (serie, sucursal, departamento, "
                        "cuenta, usuarioid, nombre) SELECT x.s, 1, 3, '1101', 'CORTE_' || x.s, 'CAJERO DEL CORTE' "
                        "FROM (SELECT 'Q' || chr(65 + a) || chr(65 + b) AS s FROM generate_series(0, 25) a, "
                        "generate_series(0, 25) b) x WHERE NOT EXISTS (SELECT 1 FROM public.usuario u WHERE u.serie = x.s) "
                        "AND NOT EXISTS (SELECT 1 FROM foliocaja f WHERE f.serie = x.s) ORDER BY x.s LIMIT 1 RETURNING serie");
        // With no free series the query returns nothing. Stopping here keeps the test body from
        // running under an empty series, because a fatal failure in SetUp skips the body.
        ASSERT_EQ(cajero.size(), 3u);
        gSerieUsuario = cajero;
        // Whatever the preparation sent is forgotten, so the tests can compare the whole list with
        // what their own dialog sends.
        enviadas.clear();
    }
    void TearDown() override {
        ReporteAdminTest::TearDown();
        prueba::quitarSucursal(7001);
        prueba::quitarSucursal(7002);
        // The authorisation is found by its reason, which dia() writes as "CORTE " plus the
        // series. Both texts must stay the same or the row would outlive the test. Deleting it
        // does no harm when the test did not call dia().
        centro("DELETE FROM autorizacion WHERE motivo = 'CORTE " + cajero + "'");
        centro("DELETE FROM public.usuario WHERE serie = '" + cajero + "'");
        // The caches are globals that outlive the fixture; emptied here, they do not carry its
        // repeated branch names into the next test.
        gMapSucursales.clear();
        gMapUsuarios.clear();
    }

    // One folio of the user's series today, closed as its commit closes it; returns it.
    std::string folio(const std::string& movimientos) {
        // The number is drawn and committed in a first transaction, and the movements run in a
        // second one. Between them it stays in the temporary table n, which survives the COMMIT,
        // so the movements name their folio as (SELECT folio FROM n). The last SELECT supplies the
        // text returned.
        return centro("BEGIN; CREATE TEMP TABLE n AS SELECT utransaccionid(1) AS folio; COMMIT; BEGIN; " +
                      movimientos + "; COMMIT; SELECT folio FROM n");
    }
    // The day of the fixture: 1,234.50 deposited (two notes of 500 and 234.50 by transfer), 100.00
    // withdrawn against a note of 200 with a note of 100 of change, and that withdrawal cancelled.
    void dia() {
        // The tests depend on these figures adding up: 2 x 500 + 234.50 = 1,234.50 for the
        // deposit, and -200 + 100 = -100 for the withdrawal. A change to an amount has to be made
        // in the movement and in its pieces alike, and then in the expected grids, CSV lines and
        // PDF texts.
        const std::string s = cajero, c = cuenta.id;
        const std::string deposito =
            "SELECT fdeposito((SELECT folio FROM n), 122, 0, " + c + ", '" + s + "', current_date::text, 'AA', 1234.50, 0, "
            "'DEPOSITO DEL CORTE'); SELECT itabulacion(1, 2, 2, 500, 1000, '', '', '', (SELECT folio FROM n)); "
            "SELECT itabulacion(1, 15, 1, 234.50, 234.50, 'SPEI', '0121', 'BBVA', (SELECT folio FROM n))";
        folio1 = folio(deposito);
        // The note handed out is counted as -1 piece and the change received as +1, so the pieces
        // add up to the 100 that leave the desk.
        folio2 = folio("SELECT fretiro((SELECT folio FROM n), 122, 0, " + c + ", '" + s +
                       "', current_date::text, 'AA', 100, 0, ''); SELECT itabulacion(1, 3, -1, 200, -200, '', '', '', "
                       "(SELECT folio FROM n)); SELECT itabulacion(1, 4, 1, 100, 100, '', '', '', (SELECT folio FROM n))");
        // This row is there for the authorisations report; its reason carries the series so that
        // the report's CSV can be searched for it and TearDown can delete it.
        centro("SELECT iautorizacion(0, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 0, 0, 1, 'CORTE " + s + "', 0)");
        // The cancellation gets a folio of its own, kept here because the detail shows it as a
        // third row beside the two it follows.
        cancelacion = centro("SELECT fcancelafolio(current_date::text, '" + s + "', " + folio2 + ", 'PRUEBA DEL CORTE', '" +
                             s + "')");
    }
    // The date as the statements carry it, year first. The titles and messages of the dialogs
    // print day/month/year, so those expectations format their own.
    std::string hoy() const { return wxDateTime::Today().Format("%Y-%m-%d").utf8_string(); }

    // Built with the fixture, before SetUp runs; its id is the account that the movements of dia()
    // and of the full-catalogue test are posted to.
    caja_prueba::Cuenta cuenta{122};
    // Empty until filled: the series by SetUp, the three folios by dia(). A test that uses a folio
    // without calling dia() would compare against an empty text.
    std::string cajero, folio1, folio2, cancelacion;
};

// The count is reached by three readings that must agree: the summary by product, the pieces by
// instrument and the detail by folio. The fixture includes a cancelled withdrawal so that the
// agreement also depends on signs being handled alike in the three.
TEST_F(CorteCajaTest, TheCountFillsItselfAndItsInstrumentsSummaryAndDetailAgree) {
    dia();
    // The capture must exist before the dialog, because the fill it listens for happens inside the
    // constructor.
    prueba::CapturaSalida salida;
    dlgCorteCaja dlg(nullptr);
    const std::string s = cajero;
    EXPECT_EQ(dlg.GetTitle(), "Corte de Caja");
    EXPECT_EQ(dlg.serie->GetValue(), s) << "the user's series";
    // The list is compared whole, so a second fill during construction would fail here as much as
    // a missing one. The statements dia() runs through centro do not appear in it.
    EXPECT_EQ(enviadas, (std::vector<std::string>{
                            "select * from fremesaanterior(1, '" + hoy() + "', '" + s + "' );",
                            "select * from rcortecajaresumen(1, '" + hoy() + "', '" + s + "' );",
                            "select * from rcortecajatabulacion(1, '" + hoy() + "', '" + s + "' );",
                            "select * from rcortecajadetalle(1, '" + hoy() + "', '" + s + "' );"}))
        << "filled once while built";
    EXPECT_TRUE(prueba::contiene(salida.texto(), "Llena Grid\n"));
    EXPECT_EQ(dlg.remesa->GetValue(), "0.00") << "no earlier day of the series";
    // The withdrawal column is 100.00 - 100.00 = 0.00, which leaves the balance equal to the
    // deposit.
    EXPECT_EQ(prueba::celdas(dlg.resumen), (Filas{{"AA", "AHORRO A LA VISTA", "1,234.50", "0.00", "1,234.50"}}))
        << "the withdrawal and its cancellation cancel out";
    // The notes of 200 come to -1 + 1 = 0 pieces and those of 100 to 1 - 1 = 0. Instruments that
    // were moved keep their row even when they end at zero.
    EXPECT_EQ(prueba::celdas(dlg.tabulacion), (Filas{{"BILLETE DE 500", "2.00", "1,000.00"},
                                                     {"BILLETE DE 200", "0.00", "0.00"},
                                                     {"BILLETE DE 100", "0.00", "0.00"},
                                                     {"TRANSFERENCIA", "1.00", "234.50"}}));
    const Filas detalle = prueba::celdas(dlg.detalle);
    // The checks below index three rows, so a shorter detail has to stop the test here.
    ASSERT_EQ(detalle.size(), 3u);
    EXPECT_EQ(detalle[0][0], "DE");
    EXPECT_EQ(detalle[0][3], folio1);
    EXPECT_EQ(detalle[0][14], "DEPOSITO DEL CORTE");
    EXPECT_EQ(detalle[1][3], folio2);
    EXPECT_EQ(detalle[1][7], "100.00");
    EXPECT_EQ(detalle[2][3], cancelacion);
    // The cancellation stays in the withdrawal column with its sign turned, instead of moving to
    // the deposits. Its total in column 13 is therefore 0 - (-100.00) = 100.00.
    EXPECT_EQ(detalle[2][7], "-100.00") << "the cancellation takes the withdrawal back";
    EXPECT_EQ(detalle[2][13], "100.00");
    EXPECT_TRUE(prueba::contiene(detalle[2][14], "CANCELACION DEL FOLIO " + folio2));
    double instrumentos = 0, resumen = 0, neto = 0;
    // By instrument: 1,000.00 + 0 + 0 + 234.50. By product: the one balance in column 4. By folio,
    // deposits minus withdrawals: 1,234.50 - 100.00 + 100.00. The three come to 1,234.50.
    for (const auto& f : prueba::celdas(dlg.tabulacion)) instrumentos += importe(f[2]);
    for (const auto& f : prueba::celdas(dlg.resumen)) resumen += importe(f[4]);
    for (const auto& f : detalle) neto += importe(f[6]) - importe(f[7]);
    EXPECT_DOUBLE_EQ(instrumentos, 1234.50);
    EXPECT_DOUBLE_EQ(resumen, instrumentos);
    EXPECT_DOUBLE_EQ(neto, instrumentos);
    // Heading, one product, empty row, heading, four instruments, empty row: nine rows, the same
    // nine that open the CSV.
    EXPECT_EQ(dlg.FilasResumen().size(), 1u + 1 + 1 + 1 + 4 + 1);
}

TEST_F(CorteCajaTest, EachChoiceOfBranchDateAndSeriesIsSentAsItStands) {
    // The branch is given as the text chosen in the list and expected as the id sent; the series
    // is expected exactly as typed, without a change of case or a default for an empty one.
    struct Caso {
        const char* nombre;
        wxString sucursal, serie;
        int esperada;
        std::string serieEnviada;
    };
    const std::vector<Caso> casos = {
        {"every branch", "<CONSOLIDADO>", "ZZ1", 0, "ZZ1"},
        {"a name two branches share takes the lower id", "REPETIDA", "ZZ1", 7001, "ZZ1"},
        {"the login branch as the cache names it", "CENTRO", "", 1, ""},
        {"a series typed in lower case goes so", "CENTRO", "cj1", 1, "cj1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new dialog for each case, so that a branch or series left by the previous one cannot
        // make this one pass.
        dlgRAnaliticoMovs dlg(nullptr);
        EXPECT_EQ(dlg.sucursal->GetValue(), "CENTRO");
        dlg.sucursal->SetValue(c.sucursal);
        dlg.serie->ChangeValue(c.serie);
        // February of a leap year: the 29th has to reach the statement as '2024-02-29', with
        // neither end of the range shifted.
        dlg.desde->SetValue(wxDateTime(1, wxDateTime::Feb, 2024));
        dlg.hasta->SetValue(wxDateTime(29, wxDateTime::Feb, 2024));
        // Cleared after the controls are set, so the list holds what pressing the tool sends and
        // nothing from building or editing the dialog.
        enviadas.clear();
        prueba::herramienta(dlg, DialogoBloques::kIdActualizar);
        // The three functions take the same arguments in the same order. For the repeated name
        // they end as 7001, '2024-02-01', '2024-02-29', 'ZZ1' ); and only the function name before
        // the bracket differs.
        const std::string args = std::to_string(c.esperada) + ", '2024-02-01', '2024-02-29', '" + c.serieEnviada + "' );";
        EXPECT_EQ(enviadas, (std::vector<std::string>{"select * from ranaliticomovsresumen(" + args,
                                                      "select * from ranaliticomovstabulacion(" + args,
                                                      "select * from ranaliticomovsdetalle(" + args}));
        EXPECT_EQ(dlg.sucursalID, c.esperada);
    }
}

// A range that ends before it starts: the three readings are refused, the refusal is said once
// and every block is left empty.
TEST_F(CorteCajaTest, AnInvertedRangeIsSaidOnceAndEmptiesEveryBlock) {
    dlgRAnaliticoMovs dlg(nullptr);
    dlg.desde->SetValue(wxDateTime::Today() - wxDateSpan::Days(30));
    dlg.hasta->SetValue(wxDateTime::Today());
    prueba::herramienta(dlg, DialogoBloques::kIdActualizar);   // a range the right way round: no message
    dlg.desde->SetValue(wxDateTime::Today());
    dlg.hasta->SetValue(wxDateTime::Today() - wxDateSpan::Day());
    const wxString hoy = wxDateTime::Today().Format("%d/%m/%Y"), ayer = (wxDateTime::Today() - wxDateSpan::Day()).Format("%d/%m/%Y");
    // wxTEST_DIALOG accepts exactly the dialogs listed, so a message for each of the three refused
    // readings would fail here. The text quotes both dates, the start being today and the end
    // yesterday.
    wxTEST_DIALOG(prueba::herramienta(dlg, DialogoBloques::kIdActualizar),
                  prueba::ExpectError("La fecha inicial (" + hoy + ") es posterior a la final (" + ayer + ")"));
    // The grids are checked after the refusal, so rows from the earlier valid range cannot stay on
    // screen under dates they do not belong to.
    EXPECT_EQ(dlg.resumen->GetNumberRows(), 0);
    EXPECT_EQ(dlg.tabulacion->GetNumberRows(), 0);
    EXPECT_EQ(dlg.detalle->GetNumberRows(), 0);
    EXPECT_TRUE(dlg.FilasDetalle().empty()) << "nor do the exports";
}

TEST_F(CorteCajaTest, TheCountsExportsCarryTheBlockThenTheDetail) {
    dia();
    dlgCorteCaja dlg(nullptr);
    prueba::herramienta(dlg, DialogoBloques::kIdCsv);
    // The bytes are read as they are, since the byte-order mark and the CR LF line ends are part
    // of what is checked.
    const std::string csv = prueba::leerArchivo(archivo("cortecaja.csv"));
    ASSERT_FALSE(csv.empty());
    EXPECT_NE(csv.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
    const auto lineas = prueba::lineasCrLf(csv);
    ASSERT_EQ(lineas.size(), 9u + 1 + 3);
    // A block row is spread over 14 cells so that its amounts fall under the detail's: DEPOSITO
    // and RETIRO are cells 6 and 7 in both, and CANTIDAD and TOTAL use the same two. The empty
    // cells between the bars are what keeps that alignment.
    EXPECT_EQ(lineas[0], "TP|DESCRIPCIÓN|||||DEPOSITO|RETIRO|SALDO|||||");
    EXPECT_EQ(lineas[1], "AA|AHORRO A LA VISTA|||||1,234.50|0.00|1,234.50|||||");
    EXPECT_EQ(lineas[2], "|||||||||||||");
    EXPECT_EQ(lineas[3], "INSTRUMENTO||||||CANTIDAD|TOTAL||||||");
    EXPECT_EQ(lineas[4], "BILLETE DE 500||||||2.00|1,000.00||||||");
    EXPECT_EQ(lineas[8], "|||||||||||||");
    EXPECT_EQ(lineas[9], "TP|CLAVE|SERIE|FOLIO|FACTURA|POLIZA|DEPOSITO|RETIRO|INTERES|MORATORIO|IVA|ISR|IDE|TOTAL|CONCEPTO")
        << "the detail's heading in the middle";
    EXPECT_TRUE(prueba::contiene(lineas[12], "|-100.00|")) << lineas[12];
    EXPECT_TRUE(prueba::contiene(lineas[12], "CANCELACION DEL FOLIO " + folio2));

    prueba::herramienta(dlg, DialogoBloques::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("cortecaja.pdf")));
    const std::string texto = prueba::textoPdf(archivo("cortecaja.pdf"));
    EXPECT_TRUE(prueba::contiene(texto, "CORTE DE CAJA AL " + wxDateTime::Today().Format("%d/%m/%Y").utf8_string()));
    for (const char* t : {"DESCRIPCIÓN", "INSTRUMENTO", "BILLETE DE 500", "MORATORIO", "1,234.50", "-100.00"})
        EXPECT_TRUE(prueba::contiene(texto, t)) << t;
    // The CSV carries the concept as its fifteenth field, while the printed detail leaves it out.
    EXPECT_FALSE(prueba::contiene(texto, "DEPOSITO DEL CORTE")) << "the concept is not printed";
    // In the order the tools were pressed, one entry per export.
    EXPECT_EQ(abiertos, (std::vector<std::string>{"cortecaja.csv", "cortecaja.pdf"}));

    // A day chosen after the fill does not relabel the rows shown.
    dlg.desde->SetValue(wxDateTime::Today() - wxDateSpan::Days(3));
    // The date is changed without a new fill, so the title must still name the day the rows were
    // read for. The second PDF overwrites the first, and its text is read again.
    prueba::herramienta(dlg, DialogoBloques::kIdPdf);
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("cortecaja.pdf")),
                                 "CORTE DE CAJA AL " + wxDateTime::Today().Format("%d/%m/%Y").utf8_string()));
}

// A day that counted one piece of every instrument of the catalogue: the printed count draws
// each name of its block (every instrument, the product's description, the headings) whole on
// its line and at the block's size, that of "CANTIDAD", which fits its column; never below its
// table printer's 6 pt.
TEST_F(CorteCajaTest, ThePrintedCountDrawsEveryNameWholeAtTheBlocksSize) {
    // The value given to one piece: its face amount, or 1 for an instrument without one. The
    // deposit is the sum of this same expression, so deposit and pieces agree whatever the
    // catalogue holds.
    const std::string pieza = "CASE WHEN importe > 0 THEN importe ELSE 1 END";
    folio("SELECT fdeposito((SELECT folio FROM n), 122, 0, " + cuenta.id + ", '" + cajero +
          "', current_date::text, 'AA', (SELECT sum(" + pieza + ") FROM public.instrumento), 0, 'TODO EL CATALOGO'); "
          "SELECT itabulacion(1, id, 1, " + pieza + ", " + pieza + ", '', '', '', (SELECT folio FROM n)) "
          "FROM public.instrumento");
    // The four names that do not come from the catalogue; the checks below subtract or add this 4,
    // so another entry here changes them too.
    std::vector<std::string> nombres = {"TP", "DESCRIPCIÓN", "AHORRO A LA VISTA", "INSTRUMENTO"};
    const std::string catalogo = centro("SELECT string_agg(nombre, '|' ORDER BY id) FROM public.instrumento");
    // Splits at the bars. For "A|B", i is 0 and j 1, then i is 2 and j 3, then i is 4 and the loop
    // ends. At the last name find returns npos, and the min turns it into the length.
    for (size_t i = 0, j; i < catalogo.size(); i = j + 1) {
        j = std::min(catalogo.find('|', i), catalogo.size());
        nombres.push_back(catalogo.substr(i, j - i));
    }
    ASSERT_GE(nombres.size(), 4u + 16) << "the catalogue's notes, coins, transfer and cheque";
    dlgCorteCaja dlg(nullptr);
    // The dialog must list as many instruments as the catalogue has; otherwise a name missing from
    // the PDF could be a row that was never read rather than a printing matter.
    ASSERT_EQ(static_cast<size_t>(dlg.tabulacion->GetNumberRows()), nombres.size() - 4);
    prueba::herramienta(dlg, DialogoBloques::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("cortecaja.pdf")));
    const std::vector<prueba::Palabra> palabras = prueba::palabrasPdf(archivo("cortecaja.pdf"), 1);
    // Heights of the word boxes stand for font sizes, which the extracted words do not give
    // directly.
    const auto alto = [](const prueba::Palabra& w) { return w.y1 - w.y0; };
    // The header's date is printed at 7 pt: the height of a word per point.
    const double porPunto = alto(prueba::palabra(palabras, "FECHA:")) / 7;
    const double bloque = alto(prueba::palabra(palabras, "CANTIDAD"));
    for (const std::string& nombre : nombres) {
        SCOPED_TRACE(nombre);
        // The PDF is read word by word, so a name such as "BILLETE DE 500" has to be looked for as
        // three neighbours.
        std::vector<std::string> partes;
        for (size_t i = 0, j; i < nombre.size(); i = j + 1) {
            j = std::min(nombre.find(' ', i), nombre.size());
            partes.push_back(nombre.substr(i, j - i));
        }
        // Its words one after the other on one line.
        size_t k = 0;
        // Looks for the first place where the words follow one another with their lower edges
        // within 0.1, which is what makes them one line. Without a match k ends one past the last
        // possible start: with 200 words and a name of 3, k is 198, and 198 + 3 > 200 fails the
        // assertion below.
        for (; k + partes.size() <= palabras.size(); ++k) {
            bool es = true;
            for (size_t p = 0; p < partes.size() && es; ++p)
                es = palabras[k + p].texto == partes[p] && std::abs(palabras[k + p].y1 - palabras[k].y1) < 0.1;
            if (es) break;
        }
        ASSERT_LE(k + partes.size(), palabras.size()) << "printed whole on one line";
        for (size_t p = 0; p < partes.size(); ++p) {
            const prueba::Palabra& w = palabras[k + p];
            // A name shrunk to fit its column would be lower than "CANTIDAD", and one cut short
            // would not have been found above; the two checks together rule out both ways of
            // squeezing it.
            EXPECT_NEAR(alto(w), bloque, 0.05) << w.texto << " at " << alto(w) / porPunto << " pt, the block at "
                                               << bloque / porPunto << " pt";
            EXPECT_GE(alto(w) / porPunto, 6) << w.texto;
        }
    }
    // Whole names at full size could still run into the next column, so the page is also checked
    // for words printed over one another.
    const auto encimados = prueba::encimados(archivo("cortecaja.pdf"));
    EXPECT_TRUE(encimados.empty()) << encimados.size() << " overprinted, the first: " << (encimados.empty() ? "" : encimados.front());
}

TEST_F(CorteCajaTest, TheBlockAndTheDetailHeadingAtAnEightyRowPageBreak) {
    // 76 summary rows make a block of exactly 80 rows: the detail starts on the second page.
    ReportRowArray resumen, detalle;
    for (int i = 0; i < 76; ++i) resumen.push_back({"K" + std::to_string(i), "TIPO", "1.00", "0.00", "1.00"});
    for (int i = 0; i < 3; ++i) {
        // Fifteen fields, one more than the fourteen titles below. The extra one, at index 14, is
        // the concept, with a text that can be looked for in the PDF and must not be there.
        ReportRow fila(15, TextoReporte("0.00"));
        fila[0] = "DE";
        fila[3] = "F" + std::to_string(i);
        fila[14] = "CONCEPTO OCULTO";
        detalle.push_back(fila);
    }
    const ReportRowArray bloque = FilasBloqueCaja(resumen, {{"BILLETE DE 500", "2.00", "1,000.00"}});
    ASSERT_EQ(bloque.size(), 81u) << "heading, 76 rows, empty, heading, 1 row, empty";
    // The closing empty row is dropped to go from 81 to 80. The assertion above is what makes
    // begin() + 80 a valid position.
    ReportRowArray exacto(bloque.begin(), bloque.begin() + 80);
    const ReportTitles titulos = {"TP", "CLAVE", "SERIE", "FOLIO", "FACTURA", "POLIZA", "DEPOSITO",
                                  "RETIRO", "INTERES", "MORATORIO", "IVA", "ISR", "IDE", "TOTAL"};
    // Widths, titles and alignments go by position and have fourteen entries each; a column added
    // to one has to be added to the others. The first six columns are text, aligned left, and the
    // eight amounts are aligned right.
    const ReportWidths anchos = {10, 20, 11, 11, 12, 11, 15, 15, 15, 15, 15, 15, 15, 20};
    const ReportAligns alineaciones = {Alineacion::Izquierda, Alineacion::Izquierda, Alineacion::Izquierda,
                                       Alineacion::Izquierda, Alineacion::Izquierda, Alineacion::Izquierda,
                                       Alineacion::Derecha, Alineacion::Derecha, Alineacion::Derecha,
                                       Alineacion::Derecha, Alineacion::Derecha, Alineacion::Derecha,
                                       Alineacion::Derecha, Alineacion::Derecha};
    ExportarPdfConBloque("bloque.pdf", "BLOQUE", exacto, anchos, titulos, anchos, alineaciones, detalle, false,
                         alineaciones);
    ASSERT_TRUE(prueba::pdfValido(archivo("bloque.pdf")));
    // Asserted because the text of page 2 is asked for next.
    ASSERT_EQ(prueba::paginasPdf(archivo("bloque.pdf")), 2);
    const std::string p1 = prueba::textoPdf(archivo("bloque.pdf"), 1), p2 = prueba::textoPdf(archivo("bloque.pdf"), 2);
    // The first and the last summary row are both on page 1, so the block was not split before its
    // end.
    EXPECT_TRUE(prueba::contiene(p1, "K0") && prueba::contiene(p1, "K75"));
    EXPECT_TRUE(prueba::contiene(p2, "MORATORIO")) << "the detail heading opens the second page";
    EXPECT_TRUE(prueba::contiene(p2, "F0") && prueba::contiene(p2, "F2"));
    EXPECT_FALSE(prueba::contiene(p1 + p2, "CONCEPTO OCULTO"));

    ExportarCsvConBloque("bloque.csv", exacto, "TP|CLAVE", detalle, 15);
    const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo("bloque.csv")));
    ASSERT_EQ(lineas.size(), 80u + 1 + 3);
    EXPECT_EQ(lineas[80], "TP|CLAVE");
    EXPECT_EQ(lineas[81], "DE|0.00|0.00|F0|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|CONCEPTO OCULTO");
}

TEST_F(CorteCajaTest, TheRemittanceFieldNeverKeepsAnEarlierFillsAmount) {
    dlgCorteCaja dlg(nullptr);
    // An amount the server would not return for this date, so that the 0.00 expected below can
    // only come from the new reading.
    dlg.remesa->ChangeValue("9,999.99");
    // A date no folio of any series precedes: the server's one row says 0.00.
    dlg.desde->SetValue(wxDateTime(2, wxDateTime::Jan, 1900));
    prueba::herramienta(dlg, DialogoBloques::kIdActualizar);
    EXPECT_EQ(dlg.remesa->GetValue(), "0.00");
    // Tomorrow for CJ1 of the demo: the notes and coins CAJERO counted today.
    dlg.serie->ChangeValue("CJ1");
    // The remittance is taken from a day before the one chosen, so asking for tomorrow makes
    // today's count the earlier day.
    dlg.desde->SetValue(wxDateTime::Today() + wxDateSpan::Day());
    prueba::herramienta(dlg, DialogoBloques::kIdActualizar);
    // The expected amount is asked of the server, since the demo's figures are not fixed here. The
    // pattern gives the dialog's form: commas, two decimals, no padding, and a digit before the
    // point, so zero reads "0.00".
    EXPECT_EQ(dlg.remesa->GetValue().utf8_string(),
              centro("SELECT to_char(remesa, 'FM999,999,999,990.00') FROM fremesaanterior(1, (current_date + 1)::text, 'CJ1')"));
}

TEST_F(CorteCajaTest, TheOtherReportsSendTheirFiltersAndExportValidFiles) {
    dia();
    // What differs between four dialogs that otherwise take the same steps. The dialog comes from
    // a function so that it is built inside the loop, one at a time and after dia() has run.
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<DialogoReporte>()> crear;
        std::string sql;          // <hoy> and <s> replaced
        std::string archivo;
        std::string titulo;       // in the PDF
        std::string encabezado;   // the CSV's first line
        std::string enCsv;        // a text of the fixture in the CSV
    };
    const std::string s = cajero;
    const std::string fecha = wxDateTime::Today().Format("%d/%m/%Y").utf8_string();
    // The dialogs differ in the range they ask for: tabulation and statistics send one day, folios
    // and authorisations send two dates, both today. The searched texts come from dia(): the
    // transfer, the reason for the cancellation beside its -100.00, and the reason of the
    // authorisation.
    const std::vector<Caso> casos = {
        {"tabulation", [] { return std::make_unique<dlgTabulacionGrid>(nullptr); },
         "select * from rtabulacion(1,'<hoy>','<s>');", "tabulacion", "TABULACIÓN AL " + fecha,
         "TRANSACCIÓN|CANTIDAD|VALOR|TOTAL|INSTRUMENTO|CHEQUE|CUENTA|BANCO|FOLIO", "|234.50|TRANSFERENCIA|SPEI|0121|BBVA|"},
        {"folios", [] { return std::make_unique<dlgFoliosGrid>(nullptr); },
         "select * from rfolios(1,'<hoy>', '<hoy>','<s>', -1);", "folios", "FOLIOS DEL  " + fecha + " AL " + fecha,
         "FOLIO|SERIE|POLIZA|FECHA|CLAVE|MONTO|CONCEPTO", "|" + fecha + "|CEN000122|-100.00|PRUEBA DEL CORTE"},
        {"authorisations", [] { return std::make_unique<dlgRAutorizaciones>(nullptr); },
         "select * from rautorizaciones(1, '<hoy>', '<hoy>', '' );", "autorizaciones",
         "AUTORIZACIONES DEL  " + fecha + " AL " + fecha,
         "CLAVE|NOMBRE|GRUPO|PRESTAMO|ORDINARIO|MORATORIO|RETIRO RP|MOTIVO|AUTORIZO", "|SI|CORTE " + s + "|ADM"},
        {"statistics", [] { return std::make_unique<dlgEstadisticoGrid>(nullptr); },
         "select * from restadistico_ctas(1,'<hoy>');", "estadistico", "ESTADISTICO DE CUENTAS AL " + fecha,
         "PRODUCTO|DESCRIPCIÓN|NO. REGISTROS|SALDO", "AA|AHORRO A LA VISTA|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto dlg = c.crear();
        EXPECT_EQ(dlg->grid->GetNumberRows(), 0) << "nothing is read until F2";
        // Both lists are cleared per case, because the checks compare them whole and the previous
        // report would otherwise still be in them.
        enviadas.clear();
        abiertos.clear();
        prueba::herramienta(*dlg, 10007);
        std::string sql = c.sql;
        // Replaces each mark as often as it occurs, as <hoy> does twice in the folios statement.
        // The search restarts from the beginning, and it ends because neither value contains its
        // own mark.
        for (const auto& [marca, valor] : {std::pair<std::string, std::string>{"<hoy>", hoy()}, {"<s>", s}})
            for (size_t p = sql.find(marca); p != std::string::npos; p = sql.find(marca)) sql.replace(p, marca.size(), valor);
        EXPECT_EQ(enviadas, std::vector<std::string>{sql});
        EXPECT_GT(dlg->grid->GetNumberRows(), 0);
        // The two exports must follow the fill, since they write the rows shown. The list of
        // opened files below shows which is which: first the PDF, then the CSV.
        prueba::herramienta(*dlg, 10005);
        prueba::herramienta(*dlg, 10006);
        ASSERT_TRUE(prueba::pdfValido(archivo(c.archivo + ".pdf")));
        // Both sides are compacted because the titles of folios and authorisations have two blanks
        // after "DEL", which pdftotext need not keep.
        EXPECT_TRUE(prueba::contiene(compacta(prueba::textoPdf(archivo(c.archivo + ".pdf"))), compacta(c.titulo)));
        const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo(c.archivo + ".csv")));
        ASSERT_FALSE(lineas.empty());
        EXPECT_EQ(lineas[0], c.encabezado);
        bool hallado = false;
        for (const auto& l : lineas) hallado = hallado || prueba::contiene(l, c.enCsv);
        EXPECT_TRUE(hallado) << c.enCsv;
        EXPECT_EQ(abiertos, (std::vector<std::string>{c.archivo + ".pdf", c.archivo + ".csv"}));
    }
}

TEST_F(CorteCajaTest, TheStatementOfAnAccentedNameIsFilledAndReadBack) {
    // The form has to be in the test's folder before the statement is asked for. copy_file throws
    // if the target is already there, so the folder must not hold one from before.
    std::filesystem::copy_file(std::string(ZAFRE_APP_DIR) + "/estadocuenta.pdf", archivo("estadocuenta.pdf"));
    dia();
    dlgEstadoCuenta dlg(nullptr);
    dlg.clave->ChangeValue("CEN000122");
    prueba::herramienta(dlg, dlgEstadoCuenta::kIdBuscar);
    // The dialog shows the surnames first, while the statement prints the given name first; the
    // field checked below is therefore "ASUNCIÓN CASTAÑEDA PEÑA", with the accents of both parts
    // kept.
    EXPECT_EQ(dlg.nombre->GetValue().utf8_string(), "CASTAÑEDA PEÑA ASUNCIÓN");
    EXPECT_EQ(dlg.clienteID, 122);
    prueba::herramienta(dlg, dlgEstadoCuenta::kIdPdf);
    ASSERT_EQ(abiertos, std::vector<std::string>{"estadocuentaf.pdf"});
    EXPECT_TRUE(prueba::pdfValido(archivo("estadocuentaf.pdf")));
    // The utf8 variant of the command prints accented letters as they are; the plain one writes
    // them as numeric entities, and the comparison with the accented name would fail.
    const std::string campos = prueba::correr("pdftk " + archivo("estadocuentaf.pdf") + " dump_data_fields_utf8").texto;
    for (const std::string& v : {std::string("FieldValue: ASUNCIÓN CASTAÑEDA PEÑA"), std::string("FieldValue: CEN000122"),
                                 std::string("FieldValue: AA AHORRO A LA VISTA")})
        EXPECT_TRUE(prueba::contiene(campos, v)) << v;

    // A period that is not a month: the server's reason under "Error", and the last statement is gone.
    dlg.periodo->ChangeValue("13");
    abiertos.clear();
    wxTEST_DIALOG(prueba::herramienta(dlg, dlgEstadoCuenta::kIdPdf),
                  prueba::ExpectError(wxString::FromUTF8("El periodo 13 no es un mes")));
    EXPECT_TRUE(abiertos.empty());
    // Without this removal the statement of the earlier period would still be there and could be
    // taken for the one just asked for.
    EXPECT_FALSE(prueba::existe(archivo("estadocuentaf.pdf")));

    // The search closed without a choice leaves the fields empty and the client cache alone.
    gMapClientes.clear();
    Cliente guardado;
    guardado.id = 4242;
    // A marked entry: if the search emptied or refilled the cache before a choice was made, its
    // size or its key would change.
    gMapClientes[4242] = guardado;
    dlg.clave->ChangeValue("");
    // The key field and both globals are emptied so that the tool has nothing to search by and
    // opens the search dialog instead.
    gClaveCliente.clear();
    gNombreCompletoCliente.clear();
    wxTEST_DIALOG(prueba::herramienta(dlg, dlgEstadoCuenta::kIdBuscar), prueba::ExpectDialogo<dlgBusqueda>());
    EXPECT_EQ(dlg.clave->GetValue(), "");
    ASSERT_EQ(gMapClientes.size(), 1u);
    EXPECT_EQ(gMapClientes.begin()->first, 4242);
    gMapClientes.clear();
}

}  // namespace
