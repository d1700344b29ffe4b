// The server's module check on a cheap reader: one authorisation by id, called by a user of the
// system that holds the reader's module (the server checks its EXECUTE privilege through the
// module's role), against a twin of the same reader open to every user of the system (same
// owner, same body), called by the same user on the same connection.
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Directo.h"
#include "Medicion.h"
#include "Sesion.h"

namespace {
using bench::env;

const char* const kTwin = "public.bench_sautorizacion_sin_permiso";

// The reader's definition under the twin's name, executable by every user of the system.
void creaGemelo(bench::Directo& admin) {
    admin.run(std::string("DROP FUNCTION IF EXISTS ") + kTwin + "(bigint); SET search_path = public, " +
              env("ZAFRE_SUCURSAL", "centro"));
    const std::string def = admin.valor(
        "SELECT replace(pg_get_functiondef('public.sautorizacion(bigint)'::regprocedure), "
        "'public.sautorizacion(', '" + std::string(kTwin) + "(')");
    admin.run(def);
    admin.run(std::string("ALTER FUNCTION ") + kTwin + "(bigint) OWNER TO zafre_owner; " +
              "REVOKE ALL ON FUNCTION " + kTwin + "(bigint) FROM PUBLIC; " +
              "GRANT EXECUTE ON FUNCTION " + kTwin + "(bigint) TO zafre_usuarios");
}

void consulta(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const std::string error = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(error);
    }
    PQclear(r);
}
}  // namespace

int main() {
    std::vector<bench::Fila> filas;
    try {
        bench::Directo admin;
        creaGemelo(admin);
        const std::string cadena = "host=" + env("ZAFRE_PGHOST", "127.0.0.1") + " port=" + env("ZAFRE_PGPORT", "5439") +
                                   " dbname=" + env("ZAFRE_PGDB", "zafre") + " user=" +
                                   env("ZAFRE_BENCH_USUARIO", "zafre_prueba") + " password=" +
                                   env("ZAFRE_BENCH_PASSWORD", "prueba");
        PGconn* c = PQconnectdb(cadena.c_str());
        if (PQstatus(c) != CONNECTION_OK) {
            const std::string error = PQerrorMessage(c);
            PQfinish(c);
            throw std::runtime_error(error);
        }
        // Logged in as the program logs in: the server serves no other session.
        try {
            registrarConexion(c);
        } catch (...) {
            PQfinish(c);
            throw;
        }
        PQclear(PQexec(c, ("SET search_path = public, " + env("ZAFRE_SUCURSAL", "centro")).c_str()));
        const std::string id = admin.valor("SELECT coalesce(min(autorizacionid), 1) FROM " +
                                           env("ZAFRE_SUCURSAL", "centro") + ".autorizacion");
        try {
            consulta(c, "SELECT * FROM sautorizacion(" + id + "::bigint)");   // the user does hold the module
            filas.push_back(bench::comparar(
                "lector con permiso vs el mismo abierto a todos",
                [&] { consulta(c, "SELECT * FROM sautorizacion(" + id + "::bigint)"); },
                [&] { consulta(c, std::string("SELECT * FROM ") + kTwin + "(" + id + "::bigint)"); },
                2000, 15, 1.10));
        } catch (...) {
            PQfinish(c);
            admin.run(std::string("DROP FUNCTION IF EXISTS ") + kTwin + "(bigint)");
            throw;
        }
        PQfinish(c);
        admin.run(std::string("DROP FUNCTION IF EXISTS ") + kTwin + "(bigint)");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_permiso: %s\n", e.what());
        return 1;
    }
    const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
    bench::informe(filas, dir ? dir : "bench/results");
    return 0;
}
