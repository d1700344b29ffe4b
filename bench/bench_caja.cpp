// Teller registrations from 8 tellers at once for 30 seconds, each on a connection of its own:
// a folio drawn in its own transaction, then two deposits, one withdrawal and three lines of the
// cash count in one transaction, with the statement texts the cash-transaction record sends.
// Printed beside pgbench's built-in TPC-B-like transaction, 8 clients for 30 seconds, on a
// database of its own in the same cluster, in the same run. The two take turns twice, so that
// the machine's drift affects both alike; each figure is the mean of its two turns.
#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Medicion.h"
#include "Sesion.h"
#include "Valores.h"

namespace {

const int kCajeros = 8;
const int kSegundos = 30;
const char* const kProducto = "BCJ";

std::string env(const char* n, const char* defecto) {
    const char* v = std::getenv(n);
    return v && *v ? v : defecto;
}

class Enlace {
public:
    Enlace(const std::string& usuario, const std::string& bd) {
        const std::string cadena = "host=" + env("ZAFRE_PGSOCK", "/var/lib/zafre/demo/sock") + " port=" +
                                   env("ZAFRE_PGPORT", "5439") + " dbname=" + bd + " user=" + usuario +
                                   " client_encoding=LATIN1";
        c_ = PQconnectdb(cadena.c_str());
        if (PQstatus(c_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c_));
    }
    ~Enlace() { PQfinish(c_); }
    Enlace(const Enlace&) = delete;
    Enlace& operator=(const Enlace&) = delete;

    // Runs a statement; its first cell. A failure throws with the server's text.
    std::string run(const std::string& sql) {
        PGresult* r = PQexec(c_, sql.c_str());
        const ExecStatusType s = PQresultStatus(r);
        std::string v = s == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        const std::string error = PQresultErrorMessage(r);
        PQclear(r);
        if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) throw std::runtime_error(error + sql.substr(0, 120));
        return v;
    }

private:
    PGconn* c_;
};

// The product, one contract per teller (a client each, a large balance) and their ids.
std::vector<int> preparar(Enlace& admin) {
    admin.run("SET search_path = public, centro");
    admin.run(std::string("SELECT iproductopc('") + kProducto +
              "', '2101-01', '', '', '', '', '', 1, '', 'AHORRO DE LA PRUEBA DE CARGA', 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
              "0, '', '') WHERE NOT EXISTS (SELECT 1 FROM productop WHERE clave = '" + kProducto + "')");
    std::vector<int> contratos;
    for (int k = 0; k < kCajeros; ++k) {
        const std::string cliente = std::to_string(11 + k);
        const int id = std::stoi(admin.run(
            std::string("SELECT icontrato(1, 'ADM', '") + kProducto + "', 0, " + cliente +
            ", 'ADM', 0, 0, current_date::text, current_date::text, 0, 0, 0, current_date::text, 0, 0, 0, 1)"));
        const std::string folio = admin.run("SELECT utransaccionid(1)");
        admin.run("BEGIN");
        admin.run("SELECT fdeposito(" + folio + ", " + cliente + ", 0, " + std::to_string(id) +
                  ", 'CJ1', current_date::text, '" + kProducto + "', 10000000, 0, 'SALDO INICIAL')");
        admin.run("SELECT itabulacion(1, 15, 1, 10000000, 10000000, '', '', '', " + folio + ")");
        admin.run("COMMIT");
        contratos.push_back(id);
    }
    return contratos;
}

// Everything the benchmark wrote, its folios' vouchers included.
void limpiar(Enlace& admin) {
    admin.run("SET search_path = public, centro; SET session_replication_role = replica");
    admin.run(std::string("CREATE TEMP TABLE f AS SELECT DISTINCT folio FROM movimiento WHERE producto = '") + kProducto +
              "'; CREATE TEMP TABLE z AS SELECT poliza FROM foliocaja WHERE folio IN (SELECT folio FROM f);"
              "DELETE FROM movipoliza WHERE poliza IN (SELECT poliza FROM z);"
              "DELETE FROM tabulacion WHERE transaccion IN (SELECT folio FROM f);"
              "DELETE FROM movimiento WHERE folio IN (SELECT folio FROM f);"
              "DELETE FROM foliocaja WHERE folio IN (SELECT folio FROM f);"
              "DELETE FROM poliza WHERE id IN (SELECT poliza FROM z);"
              "DELETE FROM contrato WHERE producto = '" + std::string(kProducto) + "';"
              "DELETE FROM productop WHERE clave = '" + kProducto + "';"
              "DROP TABLE f, z; RESET session_replication_role");
}

