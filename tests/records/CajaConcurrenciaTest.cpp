// Two tellers at the same moment, each on a connection of their own: on one contract neither
// loses the other's update nor overdraws it, and a folio is never shared.
#include <libpq-fe.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "CajaPruebaTest.h"
#include "SegundaConexion.h"
#include "Transaccion.h"

namespace {

// A teller's own connection to the demo branch, independent of gConexion.
class Caja : public prueba::SegundaConexion {
public:
    explicit Caja(const prueba::Operador& op)
        : SegundaConexion(comoUsuario(op.login, op.password, "options='-c search_path=public,centro'")), serie(op.serie) {}

    // Runs a statement and returns its first cell, or the server's refusal after "ERROR: ".
    std::string valor(const std::string& sql) {
        PGresult* r = PQexec(c_, sql.c_str());
        std::string v = resultado(r);
        PQclear(r);
        return v;
    }
    std::string respuesta() {
        std::string v;
        while (PGresult* r = PQgetResult(c_)) {
            v = resultado(r);
            PQclear(r);
        }
        return v;
    }

    const std::string serie;

private:
    static std::string resultado(PGresult* r) {
        if (PQresultStatus(r) == PGRES_FATAL_ERROR) {
            const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            return std::string("ERROR: ") + (m ? m : "");
        }
        return PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    }
};

class CajaConcurrenciaTest : public caja::CajaPrueba {
protected:
    prueba::Operador uno{"CCA", {301, 312}};
    prueba::Operador dos{"CCB", {301, 312}};

    void SetUp() override { creaProductos(); }
    void TearDown() override {
        Transaccion().Clear();
        terminar();
    }

