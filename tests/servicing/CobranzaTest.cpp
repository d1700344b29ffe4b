// The balance inquiry, the collection alert and the portfolio reassignment against the demo
// branch: what each search and choice sends and shows, the controls written (PDF through qpdf and
// pdftotext, CSV read back), the messages of a tool used without a loan or in the wrong mode, the
// alert's rows for a collector of the test, and the reassignment's refusal and success.
#include <wx/datectrl.h>

#include <string>
#include <vector>

#include "../admin/PruebaAdmin.h"
#include "../admin/ReportesAdminPrueba.h"
#include "Caches.h"
#include "dlgAlerta.h"
#include "dlgAsignaCartera.h"
#include "dlgConsultaSaldos.h"

namespace {

// Exercises the balance inquiry, the collection alert and the portfolio reassignment as a clerk
// would, and checks them against separate queries to the server. In the inquiry a search fills the
// loan list, a click on a loan fills the instalment table and the pending amounts, and the export
// tools then write what was loaded, so the tests keep that order. The last search also sets
// whether individual or group reports are accepted. The alert and the reassignment depend on
// globals, gAlertaMostrada, gMapUsuarios and gNivelTransaccion, which the tests set or check
// around the dialogs. enCentro reads the expected values and also writes the test loan.
std::string enCentro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

class CobranzaTest : public prueba::ReporteAdminTest {
protected:
    CobranzaTest() : ReporteAdminTest({800, 807, 506}) {}
    // The user and group caches are loaded once the base has its session and before any dialog is
    // built; clearing enviadas afterwards keeps those loads out of what ultima finds.
    void SetUp() override {
        ReporteAdminTest::SetUp();
        loadUsuarios();
        loadGrupos();
        enviadas.clear();
    }
    // Gives the newest statement holding the name, or an empty string. Tests compare with the
    // empty string to prove that nothing was sent, which works just when enviadas was cleared
    // beforehand.
    std::string ultima(const std::string& funcion) const {
        for (auto it = enviadas.rbegin(); it != enviadas.rend(); ++it)
            if (it->find(funcion) != std::string::npos) return *it;
        return "";
    }
    // ChangeValue sends no text event, so the search starts with the tool and not with the typing.
    void buscaCliente(dlgConsultaSaldos& dlg, const wxString& clave) {
        dlg.txtClave->ChangeValue(clave);
        prueba::herramienta(&dlg, dlgConsultaSaldos::kIdBuscarCliente);
    }
    // The group controls' 22 and 24 columns on a landscape page at their printers' sizes (the
    // header block in the report's Arial 7, the boxed table in Arial 6): no text smaller, over
    // another or off the page, and every text of the rows printed whole.
    void legible(const std::string& pdf, const ReportRowArray& filas) {
        SCOPED_TRACE(pdf);
        // Both helpers return a list of findings, empty when the page is good. ADD_FAILURE records
        // each one and goes on, so a single run shows every problem of the PDF.
        for (const std::string& f : prueba::ilegible(archivo(pdf), 6)) ADD_FAILURE() << f;
        for (const std::string& f : prueba::faltantes(archivo(pdf), prueba::textosDe(filas)))
            ADD_FAILURE() << "not printed whole: " << f;
    }
};

// One dialog goes through the whole inquiry: client, loan, later date, exports and at last an
// unknown key. Each step works on what the step before left loaded.
TEST_F(CobranzaTest, AClientsLoansHoldingsTableAndWhatIsOwed) {
    dlgConsultaSaldos dlg(nullptr);
    // Demo client 12: an individual loan in force, savings, no notice.
    buscaCliente(dlg, "cen000012");
    EXPECT_EQ(ultima("fclientexclave"), "SELECT * from fclientexclave('CEN000012');");
    EXPECT_EQ(ultima("fconsultaprestamos"), "select * from fconsultaprestamos('CEN000012');") << "upper-cased too";
    // The list holds the client's loans in status 3, 4 or 6, so the expected count must filter by
    // the same three.
    ASSERT_EQ(std::to_string(dlg.gridPrestamos->GetNumberRows()),
              enCentro("SELECT count(*) FROM prestamo p JOIN cliente c ON c.id = p.cliente WHERE c.clave = 'CEN000012' "
                       "AND p.estatus IN (3, 4, 6)"));
    EXPECT_EQ(std::to_string(dlg.gridAhorros->GetNumberRows()),
              enCentro("SELECT count(*) FROM contrato k JOIN cliente c ON c.id = k.clienteid WHERE c.clave = 'CEN000012'"));
    // This statement takes the date from texto(), while scalculoabonod below takes it from
    // textoBD(); the two are not interchangeable in these comparisons.
    EXPECT_EQ(ultima("sconsultasaldod"), "select * from sconsultasaldod(" + std::to_string(dlg.clienteID) + ", '" +
                                             Fecha::Today().texto() + "');");

    // Without a chosen loan the date and the tools ask for one.
    wxTEST_DIALOG(prueba::herramienta(&dlg, dlgConsultaSaldos::kIdControlPagosIndPdf), prueba::error("Seleccione el registro"));

    // The click is what loads the instalments and the pending amounts; until then the export tools
    // answer with "Seleccione el registro".
    prueba::clic(dlg.gridPrestamos, 0);
    // The first column holds the loan's number, which ties the queries below to the row clicked.
    const std::string id = dlg.gridPrestamos->GetCellValue(0, 0).utf8_string();
    ASSERT_EQ(std::to_string(dlg.gridTabla->GetNumberRows()),
              enCentro("SELECT count(*) FROM amortizacion WHERE prestamoid = " + id));
    // renglonesPagos keeps one record for each table row; the exports' line counts below rest on
    // this.
    EXPECT_EQ(dlg.renglonesPagos.size(), static_cast<size_t>(dlg.gridTabla->GetNumberRows()));
    EXPECT_EQ(dlg.renglonesPagos.back()[1].utf8(), "") << "the last instalment's payment date is left out";
    EXPECT_EQ(ultima("scalculoabonod"), "select * from scalculoabonod(" + id + ", '" + Fecha::Today().textoBD() + "');");
    // The server formats the total as the field shows it, with commas and two decimals, so the
    // texts can be compared directly.
    EXPECT_EQ(dlg.txtTotalPend->GetValue().utf8_string(),
              enCentro("SELECT to_char(total, 'FM999,999,990.00') FROM scalculoabonod(" + id + ", current_date::text)"));
    // A later date: only the pending fields are computed again.
    const int filas = dlg.gridTabla->GetNumberRows();
    dlg.dpFechaCalculo->SetValue(wxDateTime::Today() + wxDateSpan::Days(60));
    // SetValue on a date control sends no event, so the change event is built here and the handler
    // called by hand; without it the pending fields would keep today's amounts.
    wxDateEvent cambio(dlg.dpFechaCalculo, dlg.dpFechaCalculo->GetValue(), wxEVT_DATE_CHANGED);
    dlg.OnFechaCalculo(cambio);
    EXPECT_EQ(dlg.txtCapitalPend->GetValue().utf8_string(),
              enCentro("SELECT to_char(capital, 'FM999,999,990.00') FROM scalculoabonod(" + id +
                       ", (current_date + 60)::text)"));
    // The same number of rows shows that the new date left the instalment table in place.
    EXPECT_EQ(dlg.gridTabla->GetNumberRows(), filas);

    // The individual reports; the group ones refuse this mode and write nothing.
    prueba::herramienta(&dlg, dlgConsultaSaldos::kIdControlPagosIndPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("controlpagoi.pdf")));
    const std::string pdf = prueba::textoPdf(archivo("controlpagoi.pdf"));
    for (const char* t : {"CONTROL DE PAGOS INDIVIDUAL", "MONTO CREDITO:", "TOTAL PAGADO"})
        EXPECT_TRUE(prueba::contiene(pdf, t)) << t;
    prueba::herramienta(&dlg, dlgConsultaSaldos::kIdControlPagosIndCsv);
    const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo("controlpagoi.csv")));
    // Seven lines of block, an empty one and the heading make the 9, followed by one line for each
    // instalment: 12 instalments give 21 lines.
    ASSERT_EQ(lineas.size(), 9u + static_cast<size_t>(filas));
    EXPECT_EQ(lineas[7], "|||||||||") << "the block closes with an empty line";
    EXPECT_EQ(lineas[8], "FECHA|PAGADA|ATRASO|CAPITAL|ORDINARIO|IVA|MORATORIO|RP|TOTAL PAGADO|MOR. REAL");
    // rfind with position 0 can match only at the start, so this asks whether the line begins with
    // the text.
    EXPECT_EQ(lineas[0].rfind("NOMBRE:|", 0), 0u);
    prueba::herramienta(&dlg, dlgConsultaSaldos::kIdEdoCtaIndPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("edoctai.pdf")));
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("edoctai.pdf")), "SALDO DE CREDITO"));
    prueba::herramienta(&dlg, dlgConsultaSaldos::kIdEdoCtaIndCsv);
    // The account statement has the same block and one line for each instalment too, hence the
    // same count as the payment control.
    EXPECT_EQ(prueba::lineasCrLf(prueba::leerArchivo(archivo("edoctai.csv"))).size(), lineas.size());
    // The search was by client, so the group tools must refuse before they create a file; the loop
    // that follows looks for both names.
    for (int tool : {dlgConsultaSaldos::kIdControlPagosGrupPdf, dlgConsultaSaldos::kIdControlPagosGrupCsv})
        wxTEST_DIALOG(prueba::herramienta(&dlg, tool), prueba::error("Este reporte no funciona para el tipo de consulta"));
    for (const char* f : {"controlpagog.csv", "controlpagog.pdf"}) EXPECT_FALSE(prueba::existe(archivo(f))) << f;
    // The consignment control runs in either mode: this loan's, with its block and its heading.
    prueba::herramienta(&dlg, dlgConsultaSaldos::kIdControlConsignacionPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("controlahorro.pdf")));
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("controlahorro.pdf")), "CONTROL DE CONSIGNACI"));
    // Called after the PDF tool, so that renglonesControl holds the rows that were printed.
    legible("controlahorro.pdf", dlg.renglonesControl);
    prueba::herramienta(&dlg, dlgConsultaSaldos::kIdControlConsignacionCsv);
    const auto ahorro = prueba::lineasCrLf(prueba::leerArchivo(archivo("controlahorro.csv")));
    // Seven block lines, one heading and one borrower: unlike the individual control above, there
    // is no empty line before the heading.
    ASSERT_EQ(ahorro.size(), 9u) << "the block, the heading and the borrower's own row";
    EXPECT_EQ(ahorro[7].rfind("NO|CLIENTE|NOMBRE|MONTO|PAGO SEM|GARANTIA|SEM 1|", 0), 0u);
    // 23 bars make 24 columns, and the block lines are filled up to the same width as the table.
    for (const auto& l : ahorro) EXPECT_EQ(std::count(l.begin(), l.end(), '|'), 23) << l;

    // A key that matches nothing clears what the last client showed.
    buscaCliente(dlg, "NOEXISTE");
    EXPECT_EQ(dlg.txtNombre->GetValue(), "NO ENCONTRADO");
    // Row counts cannot be negative, so a sum of zero means that all three grids are empty.
    EXPECT_EQ(dlg.gridPrestamos->GetNumberRows() + dlg.gridAhorros->GetNumberRows() + dlg.gridTabla->GetNumberRows(), 0);
    EXPECT_EQ(dlg.txtTotalPend->GetValue(), "");
    // With no chosen row, the tools cannot go on using the last client's loan.
    EXPECT_EQ(dlg.renglonSeleccionado, -1);
}

