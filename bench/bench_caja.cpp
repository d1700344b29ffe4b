// Teller registrations from 8 tellers at once for 30 seconds on savings contracts of the generated
// branch GRANDE, each teller on a connection of its own as the branch's administrator: a folio
// drawn in its own transaction, then two deposits, one withdrawal and three lines of the cash count
// in one transaction, with the statement texts the cash-transaction record sends; each commit
// writes the folio's voucher in the open period of the day; then the folio's receipt (rfoliot)
// is read and turned into the bytes of its raw job. Printed beside pgbench's built-in
// TPC-B-like transaction, 8 clients for 30 seconds, on a database of its own in the same cluster,
// in the same run. The two take turns twice, so that the machine's drift affects both alike; each
// figure is the mean of its two turns. Afterwards the branch is put back as it was: the folios,
// their movements, counts and vouchers removed, the contracts' balances, the vouchers' numbering
// and the branch's folio counter and register restored.
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Directo.h"
#include "Medicion.h"
#include "Sesion.h"
#include "Valores.h"

namespace {

const int kCajeros = 8;

using bench::env;

// Seconds of each turn: 30, or ZAFRE_BENCH_SEGUNDOS for a quick look.
const int kSegundos = std::atoi(env("ZAFRE_BENCH_SEGUNDOS", "30").c_str()) > 0
                          ? std::atoi(env("ZAFRE_BENCH_SEGUNDOS", "30").c_str()) : 30;

class Enlace {
public:
    Enlace(const std::string& usuario, const std::string& bd, const std::string& password = "") {
        const char* claves[] = {"host", "port", "dbname", "user", "password", "client_encoding", nullptr};
        const std::string sock = env("ZAFRE_PGSOCK", "/var/lib/zafre/demo/sock"), puerto = env("ZAFRE_PGPORT", "5439");
        const char* valores[] = {sock.c_str(), puerto.c_str(), bd.c_str(), usuario.c_str(), password.c_str(), "LATIN1",
                                 nullptr};
        c_ = PQconnectdbParams(claves, valores, 0);
        if (PQstatus(c_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c_));
    }
    ~Enlace() { PQfinish(c_); }
    Enlace(const Enlace&) = delete;
    Enlace& operator=(const Enlace&) = delete;

    // Runs a statement; its first cell. A failure throws with the server's text.
    std::string run(const std::string& sql) {
        PGresult* r = PQexec(c_, sql.c_str());
        const ExecStatusType s = PQresultStatus(r);
        std::string v = s == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        const std::string error = PQresultErrorMessage(r);
        PQclear(r);
        if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) throw std::runtime_error(error + sql.substr(0, 120));
        return v;
    }

private:
    PGconn* c_;
};

// The branch and the contracts its tellers deposit into.
struct Rama {
    int id = 0;
    std::string esquema;
    std::string serie;   // the tellers' series: the one of the login they connect as
    struct Contrato {
        long id, cliente;
        std::string producto;
    };
    std::vector<Contrato> contratos;   // one per teller: on-demand savings in force
};

Rama preparar(Enlace& admin) {
    Rama r;
    r.esquema = env("ZAFRE_SUCURSAL", "grande");
    r.id = std::atoi(admin.run("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'").c_str());
    if (r.id == 0) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
    r.serie = admin.run("SELECT rtrim(serie) FROM public.usuario WHERE upper(usuarioid) = upper('" +
                        env("ZAFRE_BENCH_LOGIN", "GRANDE") + "')");
    if (r.serie.empty()) throw std::runtime_error("el usuario de los cajeros no tiene serie");
    admin.run("SET search_path = public, " + r.esquema);
    // Spread over the branch, one every 10,000 contracts (closer on a branch generated smaller).
    const long paso = std::min(10000L, std::atol(admin.run("SELECT max(contratoid) FROM contrato").c_str()) / kCajeros);
    for (int k = 0; k < kCajeros; ++k) {
        const std::string fila = admin.run(
            "SELECT c.contratoid || ' ' || c.clienteid || ' ' || rtrim(c.producto) FROM contrato c JOIN productop p "
            "ON p.clave = c.producto WHERE c.estatus = 1 AND p.clasificacion = 1 AND p.aceptaretiros "
            "AND c.contratoid >= " + std::to_string(1 + paso * k) + " ORDER BY c.contratoid LIMIT 1");
        Rama::Contrato c{};
        char producto[16] = "";
        if (std::sscanf(fila.c_str(), "%ld %ld %15s", &c.id, &c.cliente, producto) != 3)
            throw std::runtime_error("GRANDE no tiene contratos de ahorro a la vista para los cajeros");
        c.producto = producto;
        r.contratos.push_back(c);
    }
    return r;
}

