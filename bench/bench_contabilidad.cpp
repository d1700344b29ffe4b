// The ledger at the scale of a busy branch: 1,000,000 voucher lines over 36 periods. Closing a
// period and reading one period's balances for every account, each beside a plain
// "SELECT cuenta, sum(...) ... GROUP BY cuenta" over every line up to that period, in the same run.
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Medicion.h"
#include "Sesion.h"
#include "Valores.h"

namespace {

const int kSucursal = 9999;          // a branch the branch table does not know: the session's schema keeps it
const char* const kEsquema = "bench_contab";
const int kPolizas = 250000;         // four lines each
const int kPeriodos = 36;            // January 2030 to December 2032

std::string env(const char* n, const char* defecto) {
    const char* v = std::getenv(n);
    return v && *v ? v : defecto;
}

// The administrator's connection: builds the branch and runs the reference.
class Admin {
public:
    Admin() {
        const std::string cadena = "host=" + env("ZAFRE_PGSOCK", "/tmp") + " port=" + env("ZAFRE_PGPORT", "5439") +
                                   " dbname=" + env("ZAFRE_PGDB", "zafre") + " user=postgres";
        c_ = PQconnectdb(cadena.c_str());
        if (PQstatus(c_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c_));
    }
    ~Admin() { PQfinish(c_); }
    void run(const std::string& sql) {
        PGresult* r = PQexec(c_, sql.c_str());
        const ExecStatusType s = PQresultStatus(r);
        const std::string error = PQresultErrorMessage(r);
        PQclear(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) throw std::runtime_error(error + "\n" + sql.substr(0, 200));
    }
    std::string valor(const std::string& sql) {
        PGresult* r = PQexec(c_, sql.c_str());
        std::string v = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return v;
    }

private:
    PGconn* c_;
};

int anio(int k) { return 2030 + (k - 1) / 12; }
int mes(int k) { return (k - 1) % 12 + 1; }

// The branch, set-based: its periods opened through the server, its vouchers and their lines
// inserted by two statements, in date order as a branch writes them. The fill leaves the commit
// checks out (replica role): every voucher it makes balances by construction.
void llenar(Admin& a) {
    a.run(std::string("SET client_min_messages = warning; DROP SCHEMA IF EXISTS ") + kEsquema + " CASCADE;"
          "SET ROLE zafre_owner; SELECT interno.fcreaesquemasucursal('" + kEsquema + "'); RESET ROLE;");
    a.run(std::string("SET search_path = ") + kEsquema + ", public;"
          "DO $$ BEGIN FOR k IN 1.." + std::to_string(kPeriodos) + " LOOP"
          "  PERFORM pabreperiodo(" + std::to_string(kSucursal) + ", 2030 + (k - 1) / 12, (k - 1) % 12 + 1, 'BEN');"
          " END LOOP; END $$;");
    const std::string porPeriodo = std::to_string((kPolizas + kPeriodos - 1) / kPeriodos);
    a.run(std::string("SET search_path = ") + kEsquema + ", public; SET session_replication_role = replica;"
          "INSERT INTO poliza (sucursal, serie, periodo, fecha, tipo, numero, numerointerno, tipointerno, concepto) "
          "SELECT " + std::to_string(kSucursal) + ", 'BEN', p.id, p.fechainicio + (v % 28), 'D', v % " + porPeriodo +
          " + 1, v % " + porPeriodo + " + 1, 'P', 'POLIZA DE PRUEBA ' || v "
          "  FROM generate_series(0, " + std::to_string(kPolizas - 1) + ") v "
          "  JOIN (SELECT id, fechainicio, row_number() OVER (ORDER BY clave) - 1 AS k FROM periodo) p "
          "    ON p.k = v / " + porPeriodo + " ORDER BY v;"
          "SELECT setseed(0.42);"
          "INSERT INTO movipoliza (sucursal, periodo, poliza, cuenta, cargo, abono, referencia, concepto) "
          "SELECT z.sucursal, z.periodo, z.id, c.a[1 + floor(random() * array_length(c.a, 1))::int], "
          "       CASE k WHEN 0 THEN x.a1 WHEN 1 THEN x.a2 ELSE 0 END, CASE k WHEN 2 THEN x.a1 WHEN 3 THEN x.a2 ELSE 0 END,"
          "       'REF', 'PARTIDA' "
          "  FROM poliza z "
          " CROSS JOIN (SELECT array_agg(cuenta ORDER BY cuenta) AS a FROM catalogo WHERE afectable = 1) c "
          " CROSS JOIN LATERAL (SELECT round((1 + random() * 9999)::numeric, 2) AS a1,"
          "                            round((1 + random() * 9999)::numeric, 2) AS a2 WHERE z.id > 0) x "
          " CROSS JOIN generate_series(0, 3) k "
          " ORDER BY z.id, k;"
          "RESET session_replication_role;");
    a.run(std::string("VACUUM ANALYZE ") + kEsquema + ".poliza, " + kEsquema + ".movipoliza, " + kEsquema + ".periodo");
}

std::string periodoId(Admin& a, int k) {
    return a.valor(std::string("SELECT id FROM ") + kEsquema + ".periodo WHERE sucursal = " + std::to_string(kSucursal) +
                   " AND ejercicio = " + std::to_string(anio(k)) + " AND periodo = " + std::to_string(mes(k)));
}

// The reference: the plain sum of every line up to the period (ids follow the periods' order).
std::string referencia(Admin& a, int k) {
    return std::string("SELECT cuenta, sum(cargo), sum(abono) FROM ") + kEsquema + ".movipoliza WHERE periodo <= " +
           periodoId(a, k) + " GROUP BY cuenta";
}

void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

std::string cierre(int k) {
    return sqlf("select * from pcierraperiodo(%i, %i, %i, 'BEN');", kSucursal, anio(k), mes(k));
}
std::string reapertura(int k) {
    return sqlf("select * from pabreperiodo(%i, %i, %i, 'BEN');", kSucursal, anio(k), mes(k));
}
std::string saldos(int k) { return sqlf("select * from fsaldosperiodo(%i, %i, %i);", kSucursal, anio(k), mes(k)); }

double segundos(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Closing is not repeatable as it stands: each round closes the period, reopens it untimed (which
// drops its kept balances) and times the reference in between.
bench::Fila medirCierre(Admin& a, int k, int rondas) {
    const std::string ref = referencia(a, k);
    a.run(ref);   // warm-up
    std::vector<double> t, r;
    for (int i = 0; i < rondas; ++i) {
        t.push_back(segundos([&] { llamar(cierre(k)); }));
        llamar(reapertura(k));
        r.push_back(segundos([&] { a.run(ref); }));
    }
    llamar(cierre(k));
    return bench::Fila{sqlf("cierre del periodo %i de %i", k, kPeriodos), mediana(t), mediana(r), 2.0, ""};
}

// The balances of a closed period are read from what its closing kept (target 0.1 of the
// reference); those of an open period add up its own lines to the last closed period's balances,
// shown for information.
bench::Fila medirSaldos(Admin& a, int k, bool cerrado) {
    const std::string ref = referencia(a, k);
    return bench::comparar(sqlf("saldos del periodo %i %s, todas las cuentas", k, cerrado ? "cerrado" : "abierto"),
                           [&] { llamar(saldos(k)); }, [&] { a.run(ref); }, 1, 9, cerrado ? 0.1 : 0);
}

}  // namespace

int main() {
    std::vector<bench::Fila> filas;
    try {
        Admin a;
        std::fprintf(stderr, "bench_contabilidad: llenando %d líneas en %d periodos…\n", kPolizas * 4, kPeriodos);
        const double llenado = segundos([&] { llenar(a); });
        std::fprintf(stderr, "bench_contabilidad: llenado en %.1f s (%s líneas)\n", llenado,
                     a.valor(std::string("SELECT count(*) FROM ") + kEsquema + ".movipoliza").c_str());

        conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
                 env("ZAFRE_BENCH_USUARIO", "zafre_prueba"), env("ZAFRE_BENCH_PASSWORD", "prueba"));
        llamar(std::string("SET search_path = public, ") + kEsquema);

        bench::Silencio silencio;
        for (int k = 1; k < 18; ++k) llamar(cierre(k));
        // Period 18 open: its balances come from period 17's kept ones and its own lines.
        filas.push_back(medirSaldos(a, 18, false));
        filas.push_back(medirCierre(a, 18, 7));
        filas.push_back(medirSaldos(a, 18, true));
        for (int k = 19; k < kPeriodos; ++k) llamar(cierre(k));
        filas.push_back(medirCierre(a, kPeriodos, 7));
        filas.push_back(medirSaldos(a, kPeriodos, true));
        a.run(std::string("SET client_min_messages = warning; DROP SCHEMA ") + kEsquema + " CASCADE");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_contabilidad: %s\n", e.what());
        return 1;
    }
    const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
    bench::informe(filas, dir ? dir : "bench/results");
    return 0;
}
