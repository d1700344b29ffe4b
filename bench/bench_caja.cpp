// Teller registrations from 8 tellers at once for 30 seconds on savings contracts of the generated
// branch GRANDE, each teller on a connection of its own logged in as one of the branch's tellers
// (a login role with the modules of its series, made here when the generator left it without
// one; a branch generated small gets the tellers it lacks): a folio
// drawn in its own transaction, then two deposits, one withdrawal and three lines of the cash count
// in one transaction, with the statement texts the cash-transaction record sends; each commit
// writes the folio's voucher in the open period of the day; then the folio's receipt (rfoliot)
// is read and turned into the bytes of its raw job. Printed beside pgbench's built-in
// TPC-B-like transaction, 8 clients for 30 seconds, on a database of its own in the same cluster,
// in the same run. The two take turns twice, so that the machine's drift affects both alike; each
// figure is the mean of its two turns. Afterwards the branch is put back as it was: the folios,
// their movements, counts and vouchers removed, the contracts' balances, the vouchers' numbering
// and the branch's folio counter and register restored.
// Before it, the opening: each statement the teller's window and its movement dialogs send for
// the client with the most contracts (F3's lookup and notice, each dialog's contract list), caught
// as the dialogs send them, timed on the first teller's session beside a bare primary-key select;
// each is also checked for a sequential scan of any of the branch's tables that grow with it.
// The dialogs need a display: without one the benchmark runs itself again under xvfb-run.
#include <libpq-fe.h>
#include <wx/modalhook.h>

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

#include "Caches.h"
#include "Cajeros.h"
#include "Concurrencia.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "Sesion.h"
#include "Valores.h"
#include "dlgCaja.h"
#include "dlgDepositoNormal.h"
#include "dlgInversion.h"

