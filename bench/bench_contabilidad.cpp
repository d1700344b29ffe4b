// The ledger of the generated branch GRANDE: 1,000,000 voucher lines over 36 periods, the first 35
// closed. Closing its open period (November 2026) and reading one period's balances for every
// account, each beside a plain "SELECT cuenta, sum(...) ... GROUP BY cuenta" over every line up to
// that period, in the same run. Each close is undone by reopening the period, which drops what the
// close kept. The fiscal years 2023 and 2024 come closed from bench/gen; closing 2025 and a balance
// transfer are timed in transactions rolled back. Then the voucher list's grid and the biggest
// voucher's "poliza.pdf" as the list dialog fills and prints them, beside the functions they read.
#include <libpq-fe.h>

#include <wx/grid.h>
#include <wx/log.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Caches.h"
#include "Dialogos.h"
#include "Directo.h"
#include "ImpresionPoliza.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "Sesion.h"
#include "Valores.h"
#include "dlgPolizas.h"

namespace {

// The generated branch's open period and a closed one a year before it.
const int kAnio = 2026, kMes = 11;
const int kAnioCerrado = 2025, kMesCerrado = 11;

using bench::env;


struct Rama {
    int id;
    std::string esquema;
    std::string serie;   // the series of the administrator the benchmark logs in as
};

// The reference: the plain sum of every line up to the period (ids follow the periods' order).
std::string referencia(bench::Directo& a, const Rama& r, int anio, int mes) {
    const std::string id = a.valor("SELECT id FROM " + r.esquema + ".periodo WHERE sucursal = " + std::to_string(r.id) +
                                   " AND ejercicio = " + std::to_string(anio) + " AND periodo = " + std::to_string(mes));
    if (id.empty()) throw std::runtime_error(sqlf("la sucursal no tiene el periodo %i/%i", mes, anio));
    return "SELECT cuenta, sum(cargo), sum(abono) FROM " + r.esquema + ".movipoliza WHERE periodo <= " + id +
           " GROUP BY cuenta";
}

void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

// As the period's dialog sends them: under the series of the user logged in.
std::string cierre(const Rama& r) {
    return sqlf("select * from pcierraperiodo(%i, %i, %i, '%s');", r.id, kAnio, kMes, r.serie.c_str());
}
std::string reapertura(const Rama& r) {
    return sqlf("select * from pabreperiodo(%i, %i, %i, '%s');", r.id, kAnio, kMes, r.serie.c_str());
}
std::string saldos(const Rama& r, int anio, int mes) {
    return sqlf("select * from fsaldosperiodo(%i, %i, %i);", r.id, anio, mes);
}

double segundos(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each round closes the open period, reopens it untimed (which drops its kept balances and
// leaves it open again, as the branch had it) and times the reference in between.
bench::Fila medirCierre(bench::Directo& a, const Rama& r, int rondas) {
    const std::string ref = referencia(a, r, kAnio, kMes);
    a.run(ref);   // warm-up
    std::vector<double> t, q;
    for (int i = 0; i < bench::rondas(rondas); ++i) {
        t.push_back(segundos([&] { llamar(cierre(r)); }));
        llamar(reapertura(r));
        q.push_back(segundos([&] { a.run(ref); }));
    }
    return bench::Fila{sqlf("cierre del periodo %i/%i", kMes, kAnio), mediana(t), mediana(q), 2.0, ""};
}

// The balances of a closed period are read from what its closing kept (target 0.1 of the
// reference); those of an open period add up its own lines to the last closed period's balances,
// shown for information. A step of the statements' functions that no user may call alone: timed
// through the superuser's connection, as the reference, on the branch's path.
bench::Fila medirSaldos(bench::Directo& a, const Rama& r, int anio, int mes, bool cerrado) {
    const std::string ref = referencia(a, r, anio, mes);
    a.run("SET search_path = public, " + r.esquema);
    return bench::comparar(sqlf("saldos del periodo %i/%i %s, todas las cuentas", mes, anio, cerrado ? "cerrado" : "abierto"),
                           [&] { a.run(saldos(r, anio, mes)); }, [&] { a.run(ref); }, 1, 9, cerrado ? 0.1 : 0);
}

// Work undone when timed: run inside a transaction that is rolled back.
void deshecho(const std::string& sql) {
    beginTransaction();
    try {
        llamar(sql);
    } catch (...) {
        rollbackTransaction();
        throw;
    }
    rollbackTransaction();
}

// The call alone inside a transaction that is rolled back: the BEGIN before it and the ROLLBACK
// after it are left out of the time (two round trips that are not the function's work), beside
// the reference, alternating, `rondas` rounds; the figures are the medians.
bench::Fila medirLlamadaDeshecha(const std::string& nombre, const std::string& sql, const std::function<void()>& referencia,
                                 int rondas, double objetivo) {
    deshecho(sql);   // warm-up
    referencia();
    std::vector<double> t, q;
    for (int i = 0; i < bench::rondas(rondas); ++i) {
        beginTransaction();
        try {
            t.push_back(segundos([&] { llamar(sql); }));
        } catch (...) {
            rollbackTransaction();
            throw;
        }
        rollbackTransaction();
        q.push_back(segundos(referencia));
    }
    return bench::Fila{nombre, mediana(t), mediana(q), objetivo, ""};
}

// The close of fiscal year 2025 (its periods closed, and ten of 2026 after it), rolled back, beside
// the plain sum per account of the year's lines: the whole transaction timed, then the call alone.
void medirCierreEjercicio(bench::Directo& a, const Rama& r, std::vector<bench::Fila>& filas) {
    const std::string ref = "SELECT m.cuenta, sum(m.cargo), sum(m.abono) FROM " + r.esquema + ".movipoliza m WHERE m.periodo IN "
                            "(SELECT id FROM " + r.esquema + ".periodo WHERE sucursal = " + std::to_string(r.id) +
                            " AND ejercicio = 2025) GROUP BY m.cuenta";
    const std::string sql = "select * from pcierraejercicio('3204', '" + r.serie + "', 2025);";
    filas.push_back(bench::comparar("cierre del ejercicio 2025 (deshecho)", [&] { deshecho(sql); },
                                    [&] { a.run(ref); }, 1, 3, 2.0));
    filas.push_back(medirLlamadaDeshecha("cierre del ejercicio 2025, la llamada (deshecha)", sql, [&] { a.run(ref); }, 5, 2.0));
}

// The transfer of the busiest account's balance, rolled back, beside the plain sum of its lines:
// the whole transaction timed, then the call alone.
void medirTraspaso(bench::Directo& a, const Rama& r, std::vector<bench::Fila>& filas) {
    const std::string origen = a.valor("SELECT btrim(cuenta) FROM " + r.esquema + ".movipoliza GROUP BY cuenta ORDER BY count(*) DESC LIMIT 1");
    const std::string destino = a.valor("SELECT btrim(cuenta) FROM " + r.esquema + ".catalogo WHERE afectable = 1 AND estatus = 1 "
                                        "AND btrim(cuenta) <> '" + origen + "' ORDER BY cuenta LIMIT 1");
    const std::string ref = "SELECT sum(cargo - abono) FROM " + r.esquema + ".movipoliza WHERE cuenta = '" + origen + "'";
    const std::string sql = sqlf("select * from ptraspasasaldos(%i,'%s','%s');", r.id, origen.c_str(), destino.c_str());
    filas.push_back(bench::comparar("traspaso del saldo de " + origen + " (deshecho)", [&] { deshecho(sql); },
                                    [&] { a.run(ref); }, 1, 7, 1.5));
    filas.push_back(medirLlamadaDeshecha("traspaso del saldo de " + origen + ", la llamada (deshecha)", sql,
                                         [&] { a.run(ref); }, 9, 1.5));
}

// A month's voucher list as the list dialog asks for it, beside plain SQL over the same vouchers.
bench::Fila medirListaPolizas(bench::Directo& a, const Rama& r) {
    const std::string ref = "SELECT z.id, z.sucursal, z.fecha, z.serie, z.tipo, z.numero, z.concepto FROM " + r.esquema +
                            ".poliza z JOIN " + r.esquema + ".periodo q ON q.id = z.periodo WHERE z.sucursal = " +
                            std::to_string(r.id) + sqlf(" AND q.ejercicio = %i AND q.periodo = %i", kAnioCerrado, kMesCerrado) +
                            " ORDER BY z.fecha, z.tipo, z.numero";
    return bench::comparar(sqlf("lista de pólizas de %i/%i", kMesCerrado, kAnioCerrado),
                           [&] { llamar(sqlf("select * from spolizas(%i,%i,%i,'','');", r.id, kAnioCerrado, kMesCerrado)); },
                           [&] { a.run(ref); }, 5, 9, 1.5);
}

// The voucher with the most lines read as its dialog reads it (header, then lines), beside the
// bare selects of the same voucher by its keys: the header by its primary key, its lines by their
// voucher's key in the order they were written. (A reference of the header alone would measure
// the voucher's size, not its reading: with 832 lines the rows sent alone are twenty times it.)
bench::Fila medirPoliza(bench::Directo& a, const Rama& r) {
    const std::string id = a.valor("SELECT poliza FROM " + r.esquema + ".movipoliza GROUP BY poliza ORDER BY count(*) DESC, poliza LIMIT 1");
    const std::string lineas = a.valor("SELECT count(*) FROM " + r.esquema + ".movipoliza WHERE poliza = " + id);
    return bench::comparar("póliza " + id + " con sus " + lineas + " partidas vs sus selects por llave",
                           [&] {
                               llamar("select * from spoliza(" + id + ");");
                               llamar("select * from smovipoliza(" + id + ");");
                           },
                           [&] {
                               a.run("SELECT * FROM " + r.esquema + ".poliza WHERE id = " + id);
                               a.run("SELECT * FROM " + r.esquema + ".movipoliza WHERE poliza = " + id + " ORDER BY id");
                           }, 20, 9, 3.0);
}

// The voucher list of the closed month as its dialog fills it, and that month's biggest voucher's
// "poliza.pdf" printed from the list's row (in a folder of their own, never opened), each beside the
// functions it reads.
void medirDialogos(bench::Directo& a, const Rama& r, std::vector<bench::Fila>& filas) {
    const std::string anio = std::to_string(kAnioCerrado), mes = std::to_string(kMesCerrado);
    const std::string id = a.valor("SELECT m.poliza FROM " + r.esquema + ".movipoliza m JOIN " + r.esquema +
                                   ".periodo q ON q.id = m.periodo WHERE q.sucursal = " + std::to_string(r.id) +
                                   " AND q.ejercicio = " + anio + " AND q.periodo = " + mes +
                                   " GROUP BY m.poliza ORDER BY count(*) DESC, m.poliza LIMIT 1");
    if (id.empty()) throw std::runtime_error("el mes " + mes + "/" + anio + " no tiene pólizas");
    bench::preparaDialogos("bench_contabilidad", r.id, "GRANDE");
    // The printout removes the previous "poliza.pdf" first; where there is none the toolkit logs
    // it, and its log would wait in a message box when the benchmark ends.
    wxLogNull sinRegistro;
    // The users and accounts the printout names, read by the program at login.
    loadUsuarios();
    loadCatalogo();

    dlgPolizas dlg(nullptr);
    dlg.sucursal->SetValue("GRANDE");
    dlg.ejercicio->SetValue(anio);
    dlg.periodo->SetValue(mes);
    dlg.tipo->SetSelection(dlg.tipo->FindString("<TODAS>"));
    const std::string lista = sqlf("select * from spolizas(%i,%s,%s,'','<');", r.id, anio.c_str(), mes.c_str());
    filas.push_back(bench::comparar("llenado de la lista de pólizas de " + mes + "/" + anio + " vs spolizas",
                                    [&] { dlg.LlenaGrid(); }, [&] { llamar(lista); }, 1, 7, 2.0));
    filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " pólizas";
    const int fila = bench::filaDeId(dlg.grid, id, "la póliza " + id + " no está en la lista de su mes");
    // The list's printout also signs who last changed the voucher ("MODIFICO:"), read apart.
    filas.push_back(bench::comparar("poliza.pdf de la póliza " + id + " vs spoliza, smovipoliza y fultimousuariomodifico",
                                    [&] { imprimePoliza(&dlg, dlg.grid, fila, VariantePoliza::Lista); },
                                    [&] {
                                        llamar("select * from spoliza(" + id + ");");
                                        llamar("select * from smovipoliza(" + id + ");");
                                        llamar("select * from fultimousuariomodifico(" + id + ");");
                                    }, 1, 7, 2.0));
}

}  // namespace

int main(int argc, char** argv) {
    bench::Pantalla pantalla(argc, argv, "bench_contabilidad");
    if (!pantalla.ok()) return 1;

    std::vector<bench::Fila> filas;
    try {
        bench::Directo a;
        // The closes are the branch administrator's, logged in as the program logs in: the server
        // takes a series only from the user it belongs to.
        const std::string login = env("ZAFRE_BENCH_LOGIN", "GRANDE");
        const Rama r{std::atoi(a.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'").c_str()),
                     env("ZAFRE_SUCURSAL", "grande"),
                     a.valor("SELECT rtrim(serie) FROM public.usuario WHERE upper(usuarioid) = upper('" + login + "')")};
        if (r.id == 0) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        if (r.serie.empty()) throw std::runtime_error("el usuario " + login + " no es usuario del sistema");
        const std::string estado = a.valor("SELECT estatus FROM " + r.esquema + ".periodo WHERE sucursal = " +
                                           std::to_string(r.id) + sqlf(" AND ejercicio = %i AND periodo = %i", kAnio, kMes));
        if (estado != "1") throw std::runtime_error(sqlf("el periodo %i/%i de GRANDE no está abierto", kMes, kAnio));
        if (a.valor("SELECT count(*) FROM " + r.esquema + ".periodo WHERE sucursal = " + std::to_string(r.id) +
                    " AND periodo = 13 AND ejercicio IN (2023, 2024) AND estatus = 0") != "2")
            throw std::runtime_error("GRANDE no tiene cerrados los ejercicios 2023 y 2024: llénela de nuevo con bench/gen");

        conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"), login,
                 env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
        registrarConexion(gConexion.get());
        llamar("SET search_path = public, " + r.esquema);

        bench::Silencio silencio;
        filas.push_back(medirSaldos(a, r, kAnio, kMes, false));
        filas.push_back(medirSaldos(a, r, kAnioCerrado, kMesCerrado, true));
        filas.push_back(medirCierre(a, r, 7));
        // The open period closed once more, its balances read from what the close kept, and reopened.
        llamar(cierre(r));
        try {
            filas.push_back(medirSaldos(a, r, kAnio, kMes, true));
        } catch (...) {
            llamar(reapertura(r));
            throw;
        }
        llamar(reapertura(r));
        medirCierreEjercicio(a, r, filas);
        medirTraspaso(a, r, filas);
        filas.push_back(medirListaPolizas(a, r));
        filas.push_back(medirPoliza(a, r));
        medirDialogos(a, r, filas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_contabilidad: %s\n", e.what());
        return 1;
    }
    const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
    bench::informe(filas, dir ? dir : "bench/results");
    return 0;
}
