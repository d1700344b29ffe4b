// Loans at the cash desk through their dialogs on the test server: a folio cancelled once from the
// cancellation dialog (and refused the second time, with the dialog left open), a folio that does
// not exist, and the individual payment's refusals before anything enters the cart.
#include "PruebaCaja.h"

#include <iterator>

#include "Transaccion.h"
#include "dlgAbonoIndividual.h"
#include "dlgCancelarFolio.h"
#include "dlgDepositoi.h"
#include "dlgDispercionIndividual.h"

namespace {

using namespace caja_prueba;
using prueba::herramienta;

prueba::ExpectMensaje cancelarFolio() { return prueba::ExpectMensaje("Cancelar Folio ?", "Pregunta", wxICON_QUESTION, wxID_YES); }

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
    prueba::SesionAdmin sesion{"CF", {301, 311, 312}};
    Cuenta cuenta{2};
    std::string folio;
};

TEST_F(CancelarFolioTest, AFolioIsCancelledOnceAndTheSecondAttemptShowsTheServersRefusal) {
    dlgCancelarFolio d(nullptr);
    EXPECT_EQ(d.GetTitle(), "Cancelar Folio");
    EXPECT_EQ(d.serie->GetValue(), wxString(gSerieUsuario));
    PermitirModal permitir(d);
    d.CallAfter([&] {
        d.folio->ChangeValue("999999999");
        wxTEST_DIALOG(herramienta(&d, dlgCancelarFolio::kIdCancelar), prueba::error("No existe el folio, Verifique !!!"));
        d.folio->ChangeValue(folio);
        d.concepto->ChangeValue("DEPOSITO A OTRA CUENTA");
        wxTEST_DIALOG(herramienta(&d, dlgCancelarFolio::kIdCancelar), cancelarFolio(), prueba::exito());
    });
    EXPECT_EQ(d.ShowModal(), wxID_OK);
    EXPECT_EQ(centro("SELECT estatus || ' ' || conceptocancela || ' ' || usuariocancela FROM foliocaja WHERE folio = " + folio),
              "0 DEPOSITO A OTRA CUENTA " + gSerieUsuario);
    EXPECT_EQ(centro("SELECT saldo FROM contrato WHERE contratoid = " + cuenta.id), "0.00");

    dlgCancelarFolio otra(nullptr);
    PermitirModal permitir2(otra);
    otra.CallAfter([&] {
        otra.folio->ChangeValue(folio);
        otra.concepto->ChangeValue("OTRA VEZ");
        const std::string cancelacion = centro("SELECT foliocancelacion FROM foliocaja WHERE folio = " + folio);
        wxTEST_DIALOG(herramienta(&otra, dlgCancelarFolio::kIdCancelar), cancelarFolio(),
                      prueba::error("El folio " + folio + " ya fue cancelado (folio de cancelación " + cancelacion + ")"));
        EXPECT_TRUE(otra.IsModal()) << "the dialog stays open with its fields";
        EXPECT_EQ(otra.concepto->GetValue(), "OTRA VEZ");
        EXPECT_EQ(gNivelTransaccion, 0) << "the refused cancellation was rolled back";
        otra.EndModal(wxID_CANCEL);
    });
    otra.ShowModal();
}

// Client 6's loan in force of the demo, with its schedule.
class AbonoIndividualTest : public ::testing::Test {
protected:
    void TearDown() override {
        gMapAbonos.clear();
        gMapAmortizaciones.clear();
    }
    prueba::SesionAdmin sesion{"AI", {301, 312, 315}};
};

TEST_F(AbonoIndividualTest, ThePaymentIsRefusedWithoutLoanOrTickedRowAndASecondOneIsNotDropped) {
    dlgAbonoIndividual d(nullptr, 6, "CEN000006");
    int fila = 0;
    PermitirModal permitir(d);
    d.CallAfter([&] {
        wxTEST_DIALOG(herramienta(&d, dlgAbonoIndividual::kIdGuardar), prueba::error(L"Seleccione el préstamo, Verifique !!!"));
        EXPECT_GT(d.prestamos->GetCount(), 0u);
        if (d.prestamos->GetCount() == 0) return d.EndModal(wxID_CANCEL);
        prueba::elige(d.prestamos, 0);
        wxTEST_DIALOG(herramienta(&d, dlgAbonoIndividual::kIdGuardar),
                      prueba::error(L"Marque las amortizaciones que se pagan, Verifique !!!"));
        // The first instalment still owed.
        for (const auto& par : gMapAmortizaciones) {
            if (par.second.pagocapital < par.second.capital) break;
            ++fila;
        }
        EXPECT_LT(fila, d.rejilla->GetNumberRows());
        if (fila >= d.rejilla->GetNumberRows()) return d.EndModal(wxID_CANCEL);
        d.rejilla->SetCellValue(fila, dlgAbonoIndividual::kColMarca, "1");
        herramienta(&d, dlgAbonoIndividual::kIdGuardar);
    });
    ASSERT_EQ(d.ShowModal(), wxID_OK);
    ASSERT_EQ(gMapAbonos.count(1), 1u);
    const Abono& a = gMapAbonos.at(1);
    EXPECT_EQ(a.clienteid, 6);
    EXPECT_GT(a.total, 0);
    EXPECT_NEAR(a.total, a.capital + a.interesnormal + a.interesmoratorio + a.iva, 0.01);
    int marcadas = 0;
    for (const auto& par : gMapAmortizaciones) marcadas += par.second.modified ? 1 : 0;
    EXPECT_EQ(marcadas, 1) << "only the ticked instalment goes with the payment";
    const auto pagado = std::next(gMapAmortizaciones.begin(), fila)->second.pagocapital;

    dlgAbonoIndividual otro(nullptr, 6, "CEN000006");
    PermitirModal permitir2(otro);
    otro.CallAfter([&] {
        prueba::elige(otro.prestamos, 0);
        otro.rejilla->SetCellValue(fila, dlgAbonoIndividual::kColMarca, "1");
        wxTEST_DIALOG(herramienta(&otro, dlgAbonoIndividual::kIdGuardar),
                      prueba::error(L"Ya hay un abono en la transacción: regístrela antes de capturar otro abono individual"));
        otro.EndModal(wxID_CANCEL);
    });
    otro.ShowModal();
    EXPECT_EQ(gMapAbonos.size(), 1u);
    EXPECT_EQ(std::next(gMapAmortizaciones.begin(), fila)->second.pagocapital, pagado)
        << "closing the second dialog leaves the first payment's instalments as they were";
}

