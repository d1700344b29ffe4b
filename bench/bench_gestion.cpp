// The collection reports over the generated branch GRANDE, each called as the program calls it
// (as GRANDE's administrator, through the session layer) beside plain SQL grouping the same rows
// to the same figures in the same run: the overdue portfolio at the last generated day, the
// expected collection and the collection items over a year (these two beside plain SQL giving the
// report's own rows in its order). Then the grids and PDFs of the expected collection and the
// overdue portfolio as the dialogs fill and write them beside the bare call. Reads only: GRANDE is
// left as found.
#include <unistd.h>

#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Archivos.h"
#include "Caches.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "Sesion.h"
#include "dlgCarteraVencidaGrid.h"
#include "dlgCobranzaEsperada.h"

namespace {

using bench::env;

void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

int medir(bench::Directo& a, int sucursal, const std::string& esquema, std::vector<bench::Fila>& filas) {
    conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
             env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    registrarConexion(gConexion.get());
    llamar("SET search_path = public, " + esquema);
    a.run("SET search_path = public, " + esquema);
    bench::Silencio silencio;
    const std::string suc = std::to_string(sucursal);
    const std::string dia = a.valor("SELECT max(fecha)::text FROM abono");
    const std::string haceUnAnio = a.valor("SELECT (max(fecha) - 365)::text FROM abono");

    // The overdue loans at the day: the same position the function reads, grouped by plain SQL.
    const std::string vencida = "SELECT k.clave, p.promotor, x.saldo, x.capitalvencido, x.interesvencido, x.diasatraso "
                                "FROM interno.fposicionprestamos('" + esquema + "', '" + dia + "') x JOIN prestamo p ON "
                                "p.prestamoid = x.prestamoid JOIN cliente k ON k.id = p.cliente WHERE x.saldo > 0 AND "
                                "x.amortizacionesvencidas > 0 ORDER BY p.promotor, k.clave";
    filas.push_back(bench::comparar("rcarteravencida al último día vs SQL sobre la misma posición",
                                    [&] { llamar("select * from rcarteravencida(" + suc + ", '" + dia + "', '', '', -1, '', '');"); },
                                    [&] { a.run(vencida); }, 1, 3, 1.5));
    filas.back().nota = std::to_string(a.run(vencida)) + " préstamos vencidos";

    // The client's name as the reports spell it.
    const std::string nombre = "CASE WHEN k.tipopersona = 2 THEN btrim(k.razonsocial) ELSE concat_ws(' ', "
                               "nullif(btrim(k.nombre), ''), nullif(btrim(k.paterno), ''), nullif(btrim(k.materno), '')) END";
    // The report's own rows: each instalment with the client's name, the group, the promoter and
    // what is still missing, sorted as the report sorts them (promoter, group, key, date).
    const std::string funcionEsperada = "select * from rcobranzaesperada(" + suc + ", '', '', '" + haceUnAnio + "', '" +
                                        dia + "', -1,  '', '',0)";
    const std::string esperadaFilas =
        "SELECT a.fecha, btrim(k.clave)::text, " + nombre + ", "
        "coalesce(g.nombre, '')::text, p.monto, a.capital, a.interesnormal, a.capital + a.interesnormal + a.iva, "
        "a.pagocapital + a.pagointeres + a.pagoiva, p.promotor::text, a.capital + a.interesnormal + a.iva - "
        "(a.pagocapital + a.pagointeres + a.pagoiva) FROM amortizacion a JOIN prestamo p ON p.prestamoid = a.prestamoid "
        "AND p.estatus IN (3, 4, 6) JOIN cliente k ON k.id = p.cliente LEFT JOIN grupo g ON g.id = p.grupo AND p.grupo > 1 "
        "WHERE a.fecha BETWEEN '" + haceUnAnio + "' AND '" + dia + "' ORDER BY p.promotor, 4, 2, a.fecha";
    filas.push_back(bench::comparar("rcobranzaesperada de un año vs SQL de sus mismas filas",
                                    [&] { llamar(funcionEsperada + ";"); }, [&] { a.run(esperadaFilas); }, 1, 3, 1.5));
    filas.back().nota = std::to_string(a.run(esperadaFilas)) + " amortizaciones; filas distintas de las de la función: " +
                        bench::exigeIguales("rcobranzaesperada", a.diferencias(funcionEsperada, esperadaFilas));

    // The collection items' own rows: each instalment with its id, promoter, group, client's key
    // and name, the group's payment hour, what is due, '1' once fully paid (else '0') and the
    // branch it is of, sorted as the report sorts them (promoter, group, key, date, id).
    const std::string funcionGestion = "select * from rgestion(" + suc + ", '" + haceUnAnio + "', '" + dia +
                                       "', '', '', '', '', '' )";
    const std::string gestionFilas =
        "SELECT a.amortizacionid, p.promotor::text, coalesce(g.nombre, '')::text, btrim(k.clave)::text, " + nombre +
        ", a.fecha, coalesce(g.horapago, '')::text, "
        "a.capital, a.interesnormal, a.iva, a.capital + a.interesnormal + a.iva, CASE WHEN a.pagocapital >= a.capital "
        "AND a.pagointeres >= a.interesnormal AND a.pagoiva >= a.iva THEN '1' ELSE '0' END, " + suc + " FROM amortizacion a JOIN prestamo p ON p.prestamoid = a.prestamoid AND "
        "p.estatus IN (3, 4, 6) JOIN cliente k ON k.id = p.cliente LEFT JOIN grupo g ON g.id = p.grupo AND p.grupo > 1 "
        "WHERE a.fecha BETWEEN '" + haceUnAnio + "' AND '" + dia + "' ORDER BY 2, 3, 4, 6, 1";
    filas.push_back(bench::comparar("rgestion de un año vs SQL de sus mismas filas",
                                    [&] { llamar(funcionGestion + ";"); }, [&] { a.run(gestionFilas); }, 1, 3, 1.5));
    filas.back().nota = std::to_string(a.run(gestionFilas)) + " amortizaciones; filas distintas de las de la función: " +
                        bench::exigeIguales("rgestion", a.diferencias(funcionGestion, gestionFilas));

    // The dialogs, in a folder of their own (the files are written, never opened).
    char plantilla[] = "/tmp/bench_gestion.XXXXXX";
    const char* carpeta = mkdtemp(plantilla);
    if (carpeta == nullptr || chdir(carpeta) != 0) throw std::runtime_error("no se pudo crear la carpeta de los archivos");
    setAbridorArchivos([](const wxString&) { return true; });
    gSucursalID = sucursal;
    gNombreSucursal = "GRANDE";
    Sucursal grande;
    grande.id = sucursal;
    grande.nombre = "GRANDE";
    gMapSucursales = {{sucursal, grande}};
    wxDateTime corte, inicio;
    corte.ParseISODate(dia);
    inicio.ParseISODate(haceUnAnio);
    wxCommandEvent herramienta;
    {
        dlgCobranzaEsperada dlg(nullptr);
        dlg.desde->SetValue(inicio);
        dlg.hasta->SetValue(corte);
        const std::string funcion = "select * from rcobranzaesperada(" + suc + ", '', '', '" + haceUnAnio + "', '" + dia +
                                    "', -1,  '', '',0);";
        filas.push_back(bench::comparar("llenado de cobranza esperada vs rcobranzaesperada", [&] { dlg.FillGrid(); },
                                        [&] { llamar(funcion); }, 1, 3, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
        filas.push_back(bench::comparar("PDF de cobranza esperada vs rcobranzaesperada", [&] { dlg.OnPDF(herramienta); },
                                        [&] { llamar(funcion); }, 1, 3, 2.0));
    }
    {
        dlgCarteraVencidaGrid dlg(nullptr);
        dlg.desde->SetValue(corte);
        const std::string funcion = "select * from rcarteravencida(" + suc + ", '" + dia + "', '', '', -1, '', '');";
        filas.push_back(bench::comparar("llenado de cartera vencida vs rcarteravencida", [&] { dlg.FillGrid(); },
                                        [&] { llamar(funcion); }, 1, 3, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
        filas.push_back(bench::comparar("PDF de cartera vencida vs rcarteravencida", [&] { dlg.OnPDF(herramienta); },
                                        [&] { llamar(funcion); }, 1, 3, 2.0));
    }
    desconectar();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bench::principalGrande(argc, argv, "bench_gestion", medir); }
