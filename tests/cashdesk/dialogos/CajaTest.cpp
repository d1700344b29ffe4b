// The teller's window against the real server and the test queue: the typical request (F3 with the
// client's notice, a deposit of 950.00 paid with a 1,000 note, the change counted, F10, the receipt
// the printer receives, the reprint identical), a registration the server refuses, which keeps
// the cart, the client and the counts and leaves nothing written, and F3 or the close box over a
// cart or a count not registered, which ask first.
#include "PruebaCaja.h"

#include <wx/grid.h>

#include "Caches.h"
#include "dlgCaja.h"
#include "dlgDepositoNormal.h"
#include "dlgDepositoi.h"
#include "dlgPideAutorizacion.h"
#include "dlgRetiroi.h"

namespace {

using namespace caja_prueba;
using prueba::ExpectDialogo;
using prueba::ExpectMensaje;
using prueba::herramienta;

class CajaTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadInstrumentos();
        loadProductops();
        aviso = centro("SELECT itablon(1, 'ADM', 2, current_date::text, 'AVISO DE PRUEBA DE CAJA', 1, "
                       "(current_date + 1)::text)");
        primerAviso = centro("SELECT texto FROM ftablon(2) WHERE vigente = 'VIGENTE' AND fechavencimiento >= current_date "
                             "LIMIT 1");
    }
    void TearDown() override {
        Transaccion().Clear();
        centro("DELETE FROM tablon WHERE id = " + aviso);
    }
    // F3 for the demo client 2, typed in lower case: its notice is shown.
    void busca(dlgCaja& d) {
        d.clave->ChangeValue("cen000002");
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdBuscar),
                      ExpectMensaje(wxString::FromUTF8(primerAviso), "AVISO", wxICON_INFORMATION));
        EXPECT_EQ(d.clienteID, 2);
        EXPECT_EQ(d.clave->GetValue(), "cen000002") << "the key field keeps what was typed";
    }
    std::string movimientos() const { return centro("SELECT count(*) FROM movimiento WHERE contratoid = " + ahorro.id); }

    prueba::SesionAdmin sesion{"CJ", {301, 312}};
    Cuenta ahorro{2};
    std::string aviso, primerAviso;
};

TEST_F(CajaTest, ADepositPaidWithANoteIsRegisteredCountedAndItsReceiptPrintedAndReprinted) {
    const auto antes = trabajos();
    std::string folio, dicho;
    {
        dlgCaja d(nullptr);
        PermitirModal permitir(d);
        d.CallAfter([&] {
            busca(d);
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdDeposito),
                          ExpectDialogo<dlgDepositoi>([](dlgDepositoi* c) { herramienta(c, dlgDepositoi::kIdNormal); }),
                          ExpectDialogo<dlgDepositoNormal>([&](dlgDepositoNormal* n) {
                              n->cantidad->ChangeValue("950.00");
                              prueba::eligeTexto(n->contratos, "AA " + ahorro.numero);
                              n->concepto->ChangeValue("PAGO DE O'HARA  \n");
                              herramienta(n, DialogoMovimiento::kIdGuardar);
                          }));
            ASSERT_EQ(gMapDepositos.size(), 1u);
            EXPECT_EQ(gMapDepositos.at(1).clave, "CEN000002") << "the cart shows the key the lookup found";
            EXPECT_EQ(gMapDepositos.at(1).concepto, "PAGO DE O'HARA");
            EXPECT_EQ(d.carrito->GetCellValue(0, 3), "950.00");
            EXPECT_EQ(d.totalNeto->GetValue(), "950.00");

            cuenta(d.recibido, 0, "1");   // a 1,000 note
            EXPECT_EQ(d.cambio->GetValue(), "50.00");
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar),
                          prueba::error(L"Debe capturar correctamente su tabulación, Verifique !!!"));
            EXPECT_EQ(movimientos(), "0");

            cuenta(d.pagado, 4, "1");     // 50 paid out as change
            EXPECT_EQ(d.efectivo->GetValue(), "950.00");
            // The folio is told with the success, before the receipt is printed (or not).
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar), prueba::registrar(),
                          ExitoConFolio(&dicho), ElegirImpresora());
            EXPECT_EQ(d.clienteID, 0);
            EXPECT_TRUE(gMapDepositos.empty());
            d.EndModal(wxID_CANCEL);
        });
        d.ShowModal();
    }
    ASSERT_EQ(movimientos(), "1");
    folio = centro("SELECT folio FROM movimiento WHERE contratoid = " + ahorro.id);
    EXPECT_EQ(dicho, folio) << "the folio told is the deposit's";
    EXPECT_EQ(centro("SELECT string_agg(instrumento || ':' || cantidad || ':' || importe, ',' ORDER BY id) FROM tabulacion "
                     "WHERE transaccion = " + folio),
              "1:1.00:1000.00,5:-1.00:-50.00");
    EXPECT_EQ(centro("SELECT saldo FROM contrato WHERE contratoid = " + ahorro.id), "950.00");
    EXPECT_EQ(centro("SELECT efectivo FROM movimiento WHERE contratoid = " + ahorro.id), "950.00")
        << "the cash applied to the deposit";
    const std::string esperado = bytesDelRecibo("rfoliot", folio, gSerieUsuario);
    const auto impresos = nuevosTrabajos(antes, 1);
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0], esperado);

    // The reprint sends the same bytes.
    const auto reimpresos = reimprime(folio);
    ASSERT_EQ(reimpresos.size(), 1u);
    EXPECT_EQ(reimpresos[0], esperado);
}

