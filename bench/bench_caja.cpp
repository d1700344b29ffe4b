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

#include "Concurrencia.h"
#include "Directo.h"
#include "Medicion.h"
#include "Sesion.h"
#include "Valores.h"

namespace {

const int kCajeros = 8;

using bench::env;

const int kSegundos = bench::segundosTurno();

using bench::Enlace;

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
    return bench::porSegundo(kCajeros, kSegundos, [&](int k, std::atomic<bool>& alto) {
        std::string suyo;
        const long n = cajero(r, k, alto, suyo);
        if (!suyo.empty()) throw std::runtime_error(suyo);
        return n;
    }, error);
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
            bench::basePgbench(true);
            for (int turno = 0; turno < 2 && error.empty(); ++turno) {
                nuestro += registros(r, error) / 2;
                referencia += bench::pgbench(kCajeros, kSegundos) / 2;
            }
            bench::basePgbench(false);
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
