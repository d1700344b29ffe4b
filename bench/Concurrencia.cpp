/*
 * Produces the load of the concurrent benchmarks and the pgbench figure to set beside it. Enlace
 * holds one connection, and porSegundo runs one thread per worker and turns their counts into a
 * rate. The pgbench command line takes its socket and port from the same settings as Enlace, so
 * both reach the same cluster. basePgbench(true) has to run before pgbench, which expects the
 * database to exist.
 */
#include "Concurrencia.h"

#include "Sesion.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Directo.h"
#include "Medicion.h"

namespace bench {

int segundosTurno() {
    // Text that is not a number reads as 0, and zero or less falls back to 30, even when rapido().
    const int s = std::atoi(env("ZAFRE_BENCH_SEGUNDOS", rapido() ? "1" : "30").c_str());
    return s > 0 ? s : 30;
}

Enlace::Enlace(const std::string& usuario, const std::string& bd, const std::string& password) {
    const char* claves[] = {"host", "port", "dbname", "user", "password", "client_encoding", nullptr};
    const std::string sock = env("ZAFRE_PGSOCK", "/var/lib/zafre/demo/sock"), puerto = env("ZAFRE_PGPORT", "5439");
    const char* valores[] = {sock.c_str(), puerto.c_str(), bd.c_str(), usuario.c_str(), password.c_str(), "LATIN1",
                             nullptr};
    c_ = PQconnectdbParams(claves, valores, 0);
    if (PQstatus(c_) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it. The
        // destructor does not run for a constructor that throws, hence the PQfinish here.
        const std::string error = PQerrorMessage(c_);
        PQfinish(c_);
        throw std::runtime_error(error);
    }
    // A user of the system logs in, as the program does: the server serves no other session.
    if (usuario != "postgres") registrarConexion(c_);
}

Enlace::~Enlace() { PQfinish(c_); }

std::string Enlace::run(const std::string& sql) {
    PGresult* r = PQexec(c_, sql.c_str());
    const ExecStatusType s = PQresultStatus(r);
    // Commands, empty results and a NULL cell all give "". The cell is copied because PQclear
    // frees it.
    std::string v = s == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    const std::string error = PQresultErrorMessage(r);
    PQclear(r);
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) throw std::runtime_error(error + sql.substr(0, 120));
    return v;
}

double porSegundo(int conexiones, int segundos, const std::function<long(int, std::atomic<bool>&)>& trabajo,
                  std::string& error) {
    std::atomic<bool> alto{false};
    // Sized before the threads start and never resized, so each worker writes its own slot without
    // a lock; the slots are read after the joins.
    std::vector<long> cuentas(conexiones, 0);
    std::vector<std::string> errores(conexiones);
    std::vector<std::thread> hilos;
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < conexiones; ++k)
        hilos.emplace_back([&, k] {
            // An exception that left the thread's function would end the whole program.
            try {
                cuentas[k] = trabajo(k, alto);
            } catch (const std::exception& e) {
                errores[k] = e.what();
                alto = true;
            }
        });
    std::this_thread::sleep_for(std::chrono::seconds(segundos));
    alto = true;
    for (auto& h : hilos) h.join();
    // Taken after the joins, so work finished after the stop counts along with its time: 610 in
    // 30.5 s is 20 per second, not 610 / 30.
    const double transcurridos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    long total = 0;
    for (int k = 0; k < conexiones; ++k) {
        total += cuentas[k];
        // Written just on failure, so the caller should pass `error` in empty.
        if (!errores[k].empty()) error = errores[k];
    }
    return total / transcurridos;
}

namespace {
std::string conexionPgbench() {
    return "-h " + env("ZAFRE_PGSOCK", "/var/lib/zafre/demo/sock") + " -p " + env("ZAFRE_PGPORT", "5439") +
           " -U postgres";
}
}  // namespace

void basePgbench(bool crear) {
    Enlace admin("postgres", "postgres");
    // DROP and CREATE DATABASE cannot run inside a transaction block, so each is a call of its
    // own, from a connection to another database.
    admin.run("DROP DATABASE IF EXISTS bench_pgbench");
    if (!crear) return;
    admin.run("CREATE DATABASE bench_pgbench");
    if (std::system(("pgbench -i -q " + conexionPgbench() + " bench_pgbench >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("pgbench -i falló");
}

double pgbench(int clientes, int segundos) {
    const std::string orden = "pgbench -c " + std::to_string(clientes) + " -j " + std::to_string(clientes) + " -T " +
                              std::to_string(segundos) + " " + conexionPgbench() + " bench_pgbench 2>/dev/null";
    FILE* p = popen(orden.c_str(), "r");
    if (!p) throw std::runtime_error("no se pudo ejecutar pgbench");
    std::string salida;
    char linea[512];
    while (std::fgets(linea, sizeof linea, p)) salida += linea;
    pclose(p);
    std::smatch m;
    // A missing tps line is what marks a failed run. "tps = 812.5" yields 812.5.
    if (!std::regex_search(salida, m, std::regex("tps = ([0-9.]+)"))) throw std::runtime_error("pgbench: " + salida);
    return std::atof(m[1].str().c_str());
}

}  // namespace bench
