// The statement forms and the account balances over the generated branch GRANDE: the income
// statement, the sources and uses, the ratios and the account balances, each for a closed period
// and for the open one, beside the plain "GROUP BY cuenta" over every voucher line up to that
// period in the same run (targets: 0.1 of it closed, 1.5 open).
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Directo.h"
#include "Medicion.h"
#include "Sesion.h"

namespace {

struct Corte {
    int anio, mes;
    bool cerrado;
};

const Corte kCortes[] = {{2025, 11, true}, {2026, 11, false}};

const char* const kLlamadas[][2] = {
    {"fedoresultados", "SELECT * FROM fedoresultados(%2$i,%3$i,%1$i,0);"},
    {"rorigen_aplicacion", "SELECT * FROM rorigen_aplicacion(%1$i,%2$i,%3$i,0);"},
    {"rrazones", "SELECT * FROM rrazones(%1$i,%2$i,%3$i,0);"},
    {"ssaldoctas", "select * from ssaldoctas(%2$i,%3$i,'0','99999',0,%1$i);"},
};

}  // namespace

int main() {
    std::vector<bench::Fila> filas;
    try {
        bench::Directo a;
        const int sucursal = std::atoi(a.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'").c_str());
        if (sucursal == 0) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        const std::string esquema = bench::env("ZAFRE_SUCURSAL", "grande");
        conectar(bench::env("ZAFRE_PGHOST", "127.0.0.1"), bench::env("ZAFRE_PGPORT", "5439"), bench::env("ZAFRE_PGDB", "zafre"),
                 bench::env("ZAFRE_BENCH_USUARIO", "zafre_prueba"), bench::env("ZAFRE_BENCH_PASSWORD", "prueba"));
        registrarConexion(gConexion.get());
        ejecutar("SET search_path = public, " + esquema);
        gResultado.clear();
        bench::Silencio silencio;
        for (const Corte& c : kCortes) {
            // Voucher lines carry their period's id, and ids follow the periods' order.
            const std::string hasta = a.valor(sqlf("SELECT id FROM %s.periodo WHERE sucursal = %i AND ejercicio = %i AND periodo = %i",
                                                   esquema.c_str(), sucursal, c.anio, c.mes));
            if (hasta.empty()) throw std::runtime_error(sqlf("la sucursal no tiene el periodo %i/%i", c.mes, c.anio));
            const std::string referencia = "SELECT cuenta, sum(cargo), sum(abono) FROM " + esquema +
                                           ".movipoliza WHERE periodo <= " + hasta + " GROUP BY cuenta";
            for (const auto& llamada : kLlamadas) {
                const std::string sql = sqlf(llamada[1], sucursal, c.anio, c.mes);
                filas.push_back(bench::comparar(sqlf("%s %i/%i %s", llamada[0], c.mes, c.anio, c.cerrado ? "cerrado" : "abierto"),
                                                [&] { ejecutar(sql); gResultado.clear(); }, [&] { a.run(referencia); }, 1, 7,
                                                c.cerrado ? 0.1 : 1.5));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_estados2a: %s\n", e.what());
        return 1;
    }
    const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
    bench::informe(filas, dir ? dir : "bench/results");
    return 0;
}
