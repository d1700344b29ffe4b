// Withdrawals that need an authorisation, with two tellers (and one teller on two workstations)
// at the same moment: the withdrawal spends the authorisation whose key the teller typed, once,
// and only when its folio commits.
#include <string>
#include <vector>

#include "CajaPruebaTest.h"
#include "Ventanilla.h"

namespace {

using prueba::Ventanilla;

bool rechazo(const std::string& respuesta) { return respuesta.rfind("ERROR: ", 0) == 0; }

class RetiroAutorizadoTest : public caja::CajaPrueba {
protected:
    prueba::Operador uno{"RAA", {301, 312}};
    prueba::Operador dos{"RAB", {301, 312}};
    std::vector<int> contratos;
    std::vector<std::string> autorizaciones;

    void TearDown() override {
        // What the test's "AA" contracts and authorisations left: folios, vouchers, movements.
        std::string lista = "0", claves = "0";
        for (int c : contratos) lista += "," + std::to_string(c);
        for (const auto& a : autorizaciones) claves += "," + a;
        caja::consulta("SET client_min_messages = warning;"
                       "CREATE TEMP TABLE f AS SELECT DISTINCT folio FROM movimiento WHERE contratoid IN (" + lista + ");"
                       "CREATE TEMP TABLE z AS SELECT poliza FROM foliocaja WHERE folio IN (SELECT folio FROM f) AND poliza IS NOT NULL;"
                       "DELETE FROM autorizacion WHERE autorizacionid IN (" + claves + ");"
                       "DELETE FROM movipoliza WHERE poliza IN (SELECT poliza FROM z);"
                       "DELETE FROM tabulacion WHERE transaccion IN (SELECT folio FROM f);"
                       "DELETE FROM movimiento WHERE folio IN (SELECT folio FROM f);"
                       "DELETE FROM foliocaja WHERE folio IN (SELECT folio FROM f);"
                       "DELETE FROM poliza WHERE id IN (SELECT poliza FROM z);"
                       "DELETE FROM contrato WHERE contratoid IN (" + lista + ");");
    }

