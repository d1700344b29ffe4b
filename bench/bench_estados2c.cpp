// The ledger reports over the generated branch GRANDE: the general ledger of a closed and of the
// open month beside the plain "GROUP BY cuenta" over every line up to that month; the journal of
// a month beside plain SQL over the same lines; the chart-of-accounts report beside a plain
// select of the same range; then each dialog's fill (and the journal's PDF) beside its function,
// and the fill and the PDF of each statement dialog of the open period beside the statement it
// sends.
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Directo.h"
#include "Dialogos.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "Sesion.h"
#include "dlgEdoResultadosEj.h"
#include "dlgEdoResultadosSuc.h"
#include "dlgREstadoEntidad.h"
#include "dlgRLibrodeMayor.h"
#include "dlgRValidacionCifras.h"
#include "dlgReporteCatalogo.h"
#include "dlgReporteDiario.h"
#include "dlgSaldoCtasGrid.h"

namespace {

const int kAnioAbierto = 2026, kMesAbierto = 11;   // the generated branch's open period
const int kAnioCerrado = 2025, kMesCerrado = 11;   // a closed one a year before

// A report function, as a dialog's fill sends it (its rows read and dropped).
void consulta(const std::string& sql) {
    ejecutar(sql);
    gResultado.clear();
}

// The statement a dialog's fill sends to `funcion`, heard on one fill: the reference is then the
// very call the dialog makes.
std::string enviada(DialogoReporte& dlg, const std::string& funcion) {
    std::string sql;
    gObservadorSentencias = [&](const std::string& s) {
        if (s.find(funcion + "(") != std::string::npos) sql = s;
    };
    dlg.FillGrid();
    gObservadorSentencias = nullptr;
    if (sql.empty() || dlg.grid->GetNumberRows() == 0)
        throw std::runtime_error("el llenado no llamó a " + funcion + " o no dio filas");
    return sql;
}

int medir(bench::Directo& a, int sucursal, const std::string& esquema, std::vector<bench::Fila>& filas) {
    // The program's session on the references' own socket: the rows weigh each function against its
    // plain SQL, and tens of thousands of rows cross the connection on both sides alike.
    conectar(bench::env("ZAFRE_PGSOCK", "/tmp"), bench::env("ZAFRE_PGPORT", "5439"), bench::env("ZAFRE_PGDB", "zafre"),
             bench::env("ZAFRE_BENCH_USUARIO", "zafre_prueba"), bench::env("ZAFRE_BENCH_PASSWORD", "prueba"));
    registrarConexion(gConexion.get());
    consulta("SET search_path = public, " + esquema);
    bench::Silencio silencio;

    // General ledger of one month (accumulated from January) beside every line up to it.
    for (const bool cerrado : {true, false}) {
        const int anio = cerrado ? kAnioCerrado : kAnioAbierto, mes = cerrado ? kMesCerrado : kMesAbierto;
        const std::string periodo = a.valor(sqlf("SELECT id FROM %s.periodo WHERE sucursal = %i AND ejercicio = %i "
                                                 "AND periodo = %i", esquema.c_str(), sucursal, anio, mes));
        if (periodo.empty()) throw std::runtime_error(sqlf("GRANDE no tiene el periodo %i/%i", mes, anio));
        const std::string suma = "SELECT cuenta, sum(cargo), sum(abono) FROM " + esquema +
                                 ".movipoliza WHERE periodo <= " + periodo + " GROUP BY cuenta";
        const std::string mayor = sqlf("select * from rlibrodemayor(%i,'','',%i,%i,%i);", sucursal, anio, mes, mes);
        filas.push_back(bench::comparar(sqlf("rlibrodemayor %i/%i %s", mes, anio, cerrado ? "cerrado" : "abierto"),
                                        [&] { consulta(mayor); }, [&] { a.run(suma); }, 1, 7, cerrado ? 0.1 : 1.5));
    }

    // The journal of a closed month, every type and series, beside the same lines in plain SQL.
    const std::string desde = sqlf("%04d-%02d-01", kAnioCerrado, kMesCerrado);
    const std::string hasta = sqlf("%04d-%02d-30", kAnioCerrado, kMesCerrado);
    const std::string diario = sqlf("select * from rdiario(%i,'%s','%s','<','');", sucursal, desde.c_str(), hasta.c_str());
    {
        const std::string lineas =
            "SELECT z.numero, z.serie, z.tipo, z.fecha, m.cuenta, c.nombre, m.cargo, m.abono, m.concepto FROM " + esquema +
            ".poliza z JOIN " + esquema + ".movipoliza m ON m.poliza = z.id JOIN " + esquema +
            ".catalogo c ON c.cuenta = m.cuenta WHERE z.estatus = 1 AND z.fecha BETWEEN '" + desde + "' AND '" + hasta +
            "' ORDER BY z.fecha, z.tipo, z.numero, m.id";
        filas.push_back(bench::comparar(sqlf("rdiario %i/%i vs SQL", kMesCerrado, kAnioCerrado), [&] { consulta(diario); },
                                        [&] { a.run(lineas); }, 1, 7, 1.5));
        filas.back().nota = std::to_string(a.run(lineas)) + " partidas";
    }

    // The chart-of-accounts report of the whole chart beside a plain select of it.
    const std::string catalogo = "select * from rcatalogo('', '');";
    {
        const std::string plano = "SELECT * FROM " + esquema + ".catalogo ORDER BY cuenta COLLATE \"C\"";
        filas.push_back(bench::comparar("rcatalogo completo vs select", [&] { consulta(catalogo); },
                                        [&] { a.run(plano); }, 5, 7, 1.5));
    }

    // The dialogs, in a folder of their own (the files are written, never opened).
    bench::preparaDialogos("bench_estados2c", sucursal, "GRANDE");
    wxCommandEvent herramienta;
    {
        dlgReporteDiario dlg(nullptr);
        dlg.desde->SetValue(wxDateTime(1, wxDateTime::Nov, kAnioCerrado));
        dlg.hasta->SetValue(wxDateTime(30, wxDateTime::Nov, kAnioCerrado));
        dlg.listas[dlgReporteDiario::kIdTipo]->SetSelection(4);
        dlg.serie->ChangeValue("");
        filas.push_back(bench::comparar("llenado del reporte de diario vs rdiario", [&] { dlg.FillGrid(); },
                                        [&] { consulta(diario); }, 1, 3, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
        filas.push_back(bench::comparar("PDF del reporte de diario vs rdiario", [&] { dlg.OnPDF(herramienta); },
                                        [&] { consulta(diario); }, 1, 3, 2.0));
    }
    {
        dlgRLibrodeMayor dlg(nullptr);
        dlg.ejercicio->ChangeValue(std::to_string(kAnioAbierto));
        dlg.periodo->ChangeValue(std::to_string(kMesAbierto));
        dlg.periodoFinal->ChangeValue(std::to_string(kMesAbierto));
        const std::string mayor = sqlf("select * from rlibrodemayor(%i,'','',%i,%i,%i);", sucursal, kAnioAbierto,
                                       kMesAbierto, kMesAbierto);
        filas.push_back(bench::comparar("llenado del mayor general vs rlibrodemayor", [&] { dlg.FillGrid(); },
                                        [&] { consulta(mayor); }, 1, 3, 2.0));
    }
    // The statement dialogs, each on the open period of GRANDE, one branch.
    const auto periodoAbierto = [&](DialogoReporte& dlg) {
        if (dlg.ejercicio) dlg.ejercicio->ChangeValue(std::to_string(kAnioAbierto));
        if (dlg.periodo) dlg.periodo->ChangeValue(std::to_string(kMesAbierto));
    };
    const auto estado = [&](DialogoReporte& dlg, const std::string& que, const std::string& funcion,
                            const std::function<void()>& pdf) {
        periodoAbierto(dlg);
        const std::string sql = enviada(dlg, funcion);
        filas.push_back(bench::comparar("llenado de " + que + " vs " + funcion, [&] { dlg.FillGrid(); },
                                        [&] { consulta(sql); }, 1, 3, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " filas";
        filas.push_back(bench::comparar("PDF de " + que + " vs " + funcion, pdf, [&] { consulta(sql); }, 1, 3, 2.0));
    };
    {
        dlgSaldoCtasGrid dlg(nullptr);
        estado(dlg, "saldos de cuentas", "ssaldoctas", [&] { dlg.GeneraPDF(herramienta); });
    }
    {
        dlgEdoResultadosEj dlg(nullptr);
        estado(dlg, "resultados por ejercicio", "redoresultados_ej", [&] { dlg.OnPDF(herramienta); });
    }
    {
        dlgEdoResultadosSuc dlg(nullptr);
        estado(dlg, "resultados por sucursal", "redoresultados_suc", [&] { dlg.OnPDF(herramienta); });
    }
    {
        dlgREstadoEntidad dlg(nullptr);
        estado(dlg, "estado de la entidad", "restadoentidad", [&] { dlg.OnPDF(herramienta); });
    }
    {
        dlgRValidacionCifras dlg(nullptr);
        estado(dlg, "validación de cifras", "rvalidacioncifras", [&] { dlg.OnPDF(herramienta); });
    }
    {
        dlgReporteCatalogo dlg(nullptr);
        filas.push_back(bench::comparar("llenado del catálogo vs rcatalogo", [&] { dlg.FillGrid(); },
                                        [&] { consulta(catalogo); }, 1, 5, 2.0));
    }
    desconectar();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bench::principalGrande(argc, argv, "bench_estados2c", medir); }
