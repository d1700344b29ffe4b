// Loan applications on the generated branch GRANDE: the loan list of the month with the most
// applications through sprestamogrid against the same rows read with plain SQL, and opening an
// individual loan (its row, guarantors with their keys, collateral and schedule: four statements)
// per statement against a bare primary-key select of prestamo.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Directo.h"
#include "Medicion.h"

int main() {
    try {
        bench::Directo db;
        const std::string sucursal = db.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'");
        if (sucursal.empty()) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        db.run("SET search_path = public, " + bench::env("ZAFRE_SUCURSAL", "grande") + "; SET client_min_messages = warning;");
        const std::string mes = db.valor(
            "SELECT to_char(date_trunc('month', fecha), 'YYYY, FMMM') FROM prestamo GROUP BY 1 ORDER BY count(*) DESC LIMIT 1");
        if (mes.empty()) throw std::runtime_error("la sucursal GRANDE no tiene préstamos");
        const std::string desde = "make_date(" + mes + ", 1)";
        std::vector<bench::Fila> filas;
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

        const std::string id = db.valor(
            "SELECT p.prestamoid FROM prestamo p JOIN amortizacion a USING (prestamoid) WHERE p.grupo = 1 "
            "GROUP BY p.prestamoid ORDER BY count(*) DESC, p.prestamoid LIMIT 1");
        bench::Fila abre = bench::comparar(
            "abrir un prestamo individual, por sentencia vs select por llave",
            [&] {
                for (const char* f : {"sprestamo(%s::bigint)", "savales(%s)", "sgarantias(%s)", "savalesgrid(%s)"}) {
                    char sql[80];
                    std::snprintf(sql, sizeof sql, f, id.c_str());
                    db.run(std::string("SELECT * FROM ") + sql);
                }
            },
            [&] {
                for (int i = 0; i < 4; ++i) db.run("SELECT * FROM prestamo WHERE prestamoid = " + id);
            },
            50, 5, 3.0);
        abre.nota = "prestamo " + id + ", 4 sentencias cada lado";
        filas.push_back(abre);
        const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
        bench::informe(filas, dir ? dir : "bench/results");
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "bench_solicitudes: %s\n", ex.what());
        return 1;
    }
    return 0;
}