    // What a teller's registration of one movement sends, up to (not including) its COMMIT.
    std::string movimiento(const char* funcion, int folio, int contrato, double importe, const std::string& serie) const {
        const std::string i = std::to_string(importe);
        return std::string("BEGIN; SELECT ") + funcion + "(" + std::to_string(folio) + ", " + std::to_string(cliente) +
               ", 0, " + std::to_string(contrato) + ", '" + serie + "', '" + Fecha::Today().textoBD() + "', '" + ahorro +
               "', " + i + ", 0, ''); SELECT itabulacion(1, 15, " + (funcion[1] == 'r' ? "-1" : "1") + ", " + i + ", " +
               (funcion[1] == 'r' ? "-" : "") + i + ", '', '', '', " + std::to_string(folio) + ")";
    }
};

TEST_F(CajaConcurrenciaTest, TwoDepositsAtOnceOnOneContractBothCount) {
    const int contrato = nuevoAhorro(1000);
    Caja a(uno), b(dos);
    const int fa = std::stoi(a.valor("SELECT utransaccionid(1)"));
    const int fb = std::stoi(b.valor("SELECT utransaccionid(1)"));
    EXPECT_NE(fa, fb) << "two tellers drawing at once get folios of their own";

    a.valor(movimiento("fdeposito", fa, contrato, 100, a.serie));
    b.enviar(movimiento("fdeposito", fb, contrato, 250, b.serie));
    EXPECT_TRUE(b.esperando(300)) << "the second deposit waits for the first one's contract";
    EXPECT_EQ(a.valor("COMMIT"), "");
    EXPECT_EQ(b.respuesta().find("ERROR"), std::string::npos) << "and then goes on";
    EXPECT_EQ(b.valor("COMMIT"), "");
    EXPECT_DOUBLE_EQ(saldo(contrato), 1350) << "no update is lost";
    EXPECT_DOUBLE_EQ(saldo(contrato), sumaMovimientos(contrato));
}

TEST_F(CajaConcurrenciaTest, TwoWithdrawalsAtOnceCannotOverdrawTheContract) {
    const int contrato = nuevoAhorro(1000);
    Caja b(dos);
    const int fb = std::stoi(b.valor("SELECT utransaccionid(1)"));
    b.valor(movimiento("fretiro", fb, contrato, 700, b.serie));   // holds the contract

    // The other teller registers through the records, on gConexion, meanwhile.
    uno.conectar();
    gSucursalID = 1;
    gSerieUsuario = uno.serie;
    Retiro r;
    r.cliente = cliente;
    r.contrato = contrato;
    r.usuario = uno.serie;
    r.fecha = Fecha::Today();
    r.producto = ahorro;
    r.importe = 700;
    gMapRetiros[1] = r;
    Tabulacion t;
    t.sucursal = 1;
    t.instrumento = 15;
    t.cantidad = -1;
    t.valor = 700;
    t.importe = -700;
    t.modified = true;
    gMapTabulacion[1] = t;
    std::atomic<bool> terminado{false};
    std::string refusal;
    Transaccion transaccion;
    std::thread registro([&] {
        try {
            transaccion.Register();
        } catch (const ErrorZafre& e) {
            refusal = e.what();
            rollbackTransaction();
        }
        terminado = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(terminado) << "the registration waits for the withdrawal holding the contract";
    EXPECT_EQ(b.valor("COMMIT"), "");
    registro.join();

    EXPECT_EQ(refusal.find("Saldo insuficiente: el contrato "), 0u) << "refused on the balance the first one left: "
                                                                      << refusal;
    EXPECT_DOUBLE_EQ(saldo(contrato), 300);
    EXPECT_DOUBLE_EQ(saldo(contrato), sumaMovimientos(contrato));
    EXPECT_NE(transaccion.folio, fb);
}

TEST_F(CajaConcurrenciaTest, AFolioIsNotShared) {
    const int contrato = nuevoAhorro(1000);
    Caja a(uno), b(dos);
    const int fa = std::stoi(a.valor("SELECT utransaccionid(1)"));
    a.valor(movimiento("fdeposito", fa, contrato, 100, a.serie));
    b.enviar(movimiento("fdeposito", fa, contrato, 50, b.serie));   // the same folio, by mistake or design
    EXPECT_TRUE(b.esperando(300)) << "the second teller waits for the folio's owner";
    EXPECT_EQ(a.valor("COMMIT"), "");
    EXPECT_EQ(b.respuesta(), "ERROR: El folio " + std::to_string(fa) + " ya fue registrado: tome un folio nuevo");
    b.valor("ROLLBACK");
    EXPECT_DOUBLE_EQ(saldo(contrato), 1100);
    EXPECT_EQ(caja::consulta("SELECT serie FROM foliocaja WHERE folio = " + std::to_string(fa)), uno.serie);
}

TEST_F(CajaConcurrenciaTest, AnAuthorisationSpentByTwoTellersAtOnceIsSpentOnce) {
    // A loan of the test's client in force, its first instalment's interest to rebate 1.00 of.
    const int contrato = nuevoAhorro();
    const std::string prestamo = std::to_string(nuevoPrestamo(1, 1500));
    caja::consulta("BEGIN; CREATE TEMP TABLE n AS SELECT utransaccionid(1) AS folio; COMMIT;"
                   "SELECT fdispersacredito((SELECT folio FROM n), " + std::to_string(cliente) + ", 0, " +
                   std::to_string(contrato) + ", 'CJ1', current_date::text, '00', 0, 0, " + prestamo + ", 1500)");
    const std::string cuota = caja::consulta("SELECT amortizacionid FROM amortizacion WHERE noamortizacion = 1 AND prestamoid = " +
                                             prestamo);
    const std::string interes = caja::consulta("SELECT interesnormal FROM amortizacion WHERE amortizacionid = " + cuota);
    const std::string id = caja::consulta("SELECT iautorizacion(" + prestamo +
                                          ", 'ADM', '15/03/2031', 1, 0, 0, 'DOS CAJEROS', 0)");
    Caja a(uno), b(dos);
    // The first teller's payment with its rebate, up to its COMMIT; the second spends the key first.
    const std::string folio = a.valor("SELECT utransaccionid(1)");
    const std::string neto = "(" + interes + " - 1)";
    a.valor("BEGIN; SELECT fabonoprestamo(" + folio + ", " + std::to_string(cliente) + ", 0, 0, " + prestamo + ", '" +
            a.serie + "', current_date::text, 0, " + neto + ", 0, 0, " + neto + ", " + neto + ", 0); "
            "SELECT uamortizacion(" + cuota + ", 0, " + interes + ", 0, 0, 0, 1, 0); "
            "SELECT uautorizacionestatus(" + id + "); "
            "SELECT itabulacion(1, 15, 1, " + neto + ", " + neto + ", '', '', '', " + folio + ")");
    b.enviar("BEGIN; SELECT uautorizacionestatus(" + id + ")");
    EXPECT_TRUE(b.esperando(300)) << "the second teller waits for the first";
    EXPECT_EQ(a.valor("COMMIT"), "");
    EXPECT_EQ(b.respuesta(), "ERROR: La autorización ya fue utilizada: no puede usarse otra vez");
    b.valor("ROLLBACK");
    EXPECT_EQ(caja::consulta("SELECT a.estatus || ' ' || (a.abonoid = b.abonoid) FROM autorizacion a, abono b "
                             "WHERE a.autorizacionid = " + id + " AND b.folio = " + folio),
              "1 true")
        << "spent once, by the payment it rebated";
}

}  // namespace
