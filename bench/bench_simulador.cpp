// The product simulator and the loan product list over the generated branch GRANDE: the loan
// refresh of a 99-instalment schedule (the call and the grid's fill) beside the schedule engine
// fcalculaamortizacion with the same conditions, and the product list's fill (cache load and
// grid) beside the bare sproductoa(NULL), in the same run. Reads only. The dialogs need a
// display: without one the benchmark runs itself again under xvfb-run.
#include <wx/app.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Caches.h"
#include "Directo.h"
#include "Medicion.h"
#include "Pantalla.h"
#include "RejillaReporte.h"
#include "Sesion.h"
#include "dlgProductoaGrid.h"
#include "dlgSimuladorProductosGrid.h"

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
    gSucursalID = sucursal;
    gNombreSucursal = "GRANDE";
    gAnchoCero = 8;
    bench::Silencio silencio;
    for (void (*cargar)() : {loadSucursales, loadUsuarios, loadProductoas, loadProductops}) cargar();
    if (gMapProductoa.empty()) throw std::runtime_error("GRANDE no tiene productos de préstamo");
    a.run("SET search_path = public, " + esquema);

    // The first product with a schedule kind; the engine's conditions as the simulator builds them.
    const std::string producto = gMapProductoa.begin()->first;
    const std::string hoy = a.valor("SELECT current_date::text");
    const std::string motor =
        "SELECT * FROM fcalculaamortizacion(ARRAY(SELECT ROW(0, 25000.00, 36.0, 99, 7, t.metodo, current_date + 7, " +
        std::to_string(sucursal) +
        ", CASE WHEN p.aplicaiva THEN interno.ftasaivasucursal(" + std::to_string(sucursal) +
        ") ELSE 0 END, interno.fbasedias(p.formulainteres), 0)::condicioncredito FROM productoa p "
        "JOIN tipotablaamortizacion t ON t.tipotablaamortizacionid = p.tipotablaamortizacion WHERE p.clave = '" +
        producto + "'))";
    {
        dlgSimuladorProductosGrid dlg(nullptr);
        dlg.productoPrestamo->SetSelection(0);
        dlg.monto->ChangeValue("25000");
        dlg.noAmortizaciones->ChangeValue("99");
        dlg.periodo->ChangeValue("7");
        dlg.tasaPrestamo->ChangeValue("36");
        wxCommandEvent ev;
        filas.push_back(bench::comparar("simulador: tabla de 99 pagos (llamada y rejilla) vs fcalculaamortizacion",
                                        [&] { dlg.OnActualizarPrestamo(ev); }, [&] { a.run(motor); }, 100, 10, 2.0));
        filas.back().nota = std::to_string(dlg.gridPrestamo->GetNumberRows()) + " filas, " + producto + " " + hoy;
    }
    {
        dlgProductoaGrid dlg(nullptr);
        filas.push_back(bench::comparar("llenado de productos de préstamo vs sproductoa",
                                        [&] {
                                            loadProductoas();
                                            dlg.LlenaGrid();
                                        },
                                        [&] { llamar("SELECT * from sproductoa(NULL);"); }, 20, 7, 2.0));
        filas.back().nota = std::to_string(dlg.grid->GetNumberRows()) + " productos";
    }
    desconectar();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bench::principalGrande(argc, argv, "bench_simulador", medir); }
