/*
 * Runs the administrator's or a user's SQL over one libpq connection and brings the cluster to
 * rest before a measurement. ejecuta is the single place where a statement is sent and checked;
 * run, valor and columna each take what they need from its result and clear it. diferencias and
 * asentar are built on those.
 */
#include "Directo.h"

#include "Sesion.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace bench {

std::string env(const char* nombre, const char* defecto) {
    const char* v = std::getenv(nombre);
    // A variable set to the empty string counts as missing.
    return v && *v ? v : defecto;
}

Directo::Directo(bool latin1) : Directo("postgres", "", latin1) {}

Directo::Directo(const std::string& usuario, const std::string& password, bool latin1) {
    const std::string sock = env("ZAFRE_PGSOCK", "/var/lib/zafre/demo/sock"), puerto = env("ZAFRE_PGPORT", "5439"),
                      bd = env("ZAFRE_PGDB", "zafre");
    const char* claves[] = {"host", "port", "dbname", "user", "password", "client_encoding", nullptr};
    const char* valores[] = {sock.c_str(), puerto.c_str(), bd.c_str(), usuario.c_str(),
                             password.empty() ? nullptr : password.c_str(), latin1 ? "LATIN1" : nullptr, nullptr};
    c_ = PQconnectdbParams(claves, valores, 0);
    if (PQstatus(c_) != CONNECTION_OK) {
        const std::string error = PQerrorMessage(c_);
        PQfinish(c_);
        throw std::runtime_error(error);
    }
    // A user of the system logs in, as the program does: the server serves no other session.
    if (usuario != "postgres") registrarConexion(c_);
}

Directo::~Directo() { PQfinish(c_); }

PGresult* Directo::ejecuta(const std::string& sql) {
    PGresult* r = PQexec(c_, sql.c_str());
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        const std::string error = PQresultErrorMessage(r);
        // The caller never receives the result when this throws, so it is cleared here, after its
        // message is copied.
        PQclear(r);
        throw std::runtime_error(error + "\n" + sql.substr(0, 300));
    }
    return r;
}

int Directo::run(const std::string& sql) {
    PGresult* r = ejecuta(sql);
    const int filas = PQntuples(r);
    PQclear(r);
    return filas;
}

std::string Directo::valor(const std::string& sql) {
    PGresult* r = ejecuta(sql);
    std::string v = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
}

std::string Directo::diferencias(const std::string& consulta, const std::string& otra) {
    // EXCEPT ALL respects duplicates: a row given twice by one query and once by the other counts
    // as 1. A row that differs in one column counts as 2, once each way. Order is not compared,
    // and both queries need matching columns.
    return valor("SELECT (SELECT count(*) FROM ((" + consulta + ") EXCEPT ALL (" + otra + ")) x) + (SELECT count(*) FROM ((" +
                 otra + ") EXCEPT ALL (" + consulta + ")) x)");
}

void Directo::asentar(const std::string& tablas) {
    const auto esperaAutovacuum = [this] {
        // 600 waits of 100 ms; after that the measurement goes ahead even if a worker is still
        // busy.
        for (int i = 0; i < 600; ++i) {   // a minute at most
            if (valor("SELECT count(*) FROM pg_stat_activity WHERE backend_type = 'autovacuum worker'") == "0") return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    };
    esperaAutovacuum();
    // Done before the search below, so that it sees these tables' fresh counters.
    if (!tablas.empty()) run("VACUUM (ANALYZE) " + tablas);
    // The tables over autovacuum's thresholds (the server's settings; reltuples is -1 for a table
    // never counted). Toast tables go with their own table; other sessions' temporary ones are not
    // this session's to vacuum.
    const auto pendientes = columna(
        "SELECT format('%I.%I', s.schemaname, s.relname) FROM pg_stat_all_tables s JOIN pg_class c ON c.oid = s.relid "
        "CROSS JOIN LATERAL (SELECT greatest(c.reltuples, 0) AS n) t "
        "WHERE s.schemaname <> 'information_schema' AND s.schemaname NOT LIKE 'pg\\_toast%' "
        "AND s.schemaname NOT LIKE 'pg\\_temp%' "
        "AND (s.n_dead_tup > current_setting('autovacuum_vacuum_threshold')::float8 "
        "        + current_setting('autovacuum_vacuum_scale_factor')::float8 * t.n "
        "  OR s.n_ins_since_vacuum > current_setting('autovacuum_vacuum_insert_threshold')::float8 "
        "        + current_setting('autovacuum_vacuum_insert_scale_factor')::float8 * t.n "
        "  OR s.n_mod_since_analyze > current_setting('autovacuum_analyze_threshold')::float8 "
        "        + current_setting('autovacuum_analyze_scale_factor')::float8 * t.n) "
        "ORDER BY 1");
    // One call per table, since VACUUM cannot run inside a transaction block. As an example of the
    // thresholds, with settings of 50 and 0.2 a table of 1000 rows is listed from 251 dead rows on
    // (50 + 0.2 * 1000 = 250, which must be exceeded).
    for (const auto& t : pendientes) run("VACUUM (ANALYZE) " + t);
    // Writes out the pages the vacuums dirtied, so that this does not fall within the timed
    // rounds.
    run("CHECKPOINT");
    // A worker may have started while the vacuums ran.
    esperaAutovacuum();
}

std::vector<std::string> Directo::columna(const std::string& sql) {
    PGresult* r = ejecuta(sql);
    std::vector<std::string> textos;
    for (int i = 0; i < PQntuples(r); ++i) textos.emplace_back(PQgetvalue(r, i, 0));
    PQclear(r);
    return textos;
}

}  // namespace bench
