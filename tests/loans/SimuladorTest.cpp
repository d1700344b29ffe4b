// The product simulator against the real server: the conditions it opens with, the loan and
// investment refreshes showing the server's rows (F2 refreshes the loan page from either page),
// the header block the server composes for the PDFs (a name with an apostrophe included), the
// page breaks of the loan PDF and the bytes of both CSV files.
#include "ReportesAdminPrueba.h"

#include <wx/datectrl.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>

#include "../reports/ApoyoReportes.h"
#include "Caches.h"
#include "CampoFecha.h"
#include "RejillaReporte.h"
#include "dlgSimuladorProductosGrid.h"

namespace {

using prueba::celdas;
using prueba::contiene;

// The base class keeps what the window does outside itself: enviadas holds the statements sent to
// the server and abiertos the names of the files opened. Tests fill the conditions, run a tool by
// its id and then compare the grid, the last statement or the file written.
class SimuladorTest : public prueba::ReporteAdminTest {
protected:
    SimuladorTest() : ReporteAdminTest({203}) {}
    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so the base's has to be called by hand,
        // and before the caches are loaded.
        ReporteAdminTest::SetUp();
        for (void (*cargar)() : {loadSucursales, loadUsuarios, loadProductoas, loadProductops}) cargar();
    }
    // Selects the first entry that begins with the given text. Callers pass the key with its
    // blank, "IND ", so that a longer key starting with the same letters does not match. Without a
    // match the test is marked as failed but goes on with the selection unchanged.
    static void elige(wxOwnerDrawnComboBox* lista, const wxString& inicio) {
        for (unsigned i = 0; i < lista->GetCount(); ++i)
            if (lista->GetString(i).StartsWith(inicio)) {
                lista->SetSelection(static_cast<int>(i));
                return;
            }
        ADD_FAILURE() << "sin entrada " << inicio.utf8_string();
    }
    // A loan of the demo product IND: amount, instalments, period and rate.
    static void prestamo(dlgSimuladorProductosGrid& d, const char* monto, const char* n, const char* periodo,
                         const char* tasa) {
        // Fields are filled with ChangeValue, which sends no text event, so the conditions take
        // effect only when the caller runs a refresh.
        elige(d.productoPrestamo, "IND ");
        d.monto->ChangeValue(monto);
        d.noAmortizaciones->ChangeValue(n);
        d.periodo->ChangeValue(periodo);
        d.tasaPrestamo->ChangeValue(tasa);
    }
    // ISO form, as the client writes the date into its statements, so the same string serves to
    // check what was sent and to repeat the query.
    std::string hoy() const { return wxDateTime::Today().FormatISODate().utf8_string(); }
    // The search path lets the simulator functions be called without a schema, with centro as the
    // branch whose data they see.
    std::string enCentro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }
};

TEST_F(SimuladorTest, OpensWithTheLoginBranchAndEmptyConditions) {
    dlgSimuladorProductosGrid d(nullptr);
    EXPECT_EQ(d.GetTitle(), "Simulador Productos");
    // The cache holds Latin-1 text, so it has to be converted before it is compared with what the
    // control shows; toLatin1 goes the other way for the product keys below.
    EXPECT_EQ(d.sucursal->GetValue(), fromLatin1(gMapSucursales.at(gSucursalID).nombre));
    EXPECT_EQ(d.promotor->GetValue(), "");
    EXPECT_EQ(d.productoPrestamo->GetValue(), "");
    EXPECT_EQ(d.monto->GetValue(), "0.00");
    EXPECT_EQ(d.libro->GetSelection(), 0);
    EXPECT_EQ(d.gridPrestamo->GetNumberRows(), 0);
    EXPECT_TRUE(d.fechaEntrega->GetValue().IsSameDate(wxDateTime::Today()));
    // Only term investments are offered on the savings page.
    for (unsigned i = 0; i < d.productoCaptacion->GetCount(); ++i) {
        // Entries read as key, blank, name, so the text before the first blank is the key. With
        // at() an entry unknown to the cache throws instead of adding an empty product.
        const std::string clave = toLatin1(d.productoCaptacion->GetString(i).BeforeFirst(' '));
        EXPECT_EQ(gMapProductop.at(clave).clasificacion, 2) << clave;
    }
    // A refresh with nothing typed sends the login branch's id and zeros.
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdActualizarPrestamo);
    EXPECT_EQ(d.sucursalID, gSucursalID);
    // Amounts and rates travel with six decimals, which is why an untouched 0.00 is sent as
    // 0.000000; the product goes as an empty string and the date as today's.
    EXPECT_TRUE(contiene(enviadas.back(), "fsimuladorprestamo(" + std::to_string(gSucursalID) + ",'', 0.000000, 0, 0,'" +
                                              hoy() + "', 0.000000)"))
        << enviadas.back();
    EXPECT_EQ(d.gridPrestamo->GetNumberRows(), 0);
}