// One teller registering for kSegundos; the number of folios registered.
long cajero(int k, int contrato, std::atomic<bool>& alto, std::string& error) {
    try {
        Enlace c("CAJERO", env("ZAFRE_PGDB", "zafre"));
        c.run("SET search_path = public, centro");
        const std::string cliente = std::to_string(11 + k);
        const std::string hoy = Fecha::Today().textoBD();
        long n = 0;
        while (!alto) {
            c.run("BEGIN;");
            const std::string folio = c.run("SELECT * FROM utransaccionid(1);");
            c.run("COMMIT;");
            const long f = std::atol(folio.c_str());
            c.run("BEGIN;");
            c.run(sqlf("select * from fdeposito(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, '%s');", f,
                       std::atol(cliente.c_str()), 0L, static_cast<long>(contrato), "CJ1", hoy.c_str(), kProducto, 100.0,
                       100.0, "DEPOSITO EN VENTANILLA"));
            c.run(sqlf("select * from fdeposito(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, '%s');", f,
                       std::atol(cliente.c_str()), 0L, static_cast<long>(contrato), "CJ1", hoy.c_str(), kProducto, 50.0,
                       50.0, "AHORRO"));
            c.run(sqlf("select * from fretiro(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, '%s');", f,
                       std::atol(cliente.c_str()), 0L, static_cast<long>(contrato), "CJ1", hoy.c_str(), kProducto, 120.0,
                       0.0, "RETIRO"));
            c.run(sqlf("select itabulacion(%i, %i, %f, %f, %f,  '%s', '%s', '%s',%li);", 1, 4, 1.0, 100.0, 100.0, "", "",
                       "", f));
            c.run(sqlf("select itabulacion(%i, %i, %f, %f, %f,  '%s', '%s', '%s',%li);", 1, 5, 1.0, 50.0, 50.0, "", "",
                       "", f));
            c.run(sqlf("select itabulacion(%i, %i, %f, %f, %f,  '%s', '%s', '%s',%li);", 1, 7, -6.0, 20.0, -120.0, "",
                       "", "", f));
            c.run("COMMIT;");
            ++n;
        }
        return n;
    } catch (const std::exception& e) {
        error = e.what();
        alto = true;
        return 0;
    }
}

// Registrations per second of kCajeros tellers over kSegundos.
double registros(const std::vector<int>& contratos, std::string& error) {
    std::atomic<bool> alto{false};
    std::vector<long> cuentas(kCajeros, 0);
    std::vector<std::string> errores(kCajeros);
    std::vector<std::thread> hilos;
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < kCajeros; ++k)
        hilos.emplace_back([&, k] { cuentas[k] = cajero(k, contratos[k], alto, errores[k]); });
    std::this_thread::sleep_for(std::chrono::seconds(kSegundos));
    alto = true;
    for (auto& h : hilos) h.join();
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    long total = 0;
    for (int k = 0; k < kCajeros; ++k) {
        total += cuentas[k];
        if (!errores[k].empty()) error = errores[k];
    }
    return total / segundos;
}

std::string conexionPgbench() {
    return "-h " + env("ZAFRE_PGSOCK", "/var/lib/zafre/demo/sock") + " -p " + env("ZAFRE_PGPORT", "5439") +
           " -U postgres";
}

// pgbench's database of its own, initialised (scale 1) or dropped.
void basePgbench(bool crear) {
    Enlace admin("postgres", "postgres");
    admin.run("DROP DATABASE IF EXISTS bench_pgbench");
    if (!crear) return;
    admin.run("CREATE DATABASE bench_pgbench");
    if (std::system(("pgbench -i -q " + conexionPgbench() + " bench_pgbench >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("pgbench -i falló");
}

// pgbench's TPC-B-like transaction, kCajeros clients for kSegundos: transactions per second.
double pgbench() {
    const std::string orden = "pgbench -c " + std::to_string(kCajeros) + " -j " + std::to_string(kCajeros) + " -T " +
                              std::to_string(kSegundos) + " " + conexionPgbench() + " bench_pgbench 2>/dev/null";
    FILE* p = popen(orden.c_str(), "r");
    if (!p) throw std::runtime_error("no se pudo ejecutar pgbench");
    std::string salida;
    char linea[512];
    while (std::fgets(linea, sizeof linea, p)) salida += linea;
    pclose(p);
    std::smatch m;
    if (!std::regex_search(salida, m, std::regex("tps = ([0-9.]+)"))) throw std::runtime_error("pgbench: " + salida);
    return std::atof(m[1].str().c_str());
}

}  // namespace

int main() {
    try {
        Enlace admin("postgres", env("ZAFRE_PGDB", "zafre"));
        limpiar(admin);
        const std::vector<int> contratos = preparar(admin);
        basePgbench(true);
        double nuestro = 0, referencia = 0;
        std::string error;
        for (int turno = 0; turno < 2 && error.empty(); ++turno) {
            nuestro += registros(contratos, error) / 2;
            referencia += pgbench() / 2;
        }
        basePgbench(false);
        const int inconsistentes = std::stoi(admin.run(
            std::string("SELECT count(*) FROM contrato c WHERE c.producto = '") + kProducto +
            "' AND c.saldo <> (SELECT sum(m.deposito - m.retiro) FROM movimiento m WHERE m.contratoid = c.contratoid)"));
        limpiar(admin);
        if (!error.empty()) throw std::runtime_error("un cajero falló: " + error);
        if (inconsistentes != 0) throw std::runtime_error("hay saldos que no son la suma de sus movimientos");

        bench::Fila fila{"registro de caja, 8 cajeros (folio, 2 dep., 1 ret., 3 tab.)", 1.0 / nuestro, 1.0 / referencia,
                         2.0, ""};
        char nota[160];
        std::snprintf(nota, sizeof nota, "%.0f registros/s contra %.0f transacciones/s de pgbench", nuestro, referencia);
        fila.nota = nota;
        bench::informe({fila}, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
        return fila.cifra / fila.referencia <= fila.objetivo ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
