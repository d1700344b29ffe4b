// The treasury of the generated branch GRANDE (20 checkbooks, 120,000 bank movements over 36
// periods at full size, each with its voucher, 70 % reconciled): a month of the busiest checkbook
// as the movement list and the reconciliation read it, and the month's treasury report of its
// ledger account, beside plain SQL reading the same movements and bank lines plus the sum of the
// earlier ones; a cheque's printout lines beside a bare select of the movement by its key (both
// bare over libpq on one connection, and the lines by the program's login and through its
// connection for information); the
// dialogs' grids and files beside the functions they read; and a movement registered with its
// voucher, as the movement editor sends it, from 8 connections beside pgbench's built-in
// transaction in the same cluster (what they write is removed afterwards).
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Caches.h"
#include "Concurrencia.h"
#include "Dialogos.h"
#include "Directo.h"
#include "ImpresionPoliza.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "Sesion.h"
#include "dlgConciliacion.h"
#include "dlgGMoviBanco.h"
#include "dlgRMovsTesoreria.h"

namespace {

using bench::env;

// A closed month a year before the open one.
const int kAnio = 2025, kMes = 11;
const int kConexiones = 8;

void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

struct Chequera {
    std::string id, nocuenta, cuenta;
};

// The checkbook with the most movements in force in the month.
Chequera masMovida(bench::Directo& a, const std::string& periodo) {
    Chequera c;
    c.id = a.valor("SELECT chequera FROM movibanco WHERE periodo = " + periodo +
                   " AND estatus = 1 GROUP BY chequera ORDER BY count(*) DESC, chequera LIMIT 1");
    if (c.id.empty()) throw std::runtime_error("GRANDE no tiene movimientos bancarios: llénela de nuevo con bench/gen");
    c.nocuenta = a.valor("SELECT nocuenta FROM chequera WHERE id = " + c.id);
    c.cuenta = a.valor("SELECT btrim(cuenta) FROM chequera WHERE id = " + c.id);
    return c;
}

// The movement registered as the movement editor writes it: the voucher header, its bank line and
// its counterpart, the balance check, then the movement; one transaction.
void registrarMovimiento(bench::Enlace& c, int sucursal, const std::string& serie, const std::string& periodo,
                         const std::string& hoy, const std::string& chequera, const std::string& cuentaBanco) {
    c.run("BEGIN");
    try {
        const std::string cheque = c.run("select fchequesiguiente(" + chequera + ")");
        const std::string doc = "CH-" + std::string(6 - std::min<size_t>(6, cheque.size()), '0') + cheque;
        const std::string poliza = c.run(sqlf("select ipolizamovimiento(%i, '%s', %s, '%s', 'E', 0, 0, 'P', 'PAGO CON CHEQUE %s');",
                                              sucursal, serie.c_str(), periodo.c_str(), hoy.c_str(), doc.c_str()));
        c.run(sqlf("select imovipoliza(%i, %s,  %s, '5402', %f, %f, '%s', 'PAGO CON CHEQUE', 0 );", sucursal, periodo.c_str(),
                   poliza.c_str(), 100.0, 0.0, doc.c_str()));
        const std::string banco = c.run(sqlf("select imovipoliza(%i, %s,  %s, '%s', %f, %f, '%s', 'PAGO CON CHEQUE', 0 );",
                                             sucursal, periodo.c_str(), poliza.c_str(), cuentaBanco.c_str(), 0.0, 100.0,
                                             doc.c_str()));
        if (c.run("select * from fcuadrada(" + poliza + ");") != "1") throw std::runtime_error("póliza descuadrada");
        c.run(sqlf("select * from imovibanco(0,0,0,'%s',0,cast('%s' as date),%s,%s,%s,0,%s,'','%s','PROVEEDOR DE PRUEBA','CH');",
                   serie.c_str(), hoy.c_str(), periodo.c_str(), poliza.c_str(), chequera.c_str(), banco.c_str(), doc.c_str()));
        c.run("COMMIT");
    } catch (...) {
        c.run("ROLLBACK");
        throw;
    }
}

// A deposit into the checkbook, as the movement editor writes one: an income voucher whose bank
// line is the charge, its counterpart the cash account, then the movement.
void depositar(bench::Enlace& c, int sucursal, const std::string& serie, const std::string& periodo, const std::string& hoy,
               const std::string& chequera, const std::string& cuentaBanco, double importe) {
    c.run("BEGIN");
    try {
        const std::string poliza = c.run(sqlf("select ipolizamovimiento(%i, '%s', %s, '%s', 'I', 0, 0, 'P', 'DEPOSITO DE EFECTIVO EN BANCO');",
                                              sucursal, serie.c_str(), periodo.c_str(), hoy.c_str()));
        const std::string banco = c.run(sqlf("select imovipoliza(%i, %s,  %s, '%s', %.2f, %.2f, '%s', 'DEPOSITO DE EFECTIVO', 0 );",
                                             sucursal, periodo.c_str(), poliza.c_str(), cuentaBanco.c_str(), importe, 0.0,
                                             "DEPOSITO"));
        c.run(sqlf("select imovipoliza(%i, %s,  %s, '1101-01', %.2f, %.2f, '%s', 'DEPOSITO DE EFECTIVO', 0 );", sucursal,
                   periodo.c_str(), poliza.c_str(), 0.0, importe, "DEPOSITO"));
        if (c.run("select * from fcuadrada(" + poliza + ");") != "1") throw std::runtime_error("póliza descuadrada");
        c.run(sqlf("select * from imovibanco(0,0,0,'%s',0,cast('%s' as date),%s,%s,%s,%s,0,'','DEPOSITO','CAJA POPULAR','DE');",
                   serie.c_str(), hoy.c_str(), periodo.c_str(), poliza.c_str(), chequera.c_str(), banco.c_str()));
        c.run("COMMIT");
    } catch (...) {
        c.run("ROLLBACK");
        throw;
    }
}

// 8 connections of the branch's administrator, each on a checkbook of its own, beside pgbench.
// The server refuses a cheque above its checkbook's balance: each checkbook first takes a deposit
// that covers every cheque of the turns. What they wrote is removed afterwards and the counters
// they moved are put back.
bench::Fila medirRegistro(bench::Directo& a, int sucursal, const std::string& esquema) {
    const std::string login = env("ZAFRE_BENCH_LOGIN", "GRANDE"), password = env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande");
    const std::string serie = a.valor("SELECT rtrim(serie) FROM public.usuario WHERE upper(usuarioid) = upper('" + login + "')");
    const std::string hoy = a.valor("SELECT current_date::text");
    const std::string periodo = a.valor(sqlf("SELECT id FROM periodo WHERE sucursal = %i AND estatus = 1 AND current_date "
                                             "BETWEEN fechainicio AND fechafin", sucursal));
    if (periodo.empty()) throw std::runtime_error("GRANDE no tiene abierto el periodo de hoy");
    const std::vector<std::string> chequeras = a.columna("SELECT id FROM chequera ORDER BY id");
    if (chequeras.size() < static_cast<size_t>(kConexiones)) throw std::runtime_error("GRANDE tiene menos de 8 chequeras");
    a.run("DROP TABLE IF EXISTS public.antes_tesoreria; CREATE TABLE public.antes_tesoreria AS SELECT "
          "(SELECT coalesce(max(id), 0) FROM movibanco) AS movimiento, (SELECT coalesce(max(id), 0) FROM poliza) AS poliza");
    a.run("DROP TABLE IF EXISTS public.antes_consecutivo; CREATE TABLE public.antes_consecutivo AS SELECT * FROM consecutivopoliza;"
          "DROP TABLE IF EXISTS public.antes_chequera; CREATE TABLE public.antes_chequera AS SELECT id, nocheque FROM chequera");
    auto restaurar = [&] {
        a.run("SET session_replication_role = replica;"
              "DELETE FROM movibanco WHERE id > (SELECT movimiento FROM public.antes_tesoreria);"
              "DELETE FROM movipoliza WHERE poliza > (SELECT poliza FROM public.antes_tesoreria);"
              "DELETE FROM poliza WHERE id > (SELECT poliza FROM public.antes_tesoreria);"
              "DELETE FROM consecutivopoliza; INSERT INTO consecutivopoliza SELECT * FROM public.antes_consecutivo;"
              "UPDATE chequera ch SET nocheque = x.nocheque FROM public.antes_chequera x WHERE x.id = ch.id;"
              "RESET session_replication_role;"
              "DROP TABLE public.antes_tesoreria, public.antes_consecutivo, public.antes_chequera");
    };
    const int segundos = bench::segundosTurno();
    double nuestro = 0, referencia = 0;
    std::string error;
    try {
        {
            bench::Enlace c(login, env("ZAFRE_PGDB", "zafre"), password);
            c.run("SET search_path = public, " + esquema);
            for (int i = 0; i < kConexiones; ++i) {
                const std::string& chequera = chequeras[static_cast<size_t>(i)];
                depositar(c, sucursal, serie, periodo, hoy, chequera, c.run("SELECT btrim(cuenta) FROM schequera(" + chequera + ")"),
                          100.0 * 1000 * segundos * 2);   // a thousand cheques of 100 a second, two turns
            }
        }
        bench::basePgbench(true);
        for (int turno = 0; turno < 2 && error.empty(); ++turno) {
            nuestro += bench::porSegundo(kConexiones, segundos, [&](int i, std::atomic<bool>& alto) {
                bench::Enlace c(login, env("ZAFRE_PGDB", "zafre"), password);
                c.run("SET search_path = public, " + esquema);
                const std::string chequera = chequeras[static_cast<size_t>(i)];
                const std::string cuenta = c.run("SELECT btrim(cuenta) FROM schequera(" + chequera + ")");
                long n = 0;
                while (!alto) {
                    registrarMovimiento(c, sucursal, serie, periodo, hoy, chequera, cuenta);
                    ++n;
                }
                return n;
            }, error) / 2;
            referencia += bench::pgbench(kConexiones, segundos) / 2;
        }
        bench::basePgbench(false);
    } catch (...) {
        bench::basePgbench(false);
        restaurar();
        throw;
    }
    restaurar();
    if (!error.empty()) throw std::runtime_error("una conexión falló: " + error);
    bench::Fila fila{"movimiento bancario con su póliza, 8 conexiones", 1.0 / nuestro, 1.0 / referencia, 2.0, ""};
    char nota[160];
    std::snprintf(nota, sizeof nota, "%.0f movimientos/s contra %.0f transacciones/s de pgbench", nuestro, referencia);
    fila.nota = nota;
    return fila;
}

int medir(bench::Directo& a, int sucursal, const std::string& esquema, std::vector<bench::Fila>& filas) {
    a.run("SET search_path = public, " + esquema);
    const std::string periodo = a.valor(sqlf("SELECT id FROM periodo WHERE sucursal = %i AND ejercicio = %i AND periodo = %i",
                                             sucursal, kAnio, kMes));
    if (periodo.empty()) throw std::runtime_error(sqlf("GRANDE no tiene el periodo %i/%i", kMes, kAnio));
    const Chequera ch = masMovida(a, periodo);
    const std::string desde = sqlf("%04d-%02d-01", kAnio, kMes);

    conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
             env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    registrarConexion(gConexion.get());
    llamar("SET search_path = public, " + esquema);
    bench::Silencio silencio;

    // The month of one checkbook: its movements with their bank lines, and the reconciled balance
    // before the month.
    const std::string movimientos =
        "SELECT b.id, b.sucursal, b.fecha, b.serie, b.tipo, b.nodocumento, b.beneficiario, b.referencia, m.cargo, m.abono, "
        "b.conciliado FROM movibanco b JOIN chequera ch ON ch.id = b.chequera JOIN movipoliza m ON m.poliza = b.poliza "
        "AND m.cuenta = ch.cuenta WHERE b.periodo = " + periodo + " AND b.chequera = " + ch.id +
        " AND b.estatus = 1 ORDER BY b.fecha, b.id;"
        "SELECT ch.saldoinicial + coalesce(sum(m.cargo - m.abono), 0) FROM chequera ch LEFT JOIN movibanco b ON b.chequera = "
        "ch.id AND b.estatus = 1 AND b.conciliado = 1 AND b.fecha < '" + desde + "' LEFT JOIN movipoliza m ON m.poliza = "
        "b.poliza AND m.cuenta = ch.cuenta WHERE ch.id = " + ch.id + " GROUP BY ch.saldoinicial";
    const std::string lista = sqlf("select * from smovibanco(%i,%i,%i,'%s','%s');", sucursal, kAnio, kMes, "",
                                   ch.nocuenta.c_str());
    filas.push_back(bench::comparar(sqlf("smovibanco de la cuenta %s %i/%i", ch.nocuenta.c_str(), kMes, kAnio),
                                    [&] { llamar(lista); }, [&] { a.run(movimientos); }, 3, 9, 1.5));
    filas.back().nota = std::to_string(a.run(lista)) + " movimientos";

    // The month of the ledger account's checkbooks, beside their movements with their bank lines and
    // every earlier movement's sum.
    const std::string cuentaMes =
        "SELECT b.id, b.fecha, b.nodocumento, b.beneficiario, b.tipo, m.cargo, m.abono FROM chequera ch JOIN movibanco b ON "
        "b.chequera = ch.id JOIN movipoliza m ON m.poliza = b.poliza AND m.cuenta = ch.cuenta WHERE ch.cuenta = '" + ch.cuenta +
        "' AND ch.sucursal = " + std::to_string(sucursal) + " AND b.estatus = 1 AND b.periodo = " + periodo +
        " ORDER BY b.fecha, b.id;"
        "SELECT (SELECT sum(saldoinicial) FROM chequera WHERE cuenta = '" + ch.cuenta + "') + coalesce(sum(m.cargo - m.abono), 0) "
        "FROM chequera ch JOIN movibanco b ON b.chequera = ch.id JOIN movipoliza m ON m.poliza = b.poliza AND m.cuenta = "
        "ch.cuenta WHERE ch.cuenta = '" + ch.cuenta + "' AND b.estatus = 1 AND b.fecha < '" + desde + "'";
    const std::string reporte = sqlf("select * from rmovstesoreria(%i, %i, '%s', %i);", kAnio, kMes, ch.cuenta.c_str(), sucursal);
    filas.push_back(bench::comparar(sqlf("rmovstesoreria de %s %i/%i", ch.cuenta.c_str(), kMes, kAnio), [&] { llamar(reporte); },
                                    [&] { a.run(cuentaMes); }, 3, 9, 1.5));
    filas.back().nota = std::to_string(a.run(reporte)) + " movimientos";

    // The month's biggest cheque of the checkbook.
    const std::string cheque = a.valor("SELECT b.id FROM movibanco b JOIN movipoliza m ON m.id = b.movabono WHERE b.periodo = " +
                                       periodo + " AND b.chequera = " + ch.id +
                                       " AND b.tipo = 'CH' AND b.estatus = 1 ORDER BY m.abono DESC, b.id LIMIT 1");
    if (cheque.empty()) throw std::runtime_error("la chequera no tiene cheques en el mes");
    const std::string polizaCheque = a.valor("SELECT poliza FROM movibanco WHERE id = " + cheque);
    // The function and the key select on one connection (see Directo.h); the login the program
    // uses, bare, and the program's own connection (TCP, its statement trace) shown beside.
    {
        const std::string formato = "select * from rformatocheque(" + cheque + ");";
        const auto llave = [&] { a.run("SELECT * FROM movibanco WHERE id = " + cheque); };
        filas.push_back(bench::comparar("rformatocheque del movimiento " + cheque + " vs PK", [&] { a.run(formato); }, llave,
                                        20, 9, 3.0));
        bench::Directo g(env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"), true);
        g.run("SET search_path = public, " + esquema);
        filas.push_back(bench::comparar("rformatocheque del movimiento " + cheque + " por el inicio de sesión del programa vs PK",
                                        [&] { g.run(formato); }, llave, 20, 9, 0));
        filas.push_back(bench::comparar("rformatocheque del movimiento " + cheque + " por la conexión del programa vs PK",
                                        [&] { llamar(formato); }, llave, 20, 9, 0));
    }

    // The dialogs over the same month, in a folder of their own (files written, never opened).
    bench::preparaDialogos("bench_tesoreria", sucursal, "GRANDE");
    wxLogNull sinRegistro;
    // What the program holds from its login on: the checkbooks, and the users and accounts the
    // voucher printout names.
    loadChequeras();
    loadUsuarios();
    loadCatalogo();
    wxCommandEvent herramienta;
    const wxString anio = wxString::Format("%i", kAnio), mes = wxString::Format("%i", kMes);
    {
        dlgGMoviBanco dlg(nullptr);
        dlg.sucursal->SetValue("GRANDE");
        dlg.ejercicio->SetValue(anio);
        dlg.periodo->SetValue(mes);
        dlg.cuenta->SetSelection(dlg.cuenta->FindString(ch.nocuenta));
        filas.push_back(bench::comparar("llenado de los movimientos de banco vs smovibanco", [&] { dlg.LlenaGrid(); },
                                        [&] { llamar(lista); }, 1, 7, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " movimientos";
        const int fila = bench::filaDeId(dlg.grid, cheque, "el cheque " + cheque + " no está en la lista de su mes");
        filas.push_back(bench::comparar("poliza.pdf del movimiento " + cheque + " vs spolizamovimiento y smovipoliza",
                                        [&] { imprimePoliza(&dlg, dlg.grid, fila, VariantePoliza::Banco); },
                                        [&] {
                                            llamar("SELECT * FROM spolizamovimiento(" + cheque + ");");
                                            llamar("SELECT * FROM smovipoliza(" + polizaCheque + ");");
                                        }, 1, 7, 2.0));
    }
    {
        dlgConciliacion dlg(nullptr);
        dlg.sucursal->SetValue("GRANDE");
        dlg.ejercicio->SetValue(anio);
        dlg.periodo->SetValue(mes);
        dlg.cuenta->SetSelection(dlg.cuenta->FindString(ch.nocuenta));
        filas.push_back(bench::comparar("llenado de la conciliación vs smovibanco", [&] { dlg.Llenar(); }, [&] { llamar(lista); },
                                        1, 7, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " movimientos";
        filas.push_back(bench::comparar("conciliacion.pdf vs smovibanco", [&] { dlg.OnPdf(herramienta); }, [&] { llamar(lista); },
                                        1, 7, 2.0));
    }
    {
        dlgRMovsTesoreria dlg(nullptr);
        dlg.sucursal->SetValue("GRANDE");
        dlg.ejercicio->SetValue(anio);
        dlg.periodo->SetValue(mes);
        wxOwnerDrawnComboBox* cuenta = dlg.listas[dlgRMovsTesoreria::kIdCuenta];
        cuenta->SetSelection(cuenta->FindString(ch.nocuenta));
        filas.push_back(bench::comparar("llenado del reporte de movimientos bancarios vs rmovstesoreria", [&] { dlg.FillGrid(); },
                                        [&] { llamar(reporte); }, 1, 7, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " movimientos";
        if (dlg.cuentaContable != ch.cuenta) throw std::runtime_error("el reporte no leyó la cuenta " + ch.cuenta);
        filas.push_back(bench::comparar("movstesoreria.pdf vs rmovstesoreria", [&] { dlg.OnPDF(herramienta); },
                                        [&] { llamar(reporte); }, 1, 7, 2.0));
        filas.push_back(bench::comparar("movstesoreria.csv vs rmovstesoreria", [&] { dlg.OnCSV(herramienta); },
                                        [&] { llamar(reporte); }, 1, 7, 2.0));
    }
    desconectar();

    filas.push_back(medirRegistro(a, sucursal, esquema));
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bench::principalGrande(argc, argv, "bench_tesoreria", medir); }