// The same dialog searched by group: a row of the list is now an application, and the reports
// accepted are the group ones.
TEST_F(CobranzaTest, AGroupsApplicationAndItsControls) {
    dlgConsultaSaldos dlg(nullptr);
    // Taking the lowest loan number makes the choice of group repeatable on the same data; group 1
    // is left out.
    const std::string grupo = enCentro("SELECT grupo FROM prestamo WHERE grupo > 1 AND estatus = 3 ORDER BY prestamoid LIMIT 1");
    dlg.txtGrupo->ChangeValue(grupo);
    prueba::herramienta(&dlg, dlgConsultaSaldos::kIdBuscarGrupo);
    EXPECT_EQ(ultima("fgrupoxclave"), "SELECT * from fgrupoxclave(" + grupo + ");");
    // Loans of one application share nosolicitud and appear as one row: five members with a single
    // application give 1, not 5.
    ASSERT_EQ(std::to_string(dlg.gridPrestamos->GetNumberRows()),
              enCentro("SELECT count(DISTINCT nosolicitud) FROM prestamo WHERE estatus IN (3, 4, 6) AND grupo = " + grupo));
    prueba::clic(dlg.gridPrestamos, 0);
    EXPECT_TRUE(prueba::contiene(ultima("fconsultaamortizaciongrupal"), "fconsultaamortizaciongrupal("));
    ASSERT_GT(dlg.gridTabla->GetNumberRows(), 0);

    prueba::herramienta(&dlg, dlgConsultaSaldos::kIdControlPagosGrupCsv);
    const auto pagos = prueba::lineasCrLf(prueba::leerArchivo(archivo("controlpagog.csv")));
    // The controls list members with loans in status 3 or 4; status 6, which the search above does
    // show, is not counted here.
    const std::string miembros = enCentro("SELECT count(*) FROM prestamo WHERE estatus IN (3, 4) AND grupo = " + grupo);
    // Seven block lines, the heading, two more lines and the members: with 5 members, 15 lines.
    // The consignment control below lacks those two lines and would have 13.
    ASSERT_EQ(std::to_string(pagos.size()), std::to_string(7 + 1 + 2 + std::stoi(miembros)));
    EXPECT_EQ(pagos[7].rfind("NO|CLIENTE|NOMBRE|MONTO|PAGO SEM|GARANTIA|SEM 1|", 0), 0u);
    // 21 bars make the 22 columns of this control, two fewer than the consignment control has.
    for (const auto& l : pagos) EXPECT_EQ(std::count(l.begin(), l.end(), '|'), 21) << l;
    prueba::herramienta(&dlg, dlgConsultaSaldos::kIdControlPagosGrupPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("controlpagog.pdf")));
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("controlpagog.pdf")), "INTEGRANTES:"));
    legible("controlpagog.pdf", dlg.renglonesControl);
    prueba::herramienta(&dlg, dlgConsultaSaldos::kIdControlConsignacionCsv);
    const auto ahorro = prueba::lineasCrLf(prueba::leerArchivo(archivo("controlahorro.csv")));
    ASSERT_EQ(std::to_string(ahorro.size()), std::to_string(7 + 1 + std::stoi(miembros)));
    for (const auto& l : ahorro) EXPECT_EQ(std::count(l.begin(), l.end(), '|'), 23) << l;
    EXPECT_EQ(ahorro[0].substr(0, ahorro[0].find('|')), "GRUPO:");
    prueba::herramienta(&dlg, dlgConsultaSaldos::kIdControlConsignacionPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("controlahorro.pdf")));
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("controlahorro.pdf")), "CONTROL DE CONSIGNACI"));
    legible("controlahorro.pdf", dlg.renglonesControl);
    // The refusal works in the other direction too: after a group search an individual report is
    // turned down.
    wxTEST_DIALOG(prueba::herramienta(&dlg, dlgConsultaSaldos::kIdEdoCtaIndCsv),
                  prueba::error("Este reporte no funciona para el tipo de consulta"));
}