TEST_F(SimuladorTest, TheLoanRefreshShowsTheServersScheduleAndF2WorksFromTheSavingsPage) {
    dlgSimuladorProductosGrid d(nullptr);
    prestamo(d, "10,000", "12", "30", "2.125");
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdActualizarPrestamo);
    // The thousands comma is gone, and 2.125 was rounded to 2.13 before it was sent.
    EXPECT_TRUE(contiene(enviadas.back(), "'IND', 10000.000000, 12, 30,'" + hoy() + "', 2.130000)")) << enviadas.back();
    // The server is asked for the same simulation and formats it as the grid should show it: cells
    // joined with "|" and rows with ";", in instalment order. The rate here is the rounded 2.13,
    // because that is what the client sends; with 2.125 the interest could differ.
    const std::string esperado = enCentro(
        "SELECT string_agg(concat_ws('|', noamortizacion, to_char(fecha, 'DD/MM/YYYY'), "
        "to_char(capital, 'FM999,999,990.00'), to_char(interes, 'FM999,999,990.00'), to_char(iva, 'FM999,999,990.00'), "
        "to_char(total, 'FM999,999,990.00'), to_char(saldo, 'FM999,999,990.00')), ';' ORDER BY noamortizacion) "
        "FROM fsimuladorprestamo(" + std::to_string(gSucursalID) + ", 'IND', 10000, 12, 30, '" + hoy() + "', 2.13)");
    std::string mostrado;
    // Joins the grid's cells into the same single string, so one comparison covers the text, the
    // number and the order of the rows.
    for (const auto& fila : celdas(d.gridPrestamo)) {
        std::string linea;
        for (const auto& c : fila) linea += (linea.empty() ? "" : "|") + c;
        mostrado += (mostrado.empty() ? "" : ";") + linea;
    }
    EXPECT_EQ(d.gridPrestamo->GetNumberRows(), 12);
    EXPECT_EQ(mostrado, esperado);

    // F2 on the savings page refreshes the loan schedule and leaves the savings grid alone.
    d.libro->SetSelection(1);
    elige(d.productoCaptacion, "PAM ");
    // 75 days split into 30 + 30 + 15, which gives the three rows expected below, with 15 in the
    // days column of the last. The amount is the one typed for the loan, since both pages read the
    // same field.
    d.plazo->ChangeValue("75");
    d.tasaCaptacion->ChangeValue("7.5");
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdActualizarCaptacion);
    ASSERT_EQ(d.gridCaptacion->GetNumberRows(), 3) << "every 30 days and the rest at maturity";
    EXPECT_EQ(d.gridCaptacion->GetCellValue(2, 1), "15");
    // Going from 12 instalments to 6 makes the loan refresh visible in the row count, while the
    // savings grid has to stay at 3.
    d.noAmortizaciones->ChangeValue("6");
    prueba::tecla(d, dlgSimuladorProductosGrid::kIdActualizarPrestamo);
    EXPECT_EQ(d.gridPrestamo->GetNumberRows(), 6);
    EXPECT_EQ(d.gridCaptacion->GetNumberRows(), 3);
    EXPECT_EQ(d.libro->GetSelection(), 1);
}

