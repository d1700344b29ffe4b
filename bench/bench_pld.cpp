// Money-laundering prevention over the generated branch GRANDE (bench/gen with gen-pld.sql): each
// report function over the window's last month (November 2026) beside plain SQL over the same
// rows, the month's cash operations joined to their clients and summed per client; the common-risk
// report beside plain SQL summing the outstanding principal per borrower and guarantor; and the
// unusual-operations layout file beside the function that gives its rows; then the unusual
// operations' dialog: its PDF and CSV of the month beside the bare call.
#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Archivos.h"
#include "Dialogos.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "ReporteOperaciones.h"
#include "Sesion.h"
#include "Valores.h"

namespace {

using bench::env;

void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

// The month's cash operations of folios in force joined to their clients, summed per client.
std::string operacionesPorCliente(const std::string& e) {
    return "SELECT k.id, k.clave, k.nombre, sum(o.monto) FROM ("
           "SELECT m.clienteid, m.efectivo AS monto FROM " + e + ".movimiento m JOIN " + e +
           ".foliocaja f ON f.folio = m.folio AND f.estatus = 1 WHERE m.fecha BETWEEN '2026-11-01' AND '2026-11-30' "
           "AND m.tipo IN ('DE', 'RE', 'IN') AND m.estatus = 1 AND m.efectivo > 0 "
           "UNION ALL SELECT a.clienteid, a.total FROM " + e + ".abono a JOIN " + e +
           ".foliocaja f ON f.folio = a.folio AND f.estatus = 1 WHERE a.fecha BETWEEN '2026-11-01' AND '2026-11-30' "
           "AND a.estatus = 1) o JOIN " + e + ".cliente k ON k.id = o.clienteid GROUP BY k.id, k.clave, k.nombre";
}

// The outstanding principal at the month's end of every loan delivered by then (amount less the
// principal paid by folios in force, the report's rule), summed per borrower and per guarantor
// tied to more than one loan still owing: the report's rows, names and amounts as it shows them.
std::string saldoPorAcreditadoYAval(const std::string& e) {
    return "WITH s AS (SELECT p.prestamoid, p.cliente, p.monto - coalesce(sum(a.capital), 0) AS saldo FROM " + e +
           ".prestamo p LEFT JOIN (" + e + ".abono a JOIN " + e + ".foliocaja f ON f.folio = a.folio AND f.estatus <> 0) "
           "ON a.prestamoid = p.prestamoid AND a.estatus = 1 AND a.fecha <= '2026-11-30' "
           "WHERE p.estatus IN (3, 4, 6) AND p.fechaentrega <= '2026-11-30' GROUP BY p.prestamoid), "
           "x AS (SELECT cliente, prestamoid, saldo FROM s UNION SELECT v.clienteid, s.prestamoid, s.saldo FROM " + e +
           ".aval v JOIN s ON s.prestamoid = v.prestamoid WHERE v.clienteid > 0) "
           "SELECT btrim(k.clave)::text, interno.fnombrecliente(k.tipopersona, k.razonsocial, k.nombre, k.paterno, k.materno), "
           "to_char(sum(x.saldo), 'FM999,999,999,990.00') FROM x JOIN " + e + ".cliente k ON k.id = x.cliente "
           "WHERE x.saldo > 0 GROUP BY k.id HAVING count(*) > 1 ORDER BY sum(x.saldo) DESC, 1";
}

// The unusual operations' dialog over the month for GRANDE: its PDF and CSV (written in a folder of
// their own, never opened) beside the call that gives their rows.
void medirDialogo(int sucursal, const std::string& ropi, std::vector<bench::Fila>& filas) {
    bench::preparaDialogos("bench_pld", sucursal, "GRANDE");
    wxDateTime desde, hasta;
    desde.ParseISODate("2026-11-01");
    hasta.ParseISODate("2026-11-30");
    wxCommandEvent herramienta;
    dlgROPI dlg(nullptr);
    dlg.sucursal->SetValue("GRANDE");
    dlg.desde->SetValue(desde);
    dlg.hasta->SetValue(hasta);
    dlg.FillGrid();
    if (dlg.grid->GetNumberRows() == 0) throw std::runtime_error("el diálogo de operaciones inusuales quedó vacío");
    const std::string renglones = std::to_string(dlg.grid->GetNumberRows()) + " renglones";
    filas.push_back(bench::comparar("PDF de ropi de un mes vs ropi", [&] { dlg.OnPDF(herramienta); },
                                    [&] { llamar(ropi); }, 1, 5, 2.0));
    filas.back().nota = renglones;
    filas.push_back(bench::comparar("CSV de ropi de un mes vs ropi", [&] { dlg.OnCSV(herramienta); },
                                    [&] { llamar(ropi); }, 1, 7, 2.0));
    filas.back().nota = renglones;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Pantalla pantalla(argc, argv, "bench_pld");
    if (!pantalla.ok()) return 1;

    std::vector<bench::Fila> filas;
    try {
        bench::Directo a;
        const std::string esquema = env("ZAFRE_SUCURSAL", "grande");
        const int id = std::atoi(a.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'").c_str());
        if (id == 0) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        // The generator's last steps rewrite clients, folios, movements and contracts after its own
        // VACUUM: settled here, so that autovacuum does not run during the first run's rows.
        a.run("VACUUM (ANALYZE) " + esquema + ".cliente, " + esquema + ".contrato, " + esquema + ".movimiento, " + esquema +
              ".foliocaja, " + esquema + ".prestamo, " + esquema + ".abono, " + esquema + ".aval");
        conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
                 env("ZAFRE_BENCH_USUARIO", "zafre_prueba"), env("ZAFRE_BENCH_PASSWORD", "prueba"));
        registrarConexion(gConexion.get());
        llamar("SET search_path = public, " + esquema);
        const std::string mes = sqlf("(%i,'2026-11-01', '2026-11-30'", id);
        const std::string plano = operacionesPorCliente(esquema);

        bench::Silencio silencio;
        for (const char* f : {"ropi", "ropp", "sanalisisalertas", "smonitoreooperaciones"}) {
            const std::string sql = std::string("select * from ") + f + mes + ");";
            filas.push_back(bench::comparar(std::string(f) + ", un mes", [&] { llamar(sql); }, [&] { a.run(plano); }, 1, 15, 1.5));
        }
        const std::string relevantes = "select * from ropr" + mes + ",10000.000000);";
        filas.push_back(bench::comparar("ropr, un mes", [&] { llamar(relevantes); }, [&] { a.run(plano); }, 1, 15, 1.5));
        const std::string riesgo = "select * from rriesgocomun" + mes + ");";
        const std::string planoRiesgo = saldoPorAcreditadoYAval(esquema);
        filas.push_back(bench::comparar("rriesgocomun", [&] { llamar(riesgo); }, [&] { a.run(planoRiesgo); }, 5, 15, 1.5));
        // The report reads the branch the session's path names: set for the check alone.
        a.run("SET search_path = public, " + esquema);
        filas.back().nota = "filas distintas de las de la función: " +
                            bench::exigeIguales("rriesgocomun", a.diferencias(sqlf("SELECT * FROM public.rriesgocomun(%i,'2026-11-01','2026-11-30')", id), planoRiesgo));
        a.run("RESET search_path");

        // The layout file of the month's unusual operations beside the query that gives its rows.
        const std::string ropi = "select * from ropi" + mes + ");";
        ejecutar(ropi);
        ReportRowArray reporte;
        for (int r = 0; r < gResultado.rows(); ++r) {
            ReportRow fila;
            for (int c = 0; c < 41; ++c) fila.push_back(fromLatin1(gResultado.value(r, c)));
            reporte.push_back(std::move(fila));
        }
        gResultado.clear();
        filas.push_back(bench::comparar(sqlf("ropi.003, %zu renglones", reporte.size()),
                                        [&] { escribirLayout("ropi.003", reporte, 41); }, [&] { llamar(ropi); }, 1, 7, 2.0));
        medirDialogo(id, ropi, filas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pld: %s\n", e.what());
        return 1;
    }
    const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
    bench::informe(filas, dir ? dir : "bench/results");
    return bench::fallas("bench_pld") ? 1 : 0;
}
