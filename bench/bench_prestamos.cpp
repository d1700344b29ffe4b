// The schedule engine: computing and storing the schedules of 10,000 loans of 52 weekly
// instalments (520,000 rows), against inserting the same number of rows into the same table
// with one set-based INSERT ... SELECT from generate_series.
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "Medicion.h"

namespace {

std::string env(const char* n, const char* defecto) {
    const char* v = std::getenv(n);
    return v && *v ? v : defecto;
}

const char* const kEsquema = "bench_prestamos";
const int kPrestamos = 10000;
const int kAmortizaciones = 52;

// The administrator's connection over the cluster's socket: the bench builds its own branch.
class Admin {
public:
    Admin() {
        const std::string cadena = "host=" + env("ZAFRE_PGSOCK", "/var/lib/zafre/demo/sock") +
                                   " port=" + env("ZAFRE_PGPORT", "5439") + " dbname=" + env("ZAFRE_PGDB", "zafre") +
                                   " user=postgres";
        c_ = PQconnectdb(cadena.c_str());
        if (PQstatus(c_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c_));
    }
    ~Admin() { PQfinish(c_); }
    std::string ejecuta(const std::string& sql) {
        PGresult* r = PQexec(c_, sql.c_str());
        const ExecStatusType s = PQresultStatus(r);
        std::string valor = s == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        std::string error = PQresultErrorMessage(r);
        PQclear(r);
        if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) throw std::runtime_error(error + sql.substr(0, 200));
        return valor;
    }

private:
    PGconn* c_;
};

}  // namespace

int main() {
    try {
        Admin db;
        const std::string e = kEsquema;
        db.ejecuta("SET client_min_messages = warning; DROP SCHEMA IF EXISTS " + e + " CASCADE; SET ROLE zafre_owner; "
                   "SELECT interno.fcreaesquemasucursal('" + e + "'); RESET ROLE;");
        db.ejecuta("SET search_path = public, " + e + ";");
        db.ejecuta("DELETE FROM productoa WHERE clave = 'BNCH'; "
                   "SELECT iproductoac('BNCH', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', "
                   "'', '', '', '', 0, 0, 3, 5, 1, '', 2, 'BENCH', 48.0, 96.0, 2, 90, 1, 0, 0, 0.0, 0, 0, 0, 0, 0, 1, 1);");
        // 10,000 weekly loans of different amounts, rates and dates; a few non-working days in their terms.
        db.ejecuta("INSERT INTO prestamo (sucursalid, producto, gestor, grupo, cliente, estatus, finalidad, clasificacion, "
                   "condicionpago, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento, "
                   "fechaprimerpago, periododias, promotor, monto, fecha, nosolicitud) "
                   "SELECT 1, 'BNCH', 'GES', 1, g, 1, 1, 1, 1, " + std::to_string(kAmortizaciones) +
                   ", 24 + g % 40, 96, date '2031-01-06' + g % 90, date '2031-01-06', date '2031-01-13' + g % 90, 7, "
                   "'PRO', 1000 + (g * 37) % 49000, date '2031-01-01', g FROM generate_series(1, " +
                   std::to_string(kPrestamos) + ") g;");
        db.ejecuta("INSERT INTO inhabil (sucursal, fecha, concepto) SELECT 1, d, 'BENCH' FROM "
                   "(VALUES (date '2031-02-05'), ('2031-03-21'), ('2031-05-01'), ('2031-09-16'), ('2031-11-02'), "
                   "('2031-12-25')) v(d) ON CONFLICT DO NOTHING;");
        db.ejecuta("ANALYZE prestamo;");

        std::vector<bench::Fila> filas;
        bench::Fila f = bench::comparar(
            "tablas de 10,000 prestamos x 52 vs INSERT generate_series",
            [&] {
                db.ejecuta("TRUNCATE amortizacion;");
                db.ejecuta("SELECT pgeneraamortizaciones(ARRAY(SELECT prestamoid FROM prestamo));");
            },
            [&] {
                db.ejecuta("TRUNCATE amortizacion;");
                db.ejecuta("INSERT INTO amortizacion (prestamoid, noamortizacion, fecha, saldo, capital, interesnormal, "
                           "iva, total) SELECT p.prestamoid, k, p.fechaprimerpago + (k - 1) * 7, p.monto - k * 10, 10, "
                           "5, 0.80, 15.80 FROM prestamo p CROSS JOIN generate_series(1, " +
                           std::to_string(kAmortizaciones) + ") k;");
            },
            1, 3, 3.0);
        const std::string filasEscritas = db.ejecuta("SELECT count(*) FROM amortizacion;");
        db.ejecuta("TRUNCATE amortizacion; SELECT pgeneraamortizaciones(ARRAY(SELECT prestamoid FROM prestamo));");
        const std::string cuadra = db.ejecuta(
            "SELECT count(*) FILTER (WHERE s <> monto) FROM (SELECT p.monto, sum(a.capital) s FROM prestamo p "
            "JOIN amortizacion a USING (prestamoid) GROUP BY p.prestamoid, p.monto) x;");
        f.nota = filasEscritas + " filas; prestamos que no cuadran: " + cuadra;
        filas.push_back(f);

        db.ejecuta("RESET search_path; SET client_min_messages = warning; DROP SCHEMA " + e +
                   " CASCADE; DELETE FROM public.productoa WHERE clave = 'BNCH'; "
                   "DELETE FROM public.inhabil WHERE concepto = 'BENCH';");
        const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
        bench::informe(filas, dir ? dir : "bench/results");
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "bench_prestamos: %s\n", ex.what());
        return 1;
    }
    return 0;
}
