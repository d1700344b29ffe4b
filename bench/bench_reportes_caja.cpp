// The cash count and the cash-desk reports over the generated branch GRANDE, each called as the
// program calls it (as GRANDE's administrator, through the session layer) beside plain SQL
// grouping the same rows in the same run: the busiest day's count, the analytic over a month and
// over a year, folios and authorisations over a year, the statistics at a past date. Then the
// count's grids, PDF and CSV as the dialog fills and writes them beside its functions, and the
// statement beside a bare pdftk fill of the same FDF. Reads only: GRANDE is left as found.
#include <unistd.h>

#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Archivos.h"
#include "Caches.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "Sesion.h"
#include "dlgCorteCaja.h"
#include "dlgEstadoCuenta.h"

namespace {

using bench::env;

void llamar(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

// The rows of the folios of a range as plain SQL: each movement and payment under its folio
// (a cancelling folio's under the folio it cancels), grouped as `grupo` says.
std::string movimientos(const std::string& desde, const std::string& hasta, const std::string& serie,
                        const std::string& grupo) {
    const std::string filtro = "f.fecha BETWEEN '" + desde + "' AND '" + hasta + "' AND f.poliza IS NOT NULL" +
                               (serie.empty() ? "" : " AND f.serie = '" + serie + "'");
    return "WITH fol AS (SELECT f.folio, coalesce(f.foliocancelado, f.folio) o, f.fecha, f.poliza FROM foliocaja f WHERE " +
           filtro + "), x AS (SELECT l.fecha, l.folio, l.poliza, m.clienteid cliente, CASE WHEN m.tipo IN ('DE', 'RE') THEN "
           "m.producto::text ELSE m.tipo::text END clase, m.deposito, m.retiro, 0 iva FROM fol l JOIN movimiento m ON "
           "m.folio = l.o UNION ALL SELECT l.fecha, l.folio, l.poliza, a.clienteid, 'AB', a.total, 0, a.iva FROM fol l JOIN "
           "abono a ON a.folio = l.o) " + grupo;
}

int medir(bench::Directo& a, int sucursal, const std::string& esquema, std::vector<bench::Fila>& filas) {
    conectar(env("ZAFRE_PGHOST", "127.0.0.1"), env("ZAFRE_PGPORT", "5439"), env("ZAFRE_PGDB", "zafre"),
             env("ZAFRE_BENCH_LOGIN", "GRANDE"), env("ZAFRE_BENCH_LOGIN_PASSWORD", "zafre-grande"));
    registrarConexion(gConexion.get());
    llamar("SET search_path = public, " + esquema);
    // The readers run without JIT (SET jit = off): so do the references.
    a.run("SET search_path = public, " + esquema + "; SET jit = off");
    // The payments benchmark that runs before this one leaves thousands of dead folios, payments,
    // count lines and vouchers: settled first, so that autovacuum does not wake among the rows and
    // no ANALYZE changes the plans between a function and its reference.
    a.asentar("foliocaja, movimiento, abono, tabulacion, autorizacion, prestamo, cliente, grupo, poliza, movipoliza, contrato");
    bench::Silencio silencio;
    const std::string suc = std::to_string(sucursal);
    const std::string dia = a.valor("SELECT fecha::text FROM foliocaja GROUP BY fecha, serie ORDER BY count(*) DESC LIMIT 1");
    const std::string serie = a.valor("SELECT serie FROM foliocaja GROUP BY fecha, serie ORDER BY count(*) DESC LIMIT 1");
    const std::string mes = a.valor("SELECT (date '" + dia + "' - 30)::text");
    const std::string anio = a.valor("SELECT (date '" + dia + "' - 365)::text");
    const std::string pasado = a.valor("SELECT (date '" + dia + "' - 180)::text");

    // The day's movements and loan payments of the series, each under its folio with the folio's
    // series, invoice and voucher, the client's key and the concept (a cancelling folio's rows
    // with their signs turned and the cancellation as concept; a payment names its loan), as the
    // count's detail shows them.
    const std::string detalleSql =
        "WITH fol AS (SELECT f.fecha, f.folio, rtrim(f.serie)::text serie, f.factura, coalesce(f.foliocancelado, f.folio) o, "
        "CASE WHEN f.foliocancelado IS NULL THEN 1 ELSE -1 END s, CASE WHEN f.foliocancelado IS NOT NULL THEN "
        "left('CANCELACION DEL FOLIO ' || f.foliocancelado || coalesce(': ' || nullif(c.conceptocancela, ''), ''), 255) END "
        "cancela, CASE WHEN coalesce(f.poliza, 0) = 0 THEN '' ELSE coalesce(z.tipo || z.numero, '') END poliza FROM "
        "foliocaja f LEFT JOIN foliocaja c ON c.folio = f.foliocancelado LEFT JOIN poliza z ON z.id = f.poliza WHERE "
        "f.fecha = '" + dia + "' AND f.poliza IS NOT NULL AND f.serie = '" + serie + "') "
        "SELECT x.tp, x.clave, x.serie, x.folio::text, x.factura::text, x.poliza, x.deposito, x.retiro, x.interes, x.moratorio, "
        "x.iva, 0.00::numeric, 0.00::numeric, x.deposito - x.retiro, x.concepto FROM (SELECT l.fecha, l.folio, m.movimientoid "
        "orden, m.tipo::text tp, btrim(k.clave)::text clave, l.serie, l.factura, l.poliza, l.s * m.deposito deposito, l.s * "
        "m.retiro retiro, 0.00::numeric interes, 0.00::numeric moratorio, 0.00::numeric iva, coalesce(l.cancela, "
        "m.concepto::text) concepto FROM fol l JOIN movimiento m ON m.folio = l.o LEFT JOIN cliente k ON k.id = m.clienteid "
        "UNION ALL SELECT l.fecha, l.folio, a.abonoid, 'AB', btrim(k.clave)::text, l.serie, CASE WHEN l.s = 1 THEN a.factura "
        "ELSE l.factura END, l.poliza, l.s * a.total, 0.00, l.s * a.interesnormal, l.s * a.interesmoratorio, l.s * a.iva, "
        "coalesce(l.cancela, 'ABONO AL PRESTAMO ' || coalesce(nullif(btrim(r.clave), ''), r.prestamoid::text)) FROM fol l "
        "JOIN abono a ON a.folio = l.o JOIN prestamo r ON r.prestamoid = a.prestamoid LEFT JOIN cliente k ON "
        "k.id = a.clienteid) x ORDER BY x.fecha, x.folio, x.tp = 'AB', x.orden";
    const std::string funcionDetalle = "select * from rcortecajadetalle(" + suc + ", '" + dia + "', '" + serie + "' )";
    filas.push_back(bench::comparar("rcortecajadetalle del día más ocupado vs SQL de sus mismas filas",
                                    [&] { llamar(funcionDetalle + ";"); }, [&] { a.run(detalleSql); }, 1, 3, 1.5));
    filas.back().nota = std::to_string(a.run(detalleSql)) + " movimientos, serie " + serie +
                        "; filas distintas de las de la función: " + bench::exigeIguales("detalle del corte", a.diferencias(funcionDetalle, detalleSql));
    // The day's summary and the year's authorisations take a few milliseconds each: a median of
    // three single calls timed the session's second to fourth call of the function, whose queries
    // were still planned afresh each time (the server decides at the sixth whether to keep a
    // plan), and two slow calls of three decided it; they are measured in short rounds instead.
    const int kRepsCorto = 5, kRondasCorto = 11;
    filas.push_back(bench::comparar("rcortecajaresumen del día más ocupado vs SQL agrupado",
                                    [&] { llamar("select * from rcortecajaresumen(" + suc + ", '" + dia + "', '" + serie + "' );"); },
                                    [&] { a.run(movimientos(dia, dia, serie, "SELECT clase, sum(deposito), sum(retiro) FROM x GROUP BY clase")); },
                                    kRepsCorto, kRondasCorto, 1.5));
    for (const auto& [nombre, desde] : {std::pair<std::string, std::string>{"un mes", mes}, {"un año", anio}}) {
        const std::string grupo = movimientos(desde, dia, "", "SELECT clase, sum(deposito), sum(retiro) FROM x GROUP BY clase");
        filas.push_back(bench::comparar("ranaliticomovsresumen de " + nombre + " vs SQL agrupado",
                                        [&] { llamar("select * from ranaliticomovsresumen(" + suc + ", '" + desde + "', '" + dia +
                                                     "', '' );"); },
                                        [&] { a.run(grupo); }, 1, 3, 1.5));
    }
    // Each registered folio of the year with its series, voucher, client key, concept (for a folio
    // in force that cancels nothing, what it moved: whether it has loan payments, deposits,
    // disbursements, investments, withdrawals) and the net of its count lines.
    const std::string folios =
        "SELECT f.folio, rtrim(f.serie)::text, f.fecha, CASE WHEN coalesce(f.poliza, 0) = 0 THEN '' ELSE coalesce(z.tipo || "
        "z.numero, '') END, coalesce(btrim(k.clave), '')::text, CASE WHEN f.estatus = 0 THEN f.conceptocancela::text WHEN "
        "f.foliocancelado IS NOT NULL THEN 'CANCELACION DEL FOLIO ' || f.foliocancelado ELSE concat_ws(' Y ', CASE WHEN "
        "EXISTS (SELECT 1 FROM abono a WHERE a.folio = f.folio) THEN 'ABONO' END, CASE WHEN EXISTS (SELECT 1 FROM movimiento "
        "m WHERE m.folio = f.folio AND m.tipo = 'DE') THEN 'DEPOSITO' END, CASE WHEN EXISTS (SELECT 1 FROM movimiento m WHERE "
        "m.folio = f.folio AND m.tipo NOT IN ('DE', 'RE', 'IN')) THEN 'DISPERSION' END, CASE WHEN EXISTS (SELECT 1 FROM "
        "movimiento m WHERE m.folio = f.folio AND m.tipo = 'IN') THEN 'INVERSION' END, CASE WHEN EXISTS (SELECT 1 FROM "
        "movimiento m WHERE m.folio = f.folio AND m.tipo = 'RE') THEN 'RETIRO' END) END, coalesce((SELECT sum(t.importe) FROM "
        "tabulacion t WHERE t.transaccion = f.folio), 0) FROM foliocaja f LEFT JOIN poliza z ON z.id = f.poliza LEFT JOIN "
        "cliente k ON k.id = f.clienteid WHERE f.fecha BETWEEN '" + anio + "' AND '" + dia + "' AND f.poliza IS NOT NULL "
        "ORDER BY f.fecha, f.folio";
    const std::string funcionFolios = "select * from rfolios(" + suc + ",'" + anio + "', '" + dia + "','', 0)";
    filas.push_back(bench::comparar("rfolios de un año vs SQL de sus mismas columnas",
                                    [&] { llamar(funcionFolios + ";"); }, [&] { a.run(folios); }, 1, 3, 1.5));
    filas.back().nota = std::to_string(a.run(folios)) + " folios; filas distintas de las de la función: " +
                        bench::exigeIguales("rfolios", a.diferencias(funcionFolios, folios));
    // Each authorisation of the year with its client (the loan's, or for one without a loan the
    // client of the movement it was used on) by key and name, the group, the loan, both amounts,
    // the withdrawal flag, the reason and the granting series.
    const std::string autorizaciones =
        "SELECT coalesce(btrim(k.clave), '')::text, coalesce(CASE WHEN k.tipopersona = 2 THEN btrim(k.razonsocial) ELSE "
        "concat_ws(' ', nullif(btrim(k.nombre), ''), nullif(btrim(k.paterno), ''), nullif(btrim(k.materno), '')) END, ''), "
        "coalesce(g.nombre::text, ''), coalesce(btrim(p.clave), '')::text, a.interesnormal, a.interesmoratorio, CASE WHEN "
        "a.permiteretiro = 1 THEN 'SI' ELSE 'NO' END, a.motivo::text, rtrim(a.serie)::text FROM autorizacion a LEFT JOIN "
        "prestamo p ON p.prestamoid = a.prestamoid LEFT JOIN movimiento m ON p.prestamoid IS NULL AND m.movimientoid = "
        "a.movimientoid LEFT JOIN cliente k ON k.id = coalesce(p.cliente, m.clienteid) LEFT JOIN grupo g ON g.id = p.grupo "
        "AND p.grupo > 1 WHERE a.fecha BETWEEN '" + anio + "' AND '" + dia + "' ORDER BY a.fecha, a.autorizacionid";
    const std::string funcionAutorizaciones = "select * from rautorizaciones(" + suc + ", '" + anio + "', '" + dia + "', '' )";
    filas.push_back(bench::comparar("rautorizaciones de un año vs SQL de sus mismas columnas",
                                    [&] { llamar(funcionAutorizaciones + ";"); }, [&] { a.run(autorizaciones); }, kRepsCorto,
                                    kRondasCorto, 1.5));
    filas.back().nota = std::to_string(a.run(autorizaciones)) + " autorizaciones; filas distintas de las de la función: " +
                        bench::exigeIguales("rautorizaciones", a.diferencias(funcionAutorizaciones, autorizaciones));
    const std::string estadistico = "SELECT c.producto, count(*), sum(s.saldo) FROM contrato c CROSS JOIN LATERAL (SELECT m.saldo "
                                    "FROM movimiento m WHERE m.contratoid = c.contratoid AND m.fecha <= '" + pasado + "' ORDER BY "
                                    "m.movimientoid DESC LIMIT 1) s WHERE c.fecha <= '" + pasado + "' GROUP BY c.producto";
    filas.push_back(bench::comparar("restadistico_ctas a una fecha pasada vs SQL",
                                    [&] { llamar("select * from restadistico_ctas(" + suc + ",'" + pasado + "');"); },
                                    [&] { a.run(estadistico); }, 1, 3, 1.5));

    // The count as the dialog fills and exports it, in a folder of its own (files never opened).
    char plantilla[] = "/tmp/bench_reportes_caja.XXXXXX";
    const char* carpeta = mkdtemp(plantilla);
    if (carpeta == nullptr || chdir(carpeta) != 0) throw std::runtime_error("no se pudo crear la carpeta de los archivos");
    setAbridorArchivos([](const wxString&) { return true; });
    gSucursalID = sucursal;
    gNombreSucursal = "GRANDE";
    gSerieUsuario = serie;
    Sucursal grande;
    grande.id = sucursal;
    grande.nombre = "GRANDE";
    gMapSucursales = {{sucursal, grande}};
    wxDateTime corte;
    corte.ParseISODate(dia);
    wxCommandEvent herramienta;
    const auto funciones = [&] {
        for (const char* f : {"fremesaanterior", "rcortecajaresumen", "rcortecajatabulacion", "rcortecajadetalle"})
            llamar(std::string("select * from ") + f + "(" + suc + ", '" + dia + "', '" + serie + "' );");
    };
    {
        dlgCorteCaja dlg(nullptr);
        dlg.desde->SetValue(corte);
        filas.push_back(bench::comparar("llenado del corte de caja vs sus cuatro funciones", [&] { dlg.LlenaGrid(); },
                                        funciones, 1, 3, 2.0));
        filas.back().nota = std::to_string(dlg.detalle->GetNumberRows()) + " filas de detalle";
        filas.push_back(bench::comparar("PDF del corte de caja vs sus cuatro funciones", [&] { dlg.OnPDF(herramienta); },
                                        funciones, 1, 3, 2.0));
        filas.push_back(bench::comparar("CSV del corte de caja vs sus cuatro funciones", [&] { dlg.OnCSV(herramienta); },
                                        funciones, 1, 3, 2.0));
    }

    // The statement beside a bare pdftk fill of the same FDF (the template beside the program).
    const std::string formas = env("ZAFRE_BENCH_FORMAS", ZAFRE_FORMAS_DIR);
    if (!formas.empty() && std::system(("cp " + formas + "/estadocuenta.pdf .").c_str()) == 0) {
        const std::string clave = a.valor("SELECT btrim(k.clave) FROM cliente k JOIN contrato c ON c.clienteid = k.id "
                                          "GROUP BY k.clave ORDER BY count(*) DESC, k.clave LIMIT 1");
        dlgEstadoCuenta dlg(nullptr);
        dlg.sucursal->SetValue("GRANDE");
        dlg.clave->ChangeValue(clave);
        dlg.ejercicio->ChangeValue(dia.substr(0, 4));
        dlg.periodo->ChangeValue(std::to_string(std::atoi(dia.substr(5, 2).c_str())));
        dlg.OnPDF(herramienta);
        std::ifstream leido("estadocuenta.fdf", std::ios::binary);
        const std::string fdf((std::istreambuf_iterator<char>(leido)), std::istreambuf_iterator<char>());
        filas.push_back(bench::comparar("estado de cuenta vs pdftk sobre el mismo FDF", [&] { dlg.OnPDF(herramienta); },
                                        [&] {
                                            std::ofstream f("copia.fdf", std::ios::binary | std::ios::trunc);
                                            f.write(fdf.data(), static_cast<std::streamsize>(fdf.size()));
                                            f.close();
                                            if (std::system("pdftk estadocuenta.pdf fill_form copia.fdf output copia.pdf "
                                                            "dont_ask") != 0)
                                                throw std::runtime_error("pdftk falló");
                                        }, 1, 3, 1.2));
    }
    desconectar();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bench::principalGrande(argc, argv, "bench_reportes_caja", medir); }
