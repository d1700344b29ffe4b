// The access reports over a year of a busy branch: 100 users with four sessions a day in the access
// log, and in a branch schema of the benchmark 200,000 vouchers (2% cancelled), 20,000 bank
// movements, 10,000 loan applications and 30,000 client status changes. Each report function beside
// the plain SQL that reads and groups the same rows, and each dialog's grid fill beside the bare
// call of its function, in the same run. The dialogs need a display: without one the benchmark
// runs itself again under xvfb-run.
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

#include "Caches.h"
#include "Medicion.h"
#include "RejillaReporte.h"
#include "Sesion.h"
#include "Valores.h"
#include "dlgLogAccesoGrid.h"
#include "dlgRActUsuario.h"

namespace {

const int kSucursal = 9998;   // a branch the branch table does not know: the session's schema keeps it
const char* const kEsquema = "bench_admin";

std::string env(const char* n, const char* defecto) {
    const char* v = std::getenv(n);
    return v && *v ? v : defecto;
}

// The administrator's connection, in the client's encoding: fills the data and runs each report
// function beside its plain SQL.
class Admin {
public:
    Admin() {
        const std::string cadena = "host=" + env("ZAFRE_PGSOCK", "/tmp") + " port=" + env("ZAFRE_PGPORT", "5439") +
                                   " dbname=" + env("ZAFRE_PGDB", "zafre") + " user=postgres client_encoding=LATIN1";
        c_ = PQconnectdb(cadena.c_str());
        if (PQstatus(c_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c_));
    }
    ~Admin() { PQfinish(c_); }
    // Runs the statements; returns the rows of the last result.
    int run(const std::string& sql) {
        PGresult* r = PQexec(c_, sql.c_str());
        const ExecStatusType s = PQresultStatus(r);
        const std::string error = PQresultErrorMessage(r);
        const int filas = PQntuples(r);
        PQclear(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) throw std::runtime_error(error + "\n" + sql.substr(0, 300));
        return filas;
    }

private:
    PGconn* c_;
};

const std::string kUsuarios = "(SELECT serie, usuarioid FROM public.usuario WHERE usuarioid LIKE 'bench\\_q%')";

void borrar(Admin& a) {
    a.run(std::string("SET client_min_messages = warning; DROP SCHEMA IF EXISTS ") + kEsquema + " CASCADE;"
          "DELETE FROM public.logacceso WHERE usuarioid LIKE 'bench\\_q%';"
          "DELETE FROM public.usuario WHERE usuarioid LIKE 'bench\\_q%';");
}

// A year (2031) of work, set-based, in time order as a branch writes it. The fill leaves the
// commit checks and references out (replica role): what it makes is whole by construction.
void llenar(Admin& a) {
    borrar(a);
    a.run(std::string("SET ROLE zafre_owner; SELECT interno.fcreaesquemasucursal('") + kEsquema + "'); RESET ROLE;");
    a.run("INSERT INTO public.usuario (serie, sucursal, departamento, usuarioid, nombre) "
          "SELECT 'Q' || lpad(n::text, 2, '0'), 1, 3, 'bench_q' || lpad(n::text, 2, '0'), 'USUARIO DE PRUEBA ' || n "
          "FROM generate_series(0, 99) n");
    // Four sessions a day for every user; one in a hundred refused.
    a.run("INSERT INTO public.logacceso (fecha, serie, usuarioid, sucursal, modulo, descripcion, equipo, aplicacion, "
          "sesiones, acceso) "
          "SELECT d + make_interval(hours => 8 + 2 * k, mins => (u.n * 7 + k * 13) % 60, secs => u.n % 60), u.serie, "
          "u.usuarioid, 1, 0, CASE WHEN (u.n + k + extract(doy FROM d)::int) % 100 = 0 "
          "THEN 'DEMASIADAS SESIONES (4 ABIERTAS, SE PERMITEN 3)' ELSE 'INICIO DE SESIÓN' END, '10.0.0.' || u.n, "
          "'zafre', 1, CASE WHEN (u.n + k + extract(doy FROM d)::int) % 100 = 0 THEN 0 ELSE 1 END "
          "FROM generate_series('2031-01-01'::timestamp, '2031-12-31', '1 day') d "
          "CROSS JOIN (SELECT serie, usuarioid, (row_number() OVER (ORDER BY serie) - 1)::int AS n FROM " + kUsuarios + " x) u "
          "CROSS JOIN generate_series(0, 3) k ORDER BY 1");
    const std::string s = std::to_string(kSucursal);
    a.run(std::string("SET search_path = ") + kEsquema + ", public;"
          "DO $$ BEGIN FOR m IN 1..12 LOOP PERFORM pabreperiodo(" + s + ", 2031, m, 'BEN'); END LOOP; END $$;");
    a.run(std::string("SET search_path = ") + kEsquema + ", public; SET session_replication_role = replica;"
          "SELECT setseed(0.17);"
          "INSERT INTO poliza (sucursal, serie, periodo, fecha, tipo, numero, numerointerno, tipointerno, concepto, estatus, "
          "                    fechaalta, usuariocancela, fechacancela) "
          "SELECT " + s + ", v.serie, p.id, v.alta::date, 'D', "
          "       row_number() OVER (PARTITION BY p.id ORDER BY v.alta), 0, 'P', 'POLIZA DE PRUEBA', "
          "       CASE WHEN v.cancelada THEN 0 ELSE 1 END, v.alta, "
          "       CASE WHEN v.cancelada THEN CASE WHEN v.n % 2 = 0 THEN v.serie ELSE v.usuarioid END END, "
          "       CASE WHEN v.cancelada THEN v.alta + interval '1 day' END "
          "  FROM (SELECT n, '2031-01-01'::timestamp + (n * interval '157.68 seconds') AS alta, random() < 0.02 AS cancelada, "
          "               u.serie, u.usuarioid "
          "          FROM generate_series(0, 199999) n "
          "          JOIN (SELECT serie, usuarioid, row_number() OVER (ORDER BY serie) - 1 AS i FROM " + kUsuarios + " x) u "
          "            ON u.i = (n * 37) % 100) v "
          "  JOIN periodo p ON p.sucursal = " + s + " AND p.ejercicio = 2031 AND p.periodo = extract(month FROM v.alta) "
          " ORDER BY v.alta;"
          "INSERT INTO chequera (sucursal, cuenta, nocuenta, banco, fechainicio) "
          "VALUES (" + s + ", '1102-01', 'BENCH-ADMIN', 'BANCO', '2031-01-01');"
          "INSERT INTO movibanco (sucursal, serie, fecha, periodo, poliza, chequera, tipo, estatus, usuariocancela, fechacancela) "
          "SELECT z.sucursal, z.serie, z.fecha, z.periodo, z.id, (SELECT id FROM chequera WHERE nocuenta = 'BENCH-ADMIN'), 'DE', "
          "       CASE WHEN z.id % 100 = 0 THEN 0 ELSE 1 END, "
          "       CASE WHEN z.id % 100 = 0 THEN 'bench_q' || substr(z.serie, 2) END, "
          "       CASE WHEN z.id % 100 = 0 THEN z.fechaalta + interval '2 hours' END "
          "  FROM poliza z WHERE z.id % 10 = 0 ORDER BY z.id;"
          "INSERT INTO prestamo (sucursalid, producto, gestor, usuario, grupo, cliente, estatus, finalidad, clasificacion, "
          "                      condicionpago, noamortizaciones, tasanormal, tasamoratoria, fechaentrega, fechavencimiento, "
          "                      fechaprimerpago, periododias, promotor, monto, fecha, nosolicitud) "
          "SELECT " + s + ", 'IND', 'CO1', 'Q' || lpad((n % 100)::text, 2, '0'), 1, 1 + n, 1, 1, 1, 2, 12, 3, 4, "
          "       d + 3, d + 368, d + 33, 30, 'PR1', 1000 + (n * 137) % 50000, d, 1 + n "
          "  FROM (SELECT n, '2031-01-01'::date + (n * 365 / 10000) AS d FROM generate_series(0, 9999) n) x ORDER BY n;"
          "INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, "
          "                     nombre, paterno) "
          "SELECT " + s + ", 'PR1', 1, 1, 1, 1, 2, 'BEN' || n, 'CLIENTE ' || n, 'DE PRUEBA' FROM generate_series(1, 20000) n;"
          "INSERT INTO clienteestatus (cliente, fecha, estatus, usuario) "
          "SELECT c.id, '2031-01-01'::date + (k * 365 / 30000), 1 + k % 3, 'Q' || lpad((k % 100)::text, 2, '0') "
          "  FROM generate_series(0, 29999) k JOIN cliente c ON c.clave = 'BEN' || (1 + k % 20000) ORDER BY k;"
          "RESET session_replication_role;");
    a.run(std::string("VACUUM ANALYZE public.logacceso, public.usuario, ") + kEsquema + ".poliza, " + kEsquema +
          ".movibanco, " + kEsquema + ".prestamo, " + kEsquema + ".cliente, " + kEsquema + ".clienteestatus");
}

// The access log read by hand: the same rows, joined to the user's name, in the same order.
std::string logPlano(const std::string& serie) {
    return "SELECT rtrim(l.serie) || ' ' || coalesce(u.nombre, l.usuarioid), date_trunc('second', l.fecha)::timestamp, "
           "l.descripcion, l.acceso FROM public.logacceso l LEFT JOIN public.usuario u ON u.serie = l.serie "
           "WHERE l.fecha >= '2031-01-01' AND l.fecha < '2032-01-01'" +
           (serie.empty() ? std::string() : " AND l.serie = '" + serie + "'") + " ORDER BY l.fecha, l.id";
}

// The user activity read by hand: every row of the year of each table, grouped by day, series and
// kind, with the user's name and the activity's text as the report shows them.
std::string actividadPlana(const std::string& serie) {
    const std::string e = kEsquema, s = std::to_string(kSucursal);
    auto filtro = [&](const std::string& col) {
        return serie.empty() ? std::string() : " AND " + col + " = '" + serie + "'";
    };
    return "SELECT r.fecha, r.quien || coalesce(' ' || u.nombre, ''), CASE r.tipo WHEN 10 THEN 'PÓLIZAS REGISTRADAS'"
           " WHEN 11 THEN 'PÓLIZAS CANCELADAS' WHEN 20 THEN 'MOVIMIENTOS BANCARIOS'"
           " WHEN 21 THEN 'MOVIMIENTOS BANCARIOS CANCELADOS' WHEN 40 THEN 'SOLICITUDES DE PRÉSTAMO'"
           " ELSE 'CLIENTES EN ESTATUS ' || e.descripcion END || ': ' || r.veces"
           " || coalesce(' POR ' || to_char(r.importe, 'FM999,999,999,990.00'), '')"
           " FROM (SELECT a.fecha, rtrim(a.quien) AS quien, a.tipo, count(*) AS veces, sum(a.importe) AS importe FROM ("
           " SELECT z.fechaalta::date AS fecha, z.serie::text AS quien, 10 AS tipo, NULL::numeric AS importe FROM " + e +
           ".poliza z WHERE z.fechaalta >= '2031-01-01' AND z.fechaalta < '2032-01-01' AND z.sucursal = " + s +
           filtro("z.serie") +
           " UNION ALL SELECT z.fechacancela::date, z.usuariocancela, 11, NULL FROM " + e + ".poliza z WHERE z.estatus = 0"
           " AND z.fechacancela >= '2031-01-01' AND z.fechacancela < '2032-01-01' AND z.sucursal = " + s +
           " UNION ALL SELECT b.fecha, b.serie, 20, NULL FROM " + e + ".movibanco b WHERE b.fecha BETWEEN '2031-01-01'"
           " AND '2031-12-31' AND b.sucursal = " + s + filtro("b.serie") +
           " UNION ALL SELECT b.fechacancela::date, b.usuariocancela, 21, NULL FROM " + e + ".movibanco b WHERE b.estatus = 0"
           " AND b.fechacancela >= '2031-01-01' AND b.fechacancela < '2032-01-01' AND b.sucursal = " + s +
           " UNION ALL SELECT p.fecha, p.usuario, 40, p.monto FROM " + e + ".prestamo p WHERE p.fecha BETWEEN '2031-01-01'"
           " AND '2031-12-31' AND p.sucursalid = " + s + filtro("p.usuario") +
           " UNION ALL SELECT h.fecha, h.usuario, 50 + h.estatus, NULL FROM " + e + ".clienteestatus h JOIN " + e +
           ".cliente c ON c.id = h.cliente WHERE h.fecha BETWEEN '2031-01-01' AND '2031-12-31' AND c.sucursal = " + s +
           filtro("h.usuario") + ") a GROUP BY 1, 2, 3) r LEFT JOIN public.usuario u ON u.serie = r.quien::bpchar"
           " LEFT JOIN public.estatuscliente e ON e.id = r.tipo - 50 ORDER BY r.fecha, r.quien, r.tipo";
}

void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

std::string logFuncion(const std::string& serie) {
    return sqlf("select * from rlogacceso('%s', '2031-01-01', '2031-12-31' );", serie.c_str());
}
std::string actividadFuncion(const std::string& serie) {
    return sqlf("select * from ractusuario(%i, '2031-01-01', '2031-12-31', '%s' );", kSucursal, serie.c_str());
}

class AppBench : public wxApp {
public:
    bool OnInit() override { return true; }
};

int medir(Admin& a, std::vector<bench::Fila>& filas) {
    conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
             env("ZAFRE_BENCH_LOGIN", "ADMIN"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-admin"));
    llamar(std::string("SET search_path = public, ") + kEsquema);
    gSucursalID = 1;
    gNombreSucursal = "CENTRO";
    gAnchoCero = 8;
    Sucursal banco;
    banco.id = kSucursal;
    banco.nombre = "BENCH";
    gMapSucursales = {{kSucursal, banco}};

    bench::Silencio silencio;
    // Each function and its plain SQL on one connection, one after the other, so that both meet the
    // same server process and transport.
    a.run(std::string("SET search_path = public, ") + kEsquema);
    auto fila = [&](const std::string& nombre, const std::string& funcion, const std::string& plana, int reps,
                    double objetivo) {
        filas.push_back(bench::comparar(nombre, [&] { a.run(funcion); }, [&] { a.run(plana); }, reps, 7, objetivo));
        filas.back().nota = std::to_string(a.run(plana)) + " filas";
    };
    fila("rlogacceso, un usuario, un año vs SQL", logFuncion("Q07"), logPlano("Q07"), 20, 1.5);
    fila("rlogacceso, 100 usuarios, un año vs SQL", logFuncion("<TODOS>"), logPlano(""), 1, 1.5);
    fila("ractusuario, todos, un año vs SQL", actividadFuncion("<TODOS>"), actividadPlana(""), 1, 1.5);
    fila("ractusuario, un usuario, un año vs SQL", actividadFuncion("Q07"), actividadPlana("Q07"), 3, 1.5);

    // The grids as the dialogs fill them, beside the bare call of their function.
    {
        dlgLogAccesoGrid dlg(nullptr, "Q07");
        dlg.desde->SetValue(wxDateTime(1, wxDateTime::Jan, 2031));
        dlg.hasta->SetValue(wxDateTime(31, wxDateTime::Dec, 2031));
        filas.push_back(bench::comparar("llenado de la bitácora, un usuario vs rlogacceso", [&] { dlg.FillGrid(); },
                                        [&] { llamar(logFuncion("Q07")); }, 10, 7, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
    }
    {
        dlgLogAccesoGrid dlg(nullptr, "<TODOS>");
        dlg.desde->SetValue(wxDateTime(1, wxDateTime::Jan, 2031));
        dlg.hasta->SetValue(wxDateTime(31, wxDateTime::Dec, 2031));
        filas.push_back(bench::comparar("llenado de la bitácora, 100 usuarios vs rlogacceso", [&] { dlg.FillGrid(); },
                                        [&] { llamar(logFuncion("<TODOS>")); }, 1, 5, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
    }
    {
        dlgRActUsuario dlg(nullptr);
        dlg.sucursal->SetValue("BENCH");
        dlg.usuario->SetValue("<TODOS>");
        dlg.desde->SetValue(wxDateTime(1, wxDateTime::Jan, 2031));
        dlg.hasta->SetValue(wxDateTime(31, wxDateTime::Dec, 2031));
        filas.push_back(bench::comparar("llenado de actividades, todos vs ractusuario", [&] { dlg.FillGrid(); },
                                        [&] { llamar(actividadFuncion("<TODOS>")); }, 1, 7, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
    }
    desconectar();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (env("DISPLAY", "").empty()) {
        // The dialogs need an X server: run again under a virtual one.
        char programa[4096];
        const ssize_t n = readlink("/proc/self/exe", programa, sizeof programa - 1);
        if (n <= 0) return 1;
        programa[n] = '\0';
        execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", programa, static_cast<char*>(nullptr));
        std::perror("bench_admin: xvfb-run");
        return 1;
    }
    wxApp::SetInstance(new AppBench);
    if (!wxEntryStart(argc, argv)) return 1;
    wxTheApp->CallOnInit();

    std::vector<bench::Fila> filas;
    int rc = 0;
    try {
        Admin a;
        std::fprintf(stderr, "bench_admin: llenando un año de la sucursal…\n");
        llenar(a);
        rc = medir(a, filas);
        borrar(a);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_admin: %s\n", e.what());
        rc = 1;
    }
    if (rc == 0) bench::informe(filas, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
