// Loans at the cash desk through their dialogs on the test server: a folio cancelled once from the
// cancellation dialog (and refused the second time, with the dialog left open), a folio that does
// not exist, and the individual payment's refusals before anything enters the cart.
#include "PruebaCaja.h"

#include <functional>
#include <iterator>

#include "Transaccion.h"
#include "dlgAbonoGrupal.h"
#include "dlgAbonoIndividual.h"
#include "dlgCancelarFolio.h"
#include "dlgDepositoi.h"
#include "dlgDispercionGrupal.h"
#include "dlgDispercionIndividual.h"

namespace {

using namespace caja_prueba;
using prueba::herramienta;

// Leaves one registered deposit of 950 for client 2, whose counted piece is also 950. The folio
// number is drawn and committed before the movements, which run in a second transaction and name
// it.
class CancelarFolioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ejecutar("BEGIN;");
        folio = ejecutar("SELECT utransaccionid(1);").value(0, 0);
        ejecutar("COMMIT;");
        ejecutar("BEGIN;");
        ejecutar("SELECT fdeposito(" + folio + ", 2, 0, " + cuenta.id + ", '" + gSerieUsuario +
                 "', current_date::text, 'AA', 950, 950, 'DEPOSITO');");
        ejecutar("SELECT itabulacion(1, 15, 1, 950, 950, '', '', '', " + folio + ");");
        ejecutar("COMMIT;");
    }
    // Members are built in the order written, so the session is open before the account is
    // created, and it closes after the account is gone. SetUp then uses the series the session
    // leaves in gSerieUsuario.
    prueba::SesionAdmin sesion{"CF", {301, 311, 312}};
    Cuenta cuenta{2};
    std::string folio;
};

TEST_F(CancelarFolioTest, AFolioIsCancelledOnceAndTheSecondAttemptShowsTheServersRefusal) {
    dlgCancelarFolio d(nullptr);
    EXPECT_EQ(d.GetTitle(), "Cancelar Folio");
    EXPECT_EQ(d.serie->GetValue(), wxString(gSerieUsuario));
    // ShowModal does not return until the dialog closes, so the steps are queued with CallAfter
    // and run inside its event loop.
    PermitirModal permitir(d);
    d.CallAfter([&] {
        d.folio->ChangeValue("999999999");
        // The one dialog listed is the error: for a folio that does not exist no confirmation is
        // asked. The dialog stays open afterwards, and the same fields are used for the valid
        // attempt.
        wxTEST_DIALOG(herramienta(&d, dlgCancelarFolio::kIdCancelar), prueba::error("No existe el folio, Verifique !!!"));
        d.folio->ChangeValue(folio);
        d.concepto->ChangeValue("DEPOSITO A OTRA CUENTA");
        // The confirmation comes first and the success message second; the list has to follow that
        // order. After the success the dialog ends itself with wxID_OK, so nothing here calls
        // EndModal.
        wxTEST_DIALOG(herramienta(&d, dlgCancelarFolio::kIdCancelar), cancelarFolio(), prueba::exito());
    });
    EXPECT_EQ(d.ShowModal(), wxID_OK);
    EXPECT_EQ(centro("SELECT estatus || ' ' || conceptocancela || ' ' || usuariocancela FROM foliocaja WHERE folio = " + folio),
              "0 DEPOSITO A OTRA CUENTA " + gSerieUsuario);
    // The deposit of 950 was the account's one movement, so taking it back leaves 950 - 950 =
    // 0.00.
    EXPECT_EQ(centro("SELECT saldo FROM contrato WHERE contratoid = " + cuenta.id), "0.00");

    dlgCancelarFolio otra(nullptr);
    PermitirModal permitir2(otra);
    otra.CallAfter([&] {
        otra.folio->ChangeValue(folio);
        otra.concepto->ChangeValue("OTRA VEZ");
        // The refusal quotes the folio that the first cancellation created, so it is read from the
        // server and not written here.
        const std::string cancelacion = centro("SELECT foliocancelacion FROM foliocaja WHERE folio = " + folio);
        // This refusal comes after the confirmation, unlike that of the unknown folio: the folio
        // exists, and it is the server that turns the second cancellation down.
        wxTEST_DIALOG(herramienta(&otra, dlgCancelarFolio::kIdCancelar), cancelarFolio(),
                      prueba::error("El folio " + folio + " ya fue cancelado (folio de cancelación " + cancelacion + ")"));
        EXPECT_TRUE(otra.IsModal()) << "the dialog stays open with its fields";
        EXPECT_EQ(otra.concepto->GetValue(), "OTRA VEZ");
        EXPECT_EQ(gNivelTransaccion, 0) << "the refused cancellation was rolled back";
        // The refusal leaves the dialog open, so the test has to close it or ShowModal would not
        // return.
        otra.EndModal(wxID_CANCEL);
    });
    otra.ShowModal();
}

