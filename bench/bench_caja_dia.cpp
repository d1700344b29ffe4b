// The teller's day replayed by 8 tellers at once for 30 seconds on the generated branch GRANDE,
// each on a connection of its own logged in as one of the branch's tellers and serving clients of
// its own, beside pgbench's built-in TPC-B-like transaction, 8 clients, on a database of its own
// in the same cluster; the two take turns twice and each figure is the mean of its two turns.
// A teller's round is the day at the window, each folio as the cash-transaction record sends it
// (the folio drawn in its own transaction, then its movements and cash count in one) after the
// read its dialog decides on, and followed by its receipt made into the raw job's bytes:
//   1. an individual loan disbursed into its client's savings account ("AA");
//   2. a group loan's members disbursed into theirs;
//   3. deposits into the client's savings and guarantee ("RP") accounts, counted in notes;
//   4. a withdrawal from the guarantee account while the client's loan is in force, with the
//      manager's authorisation, paid in notes;
//   5. a payment of the client's loan with an interest rebate the manager authorised;
//   6. a payment of a group loan in force, every member's share;
//   7. a deposit taken by mistake, its folio cancelled by the manager;
//   8. a deposit above the relevant-operation threshold.
// The manager is the branch's administrator, on a connection of its own beside each teller: it
// grants both authorisations (the teller spends each by its key) and cancels the folio. At the end
// of the round the server's administrator puts the two disbursed loans back to authorised, so that
// the next round disburses them again: that statement is timed with the round, so the figure errs
// on the slow side. The figure is folios registered per second against pgbench's transactions.
// The clients get the "AA" and "RP" accounts they lack; afterwards GRANDE is put back as it was:
// the folios, movements, payments, counts, vouchers and authorisations removed, the accounts
// opened here closed, the loans, their schedules, the balances, the numbering and the branch's
// folio counter restored.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Cajeros.h"
#include "Concurrencia.h"
#include "Directo.h"
#include "Medicion.h"
#include "Sesion.h"