// A loan of the test whose collector is the test's user, with an instalment due today.
class PrestamoAlerta {
public:
    // Writes the loan first, because the instalment needs the number that RETURNING gives back.
    // The instalment is due today with 100 of interest and 16 of tax, so a capital of 1234.5 gives
    // a total of 1350.5. serie serves as both collector and user.
    explicit PrestamoAlerta(const std::string& serie, double capital) {
        id = enCentro("INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, cliente, estatus, finalidad, "
                      "clasificacion, condicionpago, clave, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, "
                      "fechavencimiento, fechaprimerpago, fechadispersion, periododias, promotor, monto, fecha, nosolicitud) "
                      "VALUES (1, 'IND', '" + serie + "', '" + serie + "', 1, 1, 3, 1, 1, 1, 'ALERTA" + serie +
                      "', 1, 36, 72, current_date - 30, current_date, current_date, current_date - 30, 30, 'PR1', " +
                      std::to_string(capital) + ", current_date - 31, 1) RETURNING prestamoid");
        enCentro("INSERT INTO amortizacion (prestamoid, noamortizacion, fecha, saldo, capital, interesnormal, iva, total) "
                 "VALUES (" + id + ", 1, current_date, 0, " + std::to_string(capital) + ", 100, 16, " +
                 std::to_string(capital + 116) + ")");
    }
    // Runs at the end of the test's scope even when an ASSERT leaves it early, so the loan does
    // not stay in the branch for other tests.
    ~PrestamoAlerta() { enCentro("DELETE FROM prestamo WHERE prestamoid = " + id); }
    std::string id;
};

