// Collections over the generated branch GRANDE, each function called as the program calls it (as
// GRANDE's administrator, through the session layer) beside a reference in the same run: the
// collection alert of the busiest collector and day beside plain SQL grouping the same instalments
// to the same figures, and a client's balance inquiry (its four statements) beside as many bare
// primary-key selects on one connection. Reads only: GRANDE is left as found.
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
    registrarConexion(gConexion.get());
    llamar("SET search_path = public, " + esquema);
    a.run("SET search_path = public, " + esquema);
    bench::Silencio silencio;

    // The collector and day with most unpaid instalments due of loans in force.
    const std::string busiest = a.valor(
        "SELECT p.gestor || '|' || to_char(a.fecha, 'DD/MM/YYYY') FROM amortizacion a JOIN prestamo p ON "
        "p.prestamoid = a.prestamoid WHERE p.estatus IN (3, 4) AND (a.pagocapital < a.capital OR a.pagointeres < "
        "a.interesnormal) GROUP BY p.gestor, a.fecha ORDER BY count(*) DESC LIMIT 1");
    if (busiest.empty()) throw std::runtime_error("GRANDE no tiene cuotas pendientes");
    const std::string serie = busiest.substr(0, busiest.find('|'));
    const std::string dia = busiest.substr(busiest.find('|') + 1);
    const std::string sql =
        "SELECT CASE WHEN p.grupo > 1 THEN p.grupo ELSE 0 END, CASE WHEN p.grupo > 1 THEN p.nosolicitud ELSE p.prestamoid END, "
        "min(coalesce(g.nombre, k.nombre)), min(g.horapago), sum(a.capital - a.pagocapital), "
        "sum(a.interesnormal - a.pagointeres), sum(a.iva - a.pagoiva) FROM amortizacion a JOIN prestamo p ON "
        "p.prestamoid = a.prestamoid JOIN cliente k ON k.id = p.cliente LEFT JOIN grupo g ON g.id = p.grupo AND p.grupo > 1 "
        "WHERE a.fecha = to_date('" + dia + "', 'DD/MM/YYYY') AND p.estatus IN (3, 4) AND (p.gestor = '" + serie +
        "' OR p.promotor = '" + serie + "') AND (a.pagocapital < a.capital OR a.pagointeres < a.interesnormal) "
        "GROUP BY 1, 2";
    filas.push_back(bench::comparar("ralerta del gestor y día con más cuotas vs SQL",
                                    [&] { llamar("select * from ralerta('" + serie + "','" + dia + "');"); },
                                    [&] { a.run(sql); }, 20, 5, 1.5));
    filas.back().nota = std::to_string(a.run(sql)) + " filas";

    // A client with a loan in force and its most instalments: the inquiry's four statements.
    const std::string cliente = a.valor(
        "SELECT p.cliente || '|' || k.clave || '|' || p.prestamoid FROM prestamo p JOIN cliente k ON k.id = p.cliente "
        "WHERE p.estatus IN (3, 4) AND p.grupo = 1 ORDER BY p.noamortizaciones DESC, p.prestamoid LIMIT 1");
    if (cliente.empty()) throw std::runtime_error("GRANDE no tiene préstamos individuales vigentes");
    const std::string id = cliente.substr(0, cliente.find('|'));
    const std::string resto = cliente.substr(cliente.find('|') + 1);
    const std::string clave = resto.substr(0, resto.find('|'));
    const std::string prestamo = resto.substr(resto.find('|') + 1);
    const std::string hoy = a.valor("SELECT to_char(current_date, 'DD/MM/YYYY')");
    const std::string hoyBD = a.valor("SELECT current_date::text");
    const std::vector<std::string> consulta = {
        "select * from fconsultaprestamos('" + clave + "');",
        "select * from sconsultasaldod(" + id + ", '" + hoy + "');",
        "select * from fconsultaamortizacion(" + prestamo + ");",
        "select * from scalculoabonod(" + prestamo + ", '" + hoyBD + "');"};
    const auto llaves = [&] {
        for (int i = 0; i < 4; ++i) a.run("SELECT * FROM prestamo WHERE prestamoid = " + prestamo);
    };
    // The statements and the key selects on one connection (see Directo.h); the login the program
    // uses, bare, and the program's own connection (TCP, its statement trace) shown beside.
    filas.push_back(bench::comparar(
        "consulta de saldos de un cliente (4 sentencias) vs 4 selects por llave primaria",
        [&] {
            for (const auto& s : consulta) a.run(s);
        },
        llaves, 10, 9, 3));
    bench::Directo g(env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"), true);
    g.run("SET search_path = public, " + esquema);
    filas.push_back(bench::comparar(
        "consulta de saldos de un cliente por el inicio de sesión del programa vs 4 selects por llave primaria",
        [&] {
            for (const auto& s : consulta) g.run(s);
        },
        llaves, 10, 9, 0));
    filas.push_back(bench::comparar(
        "consulta de saldos de un cliente por la conexión del programa vs 4 selects por llave primaria",
        [&] {
            for (const auto& s : consulta) llamar(s);
        },
        llaves, 10, 9, 0));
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
        std::fprintf(stderr, "bench_cobranza: %s\n", e.what());
        rc = 1;
    }
    if (rc == 0) bench::informe(filas, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
    return rc;
}
