// What every benchmark shares besides the measuring: its settings from the environment that
// bench/run exports, and the administrator's bare libpq connection over the cluster's socket,
// which fills or cleans the branch and sends the references.
//
// A function timed against a bare primary-key select shares that select's connection, the
// superuser's (only the data's owner may read the tables themselves; the functions run as their
// owner either way), a block of each in turn. Over two connections each call woke a server process
// idle on another core, 0.1-0.2 ms on this machine: more than the key select itself, and moving
// with where the processes ran. The program's login and connection may be shown beside, with no
// target.
#pragma once

#include <libpq-fe.h>

#include <string>
#include <vector>

namespace bench {

// A setting from the environment, or `defecto` when it is missing or empty.
std::string env(const char* nombre, const char* defecto);

class Directo {
public:
    // As the superuser `postgres`; `latin1` gives the results in the client's encoding.
    explicit Directo(bool latin1 = false);
    // As a login of the system (a user's role, its password), over the same socket: what the
    // program's own calls cost without the program's reading layer around them.
    Directo(const std::string& usuario, const std::string& password, bool latin1);
    ~Directo();
    Directo(const Directo&) = delete;
    Directo& operator=(const Directo&) = delete;

    // Runs the statements; a failure throws with the server's text. Returns the rows of the last
    // result.
    int run(const std::string& sql);
    // The first cell of the last result ("" when it has no rows).
    std::string valor(const std::string& sql);
    // The texts of the first column of the last result.
    std::vector<std::string> columna(const std::string& sql);
    // How many rows of one query the other lacks, both ways, as text ("0": the two give the same
    // rows): a reference checked against the function it stands beside.
    std::string diferencias(const std::string& consulta, const std::string& otra);
    // Leaves the cluster quiet before a measuring: waits for the autovacuum workers at work, runs
    // VACUUM (ANALYZE) on `tablas` (a list as VACUUM takes it; may be empty) and on every table
    // autovacuum would take next (dead or changed rows over its thresholds, as a generation or an
    // earlier benchmark leaves them), then a CHECKPOINT. Otherwise a worker that wakes during the
    // rows reads and writes beside them, and an ANALYZE in the middle changes the plans.
    void asentar(const std::string& tablas);
    PGconn* get() const { return c_; }

private:
    // Runs the statements; the result stays with the caller, who clears it.
    PGresult* ejecuta(const std::string& sql);
    PGconn* c_;
};

}  // namespace bench
