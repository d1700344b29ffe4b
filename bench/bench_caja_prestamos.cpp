// The cash desk's balance inquiries and the group payment over the generated branch GRANDE: each
// function called as the program calls it (as GRANDE's administrator, through the session layer)
// for the busiest case the branch has, beside plain SQL reading the same rows, in the same run;
// and each inquiry dialog's grid filled again on the built dialog beside the call it sends (the
// dialogs need a display: without one the benchmark runs itself again under xvfb-run).
// Then loan payments at the window: 8 tellers at once for 30 seconds, each on a connection of its
// own logged in as one of the branch's tellers, registering one payment after another on a loan
// of its own (a folio in its own transaction, the invoice number, then one line of the cash
// count, the payment and its instalment in one transaction, with the statement texts the
// cash-transaction record sends; the commit checks the schedule and writes the voucher), each
// followed by both of its receipts, printed beside pgbench's built-in transaction, 8 clients, the
// two taking turns twice. Last, cancelling a payment's folio (by GRANDE's administrator, who holds
// the cancellation) beside registering it, one after the other on one more loan. Each payment
// pays 0.10 of an instalment's principal, counted in one ten-cent coin. GRANDE is left as found:
// the folios, payments, counts and vouchers removed, the loans and their schedules, the invoice
// numbers, the vouchers' numbering and the branch's folio counter put back.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Cajeros.h"
#include "Concurrencia.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "Sesion.h"
#include "dlgConsultaH.h"
#include "dlgConsultaHD.h"
#include "dlgConsultaPR.h"
#include "dlgConsultaPRD.h"
#include "dlgConsultaPRDGrupal.h"