// Client 6's loan in force of the demo, with its schedule.
class AbonoIndividualTest : public ::testing::Test {
protected:
    // The cart and the schedule are globals. Left filled, they would make the next payment be
    // refused as a second one.
    void TearDown() override {
        gMapAbonos.clear();
        gMapAmortizaciones.clear();
    }
    prueba::SesionAdmin sesion{"AI", {301, 312, 315}};
};

TEST_F(AbonoIndividualTest, ThePaymentIsRefusedWithoutLoanOrTickedRowAndASecondOneIsNotDropped) {
    dlgAbonoIndividual d(nullptr, 6, "CEN000006");
    // Found inside the first dialog and used again after it, to tick the same instalment in the
    // second dialog and to read it from the map.
    int fila = 0;
    PermitirModal permitir(d);
    d.CallAfter([&] {
        wxTEST_DIALOG(herramienta(&d, dlgAbonoIndividual::kIdGuardar), prueba::error(L"Seleccione el préstamo, Verifique !!!"));
        EXPECT_GT(d.prestamos->GetCount(), 0u);
        // The checks inside the queued steps are followed by an explicit EndModal: an assertion
        // would leave the function with the dialog still open and the test waiting for it.
        if (d.prestamos->GetCount() == 0) return d.EndModal(wxID_CANCEL);
        prueba::elige(d.prestamos, 0);
        wxTEST_DIALOG(herramienta(&d, dlgAbonoIndividual::kIdGuardar),
                      prueba::error(L"Marque las amortizaciones que se pagan, Verifique !!!"));
        // The first instalment still owed.
        for (const auto& par : gMapAmortizaciones) {
            // An instalment is owed while its paid capital is below its capital. The count of
            // those before it serves as the grid row, so the map and the grid must keep the same
            // order. With everything paid, fila equals the number of rows and the test gives up
            // below.
            if (par.second.pagocapital < par.second.capital) break;
            ++fila;
        }
        EXPECT_LT(fila, d.rejilla->GetNumberRows());
        if (fila >= d.rejilla->GetNumberRows()) return d.EndModal(wxID_CANCEL);
        d.rejilla->SetCellValue(fila, dlgAbonoIndividual::kColMarca, "1");
        // No dialog is expected this time: the payment goes into the cart and the dialog closes
        // with wxID_OK.
        herramienta(&d, dlgAbonoIndividual::kIdGuardar);
    });
    ASSERT_EQ(d.ShowModal(), wxID_OK);
    ASSERT_EQ(gMapAbonos.count(1), 1u);
    const Abono& a = gMapAbonos.at(1);
    EXPECT_EQ(a.clienteid, 6);
    EXPECT_GT(a.total, 0);
    // The total is made of the four parts shown; a cent of tolerance allows for their rounding.
    EXPECT_NEAR(a.total, a.capital + a.interesnormal + a.interesmoratorio + a.iva, 0.01);
    int marcadas = 0;
    for (const auto& par : gMapAmortizaciones) marcadas += par.second.modified ? 1 : 0;
    EXPECT_EQ(marcadas, 1) << "only the ticked instalment goes with the payment";
    // Kept before the second dialog opens, because choosing the loan and ticking a row there works
    // on this same global map.
    const auto pagado = std::next(gMapAmortizaciones.begin(), fila)->second.pagocapital;

    dlgAbonoIndividual otro(nullptr, 6, "CEN000006");
    PermitirModal permitir2(otro);
    otro.CallAfter([&] {
        prueba::elige(otro.prestamos, 0);
        otro.rejilla->SetCellValue(fila, dlgAbonoIndividual::kColMarca, "1");
        // Loan and row are valid here, so the payment already in the cart is the one reason left
        // for the refusal.
        wxTEST_DIALOG(herramienta(&otro, dlgAbonoIndividual::kIdGuardar),
                      prueba::error(L"Ya hay un abono en la transacción: regístrela antes de capturar otro abono individual"));
        otro.EndModal(wxID_CANCEL);
    });
    otro.ShowModal();
    EXPECT_EQ(gMapAbonos.size(), 1u);
    EXPECT_EQ(std::next(gMapAmortizaciones.begin(), fila)->second.pagocapital, pagado)
        << "closing the second dialog leaves the first payment's instalments as they were";
}