// The empty alert is checked before the loan exists and the filled one after it. Each dialog has
// its own block, because its destruction is part of what is checked.
TEST_F(CobranzaTest, TheAlertShowsTodaysPendingItemsInAlarmColours) {
    {
        // The flag is raised by hand so that the constructor's lowering of it can be seen;
        // starting from false, the check below would prove nothing.
        gAlertaMostrada = true;
        dlgAlerta vacia(nullptr, op->serie);
        EXPECT_FALSE(vacia.TieneFilas());
        EXPECT_FALSE(gAlertaMostrada) << "an alert without rows is never shown";
    }
    PrestamoAlerta prestamo(op->serie, 1234.5);
    gAlertaMostrada = true;
    {
        dlgAlerta alerta(nullptr, op->serie);
        EXPECT_EQ(ultima("ralerta"), "select * from ralerta('" + op->serie + "','" + Fecha::Today().texto() + "');");
        // ASSERT, because the cell reads below need row 0. One row is expected, since the loan
        // made above is the test user's only pending item.
        ASSERT_EQ(alerta.grid->GetNumberRows(), 1) << "no empty row left over";
        EXPECT_EQ(alerta.grid->GetCellValue(0, 3), "1,234.50");
        // The total is the capital plus interest and tax: 1,234.50 + 100 + 16 = 1,350.50.
        EXPECT_EQ(alerta.grid->GetCellValue(0, 6), "1,350.50");
        // The colours are set cell by cell, so all seven columns are checked: red behind, yellow
        // text.
        for (int c = 0; c < 7; ++c) {
            EXPECT_EQ(alerta.grid->GetCellBackgroundColour(0, c), wxColour(255, 0, 0));
            EXPECT_EQ(alerta.grid->GetCellTextColour(0, c), wxColour(255, 255, 0));
        }
        // With rows to show, the constructor must leave the flag up; it goes down when the block
        // ends and the alert is destroyed.
        EXPECT_TRUE(gAlertaMostrada);
    }
    EXPECT_FALSE(gAlertaMostrada) << "closing the alert clears the flag";
}

