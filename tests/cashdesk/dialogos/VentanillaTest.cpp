// The teller's window as tellers use it on the demo branch: a client's deposit, investment funding
// and withdrawal with ADMIN's key under one folio, printed and reprinted, the key refused the second
// time; two tellers registering for one client's account at once, each folio holding only its own;
// hostile text in F3's key field looked up as text.
#include "PruebaCaja.h"

#include <thread>

#include "../Ventanilla.h"
#include "Caches.h"
#include "Transaccion.h"
#include "dlgBusqueda.h"
#include "dlgDepositoNormal.h"
#include "dlgDepositoi.h"
#include "dlgInversion.h"

namespace {

using namespace caja_prueba;
using prueba::ExpectDialogo;
using prueba::ExpectMensaje;
using prueba::herramienta;

class VentanillaTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadInstrumentos();
        loadProductops();
    }
    void TearDown() override { Transaccion().Clear(); }

    // F4's chooser answered with one of its tools.
    static ExpectDialogo<dlgDepositoi> eligeDeposito(int tool) {
        return ExpectDialogo<dlgDepositoi>([tool](dlgDepositoi* c) { herramienta(c, tool); });
    }
    static ExpectDialogo<dlgDepositoNormal> normal(const Cuenta& cuenta, const char* importe, const char* concepto) {
        return ExpectDialogo<dlgDepositoNormal>([&cuenta, importe, concepto](dlgDepositoNormal* n) {
            n->cantidad->ChangeValue(importe);
            prueba::eligeTexto(n->contratos, cuenta.enLista());
            n->concepto->ChangeValue(concepto);
            herramienta(n, DialogoMovimiento::kIdGuardar);
        });
    }
    prueba::SesionAdmin sesion{"VE", {301, 312}};   // a teller, as CAJERO: no module 316
};

TEST_F(VentanillaTest, ADepositAnInvestmentAndAWithdrawalWithAdminsKeyGoUnderOneFolioPrintedAndReprinted) {
    // Client 6 of the demo has a loan in force: its "RP" withdrawal needs a key.
    Cuenta ahorro{6}, garantia{6, "RP"}, inversion{6, "PAG", "10000"};
    garantia.deposita("1000");
    Autorizaciones autorizaciones;
    const std::string llave = autorizaciones.otorga("0", 1);
    const auto antes = trabajos();
    std::string folio;
    {
        dlgCaja d(nullptr);
        PermitirModal permitir(d);
        d.CallAfter([&] {
            buscaCliente(d, 6);
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdDeposito),
                          eligeDeposito(dlgDepositoi::kIdNormal),
                          normal(ahorro, "500.00", "DEPOSITO"));
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdDeposito),
                          eligeDeposito(dlgDepositoi::kIdInversion),
                          ExpectDialogo<dlgInversion>([&](dlgInversion* i) {
                              prueba::eligeTexto(i->contratos, inversion.enLista());
                              EXPECT_EQ(i->cantidad->GetValue(), "10,000.00") << "the investment's own amount";
                              herramienta(i, DialogoMovimiento::kIdGuardar);
                          }));
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRetiro), retiroDe(garantia, "600.00"),
                          tecleaClave(Autorizaciones::clave(llave)));
            EXPECT_EQ(gMapDepositos.size() + gMapInversiones.size() + gMapRetiros.size(), 3u);
            EXPECT_EQ(d.totalNeto->GetValue(), "9,900.00");
            cuenta(d.recibido, 0, "10");   // ten 1,000 notes
            cuenta(d.pagado, 3, "1");      // a 100 note of change
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar), prueba::registrar(),
                          ExitoConFolio(), ElegirImpresora());
            EXPECT_TRUE(gMapDepositos.empty() && gMapInversiones.empty() && gMapRetiros.empty());
            d.EndModal(wxID_CANCEL);
        });
        d.ShowModal();
    }
    folio = centro("SELECT folio FROM movimiento WHERE contratoid = " + ahorro.id);
    ASSERT_FALSE(folio.empty());
    EXPECT_EQ(centro("SELECT string_agg(tipo || ':' || producto || ':' || (deposito - retiro), ',' ORDER BY tipo) "
                     "FROM movimiento WHERE folio = " + folio),
              "DE:AA:500.00,IN:PAG:10000.00,RE:RP:-600.00");
    EXPECT_EQ(centro("SELECT poliza IS NOT NULL FROM foliocaja WHERE folio = " + folio), "t") << "its voucher";
    EXPECT_EQ(ahorro.saldo() + " " + garantia.saldo() + " " + inversion.saldo(), "500.00 400.00 10000.00");
    EXPECT_EQ(centro("SELECT estatus FROM contrato WHERE contratoid = " + inversion.id), "1") << "the investment in force";
    EXPECT_EQ(centro("SELECT m.contratoid FROM autorizacion a JOIN movimiento m USING (movimientoid) WHERE a.autorizacionid = " +
                     llave),
              garantia.id);

    const std::string esperado = bytesDelRecibo("rfoliot", folio, gSerieUsuario);
    const auto impresos = nuevosTrabajos(antes, 1);
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0], esperado);
    const auto reimpresos = reimprime(folio);
    ASSERT_EQ(reimpresos.size(), 1u);
    EXPECT_EQ(reimpresos[0], esperado);

    // ADMIN's key, spent, is refused the second time.
    {
        dlgPideAutorizacion p(nullptr);
        PermitirModal permitir(p);
        p.CallAfter([&] {
            p.clave->ChangeValue(Autorizaciones::clave(llave));
            wxTEST_DIALOG(herramienta(&p, dlgPideAutorizacion::kIdGuardar),
                          prueba::error(L"No existe clave de autorización, Verifique !!!"));
            p.EndModal(wxID_CANCEL);
        });
        p.ShowModal();
    }
    EXPECT_EQ(gAutorizacionID, 0);
}

