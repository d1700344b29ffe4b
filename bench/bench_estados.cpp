// The financial statements over the generated branch GRANDE (1,000,000 voucher lines over 36
// periods, the first 35 closed): the trial balance by period and by dates, the balance-sheet form,
// one period's column of the balance sheet by fiscal year and the annexes, each for a closed and
// for the open period beside a plain "SELECT cuenta, sum(cargo), sum(abono) ... GROUP BY cuenta"
// over every line up to that period, in the same run; one account's ledger of a month and the
// auxiliary movements of a month beside plain SQL over the same lines; and the trial balance's,
// the ledger's and the auxiliary movements' dialogs filled and exported, each beside its function.
#include <libpq-fe.h>

#include <wx/datectrl.h>
#include <wx/log.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <tuple>
#include <string>
#include <vector>

#include "Dialogos.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "RejillaReporte.h"
#include "Sesion.h"
#include "dlgAuxiliarGrid.h"
#include "dlgBalanzaGrid.h"
#include "dlgReporteAuxiliarMov.h"

namespace {

// The generated branch's open period and a closed one a year before it.
const int kAnio = 2026, kMes = 11;
const int kAnioCerrado = 2025, kMesCerrado = 11;

using bench::env;

struct Rama {
    int id;
    std::string esquema;
};

void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

std::string periodoId(bench::Directo& a, const Rama& r, int anio, int mes) {
    const std::string id = a.valor("SELECT id FROM " + r.esquema + ".periodo WHERE sucursal = " + std::to_string(r.id) +
                                   " AND ejercicio = " + std::to_string(anio) + " AND periodo = " + std::to_string(mes));
    if (id.empty()) throw std::runtime_error(sqlf("la sucursal no tiene el periodo %i/%i", mes, anio));
    return id;
}

// The reference: the plain sum of every line up to the period (ids follow the periods' order).
std::string referencia(bench::Directo& a, const Rama& r, int anio, int mes) {
    return "SELECT cuenta, sum(cargo), sum(abono) FROM " + r.esquema + ".movipoliza WHERE periodo <= " +
           periodoId(a, r, anio, mes) + " GROUP BY cuenta";
}

// One statement of a period against the reference: at most 0.1 of it for a closed period, 1.5
// for the open one.
bench::Fila medirPeriodo(bench::Directo& a, const Rama& r, const char* que, const char* formato, int anio, int mes,
                         bool cerrado) {
    const std::string ref = referencia(a, r, anio, mes);
    const std::string sql = sqlf(formato, anio, mes);
    return bench::comparar(sqlf("%s %i/%i %s", que, mes, anio, cerrado ? "cerrado" : "abierto"), [&] { llamar(sql); },
                           [&] { a.run(ref); }, 1, 7, cerrado ? 0.1 : 1.5);
}

// The statements' dialogs over the closed month, in a folder of their own (files written, never
// opened): each fill and export beside the function it reads.
void medirDialogos(const Rama& r, const std::string& cuenta, std::vector<bench::Fila>& filas) {
    bench::preparaDialogos("bench_estados", r.id, "GRANDE");
    wxLogNull sinRegistro;
    wxCommandEvent herramienta;
    {
        dlgBalanzaGrid dlg(nullptr);
        dlg.sucursal->SetValue("GRANDE");
        dlg.ejercicio->SetValue(wxString::Format("%i", kAnioCerrado));
        dlg.periodo->SetValue(wxString::Format("%i", kMesCerrado));
        const std::string funcion = sqlf("select * from sbalanza(%i,%i,'0','99999',0,%i);", kAnioCerrado, kMesCerrado, r.id);
        filas.push_back(bench::comparar("llenado de la balanza vs sbalanza", [&] { dlg.FillGrid(); }, [&] { llamar(funcion); },
                                        1, 7, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " cuentas";
        filas.push_back(bench::comparar("PDF de la balanza vs sbalanza", [&] { dlg.OnPDF(herramienta); },
                                        [&] { llamar(funcion); }, 1, 7, 2.0));
        filas.push_back(bench::comparar("CSV de la balanza vs sbalanza", [&] { dlg.OnCSV(herramienta); },
                                        [&] { llamar(funcion); }, 1, 7, 2.0));
    }
    {
        dlgAuxiliarGrid dlg(nullptr, wxString(cuenta), kAnioCerrado, kMesCerrado, r.id);
        const std::string funcion = sqlf("select * from sauxiliar(%i,%i,'%s',%i);", kAnioCerrado, kMesCerrado, cuenta.c_str(), r.id);
        filas.push_back(bench::comparar("llenado del auxiliar de " + cuenta + " vs sauxiliar", [&] { dlg.LlenaGrid(); },
                                        [&] { llamar(funcion); }, 1, 7, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
        filas.push_back(bench::comparar("PDF del auxiliar de " + cuenta + " vs sauxiliar", [&] { dlg.GeneraPDF(herramienta); },
                                        [&] { llamar(funcion); }, 1, 7, 2.0));
    }
    {
        dlgReporteAuxiliarMov dlg(nullptr);
        dlg.sucursal->SetValue("GRANDE");
        dlg.desde->SetValue(wxDateTime(1, static_cast<wxDateTime::Month>(kMesCerrado - 1), kAnioCerrado));
        dlg.hasta->SetValue(wxDateTime(30, static_cast<wxDateTime::Month>(kMesCerrado - 1), kAnioCerrado));
        const std::string funcion = sqlf("select * from rauxiliarmovant(%i,'','','%04d-%02d-01','%04d-%02d-30', 0);", r.id,
                                         kAnioCerrado, kMesCerrado, kAnioCerrado, kMesCerrado);
        filas.push_back(bench::comparar("llenado del auxiliar de movimientos vs rauxiliarmovant", [&] { dlg.FillGrid(); },
                                        [&] { llamar(funcion); }, 1, 5, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
        filas.push_back(bench::comparar("PDF del auxiliar de movimientos vs rauxiliarmovant", [&] { dlg.OnPDF(herramienta); },
                                        [&] { llamar(funcion); }, 1, 5, 2.0));
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::Pantalla pantalla(argc, argv, "bench_estados");
    if (!pantalla.ok()) return 1;
    std::vector<bench::Fila> filas;
    try {
        bench::Directo a;
        const Rama r{std::atoi(a.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'").c_str()),
                     env("ZAFRE_SUCURSAL", "grande")};
        if (r.id == 0) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
                 env("ZAFRE_BENCH_USUARIO", "zafre_prueba"), env("ZAFRE_BENCH_PASSWORD", "prueba"));
        registrarConexion(gConexion.get());
        llamar("SET search_path = public, " + r.esquema);
        const std::string b = std::to_string(r.id);

        bench::Silencio silencio;
        for (const auto& [anio, mes, cerrado] : {std::tuple{kAnioCerrado, kMesCerrado, true}, std::tuple{kAnio, kMes, false}}) {
            filas.push_back(medirPeriodo(a, r, "balanza", ("select * from sbalanza(%i,%i,'0','99999',0," + b + ");").c_str(),
                                         anio, mes, cerrado));
            filas.push_back(medirPeriodo(a, r, "fbalance", ("SELECT * FROM fbalance(%i,%i," + b + ",0);").c_str(), anio, mes,
                                         cerrado));
            filas.push_back(medirPeriodo(a, r, "rbalance_sdoperiodo",
                                         ("select * from rbalance_sdoperiodo(" + b + ",%i,%i,0);").c_str(), anio, mes, cerrado));
            filas.push_back(medirPeriodo(a, r, "anexos", ("select * from ranexosdelcatalogo(" + b + ",'','',%i,%i);").c_str(),
                                         anio, mes, cerrado));
        }
        // By dates: the open month, beside the plain sum up to it.
        {
            const std::string ref = referencia(a, r, kAnio, kMes);
            const std::string sql = sqlf("select * from sbalanza('01/%02d/%04d','15/%02d/%04d','0','99999',0,%i);", kMes, kAnio,
                                         kMes, kAnio, r.id);
            filas.push_back(bench::comparar(sqlf("balanza por fechas 01-15/%02d/%04d", kMes, kAnio), [&] { llamar(sql); },
                                            [&] { a.run(ref); }, 1, 7, 1.5));
        }
        // One account's ledger of a closed month and the auxiliary movements of that month, beside
        // plain SQL over the same lines.
        {
            const std::string periodo = periodoId(a, r, kAnioCerrado, kMesCerrado);
            const std::string cuenta = a.valor("SELECT btrim(cuenta) FROM " + r.esquema + ".movipoliza WHERE periodo = " +
                                               periodo + " GROUP BY cuenta ORDER BY count(*) DESC LIMIT 1");
            const std::string lineas = "SELECT z.fecha, z.serie, z.tipo, z.numero, m.concepto, m.cargo, m.abono FROM " +
                                       r.esquema + ".movipoliza m JOIN " + r.esquema + ".poliza z ON z.id = m.poliza "
                                       "WHERE m.periodo = " + periodo + " AND z.estatus = 1";
            const std::string unaCuenta = lineas + " AND m.cuenta = '" + cuenta + "' ORDER BY z.fecha, z.tipo, z.numero";
            const std::string todas = lineas + " ORDER BY m.cuenta, z.fecha, z.tipo, z.numero";
            const std::string aux = sqlf("select * from sauxiliar(%i,%i,'%s',%i);", kAnioCerrado, kMesCerrado, cuenta.c_str(), r.id);
            filas.push_back(bench::comparar("auxiliar de " + cuenta + sqlf(" %i/%i", kMesCerrado, kAnioCerrado),
                                            [&] { llamar(aux); }, [&] { a.run(unaCuenta); }, 1, 7, 1.5));
            const std::string mov = sqlf("select * from rauxiliarmovant(%i,'','','%04d-%02d-01','%04d-%02d-30', 0);", r.id,
                                         kAnioCerrado, kMesCerrado, kAnioCerrado, kMesCerrado);
            filas.push_back(bench::comparar(sqlf("auxiliar de movimientos %i/%i", kMesCerrado, kAnioCerrado), [&] { llamar(mov); },
                                            [&] { a.run(todas); }, 1, 5, 1.5));
            medirDialogos(r, cuenta, filas);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_estados: %s\n", e.what());
        return 1;
    }
    const char* dir = std::getenv("ZAFRE_BENCH_RESULTADOS");
    bench::informe(filas, dir ? dir : "bench/results");
    return 0;
}