// A cart of loan movements of the demo taken through the window: F3, F4's chooser and the loan
// dialog, the net counted as a transfer, F10 with its receipts printed; then the folio cancelled
// from F7's dialog. The loans' status and instalments and the clients' accounts change as the
// cart says, and the cancellation puts them back as they were.
struct CarritoPrestamos {
    const char* caso;
    int cliente;
    std::string prestamos;   // ids of the loans it moves
    std::string clientes;    // whose accounts it moves
    std::function<void(dlgCaja&)> llena;
    size_t movimientos;      // cart entries
    std::vector<std::string> recibos;
    std::string estatusRegistrado;   // of each loan once registered
};

std::string estado(const CarritoPrestamos& c) {
    // Puts what a cart can change into one text, as loan:status:paid for the loans and
    // contract:balance for the accounts in force, so that before and after are compared as
    // strings. Both lists are ordered, or equal states could read differently. The coalesce
    // matters because a loan without instalments would otherwise turn its whole entry into null.
    return centro("SELECT (SELECT string_agg(p.prestamoid || ':' || p.estatus || ':' || "
                  "coalesce((SELECT sum(a.pagocapital + a.pagointeres + a.pagomoratorio + a.bonificacionnormal) "
                  "FROM amortizacion a WHERE a.prestamoid = p.prestamoid), 0), ',' ORDER BY p.prestamoid) "
                  "FROM prestamo p WHERE p.prestamoid IN (" + c.prestamos + ")) || ' / ' || "
                  "(SELECT string_agg(k.contratoid || ':' || k.saldo, ',' ORDER BY k.contratoid) FROM contrato k "
                  "WHERE k.clienteid IN (" + c.clientes + ") AND k.estatus = 1)");
}

