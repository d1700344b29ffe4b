// The ledger reports over the generated branch GRANDE: the general ledger of a closed and of the
// open month beside the plain "GROUP BY cuenta" over every line up to that month; the journal of
// a month beside plain SQL over the same lines; the chart-of-accounts report beside a plain
// select of the same range.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Directo.h"
#include "Medicion.h"
#include "Sesion.h"

namespace {

const int kAnioAbierto = 2026, kMesAbierto = 11;   // the generated branch's open period
const int kAnioCerrado = 2025, kMesCerrado = 11;   // a closed one a year before

// A report function, as a dialog's fill sends it (its rows read and dropped).
void consulta(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

}  // namespace

int main() {
    std::vector<bench::Fila> filas;
    try {
        bench::Directo a;
        const std::string esquema = bench::env("ZAFRE_SUCURSAL", "grande");
        const int sucursal = std::atoi(a.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'").c_str());
        if (sucursal == 0) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        conectar(bench::env("ZAFRE_PGHOST", "127.0.0.1"), bench::env("ZAFRE_PGPORT", "5439"),
                 bench::env("ZAFRE_PGDB", "zafre"), bench::env("ZAFRE_BENCH_USUARIO", "zafre_prueba"),
                 bench::env("ZAFRE_BENCH_PASSWORD", "prueba"));
        consulta("SET search_path = public, " + esquema);
        bench::Silencio silencio;

        // General ledger of one month (accumulated from January) beside every line up to it.
        for (const bool cerrado : {true, false}) {
            const int anio = cerrado ? kAnioCerrado : kAnioAbierto, mes = cerrado ? kMesCerrado : kMesAbierto;
            const std::string periodo = a.valor(sqlf("SELECT id FROM %s.periodo WHERE sucursal = %i AND ejercicio = %i "
                                                     "AND periodo = %i", esquema.c_str(), sucursal, anio, mes));
            if (periodo.empty()) throw std::runtime_error(sqlf("GRANDE no tiene el periodo %i/%i", mes, anio));
            const std::string suma = "SELECT cuenta, sum(cargo), sum(abono) FROM " + esquema +
                                     ".movipoliza WHERE periodo <= " + periodo + " GROUP BY cuenta";
            const std::string mayor = sqlf("select * from rlibrodemayor(%i,'','',%i,%i,%i);", sucursal, anio, mes, mes);
            filas.push_back(bench::comparar(sqlf("rlibrodemayor %i/%i %s", mes, anio, cerrado ? "cerrado" : "abierto"),
                                            [&] { consulta(mayor); }, [&] { a.run(suma); }, 1, 7, cerrado ? 0.1 : 1.5));
        }

        // The journal of a closed month, every type and series, beside the same lines in plain SQL.
        {
            const std::string desde = sqlf("%04d-%02d-01", kAnioCerrado, kMesCerrado);
            const std::string hasta = sqlf("%04d-%02d-30", kAnioCerrado, kMesCerrado);
            const std::string lineas =
                "SELECT z.numero, z.serie, z.tipo, z.fecha, m.cuenta, c.nombre, m.cargo, m.abono, m.concepto FROM " + esquema +
                ".poliza z JOIN " + esquema + ".movipoliza m ON m.poliza = z.id JOIN " + esquema +
                ".catalogo c ON c.cuenta = m.cuenta WHERE z.estatus = 1 AND z.fecha BETWEEN '" + desde + "' AND '" + hasta +
                "' ORDER BY z.fecha, z.tipo, z.numero, m.id";
            const std::string diario = sqlf("select * from rdiario(%i,'%s','%s','<','');", sucursal, desde.c_str(), hasta.c_str());
            filas.push_back(bench::comparar(sqlf("rdiario %i/%i vs SQL", kMesCerrado, kAnioCerrado), [&] { consulta(diario); },
                                            [&] { a.run(lineas); }, 1, 7, 1.5));
        }

        // The chart-of-accounts report of the whole chart beside a plain select of it.
        {
            const std::string plano = "SELECT * FROM " + esquema + ".catalogo ORDER BY cuenta COLLATE \"C\"";
            filas.push_back(bench::comparar("rcatalogo completo vs select", [&] { consulta("select * from rcatalogo('', '');"); },
                                            [&] { a.run(plano); }, 5, 7, 1.5));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_estados2c: %s\n", e.what());
        return 1;
    }
    const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
    bench::informe(filas, dir ? dir : "bench/results");
    return 0;
}
