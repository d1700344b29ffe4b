// The loan portfolio's two widest reports on a branch whose loans the server has no statistics
// of, as a branch freshly loaded, restored or upgraded is until autovacuum analyses it:
// rsaldoprestamos at the last generated day and ranaliticocreditos of that day's period over
// GRANDE, called as the program calls them (as GRANDE's administrator, through the session layer)
// with the statistics of the loan tables cleared (their pg_statistic rows deleted, reltuples -1 and
// relpages 0, as a table never analysed), beside the same call with the statistics ANALYZE leaves,
// in the same run; then with stale statistics (the loans' as ANALYZE left them while every loan was
// an application) beside the same reference. Target: three times the reference. Each call opens a
// session of its own, as a user opening the report does, so that no plan made under the other
// statistics is kept. A call without statistics is cut at twenty times its reference (a minute at
// least): its figure is then the time it ran, and the row says so. Reads only; GRANDE is left with
// its loan tables analysed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Directo.h"
#include "Medicion.h"
#include "Sesion.h"

namespace {

using bench::env;
using Reloj = std::chrono::steady_clock;

// The loan tables the portfolio's position and its reports read.
const std::vector<std::string> kTablas{"prestamo", "amortizacion", "abono", "abonoamortizacion", "garantia", "aval"};

// The tables, schema-qualified, each as `antes` + name + `despues`, separated by commas.
std::string lista(const std::string& esquema, const std::string& antes, const std::string& despues) {
    std::string l;
    for (const auto& t : kTablas) l += (l.empty() ? "" : ", ") + antes + esquema + "." + t + despues;
    return l;
}

void analiza(bench::Directo& a, const std::string& esquema) { a.run("ANALYZE " + lista(esquema, "", "")); }

// As a table never analysed: no column statistics, its size unknown.
void borra(bench::Directo& a, const std::string& esquema) {
    const std::string oids = lista(esquema, "'", "'::regclass");
    a.run("BEGIN; DELETE FROM pg_statistic WHERE starelid IN (" + oids + "); "
          "UPDATE pg_class SET reltuples = -1, relpages = 0 WHERE oid IN (" + oids + "); COMMIT");
}

// The loans' column statistics as ANALYZE left them while every loan was an application (status
// 1, none disbursed): a copy of the loans with that status, analysed, lends them its statistics
// column by column. Sizes and the other tables' statistics stay as ANALYZE left them.
void envejece(bench::Directo& a, const std::string& esquema) {
    const std::string p = "'" + esquema + ".prestamo'::regclass";
    a.run("BEGIN; CREATE TEMP TABLE solicitudes ON COMMIT DROP AS SELECT * FROM " + esquema + ".prestamo; "
          "UPDATE solicitudes SET estatus = 1, fechadispersion = NULL; ANALYZE solicitudes; "
          "DELETE FROM pg_statistic WHERE starelid = " + p + "; "
          "INSERT INTO pg_statistic SELECT " + p + ", d.attnum, s.stainherit, s.stanullfrac, s.stawidth, s.stadistinct, "
          "s.stakind1, s.stakind2, s.stakind3, s.stakind4, s.stakind5, s.staop1, s.staop2, s.staop3, s.staop4, s.staop5, "
          "s.stacoll1, s.stacoll2, s.stacoll3, s.stacoll4, s.stacoll5, s.stanumbers1, s.stanumbers2, s.stanumbers3, "
          "s.stanumbers4, s.stanumbers5, s.stavalues1, s.stavalues2, s.stavalues3, s.stavalues4, s.stavalues5 "
          "FROM pg_statistic s JOIN pg_attribute o ON o.attrelid = s.starelid AND o.attnum = s.staattnum "
          "JOIN pg_attribute d ON d.attrelid = " + p + " AND d.attname = o.attname AND NOT d.attisdropped "
          "WHERE s.starelid = 'solicitudes'::regclass; COMMIT");
}

struct Llamada {
    double segundos;
    bool cortada;
};

// One call in a session of its own, timed without the login; cut at `limite` seconds (0: never).
Llamada llama(const std::string& esquema, const std::string& sql, double limite) {
    conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
             env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    registrarConexion(gConexion.get());
    ejecutar("SET search_path = public, " + esquema);
    if (limite > 0) ejecutar("SET statement_timeout = " + std::to_string(static_cast<long>(limite * 1000)));
    gResultado.clear();
    Llamada r{0, false};
    const auto t0 = Reloj::now();
    try {
        ejecutar(sql);
    } catch (const ErrorZafre&) {
        // Only the cut the limit makes is a figure; any other error stops the benchmark.
        r.segundos = std::chrono::duration<double>(Reloj::now() - t0).count();
        if (limite <= 0 || r.segundos < limite) throw;
        r.cortada = true;
    }
    if (!r.cortada) r.segundos = std::chrono::duration<double>(Reloj::now() - t0).count();
    gResultado.clear();
    desconectar();
    return r;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Rounds of: analysed (the reference), cleared, stale; the median of each.
void mide(bench::Directo& a, const std::string& esquema, const std::string& nombre, const std::string& sql,
          std::vector<bench::Fila>& filas) {
    std::vector<double> con, sin, viejas;
    int cortesSin = 0, cortesViejas = 0;
    if (!bench::rapido()) {   // warm-up of the caches
        analiza(a, esquema);
        llama(esquema, sql, 0);
    }
    try {
        for (int i = 0; i < bench::rondas(3); ++i) {
            analiza(a, esquema);
            con.push_back(llama(esquema, sql, 0).segundos);
            const double limite = std::max(60.0, 20 * con.back());
            borra(a, esquema);
            const Llamada s = llama(esquema, sql, limite);
            sin.push_back(s.segundos);
            cortesSin += s.cortada;
            analiza(a, esquema);
            envejece(a, esquema);
            const Llamada v = llama(esquema, sql, limite);
            viejas.push_back(v.segundos);
            cortesViejas += v.cortada;
        }
    } catch (const std::exception&) {
        analiza(a, esquema);   // GRANDE is not left without its statistics
        throw;
    }
    analiza(a, esquema);
    const auto nota = [](int cortes, int de) {
        return cortes == 0 ? std::string()
                           : "cortada en " + std::to_string(cortes) + " de " + std::to_string(de) +
                                 " rondas a veinte veces la referencia: la cifra es lo que corrió";
    };
    filas.push_back({nombre + " sin estadísticas de los préstamos vs con ellas", mediana(sin), mediana(con), 3.0,
                     nota(cortesSin, static_cast<int>(sin.size()))});
    filas.push_back({nombre + " con estadísticas viejas de los préstamos vs al día", mediana(viejas), mediana(con), 3.0,
                     nota(cortesViejas, static_cast<int>(viejas.size()))});
}

void medir(bench::Directo& a, int sucursal, const std::string& esquema, std::vector<bench::Fila>& filas) {
    a.run("SET search_path = public, " + esquema);
    bench::Silencio silencio;
    const std::string suc = std::to_string(sucursal);
    const std::string dia = a.valor("SELECT max(fecha)::text FROM abono");
    const std::string anio = a.valor("SELECT extract(year FROM max(fecha))::int FROM abono");
    const std::string mes = a.valor("SELECT extract(month FROM max(fecha))::int FROM abono");
    // Nothing else analyses the tables in the middle of the rounds.
    a.asentar("");
    mide(a, esquema, "rsaldoprestamos al último día",
         "select * from rsaldoprestamos(" + suc + ", '', '', '" + dia + "', -1,  '', '',0);", filas);
    mide(a, esquema, "ranaliticocreditos del último periodo",
         "select * from ranaliticocreditos(" + suc + ", " + anio + ", " + mes + ");", filas);
}

}  // namespace

int main() {
    std::vector<bench::Fila> filas;
    int rc = 0;
    try {
        bench::Directo a(true);
        const std::string sucursal = a.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'");
        if (sucursal.empty()) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        medir(a, std::stoi(sucursal), env("ZAFRE_SUCURSAL", "grande"), filas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_estadisticas: %s\n", e.what());
        rc = 1;
    }
    if (rc == 0) bench::informe(filas, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
    return rc;
}