TEST(CarritoPrestamosTest, EachLoanCartIsRegisteredPrintedAndCancelledBackToWhereItWas) {
    prueba::SesionAdmin sesion{"CP", {301, 311, 312, 315}};
    loadInstrumentos();
    loadProductops();
    // Matches by the start of the key: "GRP000002-" takes the loans of the group's members, while
    // a full key such as "IND000001" takes that loan.
    auto prestamosDe = [](const std::string& clave) {
        return centro("SELECT string_agg(prestamoid::text, ',') FROM prestamo WHERE clave LIKE '" + clave + "%'");
    };
    // ADMIN's rebate of 10.00 of normal interest on client 6's loan in force.
    const std::string rebaja = centro("SELECT iautorizacion(prestamoid, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 10, 0, 0, "
                                      "'BONIFICACION', 0) FROM prestamo WHERE clave = 'IND000001'");
    // The first case spends the rebate's authorisation, and the check at the end of each round
    // expects it spent; the individual payment therefore has to stay first.
    const CarritoPrestamos casos[] = {
        {"abono individual con bonificación", 6, prestamosDe("IND000001"), "6",
         [&rebaja](dlgCaja& d) {
             desdeElSelector<dlgAbonoIndividual>(d, dlgDepositoi::kIdAbonoIndividual, [&rebaja](dlgAbonoIndividual* a) {
                 prueba::elige(a->prestamos, 0);
                 int fila = 0;   // the first instalment still owed
                 for (const auto& par : gMapAmortizaciones) {
                     if (par.second.pagocapital < par.second.capital) break;
                     ++fila;
                 }
                 // Guards the cell accesses below, since fila would equal the number of rows if
                 // nothing were owed.
                 ASSERT_LT(fila, a->rejilla->GetNumberRows());
                 a->rejilla->SetCellValue(fila, dlgAbonoIndividual::kColMarca, "1");
                 // The rebate lands on the first instalment still owed, never on one already paid;
                 // its key is spent only with the folio.
                 ASSERT_GT(fila, 0) << "the loan has paid instalments before the one paid now";
                 wxTEST_DIALOG(herramienta(a, dlgAbonoIndividual::kIdBonificar), tecleaClave(Autorizaciones::clave(rebaja)));
                 for (int i = 0; i < fila; ++i)
                     EXPECT_NE(a->rejilla->GetCellValue(i, dlgAbonoIndividual::kColBonNormal), "10.00") << "paid row " << i;
                 EXPECT_EQ(a->rejilla->GetCellValue(fila, dlgAbonoIndividual::kColBonNormal), "10.00");
                 // Typing the key applies the rebate on screen but leaves the authorisation
                 // unused; a payment that is abandoned does not consume it.
                 EXPECT_EQ(Autorizaciones::estatus(rebaja), "0");
                 herramienta(a, dlgAbonoIndividual::kIdGuardar);
                 ASSERT_EQ(gMapAbonos.size(), 1u);
                 // The grid still shows the interest before the rebate, so the payment must carry
                 // that amount less 10.
                 EXPECT_NEAR(gMapAbonos.at(1).interesnormal,
                             parseMoney(toLatin1(a->rejilla->GetCellValue(fila, dlgAbonoIndividual::kColInteres))) - 10, 0.005)
                     << "the payment's interest is net of the rebate";
             });
             // Asserted again because a failed assertion inside the inner function leaves only
             // that function, and the map is indexed here.
             ASSERT_EQ(gMapAbonos.size(), 1u);
             EXPECT_NEAR(gMapAbonos.at(1).total,
                         gMapAbonos.at(1).capital + gMapAbonos.at(1).interesnormal + gMapAbonos.at(1).interesmoratorio +
                             gMapAbonos.at(1).iva, 0.01);
         },
         1, {"rfichaprestamot"}, "3"},
        {"dispersión individual", 8, prestamosDe("IND000002"), "8",
         [](dlgCaja& d) {
             desdeElSelector<dlgDispercionIndividual>(d, dlgDepositoi::kIdDispersionIndividual, [](dlgDispercionIndividual* i) {
                 // The loan is picked by its whole text, key and amount, and the amount field must
                 // then fill itself with the same 12,000.00.
                 prueba::eligeTexto(i->prestamos, "IND000002 12,000.00");
                 EXPECT_EQ(i->cantidad->GetValue(), "12,000.00");
                 prueba::elige(i->contratos, 0);
                 herramienta(i, DialogoMovimiento::kIdGuardar);
             });
         },
         1, {"rfichadisperciont"}, "3"},
        {"dispersión grupal", 41, prestamosDe("GRP000002-"), "41,42,43,44",
         [](dlgCaja& d) {
             desdeElSelector<dlgDispercionGrupal>(d, dlgDepositoi::kIdDispersionGrupal, [](dlgDispercionGrupal* g) {
                 eligeInicio(g->prestamos, "GRP000002-1");
                 // The group dispersal asks before it saves, and the answer is Yes. It then leaves
                 // one entry per client, four for 41 to 44.
                 wxTEST_DIALOG(herramienta(g, dlgDispercionGrupal::kIdGuardar),
                               prueba::ExpectMensaje("Dispersar Prestamos ?", "Pregunta", wxICON_QUESTION, wxID_YES));
             });
         },
         4, {"rfichadisperciont"}, "3"},
        {"abono grupal con garantía", 41, prestamosDe("GRP000001-"), "41,42,43,44",
         abonoGrupalConGarantia,
         5, {"rfichaprestamot", "rfoliogarantiagrupot"}, "3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::string antes = estado(c);
        // The print jobs already there are noted first, so that those of this folio can be told
        // apart afterwards.
        const auto trabajosAntes = trabajos();
        {
            dlgCaja d(nullptr);
            PermitirModal permitir(d);
            d.CallAfter([&] {
                buscaCliente(d, c.cliente);
                c.llena(d);
                // A cart can mix kinds of movement, so the three maps are added together.
                EXPECT_EQ(gMapDispersiones.size() + gMapAbonos.size() + gMapDepositos.size(), c.movimientos);
                const wxString neto = d.totalNeto->GetValue();
                // When the net is zero no money changes hands and there is nothing to count.
                // Otherwise the exact net is entered, so received and owed agree when F10 is
                // pressed.
                if (neto != "0.00") cuenta(d.recibido, 14, neto, 2);   // received by transfer
                const ExitoConFolio exito;
                // The dialogs expected are listed at compile time, so a cart with two receipts,
                // and hence two printer choices, needs a call of its own.
                if (c.recibos.size() == 1) {
                    wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar), prueba::registrar(), exito, ElegirImpresora());
                } else {
                    wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar), prueba::registrar(), exito, ElegirImpresora(),
                                  ElegirImpresora());
                }
                EXPECT_TRUE(gMapDispersiones.empty() && gMapAbonos.empty() && gMapDepositos.empty());
                d.EndModal(wxID_CANCEL);
            });
            d.ShowModal();
        }
        // The series belongs to this session, so its highest folio is the one just registered. It
        // is read before the cancellation, which adds a folio of its own.
        const std::string folio = centro("SELECT max(folio) FROM foliocaja WHERE serie = '" + gSerieUsuario + "'");
        ASSERT_FALSE(folio.empty());
        EXPECT_EQ(centro("SELECT clienteid FROM foliocaja WHERE folio = " + folio), std::to_string(c.cliente))
            << "the folio is the client's the teller looked up";
        if (c.cliente == 6) EXPECT_EQ(Autorizaciones::estatus(rebaja), "1") << "the rebate's key is spent with the folio";
        const std::string registrado = estado(c);
        // Without this the final comparison would also pass for a cart that changed nothing.
        EXPECT_NE(registrado, antes);
        // DISTINCT folds the loans into one value; members of a group left in different states
        // would give a list such as "2,3" and fail.
        EXPECT_EQ(centro("SELECT string_agg(DISTINCT estatus::text, ',') FROM prestamo WHERE prestamoid IN (" + c.prestamos + ")"),
                  c.estatusRegistrado);
        const auto impresos = nuevosTrabajos(trabajosAntes, c.recibos.size());
        ASSERT_EQ(impresos.size(), c.recibos.size());
        // Receipts are compared byte for byte and in the order they were printed, against those
        // generated for the same folio and series.
        for (size_t i = 0; i < c.recibos.size(); ++i)
            EXPECT_EQ(impresos[i], bytesDelRecibo(c.recibos[i], folio, gSerieUsuario)) << c.recibos[i];

        dlgCancelarFolio f(nullptr);
        PermitirModal permitir(f);
        f.CallAfter([&] {
            f.folio->ChangeValue(folio);
            f.concepto->ChangeValue("CAPTURA EQUIVOCADA");
            wxTEST_DIALOG(herramienta(&f, dlgCancelarFolio::kIdCancelar), cancelarFolio(), prueba::exito());
        });
        EXPECT_EQ(f.ShowModal(), wxID_OK);
        EXPECT_EQ(centro("SELECT estatus FROM foliocaja WHERE folio = " + folio), "0");
        // Cancelling gives back the money and the instalments but not the permission: another
        // rebate needs a new authorisation.
        EXPECT_EQ(Autorizaciones::estatus(rebaja), "1") << "the rebate's authorisation stays spent";
        // The whole state must match the text taken before the cart, statuses, paid amounts and
        // balances alike. This also lets the next case start from the demo's own data.
        EXPECT_EQ(estado(c), antes) << "registered: " << registrado;
    }
}

}  // namespace
