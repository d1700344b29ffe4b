// Two writers at once, each on its own connection: voucher numbers neither repeat nor leave gaps,
// and closing a period waits for the vouchers being written in it.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>

#include <chrono>


#include <string>

#include "PolizaPrueba.h"
#include "SegundaConexion.h"
#include "SeriePrueba.h"

namespace {

// A connection of the system's user to the demo branch, independent of gConexion.
class Sesion : public prueba::SegundaConexion {
public:
    // The search path travels in the connection options, so unqualified names such as ipoliza
    // resolve from the first statement on.
    Sesion()
        : SegundaConexion(comoUsuario(prueba::env("ZAFRE_TEST_USUARIO"), prueba::env("ZAFRE_TEST_PASSWORD"),
                                      "options='-c search_path=public,centro'")) {}
    // Runs a statement and returns its first cell; fails the test on an error.
    std::string valor(const std::string& sql) {
        // PQexec blocks until the statement ends. One thread drives both connections, so a
        // statement expected to wait for the other session must go through enviar and respuesta,
        // or the test would hang here.
        PGresult* r = PQexec(c_, sql.c_str());
        // When the text holds several statements, as lineas does, PQexec gives back only the last
        // result, or the error that stopped them. A command without rows, such as BEGIN, yields an
        // empty string.
        std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
            ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
        // The cell is already copied into v; PQclear frees the memory PQgetvalue pointed to.
        PQclear(r);
        return v;
    }
    // The first cell of the statement sent, once it ends.
    std::string respuesta() {
        std::string v;
        // Read until PQgetResult returns null, since libpq takes no new command on the connection
        // before that. Each call blocks until a result is there, so the session being waited for
        // must have ended its transaction first.
        while (PGresult* r = PQgetResult(c_)) {
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) v = PQgetvalue(r, 0, 0);
            if (PQresultStatus(r) == PGRES_FATAL_ERROR) ADD_FAILURE() << PQresultErrorMessage(r);
            PQclear(r);
        }
        return v;
    }
};

// Gives each test a registered branch with January 2041 as its only open period. The writers are
// the Sesion objects each test creates, and the checks read through the administrator, so they see
// only committed vouchers.
class PolizaConcurrenciaTest : public ::testing::Test {
protected:
    void SetUp() override {
        sucursal = libros::sucursalPrueba();
        // Also run before the test: the branch id comes from the process id, which the system
        // reuses, so an interrupted run may have left books under it.
        libros::borrarLibros(sucursal);
        prueba::registrarSucursal(sucursal);
        libros::abrirPeriodos(sucursal, 2041, 1, 1);
        periodo = prueba::admin("SELECT id FROM centro.periodo WHERE ejercicio = 2041 AND sucursal = " + std::to_string(sucursal));
    }
    void TearDown() override {
        libros::borrarLibros(sucursal);
        prueba::quitarSucursal(sucursal);
    }

    // The same number is proposed for both the number and the internal number. It is only a
    // proposal: the server may assign a later one.
    std::string cabecera(int propuesto) const {
        return prueba::conSerie("SELECT ipoliza(" + std::to_string(sucursal) + ", 'TST', " + periodo + ", '2041-01-10', 'E', " +
                                std::to_string(propuesto) + ", " + std::to_string(propuesto) + ", 'P', 'CONCURRENTE')");
    }
    // The header a bank movement's editor writes: numbered when its transaction commits.
    std::string cabeceraAlConfirmar() const {
        return prueba::conSerie("SELECT ipolizamovimiento(" + std::to_string(sucursal) + ", 'TST', " + periodo +
                                ", '2041-01-10', 'E', 1, 1, 'P', 'MOVIMIENTO')");
    }
    static std::string lineas(const std::string& poliza) {
        return "SELECT imovipoliza(0, 0, " + poliza + ", '5402', 10, 0, '', '', 0);"
               "SELECT imovipoliza(0, 0, " + poliza + ", '1101-01', 0, 10, '', '', 0)";
    }
    std::string numero(const std::string& poliza) {
        return prueba::admin("SELECT numero FROM centro.poliza WHERE id = " + poliza);
    }
    std::string numeroInterno(const std::string& poliza) {
        return prueba::admin("SELECT numerointerno FROM centro.poliza WHERE id = " + poliza);
    }

    int sucursal = 0;
    std::string periodo;
};