    // An "AA" account of the test's client holding 30,000.00 (above the branch's 20,000.00 limit).
    int cuentaAA() {
        const int id = std::stoi(caja::consulta(
            "SELECT icontrato(1, 'ADM', 'AA', 0, " + std::to_string(cliente) +
            ", 'ADM', 0, 0, current_date::text, current_date::text, 0, 2, 0, current_date::text, 0, 0, 0, 1)"));
        contratos.push_back(id);
        caja::consulta("BEGIN; CREATE TEMP TABLE n AS SELECT utransaccionid(1) AS folio; COMMIT;"
                       "BEGIN; SELECT fdeposito((SELECT folio FROM n), " + std::to_string(cliente) + ", 0, " +
                       std::to_string(id) + ", 'CJ1', current_date::text, 'AA', 30000, 0, 'APERTURA');"
                       "SELECT itabulacion(1, 15, 1, 30000, 30000, '', '', '', (SELECT folio FROM n)); COMMIT;");
        return id;
    }
    std::string autorizacion() {
        autorizaciones.push_back(caja::consulta(
            "SELECT iautorizacion(0, 'ADM', to_char(current_date, 'DD/MM/YYYY'), 0, 0, 0, 'RETIRO', 0)"));
        return autorizaciones.back();
    }
    std::string clave(const std::string& id) {
        return caja::consulta("SELECT clave FROM autorizacion WHERE autorizacionid = " + id);
    }
    // A withdrawal of 25,000.00 paid by transfer with the key typed, up to (not including) its COMMIT.
    std::string retiro(Ventanilla& v, int contrato, const std::string& clave) {
        const std::string folio = v.valor("SELECT utransaccionid(1)");
        return "BEGIN; SELECT fretiro(" + folio + ", " + std::to_string(cliente) + ", 0, " + std::to_string(contrato) +
               ", '" + v.serie + "', current_date::text, 'AA', 25000, 0, 'RETIRO''S', '" + clave + "'); "
               "SELECT itabulacion(1, 15, -1, 25000, -25000, '', '', '', " + folio + ")";
    }
};

// A teller learns a key only from who granted it: read by the authorisation's id (the ids are
// consecutive) or by the key itself, the server gives him none, and what he read lets no
// withdrawal above the limit through; the key he is told does.
TEST_F(RetiroAutorizadoTest, ATellerReadsNoKeyAndOnlyTheKeyHeIsToldAuthorisesHim) {
    const int c1 = cuentaAA();
    const std::string id = autorizacion();
    Ventanilla a(uno);
    const std::string leida = a.valor("SELECT coalesce(clave, '') FROM sautorizacion(" + id + "::bigint)");
    EXPECT_EQ(leida, "");
    EXPECT_EQ(a.valor("SELECT autorizacionid || '|' || coalesce(clave, '') FROM sautorizacion('" + clave(id) + "')"), id + "|");
    EXPECT_EQ(a.valor(retiro(a, c1, leida)),
              "ERROR: El retiro requiere autorización: capture la clave de una autorización de retiro");
    a.valor("ROLLBACK");
    EXPECT_FALSE(rechazo(a.valor(retiro(a, c1, clave(id)))));
    EXPECT_FALSE(rechazo(a.valor("COMMIT")));
    EXPECT_DOUBLE_EQ(saldo(c1), 5000.0);
}

TEST_F(RetiroAutorizadoTest, TwoTellersSpendingOneAuthorisationAtOnceOnlyOneGetsIt) {
    const int c1 = cuentaAA(), c2 = cuentaAA();
    const std::string id = autorizacion();
    Ventanilla a(uno), b(dos);
    EXPECT_FALSE(rechazo(a.valor(retiro(a, c1, clave(id)))));
    b.enviar(retiro(b, c2, clave(id)));
    EXPECT_TRUE(b.esperando(300)) << "the second teller waits for the first";
    EXPECT_FALSE(rechazo(a.valor("COMMIT")));
    EXPECT_EQ(b.respuesta(), "ERROR: El retiro requiere autorización: la autorización " + clave(id) + " ya fue utilizada");
    b.valor("ROLLBACK");
    EXPECT_DOUBLE_EQ(saldo(c1), 5000.0);
    EXPECT_DOUBLE_EQ(saldo(c2), 30000.0);
}

TEST_F(RetiroAutorizadoTest, AnotherTellersAuthorisationIsSpentOnlyByTheWithdrawalThatTypesItsKey) {
    const int c1 = cuentaAA(), c2 = cuentaAA();
    const std::string id = autorizacion();
    Ventanilla a(uno), b(dos);
    // Spent alone, with no withdrawal (its key typed): refused, and it stays for the withdrawal it
    // was granted for.
    EXPECT_EQ(a.valor("SELECT uautorizacionestatus(" + id + ", '" + clave(id) + "')"),
              "ERROR: La autorización " + id + " es de un retiro: sólo la usa el retiro que se registra con su clave");
    EXPECT_EQ(caja::consulta("SELECT estatus FROM autorizacion WHERE autorizacionid = " + id), "0");
    // The first teller's withdrawal spends it; the second teller's, with or without the key, is refused.
    EXPECT_FALSE(rechazo(a.valor(retiro(a, c1, clave(id)))));
    EXPECT_FALSE(rechazo(a.valor("COMMIT")));
    EXPECT_EQ(b.valor(retiro(b, c2, "")),
              "ERROR: El retiro requiere autorización: capture la clave de una autorización de retiro");
    b.valor("ROLLBACK");
    EXPECT_EQ(b.valor(retiro(b, c2, clave(id))),
              "ERROR: El retiro requiere autorización: la autorización " + clave(id) + " ya fue utilizada");
    b.valor("ROLLBACK");
    EXPECT_DOUBLE_EQ(saldo(c1), 5000.0);
    EXPECT_DOUBLE_EQ(saldo(c2), 30000.0);
}

TEST_F(RetiroAutorizadoTest, OneTellerOnTwoWorkstationsBindsTheAuthorisationToOneWithdrawal) {
    const int c1 = cuentaAA(), c2 = cuentaAA();
    const std::string id = autorizacion();
    Ventanilla a(uno), a2(uno);
    EXPECT_FALSE(rechazo(a.valor(retiro(a, c1, clave(id)))));
    a2.enviar(retiro(a2, c2, clave(id)));
    EXPECT_TRUE(a2.esperando(300)) << "the second workstation waits for the authorisation the first holds";
    EXPECT_FALSE(rechazo(a.valor("COMMIT")));
    EXPECT_EQ(a2.respuesta(), "ERROR: El retiro requiere autorización: la autorización " + clave(id) + " ya fue utilizada");
    a2.valor("ROLLBACK");
    EXPECT_DOUBLE_EQ(saldo(c1), 5000.0);
    EXPECT_DOUBLE_EQ(saldo(c2), 30000.0);
    EXPECT_EQ(caja::consulta("SELECT m.contratoid FROM autorizacion a JOIN movimiento m USING (movimientoid) "
                             "WHERE a.autorizacionid = " + id),
              std::to_string(c1));
}

TEST_F(RetiroAutorizadoTest, AWithdrawalRolledBackLeavesTheAuthorisationForTheRetry) {
    const int c1 = cuentaAA(), c2 = cuentaAA();
    const std::string id = autorizacion();
    Ventanilla a(uno);
    EXPECT_FALSE(rechazo(a.valor(retiro(a, c1, clave(id)))));
    a.valor("ROLLBACK");
    EXPECT_EQ(caja::consulta("SELECT estatus FROM autorizacion WHERE autorizacionid = " + id), "0")
        << "a folio refused leaves its authorisation unused";
    EXPECT_FALSE(rechazo(a.valor(retiro(a, c1, clave(id))))) << "the retry under a new folio takes the same authorisation";
    EXPECT_FALSE(rechazo(a.valor("COMMIT")));
    EXPECT_DOUBLE_EQ(saldo(c1), 5000.0);
    EXPECT_EQ(a.valor(retiro(a, c2, clave(id))),
              "ERROR: El retiro requiere autorización: la autorización " + clave(id) + " ya fue utilizada")
        << "a second withdrawal needs another";
    a.valor("ROLLBACK");
}

}  // namespace
