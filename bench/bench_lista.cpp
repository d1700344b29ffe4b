// The client list, its forms and the additions and removals report on the generated branch: the
// list of a month and of a year (scliente) beside a plain SELECT of the same rows, "Expedientes"
// refreshed for each (the cache, then the grid) beside the function alone, the report over a year
// of every branch (rabrclientes) beside plain SQL with the same joins, its dialog's grid and PDF
// beside the statement the dialog sends, and each form function beside a bare primary-key select.
// The lists and the report are called bare over libpq by the branch administrator's login (only
// the data's owner may read the tables themselves), their references on a connection of their
// own; each form function and its key select share one connection; two more rows weigh the
// program's reading layer: the same report or form, same login, through leerSinError and bare.
// The dialogs need a display: without one the benchmark runs itself again under xvfb-run.
#include <cstdio>
#include <tuple>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/datectrl.h>
#include <wx/log.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "Caches.h"
#include "Dialogos.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "dlgAltasBajasGrid.h"
#include "dlgClienteGrid.h"
#include "Registro.h"
#include "Sesion.h"

namespace {

using bench::Directo;
using bench::env;

const std::string kEsquema = env("ZAFRE_SUCURSAL", "grande");

void llamar(const std::string& sql) {
    leerSinError(sql);
    gResultado.clear();
}

void medir(Directo& d, std::vector<bench::Fila>& filas) {
    // The busiest month of the busiest year.
    const std::string anio = d.valor("SELECT extract(year FROM fechasolicitud)::int FROM " + kEsquema +
                                     ".cliente WHERE fechasolicitud IS NOT NULL GROUP BY 1 ORDER BY count(*) DESC LIMIT 1");
    const std::string mes = d.valor("SELECT extract(month FROM fechasolicitud)::int FROM " + kEsquema +
                                    ".cliente WHERE extract(year FROM fechasolicitud) = " + anio +
                                    " GROUP BY 1 ORDER BY count(*) DESC LIMIT 1");
    const std::string desdeMes = anio + "-" + mes + "-01";
    // Each function and its plain SQL travel the same path, bare over libpq (the function by the
    // branch administrator's login: only the data's owner may read the tables themselves); the
    // program's reading layer is weighed by the list's load against the function.
    Directo g(env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"), true);
    g.run("SET search_path = public, " + kEsquema);
    const std::string sucursal = d.valor("SELECT id FROM public.sucursal WHERE esquema = '" + kEsquema + "'");
    // The dialogs, in a folder of their own (the files are written, never opened).
    bench::preparaDialogos("bench_lista", std::stoi(sucursal), "GRANDE");
    wxLogNull sinRegistro;
    wxCommandEvent herramienta;
    dlgClienteGrid lista(nullptr);
    for (const auto& [que, m, desde, hasta] :
         std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
             {"un mes", mes, "date '" + desdeMes + "'", "date '" + desdeMes + "' + interval '1 month'"},
             {"un año", "0", "date '" + anio + "-01-01'", "date '" + anio + "-01-01' + interval '1 year'"}}) {
        const std::string funcion = "SELECT * FROM scliente(" + anio + ", " + m + ")";
        const std::string plano = "SELECT * FROM " + kEsquema + ".vcliente WHERE fechasolicitud >= " + desde +
                                  " AND fechasolicitud < " + hasta + " ORDER BY id";
        filas.push_back(bench::comparar("scliente de " + que + " vs SELECT plano", [&] { g.run(funcion); },
                                        [&] { d.run(plano); }, 3, 5, 1.5));
        filas.back().nota = d.valor("SELECT count(*) FROM (" + plano + ") x") + " expedientes";
        // "Expedientes" as F2 refreshes it: the cache of the year and month, then the grid.
        lista.ejercicio->SetValue(anio);
        lista.periodo->SetValue(m);
        filas.push_back(bench::comparar("carga y llenado de la lista de " + que + " vs scliente",
                                        [&] { lista.OnActualizar(herramienta); }, [&] { llamar(funcion); }, 3, 5, 2.0));
        filas.back().nota = std::to_string(lista.grid->GetNumberRows()) + " filas en la rejilla";
    }
    // The same joins over every branch schema, as the consolidated report reads them.
    std::string plano;
    for (const std::string& e : d.columna("SELECT DISTINCT lower(esquema) FROM public.sucursal s JOIN pg_namespace n "
                                          "ON n.nspname = lower(s.esquema) ORDER BY 1")) {
        if (!plano.empty()) plano += " UNION ALL ";
        plano += "SELECT btrim(c.clave) AS clave, CASE WHEN c.tipopersona = 2 THEN btrim(c.razonsocial)::text ELSE "
                 "c.paterno || ' ' || c.materno || ' ' || c.nombre END, concat_ws(', ', c.calle, o.nombrecolonia, "
                 "m.nombremunicipio, e.nombreestado), h.fecha, t.descripcion, s.descripcion, btrim(c.promotor), h.id "
                 "FROM " + e + ".clienteestatus h JOIN " + e + ".cliente c ON c.id = h.cliente JOIN public.tipocliente t "
                 "ON t.id = c.tipocliente JOIN public.estatuscliente s ON s.id = h.estatus LEFT JOIN " + e + ".colonia o "
                 "ON o.coloniaid = c.colonia LEFT JOIN " + e + ".municipio m ON m.municipioid = c.municipio LEFT JOIN "
                 "public.estado e ON e.estadoid = c.estado WHERE h.fecha BETWEEN '" + anio + "-01-01' AND '" + anio +
                 "-12-31' AND h.estatus <> 1";
    }
    plano = "SELECT * FROM (" + plano + ") r ORDER BY fecha, clave, id";
    // The report and its plain SQL travel the same path, bare over libpq (the report by the branch
    // administrator's login); the program's reading layer around the report is a row of its own.
    const std::string reporte = "select * from rabrclientes(0,'" + anio + "-01-01', '" + anio + "-12-31',0,0, '<TODOS>');";
    filas.push_back(bench::comparar("rabrclientes de un año consolidado vs SQL plano", [&] { g.run(reporte); },
                                    [&] { d.run(plano); }, 3, 5, 1.5));
    filas.back().nota = d.valor("SELECT count(*) FROM (" + plano + ") x") + " cambios de estatus";
    filas.push_back(bench::comparar("rabrclientes: capa de lectura vs libpq", [&] { llamar(reporte); },
                                    [&] { g.run(reporte); }, 3, 5, 0));
    filas.back().nota = "leerSinError y libpq directo, el mismo inicio de sesión";
    {
        // The report's dialog over the same year of every branch (no branch chosen), beside the
        // statement it sends, caught as it sends it.
        dlgAltasBajasGrid dlg(nullptr);
        dlg.sucursal->SetValue("");
        wxDateTime inicio, fin;
        inicio.ParseISODate(anio + "-01-01");
        fin.ParseISODate(anio + "-12-31");
        dlg.desde->SetValue(inicio);
        dlg.hasta->SetValue(fin);
        std::string enviada;
        gObservadorSentencias = [&enviada](const std::string& sql) {
            if (sql.find("rabrclientes") != std::string::npos) enviada = sql;
        };
        dlg.FillGrid();
        gObservadorSentencias = nullptr;
        if (enviada.empty()) throw std::runtime_error("el diálogo de altas y bajas no llamó a rabrclientes");
        filas.push_back(bench::comparar("llenado de altas y bajas de un año vs rabrclientes", [&] { dlg.FillGrid(); },
                                        [&] { llamar(enviada); }, 1, 5, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
        filas.push_back(bench::comparar("PDF de altas y bajas de un año vs rabrclientes", [&] { dlg.OnPDF(herramienta); },
                                        [&] { llamar(enviada); }, 1, 5, 2.0));
    }

    std::vector<std::string> ids = d.columna("SELECT id FROM " + kEsquema + ".cliente WHERE btrim(clave) <> '' "
                                             "ORDER BY hashint4(id) LIMIT 64");
    std::vector<std::string> claves = d.columna("SELECT clave FROM " + kEsquema + ".cliente WHERE btrim(clave) <> '' "
                                                "ORDER BY hashint4(id) LIMIT 64");
    if (ids.empty()) throw std::runtime_error("no hay expedientes que medir: ¿se generó la sucursal?");
    size_t a = 0, b = 0;
    // Each form function and the key select on one connection (see Directo.h).
    Directo u(true);
    u.run("SET search_path = public, " + kEsquema);
    auto pk = [&] { u.run("SELECT * FROM " + kEsquema + ".cliente WHERE id = " + ids[b++ % ids.size()]); };
    filas.push_back(bench::comparar("fsolicitud vs PK",
                                    [&] { u.run("SELECT * FROM fsolicitud('" + claves[a++ % claves.size()] + "',1);"); },
                                    pk, 30, 5, 3.0));
    for (const char* f : {"fsolicitudprestamoindividual", "fchecklistindividual", "fchecklistgrupal", "fautorizacionburo",
                          "fverificaciondomicilio", "fvisitaocular"}) {
        filas.push_back(bench::comparar(std::string(f) + " vs PK",
                                        [&] { u.run(std::string("SELECT * FROM ") + f + "(" + ids[a++ % ids.size()] + "," + sucursal + ");"); },
                                        pk, 30, 5, 3.0));
    }
    filas.push_back(bench::comparar("rgarantialiquida vs PK",
                                    [&] { u.run("SELECT * FROM rgarantialiquida(" + ids[a++ % ids.size()] + "," + sucursal + ",1);"); },
                                    pk, 30, 5, 3.0));
    filas.push_back(bench::comparar("fvisitaocular: capa de lectura vs libpq",
                                    [&] { llamar("SELECT * FROM fvisitaocular(" + ids[a++ % ids.size()] + "," + sucursal + ");"); },
                                    [&] { g.run("SELECT * FROM fvisitaocular(" + ids[b++ % ids.size()] + "," + sucursal + ");"); },
                                    30, 5, 0));
    filas.back().nota = "leerSinError y libpq directo, el mismo inicio de sesión";
}

}  // namespace

int main(int argc, char** argv) {
    bench::Pantalla pantalla(argc, argv, "bench_lista");
    if (!pantalla.ok()) return 1;
    std::vector<bench::Fila> filas;
    try {
        Directo d(true);
        conectar(env("ZAFRE_PGSOCK", "/tmp"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
                 env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
        registrarConexion(gConexion.get());
        llamar("SET search_path = public, " + kEsquema);
        {
            bench::Silencio silencio;
            medir(d, filas);
        }
        desconectar();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_lista: %s\n", e.what());
        return 1;
    }
    bench::informe(filas, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
    return 0;
}
