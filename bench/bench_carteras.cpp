// The loan portfolio reports over the generated branch GRANDE, each called as the program calls
// it (as GRANDE's administrator, through the session layer) beside plain SQL grouping the same
// rows to the same principal figures in the same run: balances and the bureau extract at the
// last generated day, the analytic file of that day's period, loans and recoveries over a year.
// Then the balances' grid and PDF as the dialog fills and writes them beside the bare call, and
// the bureau file as the dialog writes it beside one buffered write of the same bytes.
// Reads only: GRANDE is left as found.
#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Dialogos.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "Sesion.h"
#include "dlgBuroCredito.h"
#include "dlgSaldosPrestamosGrid.h"

namespace {

using bench::env;

void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

// Principal paid, balance, overdue principal and interest and days past due of every loan
// disbursed by a date, from its payments in force applied oldest instalment first: what the
// bureau's history needs at each month-end.
std::string posicion(const std::string& fecha) {
    const std::string d = "'" + fecha + "'::date";
    return "WITH pg AS (SELECT b.prestamoid, sum(b.capital) c, sum(b.interesnormal) i FROM abono b WHERE b.estatus = 1 "
           "AND b.fecha <= " + d + " AND NOT EXISTS (SELECT 1 FROM foliocaja f WHERE f.folio = b.folio AND f.estatus = 0) "
           "GROUP BY b.prestamoid), a AS (SELECT a.prestamoid, a.fecha, a.capital, a.interesnormal, coalesce(pg.c, 0) pc, "
           "coalesce(pg.i, 0) pi, sum(a.capital) OVER w - a.capital ca, sum(a.interesnormal) OVER w - a.interesnormal ia "
           "FROM amortizacion a JOIN prestamo p ON p.prestamoid = a.prestamoid AND p.estatus IN (3, 4, 6) "
           "AND coalesce(p.fechadispersion, p.fechaentrega) <= " + d + " LEFT JOIN pg ON pg.prestamoid = a.prestamoid "
           "WINDOW w AS (PARTITION BY a.prestamoid ORDER BY a.noamortizacion)), b AS (SELECT a.*, "
           "least(a.capital, greatest(0, a.pc - a.ca)) xc, least(a.interesnormal, greatest(0, a.pi - a.ia)) xi FROM a) "
           "SELECT b.prestamoid, sum(b.xc) pagado, sum(b.capital - b.xc) saldo, "
           "sum(b.capital - b.xc) FILTER (WHERE b.fecha < " + d + " AND (b.xc < b.capital OR b.xi < b.interesnormal)) cv, "
           "sum(b.interesnormal - b.xi) FILTER (WHERE b.fecha < " + d + " AND (b.xc < b.capital OR b.xi < b.interesnormal)) iv, "
           + d + " - min(b.fecha) FILTER (WHERE b.fecha < " + d + " AND (b.xc < b.capital OR b.xi < b.interesnormal)) dias "
           "FROM b GROUP BY b.prestamoid";
}

// The whole position of every loan disbursed by a date, every figure the reports show of it:
// besides the above, IVA paid and overdue, the default interest accrued by the date (what a
// settlement made by then kept, plus the interest on the principal still unpaid from the due date
// or that settlement) less what was paid of it, its IVA at the branch's rate, the interest
// accrued and not collected, the running instalment (the first not yet due, else the last), the
// last payment and whether the loan is in the overdue portfolio. One row per loan, with the
// columns of the server's position in its order, so that the two can be compared row for row.
std::string posicionCompleta(const std::string& fecha) {
    const std::string d = "'" + fecha + "'::date";
    const std::string desde = "CASE WHEN a.fechamoratorio <= " + d + " THEN greatest(a.fecha, a.fechamoratorio) ELSE a.fecha END";
    return "WITH p AS (SELECT p.prestamoid, p.monto, p.estatus, p.tasamoratoria, pr.diastraspaso, CASE WHEN pr.aplicaiva "
           "THEN coalesce(s.tasaiva::numeric, 16) END tasaiva, CASE WHEN fm.valor1 IN (360, 365) THEN fm.valor1::integer "
           "ELSE 360 END base FROM prestamo p JOIN productoa pr ON pr.clave = p.producto LEFT JOIN formula fm ON "
           "fm.formulaid = pr.formulamoratorio LEFT JOIN sucursal s ON s.id = p.sucursalid WHERE p.estatus IN (3, 4, 6) "
           "AND coalesce(p.fechadispersion, p.fechaentrega) <= " + d + "), "
           "pg AS (SELECT b.prestamoid, sum(b.capital) c, sum(b.interesnormal) i, sum(b.iva) v, sum(b.interesmoratorio) m, "
           "max(b.fecha) u FROM abono b WHERE b.estatus = 1 AND b.fecha <= " + d + " AND NOT EXISTS (SELECT 1 FROM "
           "foliocaja f WHERE f.folio = b.folio AND f.estatus = 0) GROUP BY b.prestamoid), "
           "a AS (SELECT a.*, p.tasamoratoria, p.base, least(a.capital, greatest(0, coalesce(pg.c, 0) - (sum(a.capital) "
           "OVER w - a.capital))) xc, least(a.interesnormal, greatest(0, coalesce(pg.i, 0) - (sum(a.interesnormal) OVER w "
           "- a.interesnormal))) xi, least(a.iva, greatest(0, coalesce(pg.v, 0) - (sum(a.iva) OVER w - a.iva))) xv, "
           "coalesce(lag(a.fecha) OVER w, a.fecha) ant, row_number() OVER (PARTITION BY a.prestamoid, a.fecha >= " + d +
           " ORDER BY a.noamortizacion) nf, row_number() OVER (PARTITION BY a.prestamoid ORDER BY a.noamortizacion DESC) nu "
           "FROM amortizacion a JOIN p ON p.prestamoid = a.prestamoid LEFT JOIN pg ON pg.prestamoid = a.prestamoid "
           "WINDOW w AS (PARTITION BY a.prestamoid ORDER BY a.noamortizacion)), "
           "x AS (SELECT a.*, a.fecha < " + d + " AND (a.xc < a.capital OR a.xi < a.interesnormal) atr, CASE WHEN "
           "a.fechamoratorio <= " + d + " THEN a.interesmoratorio ELSE 0 END + CASE WHEN a.capital > a.xc AND "
           "a.tasamoratoria > 0 AND " + d + " > " + desde + " THEN round((a.capital - a.xc) * a.tasamoratoria / 100 / "
           "a.base * (" + d + " - " + desde + "), 2) ELSE 0 END mor FROM a), "
           "s AS (SELECT x.prestamoid, sum(x.xc) pc, coalesce(sum(x.capital - x.xc) FILTER (WHERE atr), 0) cv, "
           "coalesce(sum(x.interesnormal - x.xi) FILTER (WHERE atr), 0) iv, coalesce(sum(x.iva - x.xv) FILTER (WHERE atr), 0) "
           "vv, sum(x.mor) mor, sum(CASE WHEN x.fecha < " + d + " THEN x.interesnormal - x.xi WHEN x.ant < " + d + " AND "
           "x.fecha > x.ant THEN greatest(0, round(x.interesnormal * (" + d + " - x.ant) / (x.fecha - x.ant), 2) - x.xi) "
           "ELSE 0 END) dev, count(*) FILTER (WHERE atr)::integer nv, coalesce(max(x.noamortizacion) FILTER (WHERE x.xc >= "
           "x.capital AND x.xi >= x.interesnormal), 0) ult, min(x.fecha) FILTER (WHERE atr) primera, "
           "coalesce(max(x.capital) FILTER (WHERE x.fecha >= " + d + " AND x.nf = 1), max(x.capital) FILTER (WHERE x.nu = 1)) "
           "ca, coalesce(max(x.interesnormal) FILTER (WHERE x.fecha >= " + d + " AND x.nf = 1), max(x.interesnormal) FILTER "
           "(WHERE x.nu = 1)) ia, coalesce(max(x.iva) FILTER (WHERE x.fecha >= " + d + " AND x.nf = 1), max(x.iva) FILTER "
           "(WHERE x.nu = 1)) va FROM x GROUP BY x.prestamoid) "
           "SELECT s.prestamoid, s.pc pagado, p.monto - s.pc saldo, s.cv, s.iv, s.vv, s.mor - least(s.mor, coalesce(pg.m, 0)) "
           "moratorio, coalesce(round((s.mor - least(s.mor, coalesce(pg.m, 0))) * p.tasaiva / 100, 2), 0) ivamoratorio, "
           "s.dev, s.nv, s.ult, coalesce(" + d + " - s.primera, 0) dias, s.primera, s.ca, s.ia, s.va, pg.u, p.estatus = 4 OR "
           "coalesce(" + d + " - s.primera, 0) > p.diastraspaso vencida FROM s JOIN p ON p.prestamoid = s.prestamoid LEFT JOIN "
           "pg ON pg.prestamoid = s.prestamoid";
}

// The balances report as of today, from the stored instalments as the cash desk shows them (what
// each holds paid, its settled default interest and the interest accruing since on the principal
// still owed) and the loans' payments in force: every column of rsaldoprestamos, one row per loan
// open today and the totals row, so that the two can be compared row for row. Written apart from
// the server's position, which rebuilds the same from what each payment applied.
std::string saldosHoy(const std::string& nombre) {
    const std::string desde = "greatest(a.fecha, coalesce(a.fechamoratorio, a.fecha))";
    return "WITH p AS (SELECT p.*, pr.diastraspaso, pr.aplicaiva, coalesce(s.tasaiva::numeric, 16) tasaiva, CASE WHEN "
           "fm.valor1 IN (360, 365) THEN fm.valor1::integer ELSE 360 END base FROM prestamo p JOIN productoa pr ON "
           "pr.clave = p.producto LEFT JOIN formula fm ON fm.formulaid = pr.formulamoratorio LEFT JOIN sucursal s ON "
           "s.id = p.sucursalid WHERE p.estatus IN (3, 4, 6) AND coalesce(p.fechadispersion, p.fechaentrega) <= current_date), "
           "a AS (SELECT a.*, a.fecha < current_date AND (a.pagocapital < a.capital OR a.pagointeres < a.interesnormal) atr, "
           "row_number() OVER (PARTITION BY a.prestamoid, a.fecha >= current_date ORDER BY a.noamortizacion) nf, "
           "row_number() OVER (PARTITION BY a.prestamoid ORDER BY a.noamortizacion DESC) nu, "
           "greatest(a.interesmoratorio + CASE WHEN a.capital > a.pagocapital AND p.tasamoratoria > 0 AND current_date > " +
           desde + " THEN round((a.capital - a.pagocapital) * p.tasamoratoria * (current_date - " + desde + ") / "
           "(100 * p.base), 2) ELSE 0 END - a.pagomoratorio, 0) mor, p.aplicaiva, p.tasaiva "
           "FROM amortizacion a JOIN p ON p.prestamoid = a.prestamoid), "
           "s AS (SELECT a.prestamoid, sum(a.pagocapital) pc, coalesce(sum(a.capital - a.pagocapital) FILTER (WHERE a.atr), 0) cv, "
           "coalesce(sum(a.interesnormal - a.pagointeres) FILTER (WHERE a.atr), 0) iv, "
           "coalesce(sum(a.iva - a.pagoiva) FILTER (WHERE a.atr), 0) vv, "
           "sum(a.mor + CASE WHEN a.aplicaiva THEN round(a.mor * a.tasaiva / 100, 2) ELSE 0 END) mv, "
           "count(*) FILTER (WHERE a.atr)::integer nv, coalesce(max(a.noamortizacion) FILTER (WHERE a.pagocapital >= a.capital "
           "AND a.pagointeres >= a.interesnormal), 0) ult, min(a.fecha) FILTER (WHERE a.atr) primera, "
           "coalesce(max(a.capital) FILTER (WHERE a.fecha >= current_date AND a.nf = 1), max(a.capital) FILTER (WHERE a.nu = 1)) ca, "
           "coalesce(max(a.interesnormal) FILTER (WHERE a.fecha >= current_date AND a.nf = 1), max(a.interesnormal) FILTER "
           "(WHERE a.nu = 1)) ia, coalesce(max(a.iva) FILTER (WHERE a.fecha >= current_date AND a.nf = 1), max(a.iva) FILTER "
           "(WHERE a.nu = 1)) va FROM a GROUP BY a.prestamoid), "
           "u AS (SELECT b.prestamoid, max(b.fecha) u FROM abono b WHERE b.estatus = 1 AND b.fecha <= current_date AND NOT "
           "EXISTS (SELECT 1 FROM foliocaja f WHERE f.folio = b.folio AND f.estatus = 0) GROUP BY b.prestamoid), "
           "r AS (SELECT btrim(k.clave)::text clave, " + nombre + "::text nombre, coalesce(g.nombre, '')::text grupo, "
           "p.promotor::text promotor, p.clave::text prestamo, p.fechaentrega entrega, p.fechavencimiento vencimiento, "
           "p.monto::numeric monto, s.ult, p.ciclo::integer ciclo, p.tasanormal::numeric tasa, p.noamortizaciones::integer plazo, "
           "1 integrantes, s.ca::numeric ca, s.ia::numeric ia, s.va::numeric va, (s.ca + s.ia + s.va)::numeric ta, "
           "(p.monto - s.pc)::numeric saldo, s.cv::numeric cv, s.iv::numeric iv, s.vv::numeric vv, s.mv::numeric mv, "
           "(s.cv + s.iv + s.vv + s.mv)::numeric tv, p.reciprocidad::numeric rec, coalesce(current_date - s.primera, 0) dias, "
           "s.nv, CASE WHEN p.estatus = 4 OR coalesce(current_date - s.primera, 0) > p.diastraspaso THEN 'VENCIDA' ELSE "
           "'VIGENTE' END cartera, p.producto::text producto, u.u ultimopago FROM s JOIN p ON p.prestamoid = s.prestamoid "
           "JOIN cliente k ON k.id = p.cliente LEFT JOIN grupo g ON g.id = p.grupo AND p.grupo > 1 "
           "LEFT JOIN u ON u.prestamoid = s.prestamoid WHERE p.monto - s.pc > 0) "
           "SELECT * FROM r UNION ALL SELECT '', '', '', '', '', NULL, NULL, coalesce(sum(monto), 0), NULL, NULL, NULL, NULL, "
           "count(*)::integer, coalesce(sum(ca), 0), coalesce(sum(ia), 0), coalesce(sum(va), 0), coalesce(sum(ta), 0), "
           "coalesce(sum(saldo), 0), coalesce(sum(cv), 0), coalesce(sum(iv), 0), coalesce(sum(vv), 0), coalesce(sum(mv), 0), "
           "coalesce(sum(tv), 0), coalesce(sum(rec), 0), NULL, NULL, '', '', NULL FROM r";
}

int medir(bench::Directo& a, int sucursal, const std::string& esquema, std::vector<bench::Fila>& filas) {
    conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
             env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    registrarConexion(gConexion.get());
    llamar("SET search_path = public, " + esquema);
    // The report functions run without JIT (SET jit = off): so do their references, which would
    // otherwise spend seconds compiling their wide expressions on every run.
    a.run("SET search_path = public, " + esquema + "; SET jit = off");
    bench::Silencio silencio;
    const std::string suc = std::to_string(sucursal);
    const std::string dia = a.valor("SELECT max(fecha)::text FROM abono");
    const std::string anio = a.valor("SELECT extract(year FROM max(fecha))::int FROM abono");
    const std::string mes = a.valor("SELECT extract(month FROM max(fecha))::int FROM abono");
    const std::string haceUnAnio = a.valor("SELECT (max(fecha) - 365)::text FROM abono");
    const std::string fin = a.valor("SELECT (date_trunc('month', max(fecha)) + interval '1 month - 1 day')::date::text FROM abono");

    // The client's name as the reports spell it.
    const std::string nombre = "CASE WHEN k.tipopersona = 2 THEN btrim(k.razonsocial) ELSE concat_ws(' ', "
                               "nullif(btrim(k.nombre), ''), nullif(btrim(k.paterno), ''), nullif(btrim(k.materno), '')) END";
    const std::string saldos = "SELECT btrim(k.clave), " + nombre + ", coalesce(g.nombre, ''), p.promotor, p.clave, "
                               "p.fechaentrega, p.fechavencimiento, p.monto, p.producto, x.* FROM (" + posicionCompleta(dia) +
                               ") x JOIN prestamo p ON p.prestamoid = x.prestamoid JOIN cliente k ON k.id = p.cliente "
                               "LEFT JOIN grupo g ON g.id = p.grupo AND p.grupo > 1 WHERE x.saldo > 0 "
                               "ORDER BY p.promotor, 3, 1, p.clave";
    // Today's balances: the report beside the stored instalments, row for row.
    const std::string funcionHoy = "select * from rsaldoprestamos(" + suc + ", '', '', current_date::text, -1, '', '', 0)";
    const std::string hoy = saldosHoy(nombre);
    filas.push_back(bench::comparar("rsaldoprestamos a hoy vs SQL de las amortizaciones como las muestra la caja",
                                    [&] { llamar(funcionHoy + ";"); }, [&] { a.run(hoy); }, 1, 3, 1.5));
    filas.back().nota = std::to_string(a.run(hoy) - 1) + " préstamos con saldo; filas distintas de las de la función: " +
                        bench::exigeIguales("rsaldoprestamos a hoy", a.diferencias(funcionHoy, hoy));
    // At the last generated day, against the position rebuilt from the payments' sums: a cost
    // reference only (the report reads what each payment applied, which these sums only match
    // while every payment pays its instalments in order).
    filas.push_back(bench::comparar("rsaldoprestamos al último día vs SQL de la misma posición completa",
                                    [&] { llamar("select * from rsaldoprestamos(" + suc + ", '', '', '" + dia + "', -1,  '', '',0);"); },
                                    [&] { a.run(saldos); }, 1, 3, 1.5));
    filas.back().nota = std::to_string(a.run(saldos)) + " préstamos con saldo";

    filas.push_back(bench::comparar("rburocredito al último día vs SQL de la posición completa y 12 cierres",
                                    [&] { llamar("select * from rburocredito(" + suc + ",'" + dia + "');"); },
                                    [&] {
                                        a.run(saldos);
                                        // Every figure is summed: a bare count let the planner drop
                                        // them and count the loans instead.
                                        for (int m = 0; m < 12; ++m)
                                            a.run("SELECT count(*), sum(x.pagado), sum(x.saldo), sum(x.cv), sum(x.iv), "
                                                  "sum(x.dias) FROM (" + posicion(a.valor(
                                                      "SELECT (date_trunc('month', '" + dia + "'::date + 1) - interval '" +
                                                      std::to_string(m) + " month' - interval '1 day')::date::text")) + ") x");
                                    }, 1, 3, 1.5));

    // The analytic's figures of each open loan at the period's close: the position, the month's
    // interest, collateral, the last payments with principal and with interest, the instalment
    // last paid, the reserve required (covered and exposed parts) and the loan's share of its
    // product's reserve account.
    const std::string analitico =
        "WITH x AS (" + posicionCompleta(fin) + "), "
        "gl AS (SELECT g.prestamoid, sum(g.valorcomercial) FILTER (WHERE g.tipo IN (2, 4, 5, 6)) liquida, "
        "sum(g.valorcomercial) FILTER (WHERE g.tipo = 8) hipotecaria, sum(g.valorcomercial) FILTER (WHERE g.tipo = 7) otras, "
        "max(g.fechaavaluo) FILTER (WHERE g.tipo IN (7, 8)) valuacion, min(g.gradoprelacion) FILTER (WHERE g.tipo = 8) "
        "prelacion FROM garantia g WHERE g.estatus = 0 GROUP BY g.prestamoid), "
        "b AS (SELECT b.prestamoid, b.fecha, b.abonoid, b.capital, b.interesnormal FROM abono b WHERE b.estatus = 1 AND "
        "b.fecha <= '" + fin + "' AND NOT EXISTS (SELECT 1 FROM foliocaja o WHERE o.folio = b.folio AND o.estatus = 0)), "
        "uc AS (SELECT DISTINCT ON (b.prestamoid) b.prestamoid, b.fecha, b.capital FROM b WHERE b.capital > 0 "
        "ORDER BY b.prestamoid, b.fecha DESC, b.abonoid DESC), "
        "ui AS (SELECT DISTINCT ON (b.prestamoid) b.prestamoid, b.fecha, b.interesnormal FROM b WHERE b.interesnormal > 0 "
        "ORDER BY b.prestamoid, b.fecha DESC, b.abonoid DESC), "
        "im AS (SELECT a.prestamoid, sum(a.interesnormal) interes FROM amortizacion a WHERE a.fecha BETWEEN "
        "date_trunc('month', '" + fin + "'::date)::date AND '" + fin + "' GROUP BY a.prestamoid), "
        "rs AS (SELECT btrim(z.cuenta) cuenta, abs(sum(z.final)) final FROM saldo z JOIN periodo o ON o.id = z.periodo "
        "WHERE o.ejercicio = " + anio + " AND o.periodo = " + mes + " GROUP BY 1), "
        "r AS (SELECT x.*, btrim(k.clave) clave, " + nombre + " nombre, k.rfc, p.clave credito, p.producto, p.monto, "
        "p.reciprocidad, gl.liquida, gl.hipotecaria, gl.otras, gl.valuacion, gl.prelacion, "
        "EXISTS (SELECT 1 FROM aval v WHERE v.prestamoid = p.prestamoid) conaval, im.interes, uc.fecha fc, uc.capital uc, "
        "ui.fecha fi, ui.interesnormal ui, ua.fecha fa, ua.total ta, rs.final reservaproducto, "
        "CASE WHEN x.vencida THEN 0 ELSE x.saldo END vigente, CASE WHEN x.vencida THEN x.saldo ELSE 0 END vencido, "
        "bm.porcentajereserva pb, round(least(x.saldo, coalesce(gl.liquida, 0)) * c.porcentajecubierto / 100, 2) "
        "+ round((x.saldo - least(x.saldo, coalesce(gl.liquida, 0))) * bm.porcentajereserva / 100, 2) requerida "
        "FROM x JOIN prestamo p ON p.prestamoid = x.prestamoid JOIN cliente k ON k.id = p.cliente "
        "JOIN productoa pr ON pr.clave = p.producto LEFT JOIN gl ON gl.prestamoid = p.prestamoid "
        "LEFT JOIN uc ON uc.prestamoid = p.prestamoid LEFT JOIN ui ON ui.prestamoid = p.prestamoid "
        "LEFT JOIN im ON im.prestamoid = p.prestamoid LEFT JOIN amortizacion ua ON ua.prestamoid = p.prestamoid AND "
        "ua.noamortizacion = x.ult LEFT JOIN rs ON rs.cuenta = pr.ctaactivoreserva "
        "JOIN bandamora bm ON x.dias >= bm.diasdesde AND NOT EXISTS (SELECT 1 FROM bandamora o WHERE o.diasdesde <= x.dias "
        "AND o.diasdesde > bm.diasdesde) CROSS JOIN parametrocartera c WHERE x.saldo > 0) "
        "SELECT r.*, CASE WHEN sum(r.requerida) OVER (PARTITION BY r.producto) > 0 THEN round(coalesce(r.reservaproducto, 0) "
        "* r.requerida / sum(r.requerida) OVER (PARTITION BY r.producto), 2) ELSE 0 END constituida FROM r ORDER BY r.credito";
    filas.push_back(bench::comparar("ranaliticocreditos del último periodo vs SQL de sus mismas cifras",
                                    [&] { llamar("select * from ranaliticocreditos(" + suc + ", " + anio + ", " + mes + ");"); },
                                    [&] { a.run(analitico); }, 1, 3, 1.5));
    filas.back().nota = std::to_string(a.run(analitico)) + " préstamos abiertos al cierre";

    // The loans applied for in the year with every column the report shows of each.
    const std::string prestamos = "SELECT btrim(k.clave)::text, " + nombre + ", p.clave::text, p.fechaentrega, "
                                  "p.fechavencimiento, p.monto, p.promotor::text, e.descripcion::text, p.fecha, p.nosolicitud "
                                  "FROM prestamo p JOIN cliente k ON k.id = p.cliente JOIN estatusprestamo e ON "
                                  "e.estatusprestamoid = p.estatus WHERE p.fecha BETWEEN '" + haceUnAnio + "' AND '" + dia +
                                  "' ORDER BY p.fecha, p.promotor, 1, p.clave";
    const std::string funcionPrestamos = "select * from rprestamos(" + suc + ", '" + haceUnAnio + "', '" + dia +
                                         "', '', '', '', -1, '',0 )";
    filas.push_back(bench::comparar("rprestamos de un año vs SQL de sus mismas columnas",
                                    [&] { llamar(funcionPrestamos + ";"); }, [&] { a.run(prestamos); }, 1, 3, 1.5));
    filas.back().nota = std::to_string(a.run(prestamos)) + " préstamos; filas distintas de las de la función: " +
                        bench::exigeIguales("rprestamos", a.diferencias(funcionPrestamos, prestamos));

    // The period's payments in force with their split and days late: a payment's days late count
    // from the oldest instalment it paid, the first whose principal (interest) due up to it exceeds
    // what the loan's earlier payments in force had paid, so every earlier payment of the loan is
    // read and its schedule summed. A group loan's shares in one folio are one row per member.
    const std::string recuperacion =
        "WITH b AS (SELECT b.abonoid, b.folio, b.fecha, b.prestamoid, b.clienteid, b.total, b.capital, b.interesnormal, "
        "b.interesmoratorio, b.iva, coalesce(sum(b.capital) OVER w, 0) c, coalesce(sum(b.interesnormal) OVER w, 0) i "
        "FROM abono b WHERE b.estatus = 1 AND b.fecha <= '" + dia + "' AND NOT EXISTS (SELECT 1 FROM foliocaja f WHERE "
        "f.folio = b.folio AND f.estatus = 0) WINDOW w AS (PARTITION BY b.prestamoid ORDER BY b.fecha, b.abonoid ROWS "
        "BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING)), "
        "s AS (SELECT a.prestamoid, a.fecha, sum(a.capital) OVER w cc, sum(a.interesnormal) OVER w ci FROM amortizacion a "
        "WINDOW w AS (PARTITION BY a.prestamoid ORDER BY a.noamortizacion)), "
        "d AS (SELECT b.abonoid, least(min(s.fecha) FILTER (WHERE b.capital > 0 AND s.cc > b.c), min(s.fecha) FILTER (WHERE "
        "b.interesnormal > 0 AND s.ci > b.i)) vence FROM b JOIN s ON s.prestamoid = b.prestamoid WHERE b.fecha >= '" +
        haceUnAnio + "' GROUP BY b.abonoid), "
        "r AS (SELECT b.folio, b.fecha, b.total, b.capital, b.interesnormal, b.interesmoratorio, b.iva, btrim(k.clave) clave, " +
        nombre + " nombre, coalesce(g.nombre, '') grupo, p.grupo grupoid, p.nosolicitud, coalesce(greatest(0, b.fecha - "
        "d.vence), 0) atraso FROM b LEFT JOIN d ON d.abonoid = b.abonoid JOIN prestamo p ON p.prestamoid = b.prestamoid "
        "JOIN cliente k ON k.id = b.clienteid LEFT JOIN grupo g ON g.id = p.grupo AND p.grupo > 1 WHERE b.fecha >= '" +
        haceUnAnio + "') "
        "SELECT u.referencia, u.clave, u.nombre, u.grupo, u.monto, u.tipo, u.capital, u.interes, u.moratorio, u.iva, u.atraso "
        "FROM (SELECT r.folio::text referencia, r.clave, r.nombre, r.grupo::text, r.total monto, 'I' tipo, r.capital, "
        "r.interesnormal interes, r.interesmoratorio moratorio, r.iva, r.atraso, r.fecha, r.folio FROM r WHERE r.grupoid > 1 "
        "IS NOT TRUE UNION ALL SELECT min(r.folio)::text, CASE WHEN count(*) > 1 THEN '' ELSE min(r.clave) END, CASE WHEN "
        "count(*) > 1 THEN min(r.grupo) ELSE min(r.nombre) END, min(r.grupo), sum(r.total), 'G', sum(r.capital), "
        "sum(r.interesnormal), sum(r.interesmoratorio), sum(r.iva), max(r.atraso), min(r.fecha), min(r.folio) FROM r WHERE "
        "r.grupoid > 1 GROUP BY r.folio, r.grupoid, r.nosolicitud, r.clave) u ORDER BY u.fecha, u.folio, u.clave";
    const std::string funcionRecuperacion = "select * from frecuperacionfecha(" + suc + ", '" + haceUnAnio + "', '" + dia +
                                            "', '', '', '', 0)";
    filas.push_back(bench::comparar("frecuperacionfecha de un año vs SQL con los días de atraso",
                                    [&] { llamar(funcionRecuperacion + ";"); }, [&] { a.run(recuperacion); }, 1, 3, 1.5));
    filas.back().nota = std::to_string(a.run(recuperacion)) + " abonos; filas distintas de las de la función: " +
                        bench::exigeIguales("frecuperacionfecha", a.diferencias(funcionRecuperacion, recuperacion));

    // The dialogs, in a folder of their own (the files are written, never opened).
    bench::preparaDialogos("bench_carteras", sucursal, "GRANDE");
    wxDateTime corte;
    corte.ParseISODate(dia);
    wxCommandEvent herramienta;
    const std::string funcionSaldos = "select * from rsaldoprestamos(" + suc + ", '', '', '" + dia + "', -1,  '', '',0);";
    {
        dlgSaldosPrestamosGrid dlg(nullptr);
        dlg.sucursal->SetValue("GRANDE");
        dlg.desde->SetValue(corte);
        filas.push_back(bench::comparar("llenado de saldos de préstamos vs rsaldoprestamos", [&] { dlg.FillGrid(); },
                                        [&] { llamar(funcionSaldos); }, 1, 3, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
        filas.push_back(bench::comparar("PDF de saldos de préstamos vs rsaldoprestamos", [&] { dlg.OnPDF(herramienta); },
                                        [&] { llamar(funcionSaldos); }, 1, 3, 2.0));
    }
    {
        dlgBuroCredito dlg(nullptr);
        dlg.sucursal->SetValue("GRANDE");
        dlg.desde->SetValue(corte);
        dlg.FillGrid();
        dlg.OnCSV(herramienta);
        std::ifstream leido("reporteburo.csv", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(leido)), std::istreambuf_iterator<char>());
        filas.push_back(bench::comparar("CSV del buró vs una escritura de sus bytes", [&] { dlg.OnCSV(herramienta); },
                                        [&] {
                                            std::ofstream f("copia.csv", std::ios::binary | std::ios::trunc);
                                            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                                        }, 1, 5, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " cuentas, " + std::to_string(bytes.size()) +
                            " bytes";
    }
    desconectar();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bench::principalGrande(argc, argv, "bench_carteras", medir); }