// What the run will change, kept on the administrator's session: the folio counter, the tellers'
// contracts and the numbering of the month's vouchers.
void guardar(Enlace& admin, const Rama& r) {
    std::string ids;
    for (const auto& c : r.contratos) ids += (ids.empty() ? "" : ", ") + std::to_string(c.id);
    admin.run("CREATE TEMP TABLE antes_folio AS SELECT ultimatransaccion FROM public.sucursal WHERE id = " +
              std::to_string(r.id) + ";"
              "CREATE TEMP TABLE antes_contrato AS SELECT contratoid, saldo, fechaultimomovimiento FROM contrato "
              "WHERE contratoid IN (" + ids + ");"
              "CREATE TEMP TABLE antes_consecutivo AS SELECT * FROM consecutivopoliza WHERE sucursal = " +
              std::to_string(r.id) + " AND ejercicio = extract(year FROM current_date) "
              "AND mes = extract(month FROM current_date)");
}

// Everything the run wrote, its folios' vouchers included, and what it changed put back.
void restaurar(Enlace& admin, const Rama& r) {
    const std::string s = std::to_string(r.id);
    admin.run("SET session_replication_role = replica;"
              "CREATE TEMP TABLE f AS SELECT folio, poliza FROM foliocaja WHERE folio > (SELECT ultimatransaccion "
              "FROM antes_folio);"
              "DELETE FROM movipoliza WHERE poliza IN (SELECT poliza FROM f);"
              "DELETE FROM poliza WHERE id IN (SELECT poliza FROM f);"
              "DELETE FROM tabulacion WHERE transaccion IN (SELECT folio FROM f);"
              "DELETE FROM movimiento WHERE folio IN (SELECT folio FROM f);"
              "DELETE FROM foliocaja WHERE folio IN (SELECT folio FROM f);"
              "UPDATE contrato c SET saldo = a.saldo, fechaultimomovimiento = a.fechaultimomovimiento "
              "  FROM antes_contrato a WHERE a.contratoid = c.contratoid;"
              "DELETE FROM consecutivopoliza WHERE sucursal = " + s + " AND ejercicio = extract(year FROM current_date) "
              "   AND mes = extract(month FROM current_date);"
              "INSERT INTO consecutivopoliza SELECT * FROM antes_consecutivo;"
              "DELETE FROM public.foliotransaccion WHERE sucursal = " + s + " AND folio > (SELECT ultimatransaccion "
              "FROM antes_folio);"
              "UPDATE public.sucursal SET ultimatransaccion = (SELECT ultimatransaccion FROM antes_folio) WHERE id = " + s +
              ";"
              "DROP TABLE f, antes_folio, antes_contrato, antes_consecutivo; RESET session_replication_role");
}

// One teller registering for kSegundos; the number of folios registered.
long cajero(const Rama& r, int k, std::atomic<bool>& alto, std::string& error) {
    try {
        Enlace c(env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_PGDB", "zafre"),
                 env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
        c.run("SET search_path = public, " + r.esquema);
        const std::string& serie = r.serie;
        const Rama::Contrato& ct = r.contratos[k];
        const char* producto = ct.producto.c_str();
        const std::string hoy = Fecha::Today().textoBD();
        long n = 0;
        while (!alto) {
            c.run("BEGIN;");
            const std::string folio = c.run(sqlf("SELECT * FROM utransaccionid(%i);", r.id));
            c.run("COMMIT;");
            const long f = std::atol(folio.c_str());
            c.run("BEGIN;");
            c.run(sqlf("select * from fdeposito(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, '%s');", f, ct.cliente, 0L,
                       ct.id, serie.c_str(), hoy.c_str(), producto, 100.0, 100.0, "DEPOSITO EN VENTANILLA"));
            c.run(sqlf("select * from fdeposito(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, '%s');", f, ct.cliente, 0L,
                       ct.id, serie.c_str(), hoy.c_str(), producto, 50.0, 50.0, "AHORRO"));
            c.run(sqlf("select * from fretiro(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, '%s');", f, ct.cliente, 0L,
                       ct.id, serie.c_str(), hoy.c_str(), producto, 120.0, 0.0, "RETIRO"));
            c.run(sqlf("select itabulacion(%i, %i, %f, %f, %f,  '%s', '%s', '%s',%li);", r.id, 4, 1.0, 100.0, 100.0, "",
                       "", "", f));
            c.run(sqlf("select itabulacion(%i, %i, %f, %f, %f,  '%s', '%s', '%s',%li);", r.id, 5, 1.0, 50.0, 50.0, "", "",
                       "", f));
            c.run(sqlf("select itabulacion(%i, %i, %f, %f, %f,  '%s', '%s', '%s',%li);", r.id, 7, -6.0, 20.0, -120.0, "",
                       "", "", f));
            c.run("COMMIT;");
            // The receipt the registration prints: one statement, its text made into the raw job's
            // bytes (the connection's Latin-1 is the receipt's Windows-1252 for every printable
            // character) with its final NUL. CUPS is not ours to time.
            std::string recibo = c.run(sqlf("select * from rfoliot(%li,'%s');", f, serie.c_str()));
            if (recibo.empty()) throw std::runtime_error("rfoliot no dio el recibo del folio " + std::to_string(f));
            recibo.push_back('\0');
            ++n;
        }
        return n;
    } catch (const std::exception& e) {
        error = e.what();
        alto = true;
        return 0;
    }
}

// Registrations per second of kCajeros tellers over kSegundos.
double registros(const Rama& r, std::string& error) {
    std::atomic<bool> alto{false};
    std::vector<long> cuentas(kCajeros, 0);
    std::vector<std::string> errores(kCajeros);
    std::vector<std::thread> hilos;
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < kCajeros; ++k) hilos.emplace_back([&, k] { cuentas[k] = cajero(r, k, alto, errores[k]); });
    std::this_thread::sleep_for(std::chrono::seconds(kSegundos));
    alto = true;
    for (auto& h : hilos) h.join();
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    long total = 0;
    for (int k = 0; k < kCajeros; ++k) {
        total += cuentas[k];
        if (!errores[k].empty()) error = errores[k];
    }
    return total / segundos;
}

