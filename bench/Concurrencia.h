// What the benchmarks of concurrent work share: a libpq connection as any role, many connections
// working at once for some seconds, and pgbench's built-in transaction on a database of its own in
// the same cluster as the reference.
#pragma once

#include <libpq-fe.h>

#include <atomic>
#include <functional>
#include <string>

namespace bench {

// Seconds of each turn: 30 (1 when rapido()), or ZAFRE_BENCH_SEGUNDOS for a quick look.
int segundosTurno();

class Enlace {
public:
    Enlace(const std::string& usuario, const std::string& bd, const std::string& password = "");
    ~Enlace();
    Enlace(const Enlace&) = delete;
    Enlace& operator=(const Enlace&) = delete;

    // Runs a statement; its first cell. A failure throws with the server's text.
    std::string run(const std::string& sql);

private:
    PGconn* c_;
};

// `conexiones` workers at once for `segundos`: each runs trabajo(k, alto) until `alto`, returning
// how many it finished. The total per second; the first failure stops them all and is left in
// `error`.
double porSegundo(int conexiones, int segundos, const std::function<long(int, std::atomic<bool>&)>& trabajo,
                  std::string& error);

// pgbench's database (bench_pgbench), initialised at scale 1 (crear) or dropped.
void basePgbench(bool crear);
// pgbench's TPC-B-like transaction, `clientes` clients for `segundos`: transactions per second.
double pgbench(int clientes, int segundos);

}  // namespace bench
