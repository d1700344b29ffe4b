// The statement runner's cost: one stored-function call through ejecutar() (format, escape,
// trace, execute, keep the result) against a bare PQexec of the same text.
#include <cstdlib>
#include <string>

#include "Directo.h"
#include "Medicion.h"
#include "Sesion.h"
#include "Valores.h"

namespace {
using bench::env;
}  // namespace

// Opens the program's session and times two ways of sending one serverdate statement over that
// same connection, gConexion, so the server and the link weigh equally on both sides. A failed
// login ends with 1 before anything is measured.
int main() {
    try {
        conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
                 env("ZAFRE_BENCH_USUARIO", "zafre_prueba"), env("ZAFRE_BENCH_PASSWORD", "prueba"));
        registrarConexion(gConexion.get());
    } catch (const ErrorZafre& e) {
        std::fprintf(stderr, "bench_sesion: %s\n", e.what());
        return 1;
    }
    const std::string hoy = Fecha::Today().textoBD();
    // Built once outside the timing, while the runner's side formats and escapes on every call;
    // both texts must stay identical.
    const std::string texto = "select serverdate('" + hoy + "');";
    std::vector<bench::Fila> filas;
    {
        bench::Silencio silencio;
        filas.push_back(bench::comparar(
            "llamada por ejecutar() vs PQexec",
            [&] {
                ejecutar(sqlf("select serverdate('%s');", esc(hoy).c_str()));
                // Mirrors the atoi of the bare side, so each side pays for reading one cell.
                gResultado.intValue(0, 0);
                gResultado.clear();
            },
            [&] {
                PGresult* r = PQexec(gConexion.get(), texto.c_str());
                std::atoi(PQgetvalue(r, 0, 0));
                // The caller owns what PQexec returns; without this every repetition would leak a
                // result.
                PQclear(r);
            },
            2000, 15, 1.10));
    }
    // Only an unset variable gives the default folder; one set to empty is passed on as it is.
    const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
    bench::informe(filas, dir ? dir : "bench/results");
    return 0;
}
