// The cash desk's balance inquiries and the group payment over the generated branch GRANDE: each
// function called as the program calls it (as GRANDE's administrator, through the session layer)
// for the busiest case the branch has, beside plain SQL reading the same rows, in the same run.
// GRANDE is left as found.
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

void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

void medir(bench::Directo& a, const std::string& esquema, std::vector<bench::Fila>& filas) {
    conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
             env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    llamar("SET search_path = public, " + esquema);
    a.run("SET search_path = public, " + esquema);
    bench::Silencio silencio;
    const std::string hoy = a.valor("SELECT to_char(current_date, 'DD/MM/YYYY')");

    // The busiest cases: the contract with most movements, the client with most contracts, the
    // client with most loans in force, the loan with most payments, the largest group loan.
    const std::string contrato = a.valor("SELECT contratoid FROM movimiento GROUP BY 1 ORDER BY count(*) DESC LIMIT 1");
    const std::string dueno = a.valor("SELECT clienteid || ',''' || producto || '''' FROM contrato WHERE contratoid = " + contrato);
    const std::string cliente = a.valor("SELECT clienteid FROM contrato GROUP BY 1 ORDER BY count(*) DESC LIMIT 1");
    const std::string deudor = a.valor("SELECT cliente FROM prestamo WHERE estatus IN (3, 4) GROUP BY 1 ORDER BY count(*) DESC LIMIT 1");
    const std::string prestamo = a.valor("SELECT prestamoid FROM abono GROUP BY 1 ORDER BY count(*) DESC LIMIT 1");

    filas.push_back(bench::comparar(
        "sconsultasaldo del cliente con más contratos vs SQL",
        [&] { llamar("select * from sconsultasaldo(" + cliente + ",'" + hoy + "');"); },
        [&] {
            a.run("SELECT k.contratoid, k.producto, p.descripcion, coalesce((SELECT sum(m.deposito - m.retiro) FROM movimiento m "
                  "WHERE m.contratoid = k.contratoid AND m.fecha <= current_date), 0) FROM contrato k JOIN productop p ON "
                  "p.clave = k.producto WHERE k.clienteid = " + cliente + " ORDER BY k.producto, k.nocontrato");
        },
        20, 5, 1.5));
    filas.push_back(bench::comparar(
        "sconsultasaldod del contrato con más movimientos vs SQL",
        [&] { llamar("select * from sconsultasaldod(" + dueno + ", " + contrato + ");"); },
        [&] {
            a.run("SELECT m.fecha, m.serie, m.folio, m.deposito, m.retiro, m.saldo FROM movimiento m WHERE m.contratoid = " +
                  contrato + " ORDER BY m.movimientoid");
        },
        20, 5, 1.5));
    filas.back().nota = std::to_string(a.run("SELECT 1 FROM movimiento WHERE contratoid = " + contrato)) + " movimientos";
    if (!deudor.empty())
        filas.push_back(bench::comparar(
            "sconsultasaldoprestamos del cliente con más préstamos vigentes vs SQL",
            [&] { llamar("select * from sconsultasaldoprestamos(" + deudor + ",'" + hoy + "');"); },
            [&] {
                a.run("SELECT p.prestamoid, sum(a.capital - a.pagocapital), sum(a.interesnormal - a.pagointeres) FILTER "
                      "(WHERE a.fecha <= current_date), sum(a.interesmoratorio - a.pagomoratorio) FROM prestamo p JOIN amortizacion a "
                      "ON a.prestamoid = p.prestamoid WHERE p.cliente = " + deudor + " AND p.estatus IN (3, 4) GROUP BY 1 ORDER BY 1");
            },
            20, 5, 1.5));
    if (!prestamo.empty()) {
        filas.push_back(bench::comparar(
            "sconsultasaldoprestamosd del préstamo con más abonos vs SQL",
            [&] { llamar("select * from sconsultasaldoprestamosd(" + prestamo + ");"); },
            [&] {
                a.run("SELECT a.fecha, a.serie, a.folio, a.capital, a.interesnormal, a.interesmoratorio, a.iva, "
                      "sum(a.capital) OVER (ORDER BY a.fecha, a.abonoid) FROM abono a WHERE a.prestamoid = " + prestamo +
                      " AND a.estatus = 1 ORDER BY a.fecha, a.abonoid");
            },
            20, 5, 1.5));
        filas.push_back(bench::comparar(
            "sconsultasaldoprestamosdgrupales del mismo préstamo vs SQL",
            [&] { llamar("select * from sconsultasaldoprestamosdgrupales(" + prestamo + ");"); },
            [&] {
                a.run("SELECT a.folio, sum(a.capital), sum(a.interesnormal), sum(a.interesmoratorio), sum(a.iva) FROM prestamo g "
                      "JOIN prestamo m ON m.grupo = g.grupo AND m.nosolicitud = g.nosolicitud JOIN abono a ON "
                      "a.prestamoid = m.prestamoid AND a.estatus = 1 WHERE g.prestamoid = " + prestamo + " GROUP BY 1 ORDER BY 1");
            },
            20, 5, 1.5));
    }
    // The busiest group payment is a group of 24 members: the generated branch has smaller groups,
    // so its largest one is filled up to 24 with copies of a member's loan and schedule, removed
    // once measured.
    const std::string miembro = a.valor(
        "SELECT m.prestamoid FROM prestamo m WHERE m.estatus IN (3, 4) AND m.clave <> '' AND m.grupo > 1 "
        "ORDER BY (SELECT count(*) FROM prestamo o WHERE o.grupo = m.grupo AND o.nosolicitud = m.nosolicitud) DESC, "
        "m.prestamoid LIMIT 1");
    if (!miembro.empty()) {
        const std::string copias = a.valor(
            "WITH n AS (SELECT count(*) AS c FROM prestamo o JOIN prestamo m ON o.grupo = m.grupo AND o.nosolicitud = m.nosolicitud "
            "WHERE m.prestamoid = " + miembro + "), "
            "nuevos AS (INSERT INTO prestamo OVERRIDING SYSTEM VALUE SELECT (jsonb_populate_record(NULL::prestamo, to_jsonb(p) || jsonb_build_object("
            "'prestamoid', nextval(pg_get_serial_sequence('prestamo', 'prestamoid')), 'integrante', p.integrante + g, "
            "'clave', left(p.clave, 8) || '-B' || g))).* FROM prestamo p, n, generate_series(1, 24 - n.c) g "
            "WHERE p.prestamoid = " + miembro + " RETURNING prestamoid), "
            "cuotas AS (INSERT INTO amortizacion OVERRIDING SYSTEM VALUE SELECT (jsonb_populate_record(NULL::amortizacion, to_jsonb(z) || jsonb_build_object("
            "'amortizacionid', nextval(pg_get_serial_sequence('amortizacion', 'amortizacionid')), 'prestamoid', nuevos.prestamoid))).* "
            "FROM amortizacion z, nuevos WHERE z.prestamoid = " + miembro + ") "
            "SELECT coalesce(string_agg(prestamoid::text, ','), '0') FROM nuevos");
        const std::string grupo = a.valor("SELECT cliente || ',''' || clave || '''' FROM prestamo WHERE prestamoid = " + miembro);
        filas.push_back(bench::comparar(
            "scalculopagogrupo de un grupo de 24 integrantes vs SQL",
            [&] { llamar("select * from scalculopagogrupo(" + grupo + ");"); },
            [&] {
                a.run("SELECT m.prestamoid, a.noamortizacion, a.capital - a.pagocapital, a.interesnormal - a.pagointeres FROM "
                      "prestamo x JOIN prestamo m ON m.grupo = x.grupo AND m.nosolicitud = x.nosolicitud AND m.estatus IN (3, 4) "
                      "CROSS JOIN LATERAL (SELECT * FROM amortizacion z WHERE z.prestamoid = m.prestamoid AND "
                      "(z.pagocapital < z.capital OR z.pagointeres < z.interesnormal) ORDER BY z.noamortizacion LIMIT 1) a "
                      "WHERE (x.cliente, x.clave) = (" + grupo + ")");
            },
            20, 5, 1.5));
        filas.back().nota = a.valor("SELECT count(*) FROM scalculopagogrupo(" + grupo + ")") + " integrantes";
        a.run("DELETE FROM amortizacion WHERE prestamoid IN (" + copias + ")");
        a.run("DELETE FROM prestamo WHERE prestamoid IN (" + copias + ")");
    }
    desconectar();
}

}  // namespace

int main() {
    std::vector<bench::Fila> filas;
    int rc = 0;
    try {
        bench::Directo a(true);
        if (a.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'").empty())
            throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        medir(a, env("ZAFRE_SUCURSAL", "grande"), filas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_caja_prestamos: %s\n", e.what());
        rc = 1;
    }
    if (rc == 0) bench::informe(filas, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
    return rc;
}