// Teller B deposits into the client's account and holds its transaction open while teller A,
// through the window, registers a deposit into the same account: A waits for B's commit, and
// then each folio holds its own movement, count and voucher, and the balance both deposits.
TEST_F(VentanillaTest, TwoTellersRegisteringIntoOneAccountAtOnceLoseAndMixNothing) {
    Cuenta ahorro{2};
    prueba::Operador otro{"VB", {301, 312}};
    prueba::Ventanilla b(otro);
    const std::string folioB = b.valor("SELECT utransaccionid(1)");
    ASSERT_EQ(b.valor("BEGIN"), "");
    ASSERT_EQ(b.valor("SELECT fdeposito(" + folioB + ", 2, 0, " + ahorro.id + ", '" + b.serie +
                      "', current_date::text, 'AA', 300, 300, 'CAJERO B')").rfind("ERROR", 0),
              std::string::npos);
    ASSERT_EQ(b.valor("SELECT itabulacion(1, 4, 3, 100, 300, '', '', '', " + folioB + ")").rfind("ERROR", 0),
              std::string::npos);

    const auto antes = trabajos();
    std::string commitB = "sin enviar";
    bool esperaba = false;
    std::thread segundo;
    {
        dlgCaja d(nullptr);
        PermitirModal permitir(d);
        d.CallAfter([&] {
            buscaCliente(d, 2);
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdDeposito),
                          eligeDeposito(dlgDepositoi::kIdNormal),
                          normal(ahorro, "950.00", "CAJERO A"));
            cuenta(d.recibido, 0, "1");
            cuenta(d.pagado, 4, "1");
            // B commits once A's registration waits for the account B holds (or after 10 s).
            segundo = std::thread([&] {
                for (int i = 0; i < 200; ++i) {
                    if (prueba::admin("SELECT count(*) FROM pg_stat_activity WHERE usename = '" + sesion.operador.login +
                                      "' AND wait_event_type = 'Lock'") == "1") {
                        esperaba = true;
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                commitB = b.valor("COMMIT");
            });
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdRegistrar), prueba::registrar(),
                          ExitoConFolio(), ElegirImpresora());
            segundo.join();
            d.EndModal(wxID_CANCEL);
        });
        d.ShowModal();
    }
    if (segundo.joinable()) segundo.join();
    EXPECT_TRUE(esperaba) << "A's registration waited for the account B held";
    EXPECT_EQ(commitB, "");
    const std::string folioA = centro("SELECT folio FROM movimiento WHERE contratoid = " + ahorro.id + " AND folio <> " + folioB);
    ASSERT_FALSE(folioA.empty());
    for (const auto& [folio, serie, movimientos, conteo] :
         {std::make_tuple(folioA, gSerieUsuario, "950.00:1250.00:CAJERO A", "1:1.00:1000.00,5:-1.00:-50.00"),
          std::make_tuple(folioB, b.serie, "300.00:300.00:CAJERO B", "4:3.00:300.00")}) {
        EXPECT_EQ(centro("SELECT string_agg(deposito || ':' || saldo || ':' || concepto, ',') FROM movimiento WHERE folio = " +
                         folio),
                  movimientos);
        EXPECT_EQ(centro("SELECT string_agg(instrumento || ':' || cantidad || ':' || importe, ',' ORDER BY id) FROM tabulacion "
                         "WHERE transaccion = " + folio),
                  conteo);
        EXPECT_EQ(centro("SELECT rtrim(serie) || ':' || (poliza > 0) FROM foliocaja WHERE folio = " + folio), serie + ":true");
    }
    EXPECT_EQ(ahorro.saldo(), "1250.00") << "neither deposit lost";
    EXPECT_EQ(centro("SELECT count(DISTINCT poliza) FROM foliocaja WHERE folio IN (" + folioA + ", " + folioB + ")"), "2");
    const auto impresos = nuevosTrabajos(antes, 1);
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0], bytesDelRecibo("rfoliot", folioA, gSerieUsuario));
    EXPECT_EQ(impresos[0].find("CAJERO B"), std::string::npos) << "A's receipt holds nothing of B's";
}

// What F3 sends for a key (of at most the field's 20 characters) with quotes, a statement's end or a
// pattern's characters is a lookup of that text: no client found, the search opened, nothing failed on the server.
TEST_F(VentanillaTest, HostileTextInTheKeyIsLookedUpAsText) {
    for (const char* tecleada : {"'", "O'HARA", "' OR '1'='1", "2'; DELETE FROM x--", "\\'", "CEN%", "CEN00000_"}) {
        sesion.enviadas.clear();
        dlgCaja d(nullptr);
        PermitirModal permitir(d);
        d.CallAfter([&] {
            d.clave->ChangeValue(tecleada);
            wxTEST_DIALOG(herramienta(&d, dlgCaja::kIdBuscar), ExpectDialogo<dlgBusqueda>());
            EXPECT_EQ(d.clienteID, 0) << tecleada;
            EXPECT_TRUE(d.nombre->GetValue().empty()) << tecleada;
            d.EndModal(wxID_CANCEL);
        });
        d.ShowModal();
        const auto sql = std::find_if(sesion.enviadas.begin(), sesion.enviadas.end(),
                                      [](const std::string& s) { return s.find("fclientexclave") != std::string::npos; });
        ASSERT_NE(sql, sesion.enviadas.end()) << tecleada;
        EXPECT_EQ(centro("SELECT count(*) FROM (" + sql->substr(0, sql->rfind(';')) + ") x"), "0")
            << tecleada << ": the statement runs and finds nobody";
    }
    EXPECT_NE(centro("SELECT count(*) FROM cliente"), "0");
}

}  // namespace
