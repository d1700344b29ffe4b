// The income statements by fiscal year and by branch, the entity statement and the figures
// validation over the generated branch GRANDE, each for a closed and for the open period beside
// the plain "SELECT cuenta, sum(cargo), sum(abono) ... GROUP BY cuenta" over every line of the
// branch up to that period, in the same run (the statement by year: up to the year's last period;
// by branch: every branch schema's lines).
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Directo.h"
#include "Medicion.h"
#include "Sesion.h"

namespace {

const int kAnio = 2026, kMes = 11;                 // GRANDE's open period
const int kAnioCerrado = 2025, kMesCerrado = 11;   // a closed one a year before

// Every line of the schemas up to a period (year * 100 + month), added up by account.
std::string sumaHasta(const std::vector<std::string>& esquemas, int clave) {
    std::string sql;
    for (const std::string& e : esquemas)
        sql += (sql.empty() ? "" : " UNION ALL ") + std::string("SELECT m.cuenta, sum(m.cargo), sum(m.abono) FROM ") + e +
               ".movipoliza m JOIN " + e + ".periodo q ON q.id = m.periodo WHERE q.clave <= " + std::to_string(clave) +
               " GROUP BY m.cuenta";
    return sql;
}

}  // namespace

int main() {
    std::vector<bench::Fila> filas;
    try {
        bench::Directo a;
        const std::string id = a.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'");
        if (id.empty()) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        const std::string esquema = bench::env("ZAFRE_SUCURSAL", "grande");
        std::vector<std::string> todas;
        {
            const std::string lista = a.valor("SELECT string_agg(lower(esquema), ',' ORDER BY id) FROM ssucursal(NULL::integer) "
                                              "WHERE estatus = 1 AND lower(esquema) IN (SELECT interno.fesquemassucursal())");
            for (size_t i = 0, j; i < lista.size(); i = j + 1) {
                j = lista.find(',', i);
                if (j == std::string::npos) j = lista.size();
                todas.push_back(lista.substr(i, j - i));
            }
        }
        conectar(bench::env("ZAFRE_PGHOST", "127.0.0.1"), bench::env("ZAFRE_PGPORT", "5439"), bench::env("ZAFRE_PGDB", "zafre"),
                 bench::env("ZAFRE_BENCH_USUARIO", "zafre_prueba"), bench::env("ZAFRE_BENCH_PASSWORD", "prueba"));
        registrarConexion(gConexion.get());
        ejecutar("SET search_path = public, " + esquema);
        gResultado.clear();

        bench::Silencio silencio;
        const auto medir = [&](const std::string& nombre, const std::string& sql, const std::string& ref, bool cerrado) {
            filas.push_back(bench::comparar(nombre + (cerrado ? " cerrado" : " abierto"),
                                            [&] { ejecutar(sql); gResultado.clear(); }, [&] { a.run(ref); }, 1, 5,
                                            cerrado ? 0.1 : 1.5));
        };
        for (const bool cerrado : {true, false}) {
            const int anio = cerrado ? kAnioCerrado : kAnio, mes = cerrado ? kMesCerrado : kMes;
            const std::string periodo = sqlf("%i,%i", anio, mes);
            medir(sqlf("redoresultados_ej %i", anio), sqlf("select * from redoresultados_ej(%s,%i,0);", id.c_str(), anio),
                  sumaHasta({esquema}, anio * 100 + 12), cerrado);
            medir("redoresultados_suc " + periodo, sqlf("select * from redoresultados_suc(%i,%i,0);", anio, mes),
                  sumaHasta(todas, anio * 100 + mes), cerrado);
            medir("restadoentidad " + periodo, sqlf("select * from restadoentidad(%s,%i,%i);", id.c_str(), anio, mes),
                  sumaHasta({esquema}, anio * 100 + mes), cerrado);
            medir("rvalidacioncifras " + periodo, sqlf("select * from rvalidacioncifras(%s,%i,%i);", id.c_str(), anio, mes),
                  sumaHasta({esquema}, anio * 100 + mes), cerrado);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_estados2b: %s\n", e.what());
        return 1;
    }
    const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
    bench::informe(filas, dir ? dir : "bench/results");
    return 0;
}
