// The investment maturities and the savings reports over the generated branch GRANDE: each
// report function called as the program calls it (as GRANDE's administrator, through the
// session layer) beside plain SQL giving the same rows with the same arithmetic, in the same run.
// Then the four report dialogs: each grid's fill and its PDF (written by the tool, never opened)
// beside the bare call of the function the dialog sends. Last, the settlement of due investments
// from 8 connections at once, beside pgbench's built-in transaction from 8 clients in the same
// run (two turns each, alternating); every settlement is rolled back, so GRANDE is left as found.
#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Archivos.h"
#include "Concurrencia.h"
#include "Caches.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "RejillaReporte.h"
#include "Sesion.h"
#include "Valores.h"
#include "dlgParteSocialGrid.h"
#include "dlgProcesaInv.h"
#include "dlgRInversiones.h"
#include "dlgRSaldosInversiones.h"
#include "dlgSaldosClientesGrid.h"

namespace {

using bench::env;

// Clears the shared gResultado within the call, so the cost of releasing it is part of what is
// timed and nothing stays in it for the next measurement.
void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

// The interest of an investment as the settlement computes it, inline: amount, rate, days, flag.
std::string interes(const std::string& monto, const std::string& dias) {
    // Interest uses a 360-day year and the tax a 365-day one. With 10,000 at a rate of 9 over 30
    // days the gross is 75.00; with 4,000 exempt and a tax rate of 1.2, the tax is 6,000 * 1.2 /
    // 100 * 30 / 365 = 5.92.
    const std::string bruto = "round(" + monto + " * c.tasa / 100 * (" + dias + ") / 360, 2)";
    // Yields two select-list columns, gross and tax. The tax is never more than the gross, and an
    // amount under the exemption is taxed on zero. The enclosing query must define the aliases c
    // (contract), p (product) and s (branch).
    return bruto + ", CASE WHEN p.aplicaisr THEN least(round(greatest(" + monto + " - s.exentoisr, 0) * s.tasaisr / 100 * (" +
           dias + ") / 365, 2), " + bruto + ") ELSE 0 END";
}

// Two connections take part: the program's session, used through llamar, and a, which runs the
// plain SQL. Rows are appended to filas in order, and each note is attached to filas.back(), so it
// must be set right after its own push.
int medir(bench::Directo& a, int sucursal, const std::string& esquema, std::vector<bench::Fila>& filas) {
    conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
             env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    registrarConexion(gConexion.get());
    llamar("SET search_path = public, " + esquema);
    // Both connections need the branch schema in their path, because the function calls and the
    // reference queries name tables and functions without a schema.
    a.run("SET search_path = public, " + esquema);
    bench::Silencio silencio;
    const std::string suc = std::to_string(sucursal);
    // The period is that of the latest movement, not of the calendar, so the month measured has
    // data however long ago the branch was generated.
    const std::string anio = a.valor("SELECT extract(year FROM max(fecha))::int FROM movimiento");
    const std::string mes = a.valor("SELECT extract(month FROM max(fecha))::int FROM movimiento");
    // Today is taken from the server, so the dates written into the statements agree with the
    // current_date used inside the queries.
    const std::string hoy = a.valor("SELECT current_date::text");
    // The month carries no leading zero, as in 2026-3-01, which PostgreSQL still reads as a date.
    const std::string desde = anio + "-" + mes + "-01";
    // Blank parts become null and concat_ws skips nulls, so a client without a second surname gets
    // no stray space.
    const std::string nombre = "concat_ws(' ', nullif(btrim(k.nombre), ''), nullif(btrim(k.paterno), ''), nullif(btrim(k.materno), ''))";

    // Days run from the last interest payment to maturity, not to today. The subquery adds up the
    // capital still owed on the client's loans in states 3 and 4, and gives 0 when there are none.
    const std::string vencidas =
        "SELECT c.contratoid, k.clave, c.nocontrato, c.producto, c.fecha, c.vencimiento, c.ultimopagointeres, c.tasa, c.saldo, "
        "c.vencimiento - c.fecha, c.vencimiento - c.ultimopagointeres, " + interes("c.saldo", "c.vencimiento - c.ultimopagointeres") +
        ", c.promotor, c.accionvencimiento, coalesce((SELECT sum(x.capital - x.pagocapital) FROM prestamo l JOIN amortizacion x "
        "ON x.prestamoid = l.prestamoid WHERE l.cliente = c.clienteid AND l.estatus IN (3, 4)), 0) "
        "FROM contrato c JOIN productop p ON p.clave = c.producto AND p.clasificacion = 2 JOIN cliente k ON k.id = c.clienteid "
        "LEFT JOIN sucursal s ON s.id = c.sucursalid WHERE c.estatus = 1 AND c.saldo > 0 AND c.vencimiento <= current_date "
        "ORDER BY c.vencimiento, k.clave, c.nocontrato";
    filas.push_back(bench::comparar("sprocesarvencimientos(0) vs SQL con la misma aritmética",
                                    [&] { llamar("select * from sprocesarvencimientos(0);"); }, [&] { a.run(vencidas); },
                                    3, 5, 1.5));
    // The reference query runs once more, outside the timing, for its row count.
    filas.back().nota = std::to_string(a.run(vencidas)) + " inversiones vencidas";

    // One pass over the movements gives four sums: the balance before the month, its deposits, its
    // withdrawals and the closing balance. An opening 100 with 50 in and 30 out closes at 120. The
    // upper date limit is exclusive, so the month's length does not matter.
    const std::string saldos =
        "SELECT k.clave, " + nombre + ", m.producto, sum(CASE WHEN m.fecha < '" + desde + "' THEN m.deposito - m.retiro ELSE 0 END), "
        "sum(CASE WHEN m.fecha >= '" + desde + "' THEN m.deposito ELSE 0 END), sum(CASE WHEN m.fecha >= '" + desde +
        "' THEN m.retiro ELSE 0 END), sum(m.deposito - m.retiro) FROM movimiento m JOIN cliente k ON k.id = m.clienteid "
        "WHERE m.estatus = 1 AND m.fecha < ('" + desde + "'::date + interval '1 month') GROUP BY k.id, k.clave, m.producto "
        "ORDER BY 1, 3";
    filas.push_back(bench::comparar("rsaldomovimientos de un mes, toda la sucursal vs GROUP BY",
                                    [&] {
                                        llamar("select * from rsaldomovimientos(" + suc + ", '', '', -1, " + anio + ", " + mes +
                                               ", 0.000000, 999999999.990000, '');");
                                    },
                                    [&] { a.run(saldos); }, 1, 5, 1.5));
    filas.back().nota = std::to_string(a.run(saldos)) + " filas (la referencia sin el filtro de saldo)";

    // The year of the latest investment opened: the calendar year may have none yet.
    const std::string anioInv = a.valor("SELECT extract(year FROM max(c.fecha))::int FROM contrato c JOIN productop p "
                                        "ON p.clave = c.producto AND p.clasificacion = 2");
    const std::string pagares =
        "SELECT k.clave, " + nombre + ", c.nocontrato, c.producto, c.fecha, c.vencimiento, c.monto, c.tasa, c.promotor, e.descripcion "
        "FROM contrato c JOIN productop p ON p.clave = c.producto AND p.clasificacion = 2 JOIN cliente k ON k.id = c.clienteid "
        "JOIN estatuscontrato e ON e.estatuscontratoid = c.estatus WHERE c.fecha BETWEEN '" + anioInv + "-01-01' AND '" + hoy +
        "' ORDER BY 5, 1, 3";
    filas.push_back(bench::comparar("rinversiones del año vs SQL",
                                    [&] {
                                        llamar("select * from rinversiones(" + suc + ", '" + anioInv + "-01-01', '" + hoy +
                                               "', '', '', '', -1, '' );");
                                    },
                                    [&] { a.run(pagares); }, 2, 5, 1.5));
    filas.back().nota = std::to_string(a.run(pagares)) + " inversiones";

    // The balance is rebuilt from the active movements up to today instead of being read from
    // c.saldo. Interest days stop at maturity: if the last payment was 30 days before a maturity
    // that passed 10 days ago, 30 days count, not 40.
    const std::string vivas =
        "SELECT k.clave, c.nocontrato, b.saldo, " + interes("b.saldo", "least(c.vencimiento, current_date) - c.ultimopagointeres") +
        " FROM contrato c JOIN productop p ON p.clave = c.producto AND p.clasificacion = 2 JOIN cliente k ON k.id = c.clienteid "
        "LEFT JOIN sucursal s ON s.id = c.sucursalid CROSS JOIN LATERAL (SELECT coalesce(sum(m.deposito - m.retiro), 0) AS saldo "
        "FROM movimiento m WHERE m.contratoid = c.contratoid AND m.estatus = 1 AND m.fecha <= current_date) b "
        "LEFT JOIN contrato o ON o.contratoid = c.contratoorigen WHERE c.fecha <= current_date AND b.saldo > 0 ORDER BY 1, 2";
    filas.push_back(bench::comparar("rsaldosinversiones a hoy vs SQL",
                                    [&] { llamar("select * from rsaldosinversiones(" + suc + ", '" + hoy + "', '', '','', '');"); },
                                    [&] { a.run(vivas); }, 1, 5, 1.5));
    filas.back().nota = std::to_string(a.run(vivas)) + " inversiones con saldo";

    // The same four sums as the savings balances, limited to products of class 3 and grouped by
    // client alone, so a client with several such contracts gives one row.
    const std::string parte =
        "SELECT k.clave, " + nombre + ", sum(CASE WHEN m.fecha < '" + desde + "' THEN m.deposito - m.retiro ELSE 0 END), "
        "sum(CASE WHEN m.fecha >= '" + desde + "' THEN m.deposito ELSE 0 END), sum(CASE WHEN m.fecha >= '" + desde +
        "' THEN m.retiro ELSE 0 END), sum(m.deposito - m.retiro) FROM movimiento m JOIN contrato c ON c.contratoid = m.contratoid "
        "JOIN productop p ON p.clave = c.producto AND p.clasificacion = 3 JOIN cliente k ON k.id = c.clienteid "
        "WHERE m.estatus = 1 AND m.fecha < ('" + desde + "'::date + interval '1 month') GROUP BY k.id, k.clave ORDER BY 1";
    filas.push_back(bench::comparar("rpartesocial de un mes vs GROUP BY",
                                    [&] { llamar("select * from rpartesocial(" + suc + "," + anio + ", " + mes + ",-1,-1);"); },
                                    [&] { a.run(parte); }, 1, 5, 1.5));
    filas.back().nota = std::to_string(a.run(parte)) + " socios";

    // The dialogs: the branch chosen by its cached name, the same period and date as above.
    gSucursalID = sucursal;
    gNombreSucursal = "GRANDE";
    gAnchoCero = 8;
    Sucursal grande;
    grande.id = sucursal;
    grande.nombre = "GRANDE";
    gMapSucursales = {{sucursal, grande}};
    setAbridorArchivos([](const wxString&) { return true; });
    // The PDFs are written in a folder of their own, removed afterwards.
    namespace fs = std::filesystem;
    char plantilla[] = "/tmp/zafre-bench-inversiones-XXXXXX";
    // The starting directory is saved before entering the new folder, because the dialogs' files
    // go to the current directory and the folder is deleted at the end.
    const fs::path inicial = fs::current_path(), carpeta = mkdtemp(plantilla);
    fs::current_path(carpeta);
    wxCommandEvent herramienta;
    wxDateTime dia;
    dia.ParseISODate(hoy);
    // Times the fill first and the PDF second on the same dialog, so the grid already has its rows
    // when the PDF's turn comes. The statement in funcion has to ask for the same period and
    // filters as the controls set on dlg, or the two sides would do different work.
    auto rejillaYPdf = [&](const std::string& que, DialogoReporte& dlg, const std::string& funcion) {
        filas.push_back(bench::comparar("llenado de " + que + " vs su función", [&] { dlg.FillGrid(); },
                                        [&] { llamar(funcion); }, 1, 5, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
        filas.push_back(bench::comparar("PDF de " + que + " vs su función", [&] { dlg.OnPDF(herramienta); },
                                        [&] { llamar(funcion); }, 1, 3, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
    };
    {
        // Every investment, from the first one: a grid with rows whatever the scale.
        const std::string primera = a.valor("SELECT min(c.fecha)::text FROM contrato c JOIN productop p ON p.clave = "
                                            "c.producto AND p.clasificacion = 2");
        wxDateTime inicio;
        inicio.ParseISODate(primera);
        // Each dialog lives in its own block, so its window and grid are gone before the next one
        // is measured.
        dlgRInversiones dlg(nullptr);
        dlg.sucursal->SetValue("GRANDE");
        dlg.desde->SetValue(inicio);
        dlg.hasta->SetValue(dia);
        rejillaYPdf("pagarés desde el primero", dlg,
                    "select * from rinversiones(" + suc + ", '" + primera + "', '" + hoy + "', '', '', '', 0, '' );");
    }
    {
        dlgRSaldosInversiones dlg(nullptr);
        dlg.sucursal->SetValue("GRANDE");
        dlg.desde->SetValue(dia);
        rejillaYPdf("saldos de inversiones a hoy", dlg,
                    "select * from rsaldosinversiones(" + suc + ", '" + hoy + "', '', '','', '');");
    }
    {
        dlgParteSocialGrid dlg(nullptr);
        dlg.sucursal->SetValue("GRANDE");
        // ChangeValue sends no text event, unlike SetValue, so setting the year and the month does
        // not set off a handler before the timed fill.
        dlg.ejercicio->ChangeValue(anio);
        dlg.periodo->ChangeValue(mes);
        rejillaYPdf("parte social del mes", dlg, "select * from rpartesocial(" + suc + "," + anio + ", " + mes + ",0,0);");
    }
    {
        dlgSaldosClientesGrid dlg(nullptr);
        dlg.sucursal->SetValue("GRANDE");
        dlg.ejercicio->ChangeValue(anio);
        dlg.periodo->ChangeValue(mes);
        rejillaYPdf("saldos de movimientos del mes", dlg,
                    "select * from rsaldomovimientos(" + suc + ", '', '', 0, " + anio + ", " + mes +
                        ", 0.000000, 999999999.990000, '');");
    }
    {
        // "Procesar vencimientos" fills its grid while the window is built: the window with its grid.
        int filasVencidas = 0;
        filas.push_back(bench::comparar("llenado de Procesar vencimientos (ventana y rejilla) vs su función",
                                        [&] {
                                            // The window is built and destroyed inside the timed
                                            // call, which is why the row count is copied to a
                                            // variable outside it for the note.
                                            dlgProcesaInv dlg(nullptr);
                                            filasVencidas = dlg.grid->GetNumberRows();
                                        },
                                        [&] { llamar("select * from sprocesarvencimientos(0);"); }, 1, 5, 2.0));
        filas.back().nota = std::to_string(filasVencidas) + " filas";
    }
    // The process leaves the folder before deleting it, and relative paths such as the default
    // results folder work again.
    fs::current_path(inicial);
    fs::remove_all(carpeta);
    desconectar();
    return 0;
}

// The statements that settle each due investment of the branch as "Procesar vencimientos" sends
// them, those the server accepts (an investment paid into a savings account the client lacks is
// refused): tried once each in a transaction rolled back.
std::vector<std::string> liquidables(const std::string& esquema) {
    const std::string login = env("ZAFRE_BENCH_LOGIN", "GRANDE");
    bench::Enlace c(login, env("ZAFRE_PGDB", "zafre"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    c.run("SET search_path = public, " + esquema);
    bench::Directo d(true);
    d.run("SET search_path = public, " + esquema);
    const std::string serie = d.valor("SELECT btrim(serie) FROM usuario WHERE upper(usuarioid) = upper('" + login + "')");
    std::vector<std::string> sentencias;
    // The server writes the statements itself, one for each due investment: %L quotes a value as a
    // literal and %s inserts it as it is. The last argument is 1 when accionvencimiento is 3 and 0
    // otherwise.
    for (const std::string& s : d.columna(
             "SELECT format('select * from fretiroinversion(%L,%s,%L,%L,%L,%s,%s,%s,%s,%s);', v.clave, v.id, '" + serie +
             "', to_char(current_date, 'DD/MM/YYYY'), v.tp, v.monto, v.interesneto, v.isr, v.diasp, "
             "CASE WHEN v.accionvencimiento = 3 THEN 1 ELSE 0 END) FROM sprocesarvencimientos(0) v")) {
        // After an error PostgreSQL rejects everything until the transaction ends, so the ROLLBACK
        // below runs whether the settlement was accepted or refused. It also keeps each trial from
        // affecting the next.
        c.run("BEGIN;");
        try {
            c.run(s);
            // Reached only if the server accepted the statement; a refusal jumps to the empty
            // handler and the investment is left out.
            sentencias.push_back(s);
        } catch (const std::exception&) {
        }
        c.run("ROLLBACK;");
    }
    return sentencias;
}

// Settlements per second from 8 connections, each on investments of its own, each settlement in a
// transaction of its own that is rolled back.
double liquidaciones(const std::vector<std::string>& sentencias, const std::string& esquema, int segundos,
                     std::string& error) {
    // Every worker opens a connection of its own, since a libpq connection cannot serve several
    // threads at once. Failures are reported through error, which the caller has to check.
    return bench::porSegundo(8, segundos, [&](int k, std::atomic<bool>& alto) {
        bench::Enlace c(env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_PGDB", "zafre"),
                        env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
        c.run("SET search_path = public, " + esquema);
        // Its own investments, k, k + 8, k + 16…, over and over.
        const size_t suyas = (sentencias.size() - k + 7) / 8;
        long n = 0;
        // The stop flag is read between settlements, so a transaction already begun is rolled back
        // and counted before the worker ends.
        while (!alto) {
            c.run("BEGIN;");
            // No two workers share an index, so connections do not queue for the same investment,
            // and the rollback lets a worker settle its own again on the next round.
            c.run(sentencias[k + 8 * (n % suyas)]);
            c.run("ROLLBACK;");
            ++n;
        }
        return n;
    }, error);
}

int concurrencia(const std::string& esquema, std::vector<bench::Fila>& filas) {
    const std::vector<std::string> sentencias = liquidables(esquema);
    // Guarantees each of the 8 workers at least one statement, which liquidaciones relies on.
    if (sentencias.size() < 8) throw std::runtime_error("no hay inversiones vencidas que liquidar: ¿se generó la sucursal?");
    const int segundos = bench::segundosTurno();
    double nuestro = 0, referencia = 0;
    std::string error;
    // Paired with basePgbench(false) on both ways out, the normal one and the exception, which is
    // then thrown on.
    bench::basePgbench(true);
    try {
        // Each turn adds half its rate, so the totals are averages: 900 and 1,100 give 1,000.
        // Alternating the two sides spreads any drift in the machine's load over both. A failed
        // connection ends the loop early.
        for (int turno = 0; turno < 2 && error.empty(); ++turno) {
            nuestro += liquidaciones(sentencias, esquema, segundos, error) / 2;
            referencia += bench::pgbench(8, segundos) / 2;
        }
    } catch (...) {
        bench::basePgbench(false);
        throw;
    }
    bench::basePgbench(false);
    // Checked before any row is added, so rates from an interrupted run are never reported.
    if (!error.empty()) throw std::runtime_error("una conexión falló: " + error);
    // The rates are turned into seconds per transaction, so 500 a second is stored as 0.002 and
    // the slower side has the larger figure. The note keeps the rates themselves.
    filas.push_back(bench::Fila{"fretiroinversion, 8 conexiones vs pgbench", 1.0 / nuestro, 1.0 / referencia, 2.0, ""});
    char nota[200];
    std::snprintf(nota, sizeof nota, "%.0f liquidaciones/s (revertidas) contra %.0f transacciones/s de pgbench, %zu inversiones",
                  nuestro, referencia, sentencias.size());
    filas.back().nota = nota;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::principalGrande(argc, argv, "bench_inversiones",
                                  [](bench::Directo& a, int sucursal, const std::string& esquema,
                                     std::vector<bench::Fila>& filas) {
                                      const int rc = medir(a, sucursal, esquema, filas);
                                      // The concurrent part comes second, once medir has closed
                                      // the program's session; it opens its own connections.
                                      return rc == 0 ? concurrencia(esquema, filas) : rc;
                                  });
}