// A condition the simulation cannot be computed for is refused with a message naming it, on either
// page, and the table keeps what it showed (before, the refusal was swallowed and the table emptied).
TEST_F(SimuladorTest, ABadConditionIsRefusedWithAMessageAndTheTableStays) {
    // Both grids are filled first, 3 loan rows and 1 savings row, so that a refusal which emptied
    // or refilled either one would show in the counts.
    dlgSimuladorProductosGrid d(nullptr);
    prestamo(d, "10000", "3", "30", "24");
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdActualizarPrestamo);
    ASSERT_EQ(d.gridPrestamo->GetNumberRows(), 3);
    d.libro->SetSelection(1);
    elige(d.productoCaptacion, "PAM ");
    d.plazo->ChangeValue("30");
    d.tasaCaptacion->ChangeValue("12");
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdActualizarCaptacion);
    ASSERT_EQ(d.gridCaptacion->GetNumberRows(), 1);
    // Each case spoils one condition and keeps the others valid, so the message can only come from
    // that one. A null date means the date field is left alone.
    const struct {
        int herramienta;
        const char* monto;
        const char* tasa;
        const char* fecha;
        const wchar_t* mensaje;
    } casos[] = {
        {dlgSimuladorProductosGrid::kIdActualizarPrestamo, "10A00", "24", nullptr, L"Escriba sólo números en el monto"},
        {dlgSimuladorProductosGrid::kIdActualizarPrestamo, "-10000", "24", nullptr,
         L"El monto debe ser mayor que cero (-10000)"},
        {dlgSimuladorProductosGrid::kIdActualizarPrestamo, "10000", "dos", nullptr, L"Escriba sólo números en la tasa"},
        {dlgSimuladorProductosGrid::kIdActualizarPrestamo, "10000", "24", "31/02/2026",
         L"La fecha \"31/02/2026\" no existe: escríbala como DD/MM/AAAA"},
        {dlgSimuladorProductosGrid::kIdActualizarCaptacion, "-5", "12", nullptr, L"El monto debe ser mayor que cero (-5)"},
        {dlgSimuladorProductosGrid::kIdActualizarCaptacion, "100000", "12", "30/02/2026",
         L"La fecha \"30/02/2026\" no existe: escríbala como DD/MM/AAAA"},
    };
    for (const auto& c : casos) {
        // The tool decides which page's date and rate are used; the amount is shared, so it is
        // written the same way for both.
        const bool prestamos = c.herramienta == dlgSimuladorProductosGrid::kIdActualizarPrestamo;
        wxDatePickerCtrl* fecha = prestamos ? d.fechaEntrega : d.fechaDeposito;
        d.monto->ChangeValue(c.monto);
        (prestamos ? d.tasaPrestamo : d.tasaCaptacion)->ChangeValue(c.tasa);
        // The good date is kept and put back at the end of the case. An impossible date left in
        // the field could have the next case of that page refused for the date and not for its own
        // condition.
        const wxString antes = TextoDeFecha(fecha)->GetValue();
        if (c.fecha) TextoDeFecha(fecha)->ChangeValue(c.fecha);
        wxTEST_DIALOG(prueba::herramienta(d, c.herramienta), prueba::ExpectError(c.mensaje));
        EXPECT_EQ(d.gridPrestamo->GetNumberRows(), 3) << wxString(c.mensaje).utf8_string();
        EXPECT_EQ(d.gridCaptacion->GetNumberRows(), 1) << wxString(c.mensaje).utf8_string();
        if (c.fecha) {
            // The text control is read and not the picker's value, because a wxDateTime cannot
            // hold 31/02/2026.
            EXPECT_EQ(TextoDeFecha(fecha)->GetValue(), c.fecha) << "the typed date is kept";
            TextoDeFecha(fecha)->ChangeValue(antes);
        }
    }
}

// Leaving a date field that holds an impossible date keeps the text and says why (the picker put
// its last good date, today's, over it without a word); a real date leaves in silence.
TEST_F(SimuladorTest, LeavingAnImpossibleDateKeepsItAndSaysWhy) {
    dlgSimuladorProductosGrid d(nullptr);
    d.Show();
    // Showing the window takes effect through the event loop, so events are let through until it
    // is on screen, 50 times at most so that a display which never shows it cannot hang the test.
    for (int i = 0; i < 50 && !d.IsShownOnScreen(); ++i) wxYield();
    wxTextCtrl* texto = TextoDeFecha(d.fechaEntrega);
    ASSERT_NE(texto, nullptr);
    // Simulates the focus moving from the date to the amount without depending on the window
    // manager. Pending events are processed before returning, so that anything the handler
    // postponed, a message included, still happens inside the caller's wxTEST_DIALOG.
    const auto salir = [&] {
        wxFocusEvent salida(wxEVT_KILL_FOCUS, texto->GetId());
        salida.SetEventObject(texto);
        salida.SetWindow(d.monto);
        texto->GetEventHandler()->ProcessEvent(salida);
        wxTheApp->ProcessPendingEvents();
    };
    // Four ways for a date not to exist: a day beyond the month, 29 February in a year that is not
    // leap, a month 13, and a letter l typed where a 1 belongs.
    for (const char* escrito : {"31/02/2026", "29/02/2025", "15/13/2026", "3l/01/2026"}) {
        texto->SetValue(escrito);
        wxTEST_DIALOG(salir(), prueba::ExpectError(wxString::Format(L"La fecha \"%s\" no existe: escríbala como DD/MM/AAAA", escrito)));
        EXPECT_EQ(texto->GetValue(), escrito) << "the typed text stays";
        EXPECT_TRUE(d.fechaEntrega->GetValue().IsSameDate(wxDateTime::Today())) << "and no other date is taken for it";
    }
    // 2028 is a leap year, so the same day and month refused for 2025 is now valid; salir runs
    // without an expected dialog because none should appear.
    texto->SetValue("29/02/2028");
    salir();
    EXPECT_EQ(d.fechaEntrega->GetValue().FormatISODate(), "2028-02-29");
    EXPECT_EQ(texto->GetValue(), "29/02/2028");
    d.Hide();
}

