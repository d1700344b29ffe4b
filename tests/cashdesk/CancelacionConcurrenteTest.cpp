// Two tellers at the same moment on loans and cancellations: a loan disbursed by both, or a folio
// cancelled by both, is done once; the one who comes second waits for the first and is refused.
#include <libpq-fe.h>

#include <string>

#include "CajaPruebaTest.h"
#include "SegundaConexion.h"

namespace {

// The first cell of what a connection answered, or the server's refusal after "ERROR: ".
std::string primera(PGresult* r) {
    std::string v;
    if (PQresultStatus(r) == PGRES_FATAL_ERROR) {
        const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        v = std::string("ERROR: ") + (m ? m : "");
    } else if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) {
        v = PQgetvalue(r, 0, 0);
    }
    PQclear(r);
    return v;
}

struct Cajero {
    explicit Cajero(const prueba::Operador& op)
        : conexion(prueba::SegundaConexion::comoUsuario(op.login, op.password, "options='-c search_path=public,centro'")),
          serie(op.serie) {}
    std::string valor(const std::string& sql) { return primera(PQexec(conexion.get(), sql.c_str())); }
    std::string respuesta() {
        std::string v;
        while (PGresult* r = PQgetResult(conexion.get())) v = primera(r);
        return v;
    }
    prueba::SegundaConexion conexion;
    const std::string serie;
};

class CancelacionConcurrenteTest : public caja::CajaPrueba {
protected:
    prueba::Operador uno{"CPA", {301, 311, 312}};
    prueba::Operador dos{"CPB", {301, 311, 312}};

    void SetUp() override { creaProductos(); }
    void TearDown() override { caja::borrar(ahorro, inversion, credito); }

    // What a teller sends to disburse the loan into the account, up to (not including) its COMMIT.
    static std::string dispersa(Cajero& c, int prestamo, int cuenta, int cliente) {
        const std::string folio = c.valor("SELECT utransaccionid(1)");
        return "BEGIN; SELECT fdispersacredito(" + folio + ", " + std::to_string(cliente) + ", 0, " +
               std::to_string(cuenta) + ", '" + c.serie + "', current_date::text, '00', 0, 0, " +
               std::to_string(prestamo) + ", 5000)";
    }
};

TEST_F(CancelacionConcurrenteTest, ALoanDisbursedByTwoTellersAtOnceIsDisbursedOnce) {
    const int cuenta = nuevoAhorro(), prestamo = nuevoPrestamo(1, 5000);
    Cajero a(uno), b(dos);
    EXPECT_EQ(a.valor(dispersa(a, prestamo, cuenta, cliente)).rfind("ERROR", 0), std::string::npos);
    ASSERT_EQ(PQsendQuery(b.conexion.get(), dispersa(b, prestamo, cuenta, cliente).c_str()), 1);
    EXPECT_TRUE(b.conexion.esperando(300)) << "the second teller waits for the first";
    EXPECT_EQ(a.valor("COMMIT"), "");
    const std::string folio = caja::consulta("SELECT foliodispersion FROM prestamo WHERE prestamoid = " +
                                             std::to_string(prestamo));
    EXPECT_EQ(b.respuesta(), "ERROR: El préstamo " + credito + "-1 ya fue dispersado (folio " + folio + ")");
    b.valor("ROLLBACK");
    EXPECT_DOUBLE_EQ(saldo(cuenta), 5000.0);
    EXPECT_DOUBLE_EQ(sumaMovimientos(cuenta), 5000.0);
}

TEST_F(CancelacionConcurrenteTest, AFolioCancelledByTwoTellersAtOnceIsCancelledOnce) {
    const int cuenta = nuevoAhorro(700);
    const std::string folio = caja::consulta("SELECT max(folio) FROM movimiento WHERE contratoid = " +
                                             std::to_string(cuenta));
    const std::string cancela = "SELECT fcancelafolio(current_date::text, 'CJ1', " + folio + ", 'DUPLICADO', '";
    Cajero a(uno), b(dos);
    a.valor("BEGIN");
    const std::string nuevo = a.valor(cancela + a.serie + "')");
    EXPECT_EQ(nuevo.rfind("ERROR", 0), std::string::npos) << nuevo;
    ASSERT_EQ(PQsendQuery(b.conexion.get(), ("BEGIN; " + cancela + b.serie + "')").c_str()), 1);
    EXPECT_TRUE(b.conexion.esperando(300)) << "the second teller waits on the folio's row";
    EXPECT_EQ(a.valor("COMMIT"), "");
    EXPECT_EQ(b.respuesta(), "ERROR: El folio " + folio + " ya fue cancelado (folio de cancelación " + nuevo + ")");
    b.valor("ROLLBACK");
    EXPECT_DOUBLE_EQ(saldo(cuenta), 0.0) << "the deposit is taken back once";
    EXPECT_DOUBLE_EQ(sumaMovimientos(cuenta), 0.0);
    EXPECT_EQ(caja::consulta("SELECT count(*) FROM foliocaja WHERE foliocancelado = " + folio), "1");
    EXPECT_EQ(caja::consulta("SELECT usuariocancela FROM foliocaja WHERE folio = " + folio), uno.serie);
}

}  // namespace
