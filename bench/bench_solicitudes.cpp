// Loan applications on the generated branch GRANDE: the loan list of the month with the most
// applications through sprestamogrid against the same rows read with plain SQL, and the list
// dialog's grid filled from it against the bare call; opening an individual loan (its row,
// guarantors with their keys, collateral: four statements) and a five-member group application
// (its row, guarantors, collateral and the members with their amounts, ratings and articles: four
// statements) per statement against a bare primary-key select of prestamo. The group application
// is put together inside a transaction rolled back at the end.
// The dialog needs a display: without one the benchmark runs itself again under xvfb-run.
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Caches.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "Sesion.h"
#include "dlgPrestamoGrid.h"

namespace {

using bench::env;

// The statements one opening sends, each with the loan's id where the text has %s.
bench::Fila apertura(bench::Directo& db, const char* nombre, const std::vector<std::string>& sentencias,
                     const std::string& id) {
    std::vector<std::string> sql;
    for (const std::string& s : sentencias) {
        const auto p = s.find("%s");
        sql.push_back("SELECT * FROM " + (p == std::string::npos ? s : s.substr(0, p) + id + s.substr(p + 2)));
    }
    bench::Fila f = bench::comparar(
        nombre, [&] { for (const std::string& s : sql) db.run(s); },
        [&] {
            for (size_t i = 0; i < sql.size(); ++i) db.run("SELECT * FROM prestamo WHERE prestamoid = " + id);
        },
        50, 5, 3.0);
    f.nota = "prestamo " + id + ", " + std::to_string(sql.size()) + " sentencias cada lado";
    return f;
}

void medir(bench::Directo& db, const std::string& sucursal, const std::string& esquema, std::vector<bench::Fila>& filas) {
    const std::string mes = db.valor(
        "SELECT to_char(date_trunc('month', fecha), 'YYYY, FMMM') FROM prestamo GROUP BY 1 ORDER BY count(*) DESC LIMIT 1");
    if (mes.empty()) throw std::runtime_error("la sucursal GRANDE no tiene préstamos");
    const std::string desde = "make_date(" + mes + ", 1)";
    bench::Fila lista = bench::comparar(
        "sprestamogrid de un mes vs SQL plano",
        [&] { db.run("SELECT * FROM sprestamogrid(" + sucursal + ", " + mes + ")"); },
        [&] {
            db.run("SELECT p.prestamoid, p.nosolicitud, p.clave, p.fecha, e.descripcion, c.clave, "
                   "c.paterno || ' ' || c.materno || ' ' || c.nombre, p.monto, "
                   "CASE WHEN p.grupo <> 1 THEN 'GRUPAL' ELSE k.descripcion END "
                   "FROM prestamo p JOIN estatusprestamo e ON e.estatusprestamoid = p.estatus "
                   "LEFT JOIN cliente c ON c.id = p.cliente "
                   "LEFT JOIN clasificacioncredito k ON k.clasificacioncreditoid = p.clasificacion "
                   "WHERE p.fecha >= " + desde + " AND p.fecha < " + desde + " + interval '1 month' "
                   "ORDER BY p.nosolicitud, p.prestamoid");
        },
        5, 5, 1.5);
    lista.nota = db.valor("SELECT count(*) FROM sprestamogrid(" + sucursal + ", " + mes + ")") + " filas";
    filas.push_back(lista);

    // The list dialog's grid of the same month, through the program's own connection.
    conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
             env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    registrarConexion(gConexion.get());
    {
        bench::Silencio silencio;
        ejecutar("SET search_path = public, " + esquema);
        gResultado.clear();
        gSucursalID = std::atoi(sucursal.c_str());
        loadSucursales();
        for (const auto& par : gMapSucursales)
            if (par.second.id == gSucursalID) gNombreSucursal = par.second.nombre;
        dlgPrestamoGrid d(nullptr);
        const auto coma = mes.find(',');
        d.ejercicio->ChangeValue(mes.substr(0, coma));
        d.periodo->ChangeValue(mes.substr(coma + 2));
        const std::string llamada = "select * from sprestamogrid(" + sucursal + ", " + mes + ");";
        bench::Fila rejilla = bench::comparar(
            "rejilla de la lista de préstamos vs sprestamogrid", [&] { d.LlenaGrid(); },
            [&] {
                ejecutar(llamada);
                gResultado.clear();
            },
            5, 5, 2.0);
        rejilla.nota = std::to_string(d.grid->GetNumberRows()) + " filas";
        filas.push_back(rejilla);
    }
    desconectar();

    const std::string individual = db.valor(
        "SELECT p.prestamoid FROM prestamo p JOIN amortizacion a USING (prestamoid) WHERE p.grupo = 1 "
        "GROUP BY p.prestamoid ORDER BY count(*) DESC, p.prestamoid LIMIT 1");
    filas.push_back(apertura(db, "abrir un prestamo individual, por sentencia vs select por llave",
                             {"sprestamo(%s::bigint)", "savales(%s)", "sgarantias(%s)", "savalesgrid(%s)"}, individual));

    // The generated loans of a group all fall to one of its members, so the application is made of
    // the latest loan of each of five active members of one group, moved into the group and
    // numbered together inside the transaction.
    const std::string grupo = db.valor(
        "SELECT i.grupo FROM integrante i WHERE i.activo = 1 AND i.grupo <> 1 "
        "AND EXISTS (SELECT 1 FROM prestamo p WHERE p.cliente = i.cliente) "
        "GROUP BY i.grupo HAVING count(DISTINCT i.cliente) >= 5 ORDER BY i.grupo LIMIT 1");
    if (grupo.empty()) {
        std::fprintf(stderr, "bench_solicitudes: la sucursal GRANDE no tiene un grupo de cinco integrantes con préstamo\n");
        return;
    }
    db.run("BEGIN");
    const std::string solicitud = db.valor("SELECT max(nosolicitud) + 1 FROM prestamo");
    db.run("UPDATE prestamo SET grupo = " + grupo + ", nosolicitud = " + solicitud +
           " WHERE prestamoid IN (SELECT prestamoid FROM (SELECT DISTINCT ON (p.cliente) p.prestamoid FROM prestamo p "
           "JOIN integrante i ON i.cliente = p.cliente AND i.grupo = " + grupo + " AND i.activo = 1 "
           "ORDER BY p.cliente, p.prestamoid DESC) u ORDER BY prestamoid DESC LIMIT 5)");
    const std::string grupal = db.valor("SELECT min(prestamoid) FROM prestamo WHERE nosolicitud = " + solicitud);
    filas.push_back(apertura(db, "abrir una solicitud grupal de cinco, por sentencia vs select por llave",
                             {"sprestamo(%s::bigint)", "savales(%s)", "sgarantias(%s)",
                              "sintegrantesprestamo(" + grupo + ", " + solicitud + ")"},
                             grupal));
    filas.back().nota += ", grupo " + grupo + " (" +
                         db.valor("SELECT count(*) FROM sintegrantesprestamo(" + grupo + ", " + solicitud + ")") +
                         " integrantes)";
    db.run("ROLLBACK");
}

}  // namespace

int main(int argc, char** argv) {
    bench::Pantalla pantalla(argc, argv, "bench_solicitudes");
    if (!pantalla.ok()) return 1;
    std::vector<bench::Fila> filas;
    try {
        bench::Directo db(true);
        const std::string sucursal = db.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'");
        if (sucursal.empty()) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        const std::string esquema = env("ZAFRE_SUCURSAL", "grande");
        db.run("SET search_path = public, " + esquema + "; SET client_min_messages = warning;");
        medir(db, sucursal, esquema, filas);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "bench_solicitudes: %s\n", ex.what());
        return 1;
    }
    bench::informe(filas, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
    return 0;
}