TEST_F(PolizaConcurrenciaTest, ASecondWriterWaitsAndTakesTheNextNumber) {
    Sesion a, b;
    a.valor("BEGIN");
    const std::string pa = a.valor(cabecera(1));
    b.valor("BEGIN");
    // enviar does not wait for the answer, which leaves this thread free to finish the first
    // writer's voucher.
    b.enviar(cabecera(1));   // both proposed number 1
    EXPECT_TRUE(b.esperando(300)) << "the second writer waits for the first one's counter";
    a.valor(lineas(pa));
    a.valor("COMMIT");
    // Only now can it be read: before the first writer's COMMIT this call would block for good.
    const std::string pb = b.respuesta();
    b.valor(lineas(pb));
    b.valor("COMMIT");
    EXPECT_EQ(numero(pa), "1");
    EXPECT_EQ(numero(pb), "2");
}

TEST_F(PolizaConcurrenciaTest, ARolledBackNumberGoesToTheWriterWaitingForIt) {
    Sesion a, b;
    a.valor("BEGIN");
    a.valor(cabecera(1));
    b.valor("BEGIN");
    b.enviar(cabecera(1));
    EXPECT_TRUE(b.esperando(300));
    // The rollback gives back number 1, so the waiting writer receives the very number it
    // proposed.
    a.valor("ROLLBACK");   // the first writer's voucher did not balance, say
    const std::string pb = b.respuesta();
    b.valor(lineas(pb));
    b.valor("COMMIT");
    EXPECT_EQ(numero(pb), "1") << "no gap";
    EXPECT_EQ(b.valor("SELECT fnopolizasiguiente(" + std::to_string(sucursal) + ", 'E', 2041, 1)"), "2");
}

TEST_F(PolizaConcurrenciaTest, MovementVouchersAreWrittenAtOnceAndNumberedAsTheyCommit) {
    Sesion a, b;
    a.valor("BEGIN");
    const std::string pa = a.valor(cabeceraAlConfirmar());
    a.valor(lineas(pa));
    b.valor("BEGIN");
    b.enviar(cabeceraAlConfirmar());
    // Unlike ipoliza, this header goes through while the first transaction is still open, because
    // it takes no number yet.
    EXPECT_FALSE(b.esperando(300)) << "the second movement's voucher does not wait for the first one's";
    const std::string pb = b.respuesta();
    b.valor(lineas(pb));
    // The second writer commits first on purpose: numbers must follow the order of the commits, 1
    // for pb and 2 for pa, not the order of writing.
    b.valor("COMMIT");
    a.valor("COMMIT");
    EXPECT_EQ(numero(pb), "1") << "the first to commit takes the first number";
    EXPECT_EQ(numero(pa), "2");
    EXPECT_EQ(numeroInterno(pa), "2") << "the internal number follows the number";
}

TEST_F(PolizaConcurrenciaTest, AMovementVoucherCommitsAfterAVoucherNumberedAtOnceAndTakesItsNumberIfRolledBack) {
    Sesion a, b;
    a.valor("BEGIN");
    a.valor(cabecera(1));
    b.valor("BEGIN");
    // A plain valor is enough even though the first writer holds the counter, since this header
    // asks for no number until the commit.
    const std::string pb = b.valor(cabeceraAlConfirmar());
    b.valor(lineas(pb));
    // The number is taken inside COMMIT, so this is the statement that waits and has to be sent
    // without blocking.
    b.enviar("COMMIT");
    EXPECT_TRUE(b.esperando(300)) << "the commit waits for the counter the first writer holds";
    a.valor("ROLLBACK");
    b.respuesta();
    EXPECT_EQ(numero(pb), "1") << "no gap";
    EXPECT_EQ(b.valor("SELECT fnopolizasiguiente(" + std::to_string(sucursal) + ", 'E', 2041, 1)"), "2");
}

TEST_F(PolizaConcurrenciaTest, ClosingWaitsForTheVouchersBeingWritten) {
    Sesion a, cierre;
    a.valor("BEGIN");
    const std::string pa = a.valor(cabecera(1));
    // Sent outside any BEGIN, so the closing is a transaction of its own and commits as soon as it
    // finishes.
    cierre.enviar(prueba::conSerie("SELECT pcierraperiodo(" + std::to_string(sucursal) + ", 2041, 1, 'TST')"));
    EXPECT_TRUE(cierre.esperando(300)) << "the period is held by the voucher being written";
    a.valor(lineas(pa));
    a.valor("COMMIT");
    cierre.respuesta();
    // The 10.00 is the debit lineas writes to 5402. A closing that had not waited could not have
    // counted it, because it was written after the closing was sent.
    EXPECT_EQ(prueba::admin("SELECT cargos FROM centro.saldo s JOIN centro.periodo p ON p.id = s.periodo "
                            "WHERE p.sucursal = " + std::to_string(sucursal) + " AND s.cuenta = '5402'"),
              "10.00")
        << "the voucher that was being written is in the kept balances";
}

}  // namespace