namespace {

const int kCajeros = 8;

using bench::env;

const int kSegundos = bench::segundosTurno();

using bench::Enlace;

const char* const kPasswordCajero = "zafre-cajero";

// The branch, its tellers and the contracts they deposit into.
struct Rama {
    int id = 0;
    std::string esquema;
    std::vector<bench::Cajero> cajeros;   // users of the branch's tellers' department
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
    r.cajeros = bench::cajeros(admin, r.id, r.esquema, kCajeros, kPasswordCajero);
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

// One teller registering for kSegundos; the number of folios registered.
long cajero(const Rama& r, int k, std::atomic<bool>& alto, std::string& error) {
    try {
        Enlace c(r.cajeros[k].login, env("ZAFRE_PGDB", "zafre"), kPasswordCajero);
        c.run("SET search_path = public, " + r.esquema);
        const std::string& serie = r.cajeros[k].serie;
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

// Every modal dialog and message box answered at once, unseen: F3's notice, F4's chooser and F5's
// withdrawal are built (and send what they send) without waiting for anyone.
class Contesta : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override { return wxID_CANCEL; }
    void Exit(wxDialog*) override {}
};

// The statements, each once, that the window sends for F3 with the client's key, F4 and F5, and
// that the movement dialogs F4's chooser opens send on opening.
std::vector<std::string> sentenciasApertura(const std::string& clave, long cliente) {
    std::vector<std::string> enviadas;
    gObservadorSentencias = [&enviadas](const std::string& s) { enviadas.push_back(s); };
    Contesta contesta;
    contesta.Register();
    long encontrado = 0;
    {
        dlgCaja d(nullptr);
        d.clave->ChangeValue(clave);
        for (int id : {dlgCaja::kIdBuscar, dlgCaja::kIdDeposito, dlgCaja::kIdRetiro}) {
            wxCommandEvent ev(wxEVT_TOOL, id);
            ev.SetEventObject(&d);
            d.GetEventHandler()->ProcessEvent(ev);
            if (id == dlgCaja::kIdBuscar) encontrado = d.clienteID;
        }
    }
    { dlgDepositoNormal normal(nullptr, cliente, clave.c_str()); }
    { dlgInversion inversion(nullptr, cliente, clave.c_str()); }
    contesta.Unregister();
    gObservadorSentencias = nullptr;
    if (encontrado != cliente) throw std::runtime_error("F3 no encontró al cliente " + clave);
    std::vector<std::string> v;
    for (const auto& s : enviadas)
        if (std::find(v.begin(), v.end(), s) == v.end() && s.rfind("SET ", 0) != 0) v.push_back(s);
    return v;
}

// The tables of the branch and the common schema of at least 1,000 rows (at full scale, those
// that grow with the branch) that a statement scanned whole, run on the administrator's session.
std::string barridos(bench::Directo& d, const std::string& sql) {
    // Each step its own transaction: the counters are read afresh and this session's are flushed.
    d.run("SELECT pg_stat_force_next_flush()");
    d.run("DROP TABLE IF EXISTS pg_temp.barrido");
    d.run("CREATE TEMP TABLE barrido AS SELECT relid, seq_scan FROM pg_stat_user_tables "
          "WHERE schemaname IN ('public', '" + env("ZAFRE_SUCURSAL", "grande") + "')");
    d.run(sql);
    d.run("SELECT pg_stat_force_next_flush()");
    return d.valor("SELECT coalesce(string_agg(s.relname, ', ' ORDER BY s.relname), '') FROM pg_stat_user_tables s "
                   "JOIN barrido b USING (relid) WHERE s.seq_scan > b.seq_scan AND s.n_live_tup >= 1000");
}

// The opening's rows, on the first teller's session: each statement against a bare primary-key
// select of the client's file. False when a statement scans a large table whole.
bool apertura(const Rama& r, std::vector<bench::Fila>& filas) {
    const std::string e = r.esquema;
    bench::Directo d(true);
    d.run("SET client_min_messages = warning");
    const std::string fila = d.valor("SELECT c.id || '|' || btrim(c.clave) || '|' || count(*) FROM " + e + ".cliente c JOIN " +
                                     e + ".contrato k ON k.clienteid = c.id WHERE btrim(c.clave) <> '' "
                                     "GROUP BY c.id ORDER BY count(*) DESC, c.id LIMIT 1");
    const auto b1 = fila.find('|'), b2 = fila.rfind('|');
    if (b1 == std::string::npos) throw std::runtime_error("GRANDE no tiene clientes con contratos");
    const long cliente = std::atol(fila.substr(0, b1).c_str());
    const std::string clave = fila.substr(b1 + 1, b2 - b1 - 1), contratos = fila.substr(b2 + 1);

    conectar(env("ZAFRE_PGSOCK", "/tmp"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"), r.cajeros[0].login,
             kPasswordCajero);
    registrarConexion(gConexion.get());
    gSucursalID = r.id;
    gSerieUsuario = r.cajeros[0].serie;
    gUsuario = r.cajeros[0].login;
    bool limpio = true;
    {
        bench::Silencio silencio;
        leerSinError("SET search_path = public, " + e);
        loadInstrumentos();
        loadProductops();
        const auto sentencias = sentenciasApertura(clave, cliente);
        d.run("SET search_path = public, " + e);
        const std::regex funcion("from ([a-z_]+)\\(", std::regex::icase);
        for (const auto& sql : sentencias) {
            std::smatch m;
            const std::string nombre = std::regex_search(sql, m, funcion) ? m[1].str() : sql.substr(0, 40);
            filas.push_back(bench::comparar(
                "apertura de caja: " + nombre + (sql.find(" where ", sql.find(')')) != std::string::npos ? " filtrada" : "") +
                    " vs PK",
                [&] {
                    leerSinError(sql);
                    gResultado.clear();
                },
                [&] { d.run("SELECT * FROM " + e + ".cliente WHERE id = " + std::to_string(cliente)); }, 20, 7, 3.0));
            const std::string barrido = barridos(d, sql);
            filas.back().nota = contratos + " contratos del cliente; " +
                                (barrido.empty() ? "sin barridos secuenciales" : "BARRE: " + barrido);
            if (!barrido.empty()) limpio = false;
        }
    }
    desconectar();
    return limpio;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Pantalla pantalla(argc, argv, "bench_caja");
    if (!pantalla.ok()) return 1;
    try {
        Enlace admin("postgres", env("ZAFRE_PGDB", "zafre"));
        const Rama r = preparar(admin);
        std::vector<bench::Fila> filas;
        const bool sinBarridos = apertura(r, filas);
        std::string ids;
        for (const auto& c : r.contratos) ids += (ids.empty() ? "" : ", ") + std::to_string(c.id);
        bench::guardarCaja(admin, r.id, ids, "");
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
            bench::restaurarCaja(admin, r.id);
            throw;
        }
        bench::restaurarCaja(admin, r.id);
        if (!error.empty()) throw std::runtime_error("un cajero falló: " + error);
        if (inconsistentes != 0) throw std::runtime_error("hay saldos que no son la suma de sus movimientos");

        bench::Fila fila{"registro de caja, 8 cajeros (folio, 2 dep., 1 ret., 3 tab., recibo)", 1.0 / nuestro, 1.0 / referencia,
                         2.0, ""};
        char nota[160];
        std::snprintf(nota, sizeof nota, "%.0f registros/s contra %.0f transacciones/s de pgbench", nuestro, referencia);
        fila.nota = nota;
        filas.push_back(fila);
        bench::informe(filas, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
        // A ratio over its target is the table's to tell (NO CUMPLE); the exit status tells only
        // whether the benchmark ran whole and its checks held.
        if (!sinBarridos) {
            std::fprintf(stderr, "bench_caja: FALLA la comprobación de la apertura: una sentencia barre una tabla entera "
                                 "(BARRE en su nota)\n");
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_caja: %s\n", e.what());
        return 2;
    }
}