namespace {

using bench::env;

void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

// The inquiries take well under a millisecond: each row's figure is the median of many short
// rounds, so that a stretch the machine spends elsewhere does not decide it.
const int kReps = 50, kRondas = 11;

void medir(bench::Directo& a, const std::string& esquema, std::vector<bench::Fila>& filas) {
    conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
             env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    registrarConexion(gConexion.get());
    llamar("SET search_path = public, " + esquema);
    a.run("SET search_path = public, " + esquema);
    // The generator's last steps rewrite clients, folios, movements and contracts after its own
    // VACUUM: settled here (and whatever else autovacuum would take next, and the checkpoint), so
    // that autovacuum does not run during the first run's rows nor change the statistics the plans
    // were made with between rounds.
    a.asentar("cliente, contrato, movimiento, foliocaja, prestamo, amortizacion, abono, aval");
    bench::Silencio silencio;
    const std::string hoy = a.valor("SELECT to_char(current_date, 'DD/MM/YYYY')");

    // The busiest cases: the contract with most movements, the client with most contracts, the
    // client with most loans in force, the loan with most payments, the largest group loan.
    const std::string contrato = a.valor("SELECT contratoid FROM movimiento GROUP BY 1 ORDER BY count(*) DESC LIMIT 1");
    const std::string dueno = a.valor("SELECT clienteid || ',''' || producto || '''' FROM contrato WHERE contratoid = " + contrato);
    const std::string cliente = a.valor("SELECT clienteid FROM contrato GROUP BY 1 ORDER BY count(*) DESC LIMIT 1");
    const std::string deudor = a.valor("SELECT cliente FROM prestamo WHERE estatus IN (3, 4) GROUP BY 1 ORDER BY count(*) DESC LIMIT 1");
    const std::string prestamo = a.valor("SELECT prestamoid FROM abono GROUP BY 1 ORDER BY count(*) DESC LIMIT 1");

    filas.push_back(bench::comparar(
        "sconsultasaldo del cliente con más contratos vs SQL",
        [&] { llamar("select * from sconsultasaldo(" + cliente + ",'" + hoy + "');"); },
        [&] {
            a.run("SELECT k.contratoid, k.producto, p.descripcion, coalesce((SELECT sum(m.deposito - m.retiro) FROM movimiento m "
                  "WHERE m.contratoid = k.contratoid AND m.fecha <= current_date), 0) FROM contrato k JOIN productop p ON "
                  "p.clave = k.producto WHERE k.clienteid = " + cliente + " ORDER BY k.producto, k.nocontrato");
        },
        kReps, kRondas, 1.5));
    filas.push_back(bench::comparar(
        "sconsultasaldod del contrato con más movimientos vs SQL",
        [&] { llamar("select * from sconsultasaldod(" + dueno + ", " + contrato + ");"); },
        [&] {
            a.run("SELECT m.fecha, m.serie, m.folio, m.deposito, m.retiro, m.saldo FROM movimiento m WHERE m.contratoid = " +
                  contrato + " ORDER BY m.movimientoid");
        },
        kReps, kRondas, 1.5));
    filas.back().nota = std::to_string(a.run("SELECT 1 FROM movimiento WHERE contratoid = " + contrato)) + " movimientos";
    if (!deudor.empty())
        filas.push_back(bench::comparar(
            "sconsultasaldoprestamos del cliente con más préstamos vigentes vs SQL",
            [&] { llamar("select * from sconsultasaldoprestamos(" + deudor + ",'" + hoy + "');"); },
            [&] {
                a.run("SELECT p.prestamoid, sum(a.capital - a.pagocapital), sum(a.interesnormal - a.pagointeres) FILTER "
                      "(WHERE a.fecha <= current_date), sum(a.interesmoratorio - a.pagomoratorio) FROM prestamo p JOIN amortizacion a "
                      "ON a.prestamoid = p.prestamoid WHERE p.cliente = " + deudor + " AND p.estatus IN (3, 4) GROUP BY 1 ORDER BY 1");
            },
            kReps, kRondas, 1.5));
    if (!prestamo.empty()) {
        filas.push_back(bench::comparar(
            "sconsultasaldoprestamosd del préstamo con más abonos vs SQL",
            [&] { llamar("select * from sconsultasaldoprestamosd(" + prestamo + ");"); },
            [&] {
                a.run("SELECT a.fecha, a.serie, a.folio, a.capital, a.interesnormal, a.interesmoratorio, a.iva, "
                      "sum(a.capital) OVER (ORDER BY a.fecha, a.abonoid) FROM abono a WHERE a.prestamoid = " + prestamo +
                      " AND a.estatus = 1 ORDER BY a.fecha, a.abonoid");
            },
            kReps, kRondas, 1.5));
        filas.push_back(bench::comparar(
            "sconsultasaldoprestamosdgrupales del mismo préstamo vs SQL",
            [&] { llamar("select * from sconsultasaldoprestamosdgrupales(" + prestamo + ");"); },
            [&] {
                a.run("SELECT a.folio, sum(a.capital), sum(a.interesnormal), sum(a.interesmoratorio), sum(a.iva) FROM prestamo g "
                      "JOIN prestamo m ON m.grupo = g.grupo AND m.nosolicitud = g.nosolicitud JOIN abono a ON "
                      "a.prestamoid = m.prestamoid AND a.estatus = 1 WHERE g.prestamoid = " + prestamo + " GROUP BY 1 ORDER BY 1");
            },
            kReps, kRondas, 1.5));
    }
    // The busiest group payment is a group of 24 members: the generated branch has smaller groups,
    // so its largest one is filled up to 24 with copies of a member's loan and schedule, removed
    // once measured.
    const std::string miembro = a.valor(
        "SELECT m.prestamoid FROM prestamo m WHERE m.estatus IN (3, 4) AND m.clave <> '' AND m.grupo > 1 "
        "ORDER BY (SELECT count(*) FROM prestamo o WHERE o.grupo = m.grupo AND o.nosolicitud = m.nosolicitud) DESC, "
        "m.prestamoid LIMIT 1");
    if (!miembro.empty()) {
        const std::string copias = a.valor(
            "WITH n AS (SELECT count(*) AS c FROM prestamo o JOIN prestamo m ON o.grupo = m.grupo AND o.nosolicitud = m.nosolicitud "
            "WHERE m.prestamoid = " + miembro + "), "
            "nuevos AS (INSERT INTO prestamo OVERRIDING SYSTEM VALUE SELECT (jsonb_populate_record(NULL::prestamo, to_jsonb(p) || jsonb_build_object("
            "'prestamoid', nextval(pg_get_serial_sequence('prestamo', 'prestamoid')), 'integrante', p.integrante + g, "
            "'clave', left(p.clave, 8) || '-B' || g))).* FROM prestamo p, n, generate_series(1, 24 - n.c) g "
            "WHERE p.prestamoid = " + miembro + " RETURNING prestamoid), "
            "cuotas AS (INSERT INTO amortizacion OVERRIDING SYSTEM VALUE SELECT (jsonb_populate_record(NULL::amortizacion, to_jsonb(z) || jsonb_build_object("
            "'amortizacionid', nextval(pg_get_serial_sequence('amortizacion', 'amortizacionid')), 'prestamoid', nuevos.prestamoid))).* "
            "FROM amortizacion z, nuevos WHERE z.prestamoid = " + miembro + ") "
            "SELECT coalesce(string_agg(prestamoid::text, ','), '0') FROM nuevos");
        // Both the function and the plain SQL plan for the group as it now is.
        a.run("ANALYZE prestamo, amortizacion");
        const std::string grupo = a.valor("SELECT cliente || ',''' || clave || '''' FROM prestamo WHERE prestamoid = " + miembro);
        filas.push_back(bench::comparar(
            "scalculopagogrupo de un grupo de 24 integrantes vs SQL",
            [&] { llamar("select * from scalculopagogrupo(" + grupo + ");"); },
            // The same rows the function reads for each member: its loan, its client (key and name
            // are shown), the oldest instalment it owes and its "RP" account.
            [&] {
                a.run("SELECT m.prestamoid, c.clave, c.nombre, c.paterno, c.materno, a.noamortizacion, a.capital - a.pagocapital, "
                      "a.interesnormal - a.pagointeres, rp.contratoid, rp.saldo FROM "
                      "prestamo x JOIN prestamo m ON m.grupo = x.grupo AND m.nosolicitud = x.nosolicitud AND m.estatus IN (3, 4) "
                      "JOIN cliente c ON c.id = m.cliente "
                      "CROSS JOIN LATERAL (SELECT * FROM amortizacion z WHERE z.prestamoid = m.prestamoid AND "
                      "(z.pagocapital < z.capital OR z.pagointeres < z.interesnormal) ORDER BY z.noamortizacion LIMIT 1) a "
                      "LEFT JOIN LATERAL (SELECT k.contratoid, k.saldo FROM contrato k WHERE k.clienteid = m.cliente AND "
                      "k.producto = 'RP' AND k.estatus = 1 ORDER BY k.contratoid LIMIT 1) rp ON true "
                      "WHERE (x.cliente, x.clave) = (" + grupo + ")");
            },
            kReps, kRondas, 1.5));
        filas.back().nota = a.valor("SELECT count(*) FROM scalculopagogrupo(" + grupo + ")") + " integrantes";
        a.run("DELETE FROM amortizacion WHERE prestamoid IN (" + copias + ")");
        a.run("DELETE FROM prestamo WHERE prestamoid IN (" + copias + ")");
        a.run("ANALYZE prestamo, amortizacion");
    }

    // Each inquiry dialog F8 and F9 open, its grid filled again once the window is built (the
    // window's making is the toolkit's, not the fill's), beside the call it sends, on the same
    // session and for the same busiest cases.
    auto llenado = [&](const std::string& nombre, const std::function<void()>& llena, const std::string& llamada) {
        filas.push_back(bench::comparar(nombre, llena, [&] { llamar(llamada); }, kReps, kRondas, 2.0));
    };
    const long titular = std::atol(cliente.c_str()), contratoId = std::atol(contrato.c_str());
    const long duenoId = std::atol(a.valor("SELECT clienteid FROM contrato WHERE contratoid = " + contrato).c_str());
    const std::string producto = a.valor("SELECT rtrim(producto) FROM contrato WHERE contratoid = " + contrato);
    {
        dlgConsultaH d(nullptr, titular);
        llenado("llenado de la consulta de haberes vs sconsultasaldo", [&] { d.LlenaGrid(); },
                sqlf("select * from sconsultasaldo(%li,'%s');", titular, hoyConsulta().c_str()));
    }
    {
        dlgConsultaHD d(nullptr, duenoId, producto, contratoId);
        llenado("llenado del analítico de haberes vs sconsultasaldod", [&] { d.LlenaGrid(); },
                sqlf("select * from sconsultasaldod(%li,'%s', %li);", duenoId, producto.c_str(), contratoId));
    }
    if (!deudor.empty()) {
        const long x = std::atol(deudor.c_str());
        dlgConsultaPR d(nullptr, x);
        llenado("llenado de la consulta de saldos de préstamos vs sconsultasaldoprestamos", [&] { d.LlenaGrid(); },
                sqlf("select * from sconsultasaldoprestamos(%li,'%s');", x, hoyConsulta().c_str()));
    }
    if (!prestamo.empty()) {
        const long p = std::atol(prestamo.c_str());
        {
            dlgConsultaPRD d(nullptr, p);
            llenado("llenado del analítico de préstamo vs sconsultasaldoprestamosd", [&] { d.LlenaGrid(); },
                    sqlf("select * from sconsultasaldoprestamosd(%li);", p));
        }
        dlgConsultaPRDGrupal d(nullptr, p);
        llenado("llenado del analítico de abonos grupales vs sconsultasaldoprestamosdgrupales", [&] { d.LlenaGrid(); },
                sqlf("select * from sconsultasaldoprestamosdgrupales(%li);", p));
    }
    desconectar();
}

const int kCajeros = 8;
const char* const kPasswordCajero = "zafre-cajero";
const long kPago = 10;   // cents of principal each payment pays

// A loan a teller pays into, as the payment dialog loads it: the client and the instalments that
// still owe principal, each with what it has paid (principal in cents, the other amounts as text).
struct Credito {
    long prestamo = 0, cliente = 0;
    struct Cuota {
        long id, capital, pagado;
        std::string resto;   // interest, default interest, both IVAs and both rebates paid so far
    };
    std::vector<Cuota> cuotas;
    std::size_t actual = 0;

