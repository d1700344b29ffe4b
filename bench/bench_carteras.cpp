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
// disbursed by a date, from its payments in force applied oldest instalment first.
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

int medir(bench::Directo& a, int sucursal, const std::string& esquema, std::vector<bench::Fila>& filas) {
    conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
             env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    llamar("SET search_path = public, " + esquema);
    a.run("SET search_path = public, " + esquema);
    bench::Silencio silencio;
    const std::string suc = std::to_string(sucursal);
    const std::string dia = a.valor("SELECT max(fecha)::text FROM abono");
    const std::string anio = a.valor("SELECT extract(year FROM max(fecha))::int FROM abono");
    const std::string mes = a.valor("SELECT extract(month FROM max(fecha))::int FROM abono");
    const std::string haceUnAnio = a.valor("SELECT (max(fecha) - 365)::text FROM abono");
    const std::string fin = a.valor("SELECT (date_trunc('month', max(fecha)) + interval '1 month - 1 day')::date::text FROM abono");

    const std::string saldos = "SELECT k.clave, p.promotor, x.* FROM (" + posicion(dia) + ") x JOIN prestamo p ON "
                               "p.prestamoid = x.prestamoid JOIN cliente k ON k.id = p.cliente WHERE x.saldo > 0 "
                               "ORDER BY p.promotor, k.clave";
    filas.push_back(bench::comparar("rsaldoprestamos al último día vs SQL de la misma posición",
                                    [&] { llamar("select * from rsaldoprestamos(" + suc + ", '', '', '" + dia + "', -1,  '', '',0);"); },
                                    [&] { a.run(saldos); }, 1, 3, 1.5));
    filas.back().nota = std::to_string(a.run(saldos)) + " préstamos con saldo";

    filas.push_back(bench::comparar("rburocredito al último día vs SQL de la posición en 13 fechas",
                                    [&] { llamar("select * from rburocredito(" + suc + ",'" + dia + "');"); },
                                    [&] {
                                        a.run(saldos);
                                        for (int m = 0; m < 12; ++m)
                                            a.run("SELECT count(*) FROM (" + posicion(a.valor(
                                                      "SELECT (date_trunc('month', '" + dia + "'::date + 1) - interval '" +
                                                      std::to_string(m) + " month' - interval '1 day')::date::text")) + ") x");
                                    }, 1, 3, 1.5));

    filas.push_back(bench::comparar("ranaliticocreditos del último periodo vs SQL de la posición al cierre",
                                    [&] { llamar("select * from ranaliticocreditos(" + suc + ", " + anio + ", " + mes + ");"); },
                                    [&] { a.run("SELECT * FROM (" + posicion(fin) + ") x WHERE x.saldo > 0"); }, 1, 3, 1.5));

    const std::string prestamos = "SELECT k.clave, p.clave, p.monto, e.descripcion FROM prestamo p JOIN cliente k ON "
                                  "k.id = p.cliente JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus WHERE p.fecha "
                                  "BETWEEN '" + haceUnAnio + "' AND '" + dia + "' ORDER BY p.fecha, p.promotor, k.clave";
    filas.push_back(bench::comparar("rprestamos de un año vs SQL",
                                    [&] { llamar("select * from rprestamos(" + suc + ", '" + haceUnAnio + "', '" + dia +
                                                 "', '', '', '', -1, '',0 );"); },
                                    [&] { a.run(prestamos); }, 1, 3, 1.5));
    filas.back().nota = std::to_string(a.run(prestamos)) + " préstamos";

    const std::string recuperacion = "SELECT b.folio, k.clave, b.total, b.capital, b.interesnormal, b.interesmoratorio, b.iva "
                                     "FROM abono b JOIN cliente k ON k.id = b.clienteid WHERE b.estatus = 1 AND b.fecha "
                                     "BETWEEN '" + haceUnAnio + "' AND '" + dia + "' AND NOT EXISTS (SELECT 1 FROM foliocaja f "
                                     "WHERE f.folio = b.folio AND f.estatus = 0) ORDER BY b.fecha, b.folio";
    filas.push_back(bench::comparar("frecuperacionfecha de un año vs SQL",
                                    [&] { llamar("select * from frecuperacionfecha(" + suc + ", '" + haceUnAnio + "', '" + dia +
                                                 "', '', '', '', 0);"); },
                                    [&] { a.run(recuperacion); }, 1, 3, 1.5));
    filas.back().nota = std::to_string(a.run(recuperacion)) + " abonos";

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