TEST_F(CajaTest, AnOverdraftIsRefusedWholeAndTheCartTheClientAndTheCountsStay) {
    dlgCaja d(nullptr);
    PermitirModal permitir(d);
    d.CallAfter([&] {
        busca(d);
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRetiro), ExpectDialogo<dlgRetiroi>([&](dlgRetiroi* r) {
                          r->cantidad->ChangeValue("1,000.00");
                          prueba::eligeTexto(r->contratos, "AA " + ahorro.numero);
                          herramienta(r, DialogoMovimiento::kIdGuardar);
                      }));
        ASSERT_EQ(gMapRetiros.size(), 1u);
        EXPECT_EQ(d.totalNeto->GetValue(), "-1,000.00");
        cuenta(d.pagado, 1, "2");   // two 500 notes
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar), prueba::registrar(),
                      prueba::error("Saldo insuficiente: el contrato AA " + ahorro.numero +
                                    " tiene 0.00, no alcanza para retirar 1,000.00"));
        EXPECT_EQ(gMapRetiros.size(), 1u) << "the cart is kept";
        EXPECT_EQ(d.clienteID, 2);
        EXPECT_EQ(d.pagado->GetCellValue(1, 0), "2");
        EXPECT_EQ(d.efectivo->GetValue(), "-1,000.00");
        d.EndModal(wxID_CANCEL);
    });
    d.ShowModal();
    EXPECT_EQ(movimientos(), "0");
    EXPECT_EQ(centro("SELECT saldo FROM contrato WHERE contratoid = " + ahorro.id), "0.00");
}

TEST_F(CajaTest, F3OrTheCloseBoxAsksBeforeDroppingACartOrACountNotRegistered) {
    const wxString pregunta = wxString::FromUTF8("Hay operaciones sin registrar. ¿Desea descartarlas y buscar otro cliente?");
    dlgCaja d(nullptr);
    PermitirModal permitir(d);
    d.CallAfter([&] {
        busca(d);   // an empty cart and count: no question
        // Only a piece counted: answered No, the count stays.
        cuenta(d.recibido, 0, "1");
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdBuscar), ExpectMensaje(pregunta, "Pregunta", wxICON_QUESTION, wxID_NO));
        EXPECT_EQ(d.recibido->GetCellValue(0, 0), "1");
        EXPECT_EQ(d.clienteID, 2);
        // A deposit in the cart too: answered No, cart, client and count stay.
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdDeposito),
                      ExpectDialogo<dlgDepositoi>([](dlgDepositoi* c) { herramienta(c, dlgDepositoi::kIdNormal); }),
                      ExpectDialogo<dlgDepositoNormal>([&](dlgDepositoNormal* n) {
                          n->cantidad->ChangeValue("950.00");
                          prueba::eligeTexto(n->contratos, "AA " + ahorro.numero);
                          herramienta(n, DialogoMovimiento::kIdGuardar);
                      }));
        ASSERT_EQ(gMapDepositos.size(), 1u);
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdBuscar), ExpectMensaje(pregunta, "Pregunta", wxICON_QUESTION, wxID_NO));
        EXPECT_EQ(gMapDepositos.size(), 1u) << "the cart is kept";
        // The close box over it asks too; answered No, the window stays.
        wxTEST_DIALOG(d.Close(), ExpectMensaje(wxString::FromUTF8("Hay operaciones sin registrar. ¿Desea descartarlas y "
                                                                  "cerrar la ventana?"),
                                               "Pregunta", wxICON_QUESTION, wxID_NO));
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(d.carrito->GetCellValue(0, 3), "950.00");
        EXPECT_EQ(d.recibido->GetCellValue(0, 0), "1");
        EXPECT_EQ(d.clienteID, 2);
        // Answered Yes: the window starts over and the lookup goes on.
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdBuscar), ExpectMensaje(pregunta, "Pregunta", wxICON_QUESTION, wxID_YES),
                      ExpectMensaje(wxString::FromUTF8(primerAviso), "AVISO", wxICON_INFORMATION));
        EXPECT_TRUE(gMapDepositos.empty());
        EXPECT_EQ(d.carrito->GetCellValue(0, 3), "");
        EXPECT_EQ(d.recibido->GetCellValue(0, 0), "");
        EXPECT_EQ(d.clienteID, 2);
        d.EndModal(wxID_CANCEL);
    });
    d.ShowModal();
    EXPECT_EQ(movimientos(), "0") << "nothing written";
}

