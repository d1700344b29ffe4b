// Two tellers at the same moment, each on a connection of their own: on one contract neither
// loses the other's update nor overdraws it, a folio is never shared, and a rebate's authorisation
// is spent once, only with the key its teller was told.
#include <libpq-fe.h>
#include <poll.h>

#include <atomic>
#include <cctype>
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
    // A loan of the test's client in force and a rebate of 1.00 of its first instalment's normal
    // interest granted by the administrator, with the key he tells the teller.
    struct Rebaja {
        std::string prestamo, cuota, interes, id, clave;
    };
    Rebaja rebaja(const std::string& motivo) {
        Rebaja r;
        const int contrato = nuevoAhorro();
        r.prestamo = std::to_string(nuevoPrestamo(1, 1500));
        caja::consulta("BEGIN; CREATE TEMP TABLE n AS SELECT utransaccionid(1) AS folio; COMMIT;"
                       "SELECT fdispersacredito((SELECT folio FROM n), " + std::to_string(cliente) + ", 0, " +
                       std::to_string(contrato) + ", 'CJ1', current_date::text, '00', 0, 0, " + r.prestamo + ", 1500)");
        r.cuota = caja::consulta("SELECT amortizacionid FROM amortizacion WHERE noamortizacion = 1 AND prestamoid = " +
                                 r.prestamo);
        r.interes = caja::consulta("SELECT interesnormal FROM amortizacion WHERE amortizacionid = " + r.cuota);
        r.id = caja::consulta("SELECT iautorizacion(" + r.prestamo + ", 'ADM', '15/03/2031', 1, 0, 0, '" + motivo + "', 0)");
        r.clave = caja::consulta("SELECT clave FROM autorizacion WHERE autorizacionid = " + r.id);
        return r;
    }
    // The individual payment window's registration of the first instalment's interest with 1.00
    // rebated, the authorisation spent with the key given (SQL text; empty: the id alone), up to
    // (not including) its COMMIT.
    std::string pagoConRebaja(const Rebaja& r, const std::string& folio, const std::string& serie,
                              const std::string& clave) const {
        const std::string neto = "(" + r.interes + " - 1)";
        return "BEGIN; SELECT fabonoprestamo(" + folio + ", " + std::to_string(cliente) + ", 0, 0, " + r.prestamo + ", '" +
               serie + "', current_date::text, 0, " + neto + ", 0, 0, " + neto + ", " + neto + ", 0); "
               "SELECT uamortizacion(" + r.cuota + ", 0, " + r.interes + ", 0, 0, 0, 1, 0); "
               "SELECT uautorizacionestatus(" + r.id + (clave.empty() ? "" : ", " + clave) + "); "
               "SELECT itabulacion(1, 15, 1, " + neto + ", " + neto + ", '', '', '', " + folio + ")";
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
    const Rebaja r = rebaja("DOS CAJEROS");
    Caja a(uno), b(dos);
    // The first teller's payment with its rebate, up to its COMMIT; the second spends the key first.
    const std::string folio = a.valor("SELECT utransaccionid(1)");
    a.valor(pagoConRebaja(r, folio, a.serie, "'" + r.clave + "'"));
    b.enviar("BEGIN; SELECT uautorizacionestatus(" + r.id + ", '" + r.clave + "')");
    EXPECT_TRUE(b.esperando(300)) << "the second teller waits for the first";
    EXPECT_EQ(a.valor("COMMIT"), "");
    EXPECT_EQ(b.respuesta(), "ERROR: La autorización ya fue utilizada: no puede usarse otra vez");
    b.valor("ROLLBACK");
    EXPECT_EQ(caja::consulta("SELECT a.estatus || ' ' || (a.abonoid = b.abonoid) FROM autorizacion a, abono b "
                             "WHERE a.autorizacionid = " + r.id + " AND b.folio = " + folio),
              "1 true")
        << "spent once, by the payment it rebated";
}

// A teller logged in at his own workstation (the cash desk's modules, not the one that grants
// authorisations) learns a rebate's key only from who granted it: the server shows him none, and
// his payment spending the authorisation by its id without that key is refused and leaves it
// pending; with the key he is told, typed as he may type it, the payment registers and spends it.
TEST_F(CajaConcurrenciaTest, ATellerSpendsARebatesAuthorisationOnlyWithTheKeyHeIsTold) {
    const Rebaja r = rebaja("CON SU CLAVE");
    Caja a(uno);
    const std::string leida = a.valor("SELECT coalesce(clave, '') FROM sautorizacion(" + r.id + "::bigint)");
    EXPECT_EQ(leida, "");
    const std::string sinClave = "No ha especificado la clave de la autorización " + r.id +
                                 ": capture la que le dio quien la otorgó";
    const struct {
        const char* caso;
        std::string clave;   // the call's second argument; empty: the id alone
        std::string mensaje;
    } rechazos[] = {
        {"by its id alone", "", sinClave},
        {"with the key he read by its id", "'" + leida + "'", sinClave},
        {"with a key of his own", "'ABCDEFGH'",
         "La clave capturada no es la de la autorización " + r.id + ": verifíquela con quien la otorgó"},
    };
    for (const auto& c : rechazos) {
        SCOPED_TRACE(c.caso);
        const std::string folio = a.valor("SELECT utransaccionid(1)");
        EXPECT_EQ(a.valor(pagoConRebaja(r, folio, a.serie, c.clave)), "ERROR: " + c.mensaje);
        a.valor("ROLLBACK");
        EXPECT_EQ(caja::consulta("SELECT a.estatus || ' ' || coalesce(a.abonoid::text, '-') || ' ' || x.bonificacionnormal "
                                 "FROM autorizacion a, amortizacion x WHERE a.autorizacionid = " + r.id +
                                 " AND x.amortizacionid = " + r.cuota),
                  "0 - 0.00")
            << "the authorisation stays pending and the instalment unrebated";
    }
    const std::string folio = a.valor("SELECT utransaccionid(1)");
    std::string tecleada = " " + r.clave + " ";
    for (auto& ch : tecleada) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::string pago = a.valor(pagoConRebaja(r, folio, a.serie, "'" + tecleada + "'"));
    EXPECT_EQ(pago.rfind("ERROR: ", 0), std::string::npos) << pago;
    EXPECT_EQ(a.valor("COMMIT"), "");
    EXPECT_EQ(caja::consulta("SELECT a.estatus || ' ' || a.usuariouso || ' ' || (a.abonoid = b.abonoid) || ' ' || "
                             "x.bonificacionnormal FROM autorizacion a, abono b, amortizacion x "
                             "WHERE a.autorizacionid = " + r.id + " AND b.folio = " + folio +
                             " AND x.amortizacionid = " + r.cuota),
              "1 " + uno.login + " true 1.00")
        << "spent by the teller, bound to the payment that rebates its instalment";
}

}  // namespace