namespace {

using bench::Enlace;
using bench::env;

const int kCajeros = 8;
const int kFoliosRonda = 8;
const char* const kPasswordCajero = "zafre-cajero";

// A loan as the teller's statements name it.
struct Credito {
    long prestamo = 0, cliente = 0, integrante = 0;
    std::string clave;
};

// What one teller serves: its client with a loan in force and both accounts, the individual loan
// it disburses (into another client's savings account), the group loan it disburses and the group
// loan in force it collects.
struct Clientela {
    Credito deudor;   // the client of the deposits, the withdrawal and the rebated payment
    long ahorro = 0, garantia = 0;
    Credito individual;
    long cuentaIndividual = 0;
    std::vector<Credito> porDispersar, grupo;
};

std::vector<Credito> creditosDe(Enlace& admin, const std::string& donde) {
    std::vector<Credito> v;
    std::istringstream filas(admin.run(
        "SELECT string_agg(prestamoid || ' ' || cliente || ' ' || integrante || ' ' || btrim(clave), '|' "
        "ORDER BY integrante, prestamoid) FROM prestamo WHERE " + donde));
    std::string fila;
    while (std::getline(filas, fila, '|')) {
        Credito c;
        char clave[64] = "";
        if (std::sscanf(fila.c_str(), "%ld %ld %ld %63s", &c.prestamo, &c.cliente, &c.integrante, clave) == 4) {
            c.clave = clave;
            v.push_back(c);
        }
    }
    return v;
}

// The first loan (with its group's members when `grupal`) meeting `condicion`, of clients not yet
// taken; the clients are added to `usados`.
std::vector<Credito> elige(Enlace& admin, const std::string& condicion, bool grupal, std::string& usados) {
    const std::string libre = " AND NOT EXISTS (SELECT 1 FROM prestamo o WHERE o.grupo = p.grupo AND o.nosolicitud = "
                              "p.nosolicitud AND o.cliente IN (" + usados + "))";
    const std::string id = admin.run("SELECT p.prestamoid FROM prestamo p WHERE btrim(p.clave) <> '' AND " + condicion +
                                     (grupal ? " AND p.grupo > 1" : " AND p.grupo <= 1") + libre +
                                     " ORDER BY p.prestamoid LIMIT 1");
    if (id.empty()) throw std::runtime_error("GRANDE no tiene préstamos " + std::string(grupal ? "grupales" : "individuales") +
                                             " suficientes para los cajeros: " + condicion);
    const auto v = creditosDe(admin, grupal ? "(grupo, nosolicitud) = (SELECT grupo, nosolicitud FROM prestamo WHERE "
                                              "prestamoid = " + id + ") AND btrim(clave) <> ''"
                                            : "prestamoid = " + id);
    for (const auto& c : v) usados += ", " + std::to_string(c.cliente);
    return v;
}

// The client's account of that product in force (the lowest, as the group disbursement takes it);
// one is opened when it has none, its id added to `abiertas`.
long cuenta(Enlace& admin, long cliente, const char* producto, std::string& existentes, std::string& abiertas) {
    const std::string donde = "clienteid = " + std::to_string(cliente) + " AND producto = '" + producto + "' AND estatus = 1";
    std::string id = admin.run("SELECT min(contratoid) FROM contrato WHERE " + donde);
    if (!id.empty()) {
        existentes += (existentes.empty() ? "" : ", ") + id;
        return std::atol(id.c_str());
    }
    id = admin.run(
        "WITH n AS (SELECT nextval(pg_get_serial_sequence('contrato', 'contratoid')) AS id) "
        "INSERT INTO contrato OVERRIDING SYSTEM VALUE SELECT (jsonb_populate_record(NULL::contrato, to_jsonb(k) || "
        "jsonb_build_object('contratoid', n.id, 'nocontrato', n.id, 'producto', '" + std::string(producto) + "', "
        "'clienteid', " + std::to_string(cliente) + ", 'saldo', 0, 'monto', 0, 'plazo', 0, 'estatus', 1, "
        "'fecha', current_date, 'vencimiento', current_date, 'ultimopagointeres', current_date, "
        "'fechaultimomovimiento', current_date, 'tasa', 0))).* "
        "FROM contrato k, n WHERE k.contratoid = (SELECT min(contratoid) FROM contrato) RETURNING contratoid");
    abiertas += (abiertas.empty() ? "" : ", ") + id;
    return std::atol(id.c_str());
}

std::string lista(const std::vector<Credito>& v) {
    std::string s;
    for (const auto& c : v) s += (s.empty() ? "" : ", ") + std::to_string(c.prestamo);
    return s;
}

// A folio drawn in its own transaction, as the branch record draws it.
long folio(Enlace& c, int sucursal) {
    c.run("BEGIN;");
    const long f = std::atol(c.run(sqlf("SELECT * FROM utransaccionid(%i);", sucursal)).c_str());
    c.run("COMMIT;");
    return f;
}

// The folio's receipt read and made into the raw job's bytes, with its final NUL.
void recibo(Enlace& c, const char* funcion, long f, const std::string& serie) {
    std::string r = c.run(sqlf("select * from %s(%li,'%s');", funcion, f, serie.c_str()));
    if (r.empty()) throw std::runtime_error(std::string(funcion) + " no dio el recibo del folio " + std::to_string(f));
    r.push_back('\0');
}

void tabula(Enlace& c, int sucursal, int instrumento, double cantidad, double valor, long f) {
    c.run(sqlf("select itabulacion(%i, %i, %f, %f, %f,  '%s', '%s', '%s',%li);", sucursal, instrumento, cantidad, valor,
               cantidad * valor, "", "", "", f));
}

void deposito(Enlace& c, long f, long cliente, long contrato, const std::string& serie, const std::string& hoy,
              const char* producto, double importe, const char* concepto) {
    c.run(sqlf("select * from fdeposito(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, '%s');", f, cliente, 0L, contrato,
               serie.c_str(), hoy.c_str(), producto, importe, importe, concepto));
}

// A deposit into the savings account in notes of 100, under a folio of its own with its receipt;
// returns the folio.
long enBilletes(Enlace& c, int sucursal, long cliente, long contrato, const std::string& serie, const std::string& hoy,
                double importe, const char* concepto) {
    const long f = folio(c, sucursal);
    c.run("BEGIN;");
    deposito(c, f, cliente, contrato, serie, hoy, "AA", importe, concepto);
    tabula(c, sucursal, 4, importe / 100, 100, f);
    c.run("COMMIT;");
    recibo(c, "rfoliot", f, serie);
    return f;
}

// The loans (ids separated by commas) authorised and not disbursed, as the server's administrator.
void autorizaDeNuevo(Enlace& servidor, const std::string& prestamos) {
    servidor.run("UPDATE prestamo SET estatus = 2, fechadispersion = NULL, contratodispersion = 0, foliodispersion = 0 "
                 "WHERE prestamoid IN (" + prestamos + ")");
}

void dispersa(Enlace& c, long f, const Credito& k, long contrato, double monto, const std::string& serie,
              const std::string& hoy) {
    c.run(sqlf("select * from fdispersacredito(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, %li, %f);", f, k.cliente,
               k.integrante, contrato, serie.c_str(), hoy.c_str(), "00", 0.0, 0.0, k.prestamo, monto));
}

// The manager grants an authorisation and tells its key; the teller looks it up. It is spent with
// the folio that uses it (a withdrawal takes its key; a rebate's is spent in the payment's folio).
struct Autorizacion {
    std::string id, clave;
};
Autorizacion autorizacion(Enlace& gerente, const std::string& serieGerente, Enlace& c, long prestamo, double bonificacion,
                          int permiteRetiro, const char* motivo, const std::string& hoyDMA) {
    const std::string id = gerente.run(sqlf("select * from iautorizacion(%li, '%s', '%s', %f, %f, %i, '%s', %i);", prestamo,
                                            serieGerente.c_str(), hoyDMA.c_str(), bonificacion, 0.0, permiteRetiro, motivo, 0));
    const std::string clave = gerente.run("SELECT clave FROM sautorizacion(" + id + "::bigint)");
    const std::string leida = c.run("SELECT * from sautorizacion('" + clave + "');");
    if (leida != id) throw std::runtime_error("la clave " + clave + " no dio la autorización " + id);
    return {id, clave};
}

struct Sesiones {
    int sucursal;
    std::string esquema, hoy, hoyDMA, serieGerente;
};

// One teller's rounds until `alto`; the folios it registered.
long cajero(const Sesiones& s, const bench::Cajero& yo, const Clientela& k, std::atomic<bool>& alto) {
    const std::string bd = env("ZAFRE_PGDB", "zafre");
    Enlace c(yo.login, bd, kPasswordCajero);
    Enlace gerente(env("ZAFRE_BENCH_LOGIN", "GRANDE"), bd, env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    Enlace servidor("postgres", bd);
    for (Enlace* e : {&c, &gerente, &servidor}) e->run("SET search_path = public, " + s.esquema);
    const std::string& serie = yo.serie;
    const int suc = s.sucursal;
    const long cliente = k.deudor.cliente;
    const std::string dispersados = std::to_string(k.individual.prestamo) + ", " + lista(k.porDispersar);
    long n = 0;
    while (!alto) {
        // 1. The individual loan, as its dialog lists it.
        const double monto = std::atof(c.run(sqlf("SELECT monto FROM sprestamosxdispersar(%li) WHERE prestamoid = %li;",
                                                  k.individual.cliente, k.individual.prestamo)).c_str());
        long f = folio(c, suc);
        c.run("BEGIN;");
        dispersa(c, f, Credito{k.individual.prestamo, k.individual.cliente, 0, ""}, k.cuentaIndividual, monto, serie, s.hoy);
        c.run("COMMIT;");
        recibo(c, "rfichadisperciont", f, serie);
        // 2. The group's members, each into the account the group's list gives it.
        const std::string miembros = c.run("SELECT string_agg(prestamoid || ' ' || monto || ' ' || contratoid, '|') FROM "
                                           "sprestamosxdispersarg('" + k.porDispersar[0].clave + "');");
        f = folio(c, suc);
        c.run("BEGIN;");
        std::istringstream lineas(miembros);
        std::string linea;
        for (const auto& m : k.porDispersar) {
            long prestamo = 0, contrato = 0;
            double importe = 0;
            if (!std::getline(lineas, linea, '|') || std::sscanf(linea.c_str(), "%ld %lf %ld", &prestamo, &importe, &contrato) != 3 ||
                prestamo != m.prestamo)
                throw std::runtime_error("sprestamosxdispersarg no dio al integrante " + std::to_string(m.prestamo));
            dispersa(c, f, m, contrato, importe, serie, s.hoy);
        }
        c.run("COMMIT;");
        recibo(c, "rfichadisperciont", f, serie);
        // 3. The deposits, in notes of 100.
        f = folio(c, suc);
        c.run("BEGIN;");
        deposito(c, f, cliente, k.ahorro, serie, s.hoy, "AA", 1000, "DEPOSITO");
        deposito(c, f, cliente, k.garantia, serie, s.hoy, "RP", 1000, "GARANTIA");
        tabula(c, suc, 4, 20, 100, f);
        c.run("COMMIT;");
        recibo(c, "rfoliot", f, serie);
        // 4. The withdrawal from the guarantee account, with the manager's key.
        const Autorizacion retiro = autorizacion(gerente, s.serieGerente, c, 0, 0, 1, "RETIRO DE GARANTIA", s.hoyDMA);
        f = folio(c, suc);
        c.run("BEGIN;");
        c.run(sqlf("select * from fretiro(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, '%s', '%s');", f, cliente, 0L,
                   k.garantia, serie.c_str(), s.hoy.c_str(), "RP", 500.0, 0.0, "RETIRO DE GARANTIA", retiro.clave.c_str()));
        tabula(c, suc, 4, -5, 100, f);
        c.run("COMMIT;");
        recibo(c, "rfoliot", f, serie);
        // 5. The loan's payment with the rebate: ten cents of principal and of interest of the oldest
        // instalment that owes both, and five cents of its interest rebated.
        const Autorizacion rebaja = autorizacion(gerente, s.serieGerente, c, k.deudor.prestamo, 0.05, 0, "BONIFICACION", s.hoyDMA);
        const std::string cuota = c.run(sqlf(
            "SELECT amortizacionid || ' ' || pagocapital || ' ' || pagointeres || ' ' || pagomoratorio || ' ' || pagoiva || "
            "' ' || pagoivamoratorio || ' ' || bonificacionnormal || ' ' || bonificacionmoratoria FROM samortizaciones(%li) "
            "WHERE capital - pagocapital >= 0.10 AND interesnormal - pagointeres >= 0.15 ORDER BY noamortizacion LIMIT 1;",
            k.deudor.prestamo));
        long amortizacion = 0;
        double pc, pi, pm, pv, pvm, bn, bm;
        if (std::sscanf(cuota.c_str(), "%ld %lf %lf %lf %lf %lf %lf %lf", &amortizacion, &pc, &pi, &pm, &pv, &pvm, &bn, &bm) != 8)
            throw std::runtime_error("el préstamo " + k.deudor.clave + " ya no tiene capital e interés por pagar");
        f = folio(c, suc);
        long factura = std::atol(c.run(sqlf("SELECT * FROM ffacturasiguiente('%s');", serie.c_str())).c_str());
        c.run("BEGIN;");
        c.run("select * from uautorizacionestatus(" + rebaja.id + ", '" + rebaja.clave + "');");
        tabula(c, suc, 14, 2, 0.10, f);
        c.run(sqlf("select * from fabonoprestamo(%li, %li, %li, %li, %li, '%s', '%s', %f, %f, %f, %f, %f, %f, %li);", f, cliente,
                   0L, 0L, k.deudor.prestamo, serie.c_str(), s.hoy.c_str(), 0.10, 0.10, 0.0, 0.0, 0.20, 0.20, factura));
        c.run(sqlf("select uamortizacion(%li, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f);", amortizacion, pc + 0.10, pi + 0.15,
                   pm, pv, pvm, bn + 0.05, bm));
        c.run("COMMIT;");
        recibo(c, "rfichaprestamot", f, serie);
        // 6. The group's payment: ten cents of principal from each member, in ten-cent coins.
        c.run(sqlf("select * from scalculopagogrupo(%li,'%s');", k.grupo[0].cliente, k.grupo[0].clave.c_str()));
        f = folio(c, suc);
        factura = std::atol(c.run(sqlf("SELECT * FROM ffacturasiguiente('%s');", serie.c_str())).c_str());
        c.run("BEGIN;");
        tabula(c, suc, 14, static_cast<double>(k.grupo.size()), 0.10, f);
        for (const auto& m : k.grupo)
            c.run(sqlf("select * from fabonoprestamo(%li, %li, %li, %li, %li, '%s', '%s', %f, %f, %f, %f, %f, %f, %li);", f,
                       m.cliente, m.integrante, 0L, m.prestamo, serie.c_str(), s.hoy.c_str(), 0.10, 0.0, 0.0, 0.0, 0.10, 0.10,
                       factura));
        c.run("COMMIT;");
        recibo(c, "rfichaprestamot", f, serie);
        // 7. The deposit taken by mistake, and its folio cancelled by the manager.
        f = enBilletes(c, suc, cliente, k.ahorro, serie, s.hoy, 100, "DEPOSITO EQUIVOCADO");
        if (gerente.run(sqlf("select * from ftipodefolio(%li,'%s', '%s');", f, serie.c_str(), s.hoy.c_str())) != "2")
            throw std::runtime_error("el folio " + std::to_string(f) + " no es de un recibo normal");
        gerente.run("BEGIN;");
        gerente.run(sqlf("select * from fcancelafolio( '%s', '%s', %li, '%s', '%s');", s.hoy.c_str(), serie.c_str(), f,
                         "CAPTURA EQUIVOCADA", s.serieGerente.c_str()));
        gerente.run("COMMIT;");
        // 8. The deposit above the relevant-operation threshold.
        enBilletes(c, suc, cliente, k.ahorro, serie, s.hoy, 250000, "VENTA DE UN TERRENO");
        n += kFoliosRonda;
        // Both loans authorised again for the next round.
        autorizaDeNuevo(servidor, dispersados);
    }
    return n;
}

}  // namespace

int main() {
    try {
        const std::string esquema = env("ZAFRE_SUCURSAL", "grande");
        Enlace admin("postgres", env("ZAFRE_PGDB", "zafre"));
        Sesiones s;
        s.esquema = esquema;
        s.sucursal = std::atoi(admin.run("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'").c_str());
        if (s.sucursal == 0) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        const auto cajeros = bench::cajeros(admin, s.sucursal, esquema, kCajeros, kPasswordCajero);
        s.hoy = admin.run("SELECT to_char(current_date, 'YYYY-MM-DD')");
        s.hoyDMA = admin.run("SELECT to_char(current_date, 'DD/MM/YYYY')");
        s.serieGerente = admin.run("SELECT rtrim(serie) FROM public.usuario WHERE upper(usuarioid) = upper('" +
                                   env("ZAFRE_BENCH_LOGIN", "GRANDE") + "')");

        // Each teller's clients, none shared: loans in force owing principal and interest, with no
        // rebate so far (the rebates stay within the authorisations), the ones to disburse any
        // authorised or in force.
        const std::string debe = "p.estatus = 3 AND (SELECT sum(a.capital - a.pagocapital) FROM amortizacion a "
                                 "WHERE a.prestamoid = p.prestamoid) >= 200";
        const std::string bonificable = debe + " AND (SELECT sum(a.interesnormal - a.pagointeres) FROM amortizacion a "
                                               "WHERE a.prestamoid = p.prestamoid) >= 200 AND NOT EXISTS (SELECT 1 FROM "
                                               "amortizacion a WHERE a.prestamoid = p.prestamoid AND (a.bonificacionnormal > 0 "
                                               "OR a.bonificacionmoratoria > 0))";
        std::vector<Clientela> clientelas(kCajeros);
        std::string usados = "0", existentes, abiertas, prestamos;
        for (auto& k : clientelas) {
            k.deudor = elige(admin, bonificable, false, usados).at(0);
            k.individual = elige(admin, "p.estatus IN (2, 3)", false, usados).at(0);
            k.porDispersar = elige(admin, "p.estatus IN (2, 3)", true, usados);
            k.grupo = elige(admin, debe, true, usados);
            prestamos += (prestamos.empty() ? "" : ", ") + std::to_string(k.deudor.prestamo) + ", " +
                         std::to_string(k.individual.prestamo) + ", " + lista(k.porDispersar) + ", " + lista(k.grupo);
        }
        const std::string autorizaciones = admin.run("SELECT coalesce(max(autorizacionid), 0) FROM autorizacion");
        // The accounts: opened before the branch's state is kept, closed after it is put back.
        for (auto& k : clientelas) {
            k.ahorro = cuenta(admin, k.deudor.cliente, "AA", existentes, abiertas);
            k.garantia = cuenta(admin, k.deudor.cliente, "RP", existentes, abiertas);
            k.cuentaIndividual = cuenta(admin, k.individual.cliente, "AA", existentes, abiertas);
            for (const auto& m : k.porDispersar) cuenta(admin, m.cliente, "AA", existentes, abiertas);
        }
        bench::guardarCaja(admin, s.sucursal, existentes, prestamos);
        std::string dispersar;
        for (const auto& k : clientelas)
            dispersar += (dispersar.empty() ? "" : ", ") + std::to_string(k.individual.prestamo) + ", " + lista(k.porDispersar);
        autorizaDeNuevo(admin, dispersar);

        double nuestro = 0, referencia = 0;
        std::string error, descuadrados;
        const auto deshaz = [&] {
            bench::restaurarCaja(admin, s.sucursal);
            admin.run("DELETE FROM autorizacion WHERE autorizacionid > " + autorizaciones);
            if (!abiertas.empty()) admin.run("DELETE FROM contrato WHERE contratoid IN (" + abiertas + ")");
        };
        try {
            bench::basePgbench(true);
            for (int turno = 0; turno < 2 && error.empty(); ++turno) {
                nuestro += bench::porSegundo(kCajeros, bench::segundosTurno(), [&](int i, std::atomic<bool>& alto) {
                    return cajero(s, cajeros[i], clientelas[i], alto);
                }, error) / 2;
                referencia += bench::pgbench(kCajeros, bench::segundosTurno()) / 2;
            }
            bench::basePgbench(false);
            // Every account's balance is the sum of its movements, and every schedule paid what the
            // payments in force say.
            descuadrados = admin.run(
                "SELECT concat_ws(', ', (SELECT string_agg('contrato ' || c.contratoid, ', ') FROM contrato c WHERE c.contratoid "
                "IN (" + existentes + (existentes.empty() || abiertas.empty() ? "" : ", ") + abiertas + ") AND c.saldo <> "
                "(SELECT coalesce(sum(m.deposito - m.retiro), 0) FROM movimiento m WHERE m.contratoid = c.contratoid)), "
                "(SELECT string_agg('préstamo ' || p.prestamoid, ', ') FROM antes_prestamo p WHERE "
                "(SELECT sum(a.pagocapital) FROM amortizacion a WHERE a.prestamoid = p.prestamoid) - "
                "(SELECT sum(a.pagocapital) FROM antes_amortizacion a WHERE a.prestamoid = p.prestamoid) <> "
                "(SELECT coalesce(sum(b.capital), 0) FROM abono b WHERE b.prestamoid = p.prestamoid AND b.estatus = 1 "
                "AND b.folio > (SELECT ultimatransaccion FROM antes_folio))))");
        } catch (...) {
            bench::basePgbench(false);
            deshaz();
            throw;
        }
        deshaz();
        if (!error.empty()) throw std::runtime_error("un cajero falló: " + error);
        if (!descuadrados.empty()) throw std::runtime_error("no cuadran con sus movimientos: " + descuadrados);

        bench::Fila fila{"día de caja, 8 cajeros (dispersiones, depósitos, retiro y bonificación autorizados, abonos, "
                         "cancelación)",
                         1.0 / nuestro, 1.0 / referencia, 2.0, ""};
        char nota[200];
        std::snprintf(nota, sizeof nota, "%.0f folios/s contra %.0f transacciones/s de pgbench; grupos de %zu integrante(s)",
                      nuestro, referencia, clientelas[0].porDispersar.size());
        fila.nota = nota;
        bench::informe({fila}, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
        return 0;   // a ratio over its target is the table's to tell (NO CUMPLE)
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_caja_dia: %s\n", e.what());
        return 2;
    }
}