std::string conexionPgbench() {
    return "-h " + env("ZAFRE_PGSOCK", "/var/lib/zafre/demo/sock") + " -p " + env("ZAFRE_PGPORT", "5439") +
           " -U postgres";
}

// pgbench's database of its own, initialised (scale 1) or dropped.
void basePgbench(bool crear) {
    Enlace admin("postgres", "postgres");
    admin.run("DROP DATABASE IF EXISTS bench_pgbench");
    if (!crear) return;
    admin.run("CREATE DATABASE bench_pgbench");
    if (std::system(("pgbench -i -q " + conexionPgbench() + " bench_pgbench >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("pgbench -i falló");
}

// pgbench's TPC-B-like transaction, kCajeros clients for kSegundos: transactions per second.
double pgbench() {
    const std::string orden = "pgbench -c " + std::to_string(kCajeros) + " -j " + std::to_string(kCajeros) + " -T " +
                              std::to_string(kSegundos) + " " + conexionPgbench() + " bench_pgbench 2>/dev/null";
    FILE* p = popen(orden.c_str(), "r");
    if (!p) throw std::runtime_error("no se pudo ejecutar pgbench");
    std::string salida;
    char linea[512];
    while (std::fgets(linea, sizeof linea, p)) salida += linea;
    pclose(p);
    std::smatch m;
    if (!std::regex_search(salida, m, std::regex("tps = ([0-9.]+)"))) throw std::runtime_error("pgbench: " + salida);
    return std::atof(m[1].str().c_str());
}

}  // namespace

int main() {
    try {
        Enlace admin("postgres", env("ZAFRE_PGDB", "zafre"));
        const Rama r = preparar(admin);
        guardar(admin, r);
        double nuestro = 0, referencia = 0;
        std::string error;
        int inconsistentes = 0;
        try {
            basePgbench(true);
            for (int turno = 0; turno < 2 && error.empty(); ++turno) {
                nuestro += registros(r, error) / 2;
                referencia += pgbench() / 2;
            }
            basePgbench(false);
            inconsistentes = std::stoi(admin.run(
                "SELECT count(*) FROM contrato c JOIN antes_contrato a USING (contratoid) WHERE c.saldo <> "
                "(SELECT sum(m.deposito - m.retiro) FROM movimiento m WHERE m.contratoid = c.contratoid)"));
        } catch (...) {
            restaurar(admin, r);
            throw;
        }
        restaurar(admin, r);
        if (!error.empty()) throw std::runtime_error("un cajero falló: " + error);
        if (inconsistentes != 0) throw std::runtime_error("hay saldos que no son la suma de sus movimientos");

        bench::Fila fila{"registro de caja, 8 cajeros (folio, 2 dep., 1 ret., 3 tab., recibo)", 1.0 / nuestro, 1.0 / referencia,
                         2.0, ""};
        char nota[160];
        std::snprintf(nota, sizeof nota, "%.0f registros/s contra %.0f transacciones/s de pgbench", nuestro, referencia);
        fila.nota = nota;
        bench::informe({fila}, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
        return fila.cifra / fila.referencia <= fila.objetivo ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_caja: %s\n", e.what());
        return 2;
    }
}