    // The instalment the next payment goes to.
    Cuota& siguiente() {
        while (actual < cuotas.size() && cuotas[actual].capital - cuotas[actual].pagado < kPago) ++actual;
        if (actual == cuotas.size())
            throw std::runtime_error("el préstamo " + std::to_string(prestamo) + " ya no tiene capital por pagar");
        return cuotas[actual];
    }
};

// `n` loans in force of different clients, each owing at least 2,000.00 of principal.
std::vector<Credito> creditos(bench::Enlace& admin, int n) {
    std::vector<Credito> v;
    std::istringstream ids(admin.run(
        "SELECT string_agg(prestamoid::text, ' ' ORDER BY prestamoid) FROM (SELECT DISTINCT ON (p.cliente) p.prestamoid "
        "FROM prestamo p WHERE p.estatus IN (3, 4) AND (SELECT sum(a.capital - a.pagocapital) FROM amortizacion a "
        "WHERE a.prestamoid = p.prestamoid) >= 2000 ORDER BY p.cliente, p.prestamoid) x"));
    long id;
    while (static_cast<int>(v.size()) < n && ids >> id) {
        Credito c;
        c.prestamo = id;
        c.cliente = std::atol(admin.run("SELECT cliente FROM prestamo WHERE prestamoid = " + std::to_string(id)).c_str());
        std::istringstream cuotas(admin.run(
            "SELECT string_agg(a.amortizacionid || ';' || (a.capital * 100)::bigint || ';' || (a.pagocapital * 100)::bigint || "
            "';' || concat_ws(', ', a.pagointeres, a.pagomoratorio, a.pagoiva, a.pagoivamoratorio, a.bonificacionnormal, "
            "a.bonificacionmoratoria), '|' ORDER BY a.noamortizacion) FROM amortizacion a WHERE a.prestamoid = " +
            std::to_string(id) + " AND a.capital - a.pagocapital >= 0.10"));
        std::string cuota;
        while (std::getline(cuotas, cuota, '|')) {
            Credito::Cuota q{};
            char resto[256] = "";
            if (std::sscanf(cuota.c_str(), "%ld;%ld;%ld;%255[^\n]", &q.id, &q.capital, &q.pagado, resto) != 4) continue;
            q.resto = resto;
            c.cuotas.push_back(q);
        }
        v.push_back(c);
    }
    if (static_cast<int>(v.size()) < n) throw std::runtime_error("GRANDE no tiene préstamos vigentes para los cajeros");
    return v;
}

// One payment registered as the cash-transaction record sends it: the folio (committed at once),
// the invoice number, then the count, the payment and its instalment in one transaction. Returns
// the folio.
long registrarPago(bench::Enlace& c, int sucursal, const std::string& serie, const std::string& hoy, Credito& k) {
    c.run("BEGIN;");
    const long folio = std::atol(c.run(sqlf("SELECT * FROM utransaccionid(%i);", sucursal)).c_str());
    c.run("COMMIT;");
    const long factura = std::atol(c.run(sqlf("SELECT * FROM ffacturasiguiente('%s');", serie.c_str())).c_str());
    Credito::Cuota& q = k.siguiente();
    const double pago = kPago / 100.0;
    c.run("BEGIN;");
    c.run(sqlf("select itabulacion(%i, %i, %f, %f, %f,  '%s', '%s', '%s',%li);", sucursal, 14, 1.0, pago, pago, "", "", "",
               folio));
    c.run(sqlf("select * from fabonoprestamo(%li, %li, %li, %li, %li, '%s', '%s', %f, %f, %f, %f, %f, %f, %li);", folio,
               k.cliente, 0L, 0L, k.prestamo, serie.c_str(), hoy.c_str(), pago, 0.0, 0.0, 0.0, pago, pago, factura));
    c.run(sqlf("select uamortizacion(%li, %.2f, %s);", q.id, (q.pagado + kPago) / 100.0, q.resto.c_str()));
    c.run("COMMIT;");
    q.pagado += kPago;
    return folio;
}

// Payments per second of kCajeros tellers, each on its own loan, over `segundos`, each with both
// receipts read and made into the raw job's bytes.
double pagos(const std::vector<bench::Cajero>& cajeros, std::vector<Credito>& k, int sucursal, const std::string& esquema,
             const std::string& hoy, int segundos, std::string& error) {
    return bench::porSegundo(kCajeros, segundos, [&](int i, std::atomic<bool>& alto) {
        bench::Enlace c(cajeros[i].login, bench::env("ZAFRE_PGDB", "zafre"), kPasswordCajero);
        c.run("SET search_path = public, " + esquema);
        long n = 0;
        while (!alto) {
            const long folio = registrarPago(c, sucursal, cajeros[i].serie, hoy, k[i]);
            std::string recibo = c.run(sqlf("select * from rfichaprestamot(%li,'%s');", folio, cajeros[i].serie.c_str()));
            if (recibo.empty()) throw std::runtime_error("rfichaprestamot no dio el recibo del folio " + std::to_string(folio));
            recibo.push_back('\0');
            std::string garantias = c.run(sqlf("select * from rfoliogarantiagrupot(%li,'%s');", folio, cajeros[i].serie.c_str()));
            garantias.push_back('\0');
            ++n;
        }
        return n;
    }, error);
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The payment rows: 8 tellers beside pgbench, and a payment's folio cancelled beside registered.
void medirPagos(const std::string& esquema, std::vector<bench::Fila>& filas) {
    using bench::env;
    bench::Enlace admin("postgres", env("ZAFRE_PGDB", "zafre"));
    const int sucursal = std::atoi(admin.run("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'").c_str());
    const auto cajeros = bench::cajeros(admin, sucursal, esquema, kCajeros, kPasswordCajero);
    std::vector<Credito> k = creditos(admin, kCajeros + 1);
    const std::string hoy = admin.run("SELECT to_char(current_date, 'YYYY-MM-DD')");
    std::string ids;
    for (const auto& c : k) ids += (ids.empty() ? "" : ", ") + std::to_string(c.prestamo);
    bench::guardarCaja(admin, sucursal, "", ids);
    const int segundos = bench::segundosTurno();
    double nuestro = 0, referencia = 0;
    std::vector<double> registro, cancelacion;
    std::string error, descuadrados;
    try {
        bench::basePgbench(true);
        for (int turno = 0; turno < 2 && error.empty(); ++turno) {
            nuestro += pagos(cajeros, k, sucursal, esquema, hoy, segundos, error) / 2;
            referencia += bench::pgbench(kCajeros, segundos) / 2;
        }
        bench::basePgbench(false);
        if (error.empty()) {
            // The cancellation: a payment registered by the first teller, then its folio cancelled
            // by the administrator of the branch, as the cancellation dialog sends it.
            bench::Enlace cajero(cajeros[0].login, env("ZAFRE_PGDB", "zafre"), kPasswordCajero);
            cajero.run("SET search_path = public, " + esquema);
            bench::Enlace supervisor(env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_PGDB", "zafre"),
                                     env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
            supervisor.run("SET search_path = public, " + esquema);
            const std::string serie = admin.run("SELECT rtrim(serie) FROM public.usuario WHERE upper(usuarioid) = upper('" +
                                                env("ZAFRE_BENCH_LOGIN", "GRANDE") + "')");
            Credito& c = k.back();
            for (int i = 0; i < 1 + bench::rondas(30); ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                const long folio = registrarPago(cajero, sucursal, cajeros[0].serie, hoy, c);
                const auto t1 = std::chrono::steady_clock::now();
                supervisor.run("BEGIN;");
                supervisor.run(sqlf("select * from fcanceladispercion( '%s', '%s', %li, '%s', '%s');", hoy.c_str(),
                                    cajeros[0].serie.c_str(), folio, "CANCELACION DE PRUEBA", serie.c_str()));
                supervisor.run("COMMIT;");
                const auto t2 = std::chrono::steady_clock::now();
                c.cuotas[c.actual].pagado -= kPago;   // the cancellation gave the instalment back
                if (i == 0) continue;   // warm-up of both sessions' plans
                registro.push_back(std::chrono::duration<double>(t1 - t0).count());
                cancelacion.push_back(std::chrono::duration<double>(t2 - t1).count());
            }
        }
        // Each loan's schedule paid exactly what its payments in force say, and not a cent more.
        descuadrados = admin.run(
            "SELECT coalesce(string_agg(p.prestamoid::text, ', '), '') FROM antes_prestamo p WHERE "
            "(SELECT sum(a.pagocapital) FROM amortizacion a WHERE a.prestamoid = p.prestamoid) - "
            "(SELECT sum(a.pagocapital) FROM antes_amortizacion a WHERE a.prestamoid = p.prestamoid) <> "
            "(SELECT coalesce(sum(b.capital), 0) FROM abono b WHERE b.prestamoid = p.prestamoid AND b.estatus = 1 "
            "AND b.folio > (SELECT ultimatransaccion FROM antes_folio))");
    } catch (...) {
        bench::basePgbench(false);
        bench::restaurarCaja(admin, sucursal);
        throw;
    }
    bench::restaurarCaja(admin, sucursal);
    if (!error.empty()) throw std::runtime_error("un cajero falló: " + error);
    if (!descuadrados.empty()) throw std::runtime_error("préstamos cuyo calendario no cuadra con sus abonos: " + descuadrados);

    bench::Fila fila{"abono en caja, 8 cajeros (folio, factura, abono, amortización, tab., 2 recibos)", 1.0 / nuestro,
                     1.0 / referencia, 2.5, ""};
    char nota[160];
    std::snprintf(nota, sizeof nota, "%.0f abonos/s contra %.0f transacciones/s de pgbench", nuestro,
                  referencia);
    fila.nota = nota;
    filas.push_back(fila);
    filas.push_back(bench::Fila{"cancelación del folio de un abono vs su registro", mediana(cancelacion), mediana(registro),
                                2.0, std::to_string(cancelacion.size()) + " folios registrados y cancelados"});
}

}  // namespace

int main(int argc, char** argv) {
    bench::Pantalla pantalla(argc, argv, "bench_caja_prestamos");
    if (!pantalla.ok()) return 1;
    std::vector<bench::Fila> filas;
    int rc = 0;
    try {
        bench::Directo a(true);
        if (a.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'").empty())
            throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        medir(a, env("ZAFRE_SUCURSAL", "grande"), filas);
        medirPagos(env("ZAFRE_SUCURSAL", "grande"), filas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_caja_prestamos: %s\n", e.what());
        rc = 1;
    }
    if (rc == 0) bench::informe(filas, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
    return rc;
}
