// The access reports over a year (2025) of the generated branch GRANDE: its 500 users' access
// log, and in its schema the vouchers, bank movements, teller movements and loan payments under
// their folios, loan applications and client status changes. Each report function beside the
// plain SQL that reads and groups the same rows, and each dialog's grid fill beside the bare call
// of its function, in the same run. Reads only. The dialogs need a display: without one the
// benchmark runs itself again under xvfb-run.
#include <libpq-fe.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/datectrl.h>
#include <wx/init.h>
#include <wx/odcombo.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Archivos.h"
#include "Caches.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "RejillaReporte.h"
#include "Sesion.h"
#include "Valores.h"
#include "dlgLogAccesoGrid.h"
#include "dlgRActUsuario.h"

namespace {

const char* const kDesde = "2025-01-01";
const char* const kHasta = "2025-12-31";
const char* const kUnUsuario = "G02";   // a teller: sessions, vouchers, movements and payments of a year

using bench::env;


// The branch's id and schema, as the branch table has them.
struct Rama {
    int id;
    std::string esquema;
};

// The access log read by hand: the same rows, joined to the user's name, in the same order.
std::string logPlano(const std::string& serie) {
    return std::string("SELECT rtrim(l.serie) || ' ' || coalesce(u.nombre, l.usuarioid), date_trunc('second', l.fecha)::timestamp, "
           "l.descripcion, l.acceso FROM public.logacceso l LEFT JOIN public.usuario u ON u.serie = l.serie "
           "WHERE l.fecha >= '") + kDesde + "' AND l.fecha < '" + kHasta + "'::date + 1" +
           (serie.empty() ? std::string() : " AND l.serie = '" + serie + "'") + " ORDER BY l.fecha, l.id";
}

// The user activity read by hand: every row of the year of each table the branch keeps, grouped
// by day, series and kind, with the user's name and the activity's text as the report shows them.
// A cancellation is counted under the series of whoever cancelled (stored by series or login).
std::string actividadPlana(const Rama& r, const std::string& serie) {
    const std::string e = r.esquema, s = std::to_string(r.id), d = kDesde, h = kHasta;
    const std::string dia = " BETWEEN '" + d + "' AND '" + h + "'";
    auto momento = [&](const std::string& col) { return col + " >= '" + d + "' AND " + col + " < '" + h + "'::date + 1"; };
    auto filtro = [&](const std::string& col) {
        return serie.empty() ? std::string() : " AND " + col + " = '" + serie + "'";
    };
    auto cancela = [&](const std::string& col) {
        return " LEFT JOIN public.usuario q ON q.serie = rtrim(" + col + ")::bpchar OR upper(q.usuarioid) = upper(rtrim(" +
               col + "))";
    };
    return "SELECT r.fecha, r.quien || coalesce(' ' || u.nombre, ''), CASE r.tipo WHEN 10 THEN 'PÓLIZAS REGISTRADAS'"
           " WHEN 11 THEN 'PÓLIZAS CANCELADAS' WHEN 20 THEN 'MOVIMIENTOS BANCARIOS'"
           " WHEN 21 THEN 'MOVIMIENTOS BANCARIOS CANCELADOS' WHEN 30 THEN 'DEPÓSITOS' WHEN 31 THEN 'RETIROS'"
           " WHEN 32 THEN 'INVERSIONES' WHEN 33 THEN 'DISPERSIONES DE PRÉSTAMOS' WHEN 34 THEN 'PAGOS DE PRÉSTAMOS'"
           " WHEN 35 THEN 'FOLIOS DE CAJA CANCELADOS' WHEN 40 THEN 'SOLICITUDES DE PRÉSTAMO'"
           " ELSE 'CLIENTES EN ESTATUS ' || e.descripcion END || ': ' || r.veces"
           " || coalesce(' POR ' || to_char(r.importe, 'FM999,999,999,990.00'), '')"
           " FROM (SELECT a.fecha, rtrim(a.quien) AS quien, a.tipo, count(*) AS veces, sum(a.importe) AS importe FROM ("
           " SELECT z.fechaalta::date AS fecha, z.serie::text AS quien, 10 AS tipo, NULL::numeric AS importe FROM " + e +
           ".poliza z WHERE " + momento("z.fechaalta") + " AND z.sucursal = " + s + filtro("z.serie") +
           " UNION ALL SELECT z.fechacancela::date, coalesce(q.serie, z.usuariocancela), 11, NULL FROM " + e + ".poliza z" +
           cancela("z.usuariocancela") + " WHERE z.estatus = 0 AND " + momento("z.fechacancela") + " AND z.sucursal = " +
           s + filtro("coalesce(q.serie, z.usuariocancela)") +
           " UNION ALL SELECT b.fecha, b.serie, 20, NULL FROM " + e + ".movibanco b WHERE b.fecha" + dia +
           " AND b.sucursal = " + s + filtro("b.serie") +
           " UNION ALL SELECT b.fechacancela::date, coalesce(q.serie, b.usuariocancela), 21, NULL FROM " + e +
           ".movibanco b" + cancela("b.usuariocancela") + " WHERE b.estatus = 0 AND " + momento("b.fechacancela") +
           " AND b.sucursal = " + s + filtro("coalesce(q.serie, b.usuariocancela)") +
           " UNION ALL SELECT m.fecha, m.serie, CASE m.tipo WHEN 'DE' THEN 30 WHEN 'RE' THEN 31 WHEN 'IN' THEN 32 ELSE 33 END,"
           " m.deposito + m.retiro FROM " + e + ".movimiento m JOIN " + e + ".foliocaja f ON f.folio = m.folio"
           " WHERE m.fecha" + dia + " AND f.sucursal = " + s + filtro("m.serie") +
           " UNION ALL SELECT a.fecha, a.serie, 34, a.total FROM " + e + ".abono a JOIN " + e +
           ".foliocaja f ON f.folio = a.folio WHERE a.fecha" + dia + " AND f.sucursal = " + s + filtro("a.serie") +
           " UNION ALL SELECT f.fechacancela::date, coalesce(q.serie, f.usuariocancela), 35, NULL FROM " + e +
           ".foliocaja f" + cancela("f.usuariocancela") + " WHERE f.estatus = 0 AND " + momento("f.fechacancela") +
           " AND f.sucursal = " + s + filtro("coalesce(q.serie, f.usuariocancela)") +
           " UNION ALL SELECT p.fecha, p.usuario, 40, p.monto FROM " + e + ".prestamo p WHERE p.fecha" + dia +
           " AND p.sucursalid = " + s + filtro("p.usuario") +
           " UNION ALL SELECT h.fecha, h.usuario, 50 + h.estatus, NULL FROM " + e + ".clienteestatus h JOIN " + e +
           ".cliente c ON c.id = h.cliente WHERE h.fecha" + dia + " AND c.sucursal = " + s + filtro("h.usuario") +
           ") a GROUP BY 1, 2, 3) r LEFT JOIN public.usuario u ON u.serie = r.quien::bpchar"
           " LEFT JOIN public.estatuscliente e ON e.id = r.tipo - 50 ORDER BY r.fecha, r.quien COLLATE \"C\", r.tipo";
}

void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

std::string logFuncion(const std::string& serie) {
    return sqlf("select * from rlogacceso('%s', '%s', '%s' );", serie.c_str(), kDesde, kHasta);
}
std::string actividadFuncion(const Rama& r, const std::string& serie) {
    return sqlf("select * from ractusuario(%i, '%s', '%s', '%s' );", r.id, kDesde, kHasta, serie.c_str());
}

int medir(bench::Directo& a, const Rama& rama, std::vector<bench::Fila>& filas) {
    conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
             env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    registrarConexion(gConexion.get());
    llamar("SET search_path = public, " + rama.esquema);
    gSucursalID = rama.id;
    gNombreSucursal = "GRANDE";
    gAnchoCero = 8;
    Sucursal grande;
    grande.id = rama.id;
    grande.nombre = "GRANDE";
    gMapSucursales = {{rama.id, grande}};

    bench::Silencio silencio;
    // Each function and its plain SQL on one connection, one after the other, so that both meet the
    // same server process and transport.
    a.run("SET search_path = public, " + rama.esquema);
    auto fila = [&](const std::string& nombre, const std::string& funcion, const std::string& plana, int reps,
                    double objetivo) {
        filas.push_back(bench::comparar(nombre, [&] { a.run(funcion); }, [&] { a.run(plana); }, reps, 7, objetivo));
        filas.back().nota = std::to_string(a.run(plana)) + " filas";
    };
    const std::string uno = kUnUsuario;
    fila("rlogacceso, un usuario, 2025 vs SQL", logFuncion(uno), logPlano(uno), 20, 1.5);
    fila("rlogacceso, todos, 2025 vs SQL", logFuncion("<TODOS>"), logPlano(""), 1, 1.5);
    fila("ractusuario, todos, 2025 vs SQL", actividadFuncion(rama, "<TODOS>"), actividadPlana(rama, ""), 1, 1.5);
    fila("ractusuario, un usuario, 2025 vs SQL", actividadFuncion(rama, uno), actividadPlana(rama, uno), 3, 1.5);

    // The grids as the dialogs fill them, and their PDFs as the tool writes them (never opened),
    // beside the bare call of their function.
    const wxDateTime desde(1, wxDateTime::Jan, 2025), hasta(31, wxDateTime::Dec, 2025);
    setAbridorArchivos([](const wxString&) { return true; });
    wxCommandEvent herramienta;
    auto pdf = [&](const std::string& nombre, DialogoReporte& dlg, const std::string& funcion) {
        filas.push_back(bench::comparar(nombre, [&] { dlg.OnPDF(herramienta); }, [&] { llamar(funcion); }, 1, 3, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
    };
    {
        dlgLogAccesoGrid dlg(nullptr, uno);
        dlg.desde->SetValue(desde);
        dlg.hasta->SetValue(hasta);
        filas.push_back(bench::comparar("llenado de la bitácora, un usuario vs rlogacceso", [&] { dlg.FillGrid(); },
                                        [&] { llamar(logFuncion(uno)); }, 10, 7, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
    }
    {
        dlgLogAccesoGrid dlg(nullptr, "<TODOS>");
        dlg.desde->SetValue(desde);
        dlg.hasta->SetValue(hasta);
        filas.push_back(bench::comparar("llenado de la bitácora, todos vs rlogacceso", [&] { dlg.FillGrid(); },
                                        [&] { llamar(logFuncion("<TODOS>")); }, 1, 5, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
        pdf("PDF de la bitácora, todos vs rlogacceso", dlg, logFuncion("<TODOS>"));
    }
    {
        dlgRActUsuario dlg(nullptr);
        dlg.sucursal->SetValue("GRANDE");
        dlg.usuario->SetValue("<TODOS>");
        dlg.desde->SetValue(desde);
        dlg.hasta->SetValue(hasta);
        filas.push_back(bench::comparar("llenado de actividades, todos vs ractusuario", [&] { dlg.FillGrid(); },
                                        [&] { llamar(actividadFuncion(rama, "<TODOS>")); }, 1, 5, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
        pdf("PDF de actividades, todos vs ractusuario", dlg, actividadFuncion(rama, "<TODOS>"));
    }
    desconectar();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Pantalla pantalla(argc, argv, "bench_admin");
    if (!pantalla.ok()) return 1;

    std::vector<bench::Fila> filas;
    int rc = 0;
    try {
        bench::Directo a(true);   // the administrator, in the client's encoding
        Rama rama{std::atoi(a.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'").c_str()),
                  env("ZAFRE_SUCURSAL", "grande")};
        if (rama.id == 0) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        rc = medir(a, rama, filas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_admin: %s\n", e.what());
        rc = 1;
    }
    if (rc == 0) bench::informe(filas, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
    return rc;
}
