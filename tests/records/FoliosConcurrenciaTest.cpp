// Eight tellers registering at once for a while, one cart in twenty refused by the server after
// its folio was drawn: every folio number handed out in that time is in the folio register once,
// used when its cart was registered and "NO UTILIZADO", with its teller and time, when it was not.
// The duration is ZAFRE_FOLIOS_SEGUNDOS (20 by default).
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CajaPruebaTest.h"
#include "SegundaConexion.h"
#include "Valores.h"

namespace {

const int kCajeros = 8;

int segundos() {
    const char* v = std::getenv("ZAFRE_FOLIOS_SEGUNDOS");
    return v && std::atoi(v) > 0 ? std::atoi(v) : 20;
}

// What one teller drew: the folios its carts registered and those the server refused.
struct Turno {
    std::vector<long> registrados, rechazados;
    std::string error;   // anything other than the expected refusal
};

class FoliosConcurrenciaTest : public caja::CajaPrueba {
protected:
    prueba::Operador cajero{"FOL", {301, 312}};

    void SetUp() override { creaProductos(); }
    void TearDown() override { caja::borrar(ahorro, inversion, credito); }

    // One teller: a folio drawn in a transaction of its own, then a deposit and its cash count;
    // about one cart in twenty counts a peso short, and the commit refuses it.
    void registrar(int k, int contrato, std::chrono::steady_clock::time_point fin, Turno& t) const {
        prueba::SegundaConexion c(prueba::SegundaConexion::comoUsuario(
            cajero.login, cajero.password, "options='-c search_path=public," + prueba::env("ZAFRE_SUCURSAL") + "'"));
        std::mt19937 azar(1000 + k);
        const std::string hoy = Fecha::Today().textoBD();
        while (std::chrono::steady_clock::now() < fin) {
            PGresult* r = PQexec(c.get(), "SELECT utransaccionid(1)");
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                t.error = PQresultErrorMessage(r);
                PQclear(r);
                return;
            }
            const long folio = std::atol(PQgetvalue(r, 0, 0));
            PQclear(r);
            const bool falla = azar() % 20 == 0;
            const std::string f = std::to_string(folio);
            r = PQexec(c.get(), ("BEGIN; SELECT fdeposito(" + f + ", " + std::to_string(cliente) + ", 0, " +
                                 std::to_string(contrato) + ", '" + cajero.serie + "', '" + hoy + "', '" + ahorro +
                                 "', 10, 10, 'DEPOSITO'); SELECT itabulacion(1, 15, 1, " + (falla ? "9" : "10") +
                                 ", " + (falla ? "9" : "10") + ", '', '', '', " + f + ")")
                                    .c_str());
            const bool movimientos = PQresultStatus(r) == PGRES_TUPLES_OK;
            if (!movimientos) t.error = PQresultErrorMessage(r);
            PQclear(r);
            r = PQexec(c.get(), "COMMIT");
            const bool confirmado = PQresultStatus(r) == PGRES_COMMAND_OK;
            const std::string error = PQresultErrorMessage(r);
            PQclear(r);
            if (!movimientos) return;
            if (confirmado == falla) {
                t.error = "folio " + f + (falla ? ": the short count was registered" : ": " + error);
                return;
            }
            (confirmado ? t.registrados : t.rechazados).push_back(folio);
        }
    }
};

TEST_F(FoliosConcurrenciaTest, EveryFolioDrawnIsRegisteredOrLeftUnusedOnce) {
    std::vector<int> contratos;
    for (int k = 0; k < kCajeros; ++k) contratos.push_back(nuevoAhorro());
    std::vector<Turno> turnos(kCajeros);
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(segundos());
    std::vector<std::thread> hilos;
    for (int k = 0; k < kCajeros; ++k)
        hilos.emplace_back([&, k] { registrar(k, contratos[k], fin, turnos[k]); });
    for (auto& h : hilos) h.join();

    std::vector<long> todos;
    std::string registrados, rechazados;
    size_t nRegistrados = 0, nRechazados = 0;
    for (const auto& t : turnos) {
        nRegistrados += t.registrados.size();
        nRechazados += t.rechazados.size();
        ASSERT_EQ(t.error, "");
        todos.insert(todos.end(), t.registrados.begin(), t.registrados.end());
        todos.insert(todos.end(), t.rechazados.begin(), t.rechazados.end());
        for (long f : t.registrados) registrados += (registrados.empty() ? "" : ",") + std::to_string(f);
        for (long f : t.rechazados) rechazados += (rechazados.empty() ? "" : ",") + std::to_string(f);
    }
    ASSERT_FALSE(registrados.empty());
    ASSERT_FALSE(rechazados.empty()) << "about one cart in twenty is refused";
    EXPECT_EQ(std::set<long>(todos.begin(), todos.end()).size(), todos.size()) << "no folio is handed out twice";
    const long primero = *std::min_element(todos.begin(), todos.end());
    const long ultimo = *std::max_element(todos.begin(), todos.end());
    const std::string rango = std::to_string(primero) + ", " + std::to_string(ultimo);

    // Every number of the range, this test's or another's running beside it, is in the register
    // exactly once, used or not.
    EXPECT_EQ(caja::consulta("SELECT count(*) FROM generate_series(" + rango + ") n "
                             "WHERE (SELECT count(*) FROM foliotransaccion r WHERE r.sucursal = 1 AND r.folio = n) <> 1 "
                             "   OR NOT EXISTS (SELECT 1 FROM foliotransaccion r WHERE r.sucursal = 1 AND r.folio = n "
                             "                     AND r.estatus IN ('UTILIZADO', 'NO UTILIZADO'))"),
              "0");
    // This test's carts: each registered folio is used and holds its movements; each refused one
    // is not used, kept nothing, and says who drew it and when.
    EXPECT_EQ(caja::consulta("SELECT count(*) FROM foliotransaccion r JOIN foliocaja f ON f.folio = r.folio "
                             "WHERE r.sucursal = 1 AND r.folio IN (" + registrados + ") AND r.estatus = 'UTILIZADO' "
                             "AND r.serie = '" + cajero.serie + "' AND f.poliza IS NOT NULL"),
              std::to_string(nRegistrados));
    EXPECT_EQ(caja::consulta("SELECT count(*) FROM foliotransaccion r WHERE r.sucursal = 1 AND r.folio IN (" +
                             rechazados + ") AND r.estatus = 'NO UTILIZADO' AND r.serie = '" + cajero.serie +
                             "' AND r.sorteo > now() - interval '1 hour' "
                             "AND NOT EXISTS (SELECT 1 FROM foliocaja f WHERE f.folio = r.folio)"),
              std::to_string(nRechazados));
}

}  // namespace
