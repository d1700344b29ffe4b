// Login to main window ready: the login's statements (connection, search path, branch, series,
// version, date and session) and every start-up cache, through the login and the loaders, against
// the same statements sent by bare libpq, each cell read once, in the same run. No window is shown.
// It logs in to the generated branch GRANDE as its administrator: 50 branches, 500 users, 3,000
// ledger accounts, about 200 products and 2,500 municipalities to load.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "AperturaSesion.h"
#include "Caches.h"
#include "Directo.h"
#include "Medicion.h"
#include "Sesion.h"
#include "Valores.h"

namespace {

using bench::env;

// Every cell of a result, read as the loaders read them.
size_t leer(PGresult* r) {
    size_t n = 0;
    for (int i = 0; i < PQntuples(r); ++i)
        for (int c = 0; c < PQnfields(r); ++c) n += std::strlen(PQgetvalue(r, i, c));
    return n;
}

}  // namespace

int main() {
    gServidor = env("ZAFRE_PGHOST", "127.0.0.1");
    gPuerto = env("ZAFRE_PGPORT", "5439");
    gBD = env("ZAFRE_PGDB", "zafre");
    gSucursal = env("ZAFRE_SUCURSAL", "grande");
    const std::string usuario = env("ZAFRE_BENCH_LOGIN", "GRANDE");
    const std::string password = env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande");

    // The statements of one login and load, as the program sends them (taken from a first run).
    std::vector<std::string> sentencias;
    try {
        bench::Silencio silencio;
        gObservadorSentencias = [&](const std::string& s) { sentencias.push_back(s); };
        if (AbrirSesion(usuario, password) != AperturaSesion::Conectado) throw ErrorZafre("el servidor rechazó la sesión");
        LoadReferenceData();
        gObservadorSentencias = nullptr;
        desconectar();
    } catch (const ErrorZafre& e) {
        std::fprintf(stderr, "bench_login: %s\n", e.what());
        return 1;
    }

    const char* claves[] = {"host", "port", "dbname", "user", "password", "connect_timeout", "application_name", nullptr};
    const char* valores[] = {gServidor.c_str(), gPuerto.c_str(), gBD.c_str(), usuario.c_str(), password.c_str(), "10",
                             "zafre", nullptr};
    std::vector<bench::Fila> filas;
    size_t leidos = 0;
    {
        bench::Silencio silencio;
        filas.push_back(bench::comparar(
            "login y catálogos vs libpq",
            [&] {
                AbrirSesion(usuario, password);
                LoadReferenceData();
                desconectar();
            },
            [&] {
                PGconn* c = PQconnectdbParams(claves, valores, 0);
                PQsetClientEncoding(c, "LATIN1");
                for (const std::string& s : sentencias) {
                    PGresult* r = PQexec(c, s.c_str());
                    leidos += leer(r);
                    PQclear(r);
                }
                PQfinish(c);
            },
            5, 9, 1.5));
    }
    filas.back().nota = std::to_string(sentencias.size()) + " sentencias, " + std::to_string(gNumSucursales) +
                        " sucursales, " + std::to_string(gNumUsuarios) + " usuarios, " + std::to_string(gNumModulos) +
                        " módulos, " + std::to_string(gNumCatalogo) + " cuentas, " +
                        std::to_string(gNumProductop + gNumProductoa) + " productos";
    const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
    bench::informe(filas, dir ? dir : "bench/results");
    return leidos > 0 ? 0 : 1;
}