TEST_F(CajaTest, AMovementWithoutContractOrAmountNeverEntersTheCart) {
    dlgCaja d(nullptr);
    PermitirModal permitir(d);
    d.CallAfter([&] {
        busca(d);
        for (const char* importe : {"100.00", "0.00"}) {
            const bool conContrato = std::string(importe) == "0.00";
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRetiro), ExpectDialogo<dlgRetiroi>([&](dlgRetiroi* r) {
                              r->cantidad->ChangeValue(importe);
                              if (conContrato) prueba::eligeTexto(r->contratos, "AA " + ahorro.numero);
                              herramienta(r, DialogoMovimiento::kIdGuardar);
                          }),
                          prueba::error(conContrato ? "No ha especificado el importe" : "No ha especificado el contrato"));
        }
        EXPECT_TRUE(gMapRetiros.empty());
        // A negative amount is not a missing one: the message says what the amount must be.
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdDeposito),
                      ExpectDialogo<dlgDepositoi>([](dlgDepositoi* c) { herramienta(c, dlgDepositoi::kIdNormal); }),
                      ExpectDialogo<dlgDepositoNormal>([&](dlgDepositoNormal* n) {
                          n->cantidad->ChangeValue("-500.00");
                          prueba::eligeTexto(n->contratos, "AA " + ahorro.numero);
                          herramienta(n, DialogoMovimiento::kIdGuardar);
                      }),
                      prueba::error("El importe debe ser mayor que cero (-500.00)"));
        EXPECT_TRUE(gMapDepositos.empty());
        d.EndModal(wxID_CANCEL);
    });
    d.ShowModal();
}

// The withdrawal rule through the dialog, with the demo branch's limit of 20,000.00 on "AA": at the
// limit no key is asked; above it the prompt opens, a closed prompt adds nothing, and a key granted
// by a supervisor is spent once and bound by the server to the withdrawal it allowed.
TEST_F(CajaTest, AWithdrawalAboveTheLimitAsksForAKeyAndSpendsItOnce) {
    ahorro.deposita("50000");
    const std::string autorizacion =
        centro("SELECT iautorizacion(0, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 0, 0, 0, 'RETIRO MAYOR', 0)");
    const wxString clave = wxString::FromUTF8(centro("SELECT clave FROM autorizacion WHERE autorizacionid = " + autorizacion));
    auto retiro = [&](const char* importe) {
        return ExpectDialogo<dlgRetiroi>([this, importe](dlgRetiroi* r) {
            r->cantidad->ChangeValue(importe);
            prueba::eligeTexto(r->contratos, "AA " + ahorro.numero);
            herramienta(r, DialogoMovimiento::kIdGuardar);
        });
    };
    dlgCaja d(nullptr);
    PermitirModal permitir(d);
    d.CallAfter([&] {
        busca(d);
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRetiro), retiro("20,000.00"));
        EXPECT_EQ(gMapRetiros.size(), 1u) << "at the limit no key is asked";
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRetiro), retiro("20,000.01"), ExpectDialogo<dlgPideAutorizacion>());
        EXPECT_EQ(gMapRetiros.size(), 1u) << "a closed prompt adds nothing";
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRetiro), retiro("20,000.01"),
                      ExpectDialogo<dlgPideAutorizacion>([&](dlgPideAutorizacion* p) {
                          p->clave->ChangeValue(clave);
                          herramienta(p, dlgPideAutorizacion::kIdGuardar);
                      }));
        ASSERT_EQ(gMapRetiros.size(), 2u);
        EXPECT_EQ(centro("SELECT estatus FROM autorizacion WHERE autorizacionid = " + autorizacion), "0")
            << "the key is spent with the folio, not when the withdrawal enters the cart";
        cuenta(d.pagado, 14, "40,000.01", 2);   // paid out by transfer
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar), prueba::registrar(),
                      ExitoConFolio(), ElegirImpresora());
        d.EndModal(wxID_CANCEL);
    });
    d.ShowModal();
    EXPECT_EQ(centro("SELECT m.retiro FROM autorizacion a JOIN movimiento m USING (movimientoid) WHERE a.autorizacionid = " +
                     autorizacion),
              "20000.01")
        << "the server bound the key to the withdrawal above the limit";
    EXPECT_EQ(centro("SELECT saldo FROM contrato WHERE contratoid = " + ahorro.id), "9999.99");
    centro("DELETE FROM autorizacion WHERE autorizacionid = " + autorizacion);
}

}  // namespace