TEST_F(SimuladorTest, TheLoanPdfCarriesTheHeaderAndBreaksAfter71Rows) {
    dlgSimuladorProductosGrid d(nullptr);
    // The header lines checked below follow from these conditions: 72 instalments of 7 days are
    // 504 days, and a yearly rate of 24 is shown as 2.00%, its twelfth part.
    prestamo(d, "50000", "72", "7", "24");
    d.nombre->ChangeValue("d'angelo");
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdActualizarPrestamo);
    ASSERT_EQ(d.gridPrestamo->GetNumberRows(), 72);
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdPdfPrestamo);
    // The name goes in upper case with its apostrophe doubled, as an SQL literal needs; the page
    // must show it single again, D'ANGELO.
    EXPECT_TRUE(contiene(enviadas.back(), "fsimuladorprestamoencabezado('D''ANGELO', '', 'IND', 50000.000000, 72, 7"))
        << enviadas.back();
    const std::string pdf = archivo("simuladorprestamo.pdf");
    ASSERT_TRUE(prueba::pdfValido(pdf));
    EXPECT_EQ(abiertos.back(), "simuladorprestamo.pdf");
    EXPECT_EQ(prueba::paginasPdf(pdf), 2);
    const std::string p1 = prueba::textoPdf(pdf, 1), p2 = prueba::textoPdf(pdf, 2);
    EXPECT_TRUE(contiene(p1, "SIMULADOR DE PRODUCTOS DE PRESTAMO"));
    for (const char* linea : {"D'ANGELO", "CREDITO INDIVIDUAL", "50,000.00", "2.00%", "504 DIAS", "7 DIAS"})
        EXPECT_TRUE(contiene(p1, linea)) << linea;
    // Rows count from 0, so 71 is the 72nd instalment and 70 the 71st. Column 1 is the date, which
    // tells rows apart because instalments fall 7 days from each other.
    const std::string ultima = d.gridPrestamo->GetCellValue(71, 1).utf8_string();
    const std::string penultima = d.gridPrestamo->GetCellValue(70, 1).utf8_string();
    EXPECT_TRUE(contiene(p1, penultima) && !contiene(p1, ultima)) << "71 rows on the first page";
    EXPECT_TRUE(contiene(p2, ultima) && contiene(p2, "SALDO")) << "the 72nd under repeated headers";
}

TEST_F(SimuladorTest, TheLastInstalmentIsARowLikeTheOthersNotATotal) {
    // The schedule has no total row: no closing rule sets its last instalment apart (3 mm from
    // row to row, not the 5 of a row under the rule).
    dlgSimuladorProductosGrid d(nullptr);
    prestamo(d, "10000", "3", "30", "24");
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdActualizarPrestamo);
    ASSERT_EQ(d.gridPrestamo->GetNumberRows(), 3);
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdPdfPrestamo);
    const auto palabras = prueba::palabrasPdf(archivo("simuladorprestamo.pdf"), 1);
    // Finds a row on the page by its date, which differs between instalments, and returns the
    // word's upper edge. Comparing these edges gives the distance between rows wherever the table
    // starts.
    const auto y = [&](int fila) { return prueba::palabra(palabras, d.gridPrestamo->GetCellValue(fila, 1).utf8_string()).y0; };
    EXPECT_NEAR(y(1) - y(0), 3.0, 0.05);
    EXPECT_NEAR(y(2) - y(1), 3.0, 0.05) << "the last instalment under a rule, as if it were a total";
}

