// The schedule engine on the generated branch GRANDE: computing and storing the schedules of 10,000
// new loan applications of 52 weekly instalments (520,000 rows, beside the branch's own 60,000
// loans), against inserting the same number of rows into the same table with one set-based
// INSERT ... SELECT from generate_series. The applications, their schedules and the days off the
// benchmark adds are removed afterwards.
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Directo.h"
#include "Medicion.h"

namespace {

using bench::env;

const int kPrestamos = 10000;
const int kAmortizaciones = 52;


// What the benchmark adds carries this mark, so that the cleanup removes exactly it.
const char* const kMarca = "PRUEBA DE CARGA";

void limpiar(bench::Directo& db) {
    db.valor(std::string("DELETE FROM prestamo WHERE observaciones = '") + kMarca + "';"
               "DELETE FROM public.inhabil WHERE concepto = '" + kMarca + "';");
}

}  // namespace

int main() {
    try {
        bench::Directo db;
        const std::string sucursal = db.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'");
        if (sucursal.empty()) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        db.valor("SET search_path = " + env("ZAFRE_SUCURSAL", "grande") + ", public; SET client_min_messages = warning;");
        limpiar(db);
        const std::string marca = std::string("'") + kMarca + "'";
        const std::string prestamoSec = db.valor(
            "SELECT last_value FROM " + db.valor("SELECT pg_get_serial_sequence('prestamo', 'prestamoid')"));
        const std::string amortSec = db.valor(
            "SELECT last_value FROM " + db.valor("SELECT pg_get_serial_sequence('amortizacion', 'amortizacionid')"));
        std::vector<bench::Fila> filas;
        try {
            // 10,000 weekly applications of the branch's clients over its loan products, of different
            // amounts, rates and dates, numbered after its own; a few days off in their terms.
            db.valor("INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, cliente, estatus, finalidad, "
                       "clasificacion, condicionpago, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, "
                       "fechavencimiento, fechaprimerpago, periododias, promotor, monto, fecha, nosolicitud, observaciones) "
                       "SELECT " + sucursal + ", q.clave, 'GZZ', 'GZZ', 1, c.id, 1, q.finalidad, q.clasificacion, 1, " +
                       std::to_string(kAmortizaciones) + ", 24 + g % 40, 96, current_date + g % 90, current_date, "
                       "current_date + 7 + g % 90, 7, 'GZZ', 1000 + (g * 37) % 49000, current_date, n.ultimo + g, " + marca +
                       "  FROM generate_series(1, " + std::to_string(kPrestamos) + ") g"
                       "  CROSS JOIN (SELECT max(nosolicitud) AS ultimo FROM prestamo) n"
                       "  JOIN (SELECT id, row_number() OVER (ORDER BY id) AS k FROM cliente) c ON c.k = 1 + (g * 19) % 150000"
                       "  JOIN (SELECT clave, finalidad, clasificacion, row_number() OVER (ORDER BY clave) - 1 AS j, "
                       "               count(*) OVER () AS n FROM public.productoa WHERE clave ~ '^GC[0-9]{2}$') q"
                       "    ON q.j = g % q.n ORDER BY g;");
            db.valor("INSERT INTO public.inhabil (sucursal, fecha, concepto) SELECT " + sucursal + ", current_date + d, " +
                       marca + " FROM unnest(ARRAY[40, 95, 150, 230, 300, 380]) d ON CONFLICT DO NOTHING;");
            db.valor("ANALYZE prestamo;");
            const std::string nuevos = "SELECT prestamoid FROM prestamo WHERE observaciones = " + marca;
            // Each repetition writes in a transaction it rolls back: the next one starts from the same
            // table, and undoing costs nothing to either side.
            bench::Fila f = bench::comparar(
                "tablas de 10,000 prestamos x 52 vs INSERT generate_series",
                [&] { db.valor("BEGIN; SELECT pgeneraamortizaciones(ARRAY(" + nuevos + ")); ROLLBACK;"); },
                [&] {
                    db.valor("BEGIN; INSERT INTO amortizacion (prestamoid, noamortizacion, fecha, saldo, capital, "
                               "interesnormal, iva, total) SELECT p.prestamoid, k, p.fechaprimerpago + (k - 1) * 7, "
                               "p.monto - k * 10, 10, 5, 0.80, 15.80 FROM prestamo p CROSS JOIN generate_series(1, " +
                               std::to_string(kAmortizaciones) + ") k WHERE p.observaciones = " + marca + "; ROLLBACK;");
                },
                1, 3, 3.0);
            db.valor("SELECT pgeneraamortizaciones(ARRAY(" + nuevos + "));");
            const std::string filasEscritas =
                db.valor("SELECT count(*) FROM amortizacion WHERE prestamoid IN (" + nuevos + ");");
            const std::string cuadra = db.valor(
                "SELECT count(*) FILTER (WHERE s <> monto) FROM (SELECT p.monto, sum(a.capital) s FROM prestamo p "
                "JOIN amortizacion a USING (prestamoid) WHERE p.observaciones = " + marca +
                " GROUP BY p.prestamoid, p.monto) x;");
            f.nota = filasEscritas + " filas; prestamos que no cuadran: " + cuadra;
            filas.push_back(f);
        } catch (...) {
            db.valor("ROLLBACK;");   // a repetition that failed left its transaction open
            limpiar(db);
            throw;
        }
        limpiar(db);
        db.valor("VACUUM amortizacion, prestamo;");
        db.valor("SELECT setval(pg_get_serial_sequence('prestamo', 'prestamoid'), " + prestamoSec +
                   "), setval(pg_get_serial_sequence('amortizacion', 'amortizacionid'), " + amortSec + ");");
        const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
        bench::informe(filas, dir ? dir : "bench/results");
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "bench_prestamos: %s\n", ex.what());
        return 1;
    }
    return 0;
}
