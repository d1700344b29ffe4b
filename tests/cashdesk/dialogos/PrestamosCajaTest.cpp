// Loans at the cash desk through their dialogs on the test server: a folio cancelled once from the
// cancellation dialog (and refused the second time, with the dialog left open), a folio that does
// not exist, and the individual payment's refusals before anything enters the cart.
#include "PruebaCaja.h"

#include <iterator>

#include "Transaccion.h"
#include "dlgAbonoIndividual.h"
#include "dlgCancelarFolio.h"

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

}  // namespace