TEST_F(SimuladorTest, TheCsvFilesHoldTheGridsRowsWithCrLfAndNoBom) {
    dlgSimuladorProductosGrid d(nullptr);
    // Before any refresh only the header line.
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdCsvCaptacion);
    // The whole content is compared, so this also fixes the line ending and the absence of a byte
    // order mark for an empty grid.
    EXPECT_EQ(prueba::leerArchivo(archivo("simuladorcaptacion.csv")), "FECHA|DIAS|INT. BRUTO|ISR|INT. NETO\r\n");

    // With a rate of 0 the figures can be checked by hand: 1234.50 / 2 = 617.25 of capital in each
    // instalment, no interest or tax, and a balance that goes from 617.25 to 0.00.
    prestamo(d, "1234.5", "2", "30", "0");
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdActualizarPrestamo);
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdCsvPrestamo);
    const std::string csv = prueba::leerArchivo(archivo("simuladorprestamo.csv"));
    ASSERT_GE(csv.size(), 3u);
    EXPECT_NE(csv.substr(0, 3), "\xEF\xBB\xBF");
    const auto lineas = prueba::lineasCrLf(csv);
    // The header line and one line for each of the two instalments.
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_EQ(lineas[0], "NO|FECHA|CAPITAL|INTERES|IVA|TOTAL|SALDO");
    EXPECT_EQ(lineas[1].substr(0, 2), "1|");
    EXPECT_TRUE(contiene(lineas[1], "|617.25|0.00|0.00|617.25|617.25")) << lineas[1];
    EXPECT_TRUE(contiene(lineas[2], "|617.25|0.00|0.00|617.25|0.00")) << lineas[2];

    // The savings page writes its own rows.
    elige(d.productoCaptacion, "PAM ");
    d.monto->ChangeValue("100000");
    // 30 days make a single row, hence two lines with the header. Its gross interest is 100000 x
    // 12% x 30 / 360 = 1,000.00.
    d.plazo->ChangeValue("30");
    d.tasaCaptacion->ChangeValue("12");
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdActualizarCaptacion);
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdCsvCaptacion);
    const auto ahorro = prueba::lineasCrLf(prueba::leerArchivo(archivo("simuladorcaptacion.csv")));
    ASSERT_EQ(ahorro.size(), 2u);
    // A file that cannot be written is reported and not opened.
    abiertos.clear();
    const std::string ocupado = archivo("simuladorprestamo.csv");
    // A directory in the file's place makes opening it for writing fail whatever the user's
    // permissions, and the file inside keeps it from being removed as an empty one.
    ASSERT_EQ(prueba::correr("rm -f '" + ocupado + "' && mkdir '" + ocupado + "' && touch '" + ocupado + "/x'").codigo, 0);
    wxTEST_DIALOG(prueba::herramienta(d, dlgSimuladorProductosGrid::kIdCsvPrestamo), prueba::ExpectError(""));
    EXPECT_TRUE(abiertos.empty());
    // The tax is asked of the server instead of written here, so the test does not depend on the
    // rate in force; only the interest is fixed by the conditions above.
    const std::string isr = enCentro("SELECT to_char(isr, 'FM999,990.00') FROM fsimuladorcaptacion(" +
                                     std::to_string(gSucursalID) + ", 'PAM', 100000, 30, '" + hoy() + "', 12)");
    EXPECT_TRUE(contiene(ahorro[1], "|30|1,000.00|" + isr + "|")) << ahorro[1];
}

TEST_F(SimuladorTest, TheSavingsPdfHeaderComesFromTheServer) {
    dlgSimuladorProductosGrid d(nullptr);
    elige(d.productoCaptacion, "PAM ");
    d.monto->ChangeValue("5000");
    d.plazo->ChangeValue("90");
    // The yearly 6 appears in the header as 0.50%, again a twelfth.
    d.tasaCaptacion->ChangeValue("6");
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdActualizarCaptacion);
    prueba::herramienta(d, dlgSimuladorProductosGrid::kIdPdfCaptacion);
    const std::string pdf = archivo("simuladorcaptacion.pdf");
    ASSERT_TRUE(prueba::pdfValido(pdf));
    const std::string texto = prueba::textoPdf(pdf, 1);
    for (const char* linea : {"SIMULADOR DE PRODUCTOS DE CAPTACION", "PAGARE CON RENDIMIENTO MENSUAL", "5,000.00", "0.50%",
                              "90 DIAS", "INT. NETO"})
        EXPECT_TRUE(contiene(texto, linea)) << linea;
    // Stops here if the block has another size, since the next line indexes into it. The third
    // row's second cell carries the product's name, although only its key PAM was picked by the
    // test.
    ASSERT_EQ(d.encabezadoCaptacion.size(), 7u);
    EXPECT_EQ(d.encabezadoCaptacion[2][1].utf8(), "PAGARE CON RENDIMIENTO MENSUAL");
}

}  // namespace