// Client 8's loan of the demo awaiting disbursement, taken through the window: F4's chooser, the
// disbursement into the client's "AA" account, F10 with its receipt printed; then the folio cancelled
// from F7's dialog puts the loan and the account back as they were.
TEST(CarritoPrestamosTest, AnIndividualDisbursementRegisteredPrintedAndCancelledLeavesLoanAndAccountAsBefore) {
    prueba::SesionAdmin sesion{"CP", {301, 311, 312}};
    loadInstrumentos();
    loadProductops();
    const std::string prestamo = centro("SELECT prestamoid FROM prestamo WHERE clave = 'IND000002'");
    const std::string contrato = centro("SELECT contratoid FROM contrato WHERE clienteid = 8 AND producto = 'AA' AND estatus = 1");
    const std::string enLista = centro("SELECT 'AA ' || lpad(nocontrato::text, 6, '0') FROM contrato WHERE contratoid = " + contrato);
    const std::string saldo = centro("SELECT saldo FROM contrato WHERE contratoid = " + contrato);
    ASSERT_EQ(centro("SELECT estatus || ' ' || monto FROM prestamo WHERE prestamoid = " + prestamo), "2 12000.00");
    const auto antes = trabajos();
    {
        dlgCaja d(nullptr);
        PermitirModal permitir(d);
        d.CallAfter([&] {
            buscaCliente(d, 8);
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdDeposito),
                          prueba::ExpectDialogo<dlgDepositoi>([](dlgDepositoi* c) { herramienta(c, dlgDepositoi::kIdDispersionIndividual); }),
                          prueba::ExpectDialogo<dlgDispercionIndividual>([&](dlgDispercionIndividual* i) {
                              prueba::eligeTexto(i->prestamos, "IND000002 12,000.00");
                              EXPECT_EQ(i->cantidad->GetValue(), "12,000.00");
                              prueba::eligeTexto(i->contratos, enLista);
                              herramienta(i, DialogoMovimiento::kIdGuardar);
                          }));
            EXPECT_EQ(gMapDispersiones.size(), 1u);
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar), prueba::registrar(),
                          prueba::ExpectMensaje("Registro Exitoso", "Mensaje", wxICON_NONE), ElegirImpresora());
            EXPECT_TRUE(gMapDispersiones.empty()) << "the cart is emptied once registered";
            d.EndModal(wxID_CANCEL);
        });
        d.ShowModal();
    }
    const std::string folio = centro("SELECT max(folio) FROM movimiento WHERE contratoid = " + contrato);
    ASSERT_FALSE(folio.empty());
    EXPECT_EQ(centro("SELECT estatus || ' ' || (fechadispersion = current_date) FROM prestamo WHERE prestamoid = " + prestamo),
              "3 true");
    EXPECT_EQ(centro("SELECT saldo - " + saldo + " FROM contrato WHERE contratoid = " + contrato), "12000.00");
    const auto impresos = nuevosTrabajos(antes, 1);
    ASSERT_EQ(impresos.size(), 1u) << "the disbursement's receipt alone";
    EXPECT_EQ(impresos[0], bytesDelRecibo("rfichadisperciont", folio, gSerieUsuario));

    dlgCancelarFolio c(nullptr);
    PermitirModal permitir(c);
    c.CallAfter([&] {
        c.folio->ChangeValue(folio);
        c.concepto->ChangeValue("CUENTA EQUIVOCADA");
        wxTEST_DIALOG(herramienta(&c, dlgCancelarFolio::kIdCancelar), cancelarFolio(), prueba::exito());
    });
    EXPECT_EQ(c.ShowModal(), wxID_OK);
    EXPECT_EQ(centro("SELECT estatus FROM foliocaja WHERE folio = " + folio), "0");
    EXPECT_EQ(centro("SELECT estatus FROM prestamo WHERE prestamoid = " + prestamo), "2") << "the loan awaits its disbursement again";
    EXPECT_EQ(centro("SELECT saldo FROM contrato WHERE contratoid = " + contrato), saldo);
}

}  // namespace