// Choices that cannot be reassigned are refused before "Registrar ?", in the server's words, and
// send nothing: the clerk is never asked for a change that cannot be made.
TEST_F(CobranzaTest, AReassignmentWithoutTwoDifferentPromotersIsRefusedBeforeTheQuestion) {
    // The texts are put together as the lists show them, series, blank and name, because
    // eligeTexto looks for the whole entry.
    const wxString propio = fromLatin1(gMapUsuarios[op->serie].serie) + " " + fromLatin1(gMapUsuarios[op->serie].nombre);
    const wxString otro = fromLatin1(gMapUsuarios["ADM"].serie) + " " + fromLatin1(gMapUsuarios["ADM"].nombre);
    struct Caso {
        const char* que;
        wxString origen, destino;   // empty: nothing chosen
        wxString error;
    };
    // The first row fixes the order of the checks: with both lists empty, the missing origin is
    // the one reported.
    const Caso casos[] = {
        {"nothing chosen", "", "", "Seleccione el promotor de origen"},
        {"no origin", "", otro, "Seleccione el promotor de origen"},
        {"no destination", propio, "", "Seleccione el promotor de destino"},
        {"the same twice", propio, propio,
         "El promotor de origen y el de destino son el mismo (" + fromLatin1(op->serie) + "): seleccione otro destino"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // A new dialog for each case keeps the choices of the case before from filling a list
        // meant to be empty.
        dlgAsignaCartera dlg(nullptr);
        if (!c.origen.empty()) prueba::eligeTexto(dlg.cmbPromotorOrigen, c.origen);
        if (!c.destino.empty()) prueba::eligeTexto(dlg.cmbPromotorDestino, c.destino);
        enviadas.clear();
        // The error is the only dialog expected, so a "Registrar ?" shown before it would fail the
        // case.
        wxTEST_DIALOG(prueba::tecla(dlg, dlgAsignaCartera::kIdGuardar), prueba::error(c.error));
        EXPECT_EQ(ultima("pcambiapromotorcartera"), "");
        // Zero means that the refusal left no transaction open.
        EXPECT_EQ(gNivelTransaccion, 0);
    }
}

// One dialog goes through a refusal by the server, a "No" and a success; the choices stay in the
// lists between attempts unless the test changes them.
TEST_F(CobranzaTest, AReassignmentRefusedStaysOpenAndOneAcceptedCloses) {
    // A promoter removed since the users were read: only the server knows, after the question.
    Usuario ido;
    // The user is put in the cache just while the dialog is built, which is how a promoter unknown
    // to the server gets into its lists.
    ido.serie = "ZQX";
    ido.nombre = "PROMOTOR DADO DE BAJA";
    gMapUsuarios[ido.serie] = ido;
    dlgAsignaCartera dlg(nullptr);
    // The dialog keeps the entry it already read. Erasing the user here also keeps it from later
    // tests.
    gMapUsuarios.erase(ido.serie);
    const wxString entrada = fromLatin1(gMapUsuarios[op->serie].serie) + " " + fromLatin1(gMapUsuarios[op->serie].nombre);
    prueba::eligeTexto(dlg.cmbPromotorOrigen, "ZQX PROMOTOR DADO DE BAJA");
    prueba::eligeTexto(dlg.cmbPromotorDestino, entrada);
    // Two dialogs are expected in this order: the question, then the server's refusal. The
    // transaction must be closed again afterwards, as the level of 0 shows.
    wxTEST_DIALOG(prueba::tecla(dlg, dlgAsignaCartera::kIdGuardar), prueba::registrar(),
                  prueba::error("El promotor de origen ZQX no existe"));
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_TRUE(prueba::contiene(ultima("pcambiapromotorcartera"),
                                 "select * from pcambiapromotorcartera('ZQX','" + op->serie + "');"));
    // Answering No sends nothing.
    enviadas.clear();
    // Origin and destination are still those of the refused attempt, so the question comes up
    // again without choosing anything.
    wxTEST_DIALOG(prueba::tecla(dlg, dlgAsignaCartera::kIdGuardar), prueba::registrar(wxID_NO));
    EXPECT_EQ(ultima("pcambiapromotorcartera"), "");
    // The test's user has no loans: a reassignment that moves nothing is still accepted.
    prueba::eligeTexto(dlg.cmbPromotorOrigen, entrada);
    // The test's user, the destination before, is now the origin; the move to ADM therefore passes
    // the check for two different promoters.
    prueba::eligeTexto(dlg.cmbPromotorDestino, fromLatin1(gMapUsuarios["ADM"].serie) + " " + fromLatin1(gMapUsuarios["ADM"].nombre));
    wxTEST_DIALOG(prueba::tecla(dlg, dlgAsignaCartera::kIdGuardar), prueba::registrar(), prueba::exito());
    // The statement carries just the two series, origin first; swapped, it would move the other
    // promoter's portfolio.
    EXPECT_EQ(ultima("pcambiapromotorcartera"), "select * from pcambiapromotorcartera('" + op->serie + "','ADM');");
    EXPECT_EQ(gNivelTransaccion, 0);
}

}  // namespace
