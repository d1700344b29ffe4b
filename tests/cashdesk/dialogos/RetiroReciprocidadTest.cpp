// Withdrawals from the "RP" guarantee account through the teller's window. While the client has a
// loan in force the prompt asks for a key, and only a key granted with "Permitir Retiro
// Reciprocidad", not for another client's loan, lets the withdrawal into the cart; the server then
// binds that key to the movement. A client without a loan in force withdraws without a key.
#include "PruebaCaja.h"

#include "Caches.h"
#include "Transaccion.h"

namespace {

using namespace caja_prueba;
using prueba::ExpectDialogo;
using prueba::ExpectMensaje;
using prueba::herramienta;

class RetiroReciprocidadTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadInstrumentos();
        loadProductops();
        garantia.deposita("1000");
    }
    void TearDown() override {
        Transaccion().Clear();
    }

    // F10 of a cart paid out with one 500 note.
    void registraConUnBillete(dlgCaja& d) {
        cuenta(d.pagado, 1, "1");
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar), prueba::registrar(),
                      ExitoConFolio(), ElegirImpresora());
    }

    prueba::SesionAdmin sesion{"RP", {301, 312}};
    // Client 6 of the demo has a loan in force; the test's own guarantee account of 1,000.00.
    Cuenta garantia{6, "RP"};
    Autorizaciones autorizaciones;
};

TEST_F(RetiroReciprocidadTest, WhileALoanIsInForceOnlyAKeyAllowingItForThisClientLetsTheWithdrawalIn) {
    const std::string prestamo = centro("SELECT min(prestamoid) FROM prestamo WHERE cliente = 6 AND estatus IN (3, 4)");
    const std::string ajeno = centro("SELECT min(prestamoid) FROM prestamo WHERE cliente <> 6");
    ASSERT_FALSE(prestamo.empty()) << "the demo's client 6 has a loan in force";
    ASSERT_FALSE(ajeno.empty());
    const std::string sinPermiso = autorizaciones.otorga("0", 0), deOtro = autorizaciones.otorga(ajeno, 1),
                      valida = autorizaciones.otorga(prestamo, 1);
    struct Caso {
        const char* que;
        std::string autorizacion;
        wxString error;
    };
    const Caso rechazos[] = {
        {"a key not granted to allow it", sinPermiso, L"La autorización no permite el retiro de reciprocidad"},
        {"a key for another client's loan", deOtro, L"La autorización es de un préstamo de otro cliente: no permite este retiro"},
    };
    dlgCaja d(nullptr);
    PermitirModal permitir(d);
    d.CallAfter([&] {
        buscaCliente(d, 6);
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRetiro), retiroDe(garantia, "500.00"), ExpectDialogo<dlgPideAutorizacion>());
        EXPECT_TRUE(gMapRetiros.empty()) << "a closed prompt adds nothing";
        for (const Caso& c : rechazos) {
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRetiro), retiroDe(garantia, "500.00"), tecleaClave(Autorizaciones::clave(c.autorizacion)),
                          prueba::error(c.error));
            EXPECT_TRUE(gMapRetiros.empty()) << c.que;
            EXPECT_EQ(Autorizaciones::estatus(c.autorizacion), "0") << c.que << ": the key is not spent";
        }
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRetiro), retiroDe(garantia, "500.00"), tecleaClave(Autorizaciones::clave(valida)));
        ASSERT_EQ(gMapRetiros.size(), 1u);
        EXPECT_EQ(Autorizaciones::estatus(valida), "0") << "the key is spent with the folio";
        registraConUnBillete(d);
        EXPECT_EQ(Autorizaciones::estatus(valida), "1");
        EXPECT_TRUE(gMapRetiros.empty());
        d.EndModal(wxID_CANCEL);
    });
    d.ShowModal();
    EXPECT_EQ(garantia.saldo(), "500.00");
    EXPECT_EQ(centro("SELECT string_agg(a.autorizacionid::text, ',') FROM autorizacion a JOIN movimiento m USING (movimientoid) "
                     "WHERE m.contratoid = " + garantia.id),
              valida)
        << "the server bound the fitting key, and only it, to the withdrawal";
}

TEST_F(RetiroReciprocidadTest, WithoutALoanInForceTheWithdrawalAsksForNoKey) {
    Cuenta libre{2, "RP"};
    libre.deposita("1000");
    ASSERT_EQ(centro("SELECT count(*) FROM sprestamosvigentes(2)"), "0");
    dlgCaja d(nullptr);
    PermitirModal permitir(d);
    d.CallAfter([&] {
        buscaCliente(d, 2);
        wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRetiro), retiroDe(libre, "500.00"));
        ASSERT_EQ(gMapRetiros.size(), 1u);
        registraConUnBillete(d);
        d.EndModal(wxID_CANCEL);
    });
    d.ShowModal();
    EXPECT_EQ(libre.saldo(), "500.00");
}

}  // namespace
