/*
 * Builds a year's balance sheet column by column from thirteen server calls. The first call, to
 * rbalancexejercicio, gives the labels and period 1 and so fixes the number of lines; twelve calls
 * to rbalance_sdoperiodo add periods 2 to 13. Lines are matched by their position alone, so the
 * calls must return them in the same order. The base class draws and exports the rows Leer
 * returns.
 */
#include "dlgBalanceGralxEjercicioGrid.h"

#include <wx/checkbox.h>
#include <wx/odcombo.h>

#include "Ayuda.h"
#include "CuentasEstado.h"
#include "SelectorReporte.h"

namespace {
constexpr int kPeriodos = 13;   // the twelve months and the year-end close
}

dlgBalanceGralxEjercicioGrid::dlgBalanceGralxEjercicioGrid(wxWindow* parent)
    : DialogoReporte(parent, "Balance General x Ejercicio") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaBalanceEjercicio;
    d.apaisadoL2 = true;
    d.archivos("balance_ejercicio");
    d.trazaActualizar = "Actualizando Datos";
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Ejercicio, "  Ejercicio:", kIdEjercicio},
                     {Selector::Casilla, "  En Miles:", kIdMiles}});
    d.rejilla(wxSize(1100, 500), columnasEjercicio());
    construye(d);
    grid->SetFocus();
}

ReportRowArray dlgBalanceGralxEjercicioGrid::Leer() {
    const int sucursalID = SucursalPorNombre(sucursal->GetValue());
    const int miles = casillas[kIdMiles]->GetValue() ? 1 : 0;
    ReportRowArray filas;
    {
        const Resultado& r = ejecutar(sqlf("select * from rbalancexejercicio(%i,%i,%i);", sucursalID, ejercicioElegido(), miles));
        // Each row is made at full width, 14 cells: the label in cell 0 and period p in cell p.
        // The loop below can then write by index, with period 13 landing under "CIERRE".
        filas.assign(static_cast<size_t>(r.rows()), ReportRow(kPeriodos + 1));
        for (int i = 0; i < r.rows(); ++i) {
            filas[static_cast<size_t>(i)][0] = TextoReporte(r.value(i, 0));
            filas[static_cast<size_t>(i)][1] = importeBalance(r, i, 1);
        }
    }
    // Each further period by position: a shorter result leaves the lower cells empty.
    for (int p = 2; p <= kPeriodos; ++p) {
        const Resultado& r =
            ejecutar(sqlf("select * from rbalance_sdoperiodo(%i,%i,%i,%i);", sucursalID, ejercicioElegido(), p, miles));
        // Rows beyond the first result's count are ignored, as they have no label. With 40
        // labelled lines, a 41st amount is dropped.
        for (int i = 0; i < r.rows() && static_cast<size_t>(i) < filas.size(); ++i)
            filas[static_cast<size_t>(i)][static_cast<size_t>(p)] = importeBalance(r, i, 0);
    }
    // The exports end with an empty line the grid does not show.
    soloEnExportacion(filas.size());
    // The size passed above is the index this row takes: after 40 lines, index 40. The call must
    // stay before the push.
    filas.push_back(ReportRow(kPeriodos + 1));
    return filas;
}

wxString dlgBalanceGralxEjercicioGrid::TituloPdf() const {
    return wxString::Format("BALANCE x EJERCICIO %i", ejercicioElegido());
}
