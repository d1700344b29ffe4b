/*
 * Shows one period's balance sheet with the active branches side by side. The constructor makes a
 * column for each active branch and keeps the count in columnas. Leer uses that count to fold the
 * server's single long list into lines, and GeneraCSV uses it as the export's width. The order of
 * the branch columns has to agree with the order of the blocks rbalancexsuc returns.
 */
#include "dlgBalanceGralxSucursalGrid.h"

#include <wx/checkbox.h>

#include "Ayuda.h"
#include "BloquesColumnas.h"
#include "CuentasEstado.h"

dlgBalanceGralxSucursalGrid::dlgBalanceGralxSucursalGrid(wxWindow* parent)
    : DialogoReporte(parent, "Reporte de balance general por sucursal") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaBalanceSucursal;
    d.apaisadoL2 = true;
    d.archivos("balance_sucursal");
    d.selectores(6, {{Selector::Ejercicio, "Ejercicio:", kIdEjercicio},
                     {Selector::Periodo, "  Período:", kIdPeriodo},
                     {Selector::Casilla, "  En Miles:", kIdMiles}});
    std::vector<Columna> lista{{" ", 300, Formato::Texto, " ", 40}};
    for (const wxString& nombre : SucursalesActivas()) lista.push_back({nombre, 100, Formato::Dinero, nombre, 12});
    // The label column counts too: three branches give 4. Leer subtracts it again to get the
    // number of blocks.
    columnas = static_cast<int>(lista.size());
    Trazar("Columnas", columnas);
    d.rejilla(wxSize(750, 500), lista);
    construye(d);
    // wxWidgets tries the handler bound last first, and GeneraCSV does not skip the event, so
    // binding after construye gives it the CSV tool ahead of any handler bound there on this
    // dialog.
    Bind(wxEVT_TOOL, &dlgBalanceGralxSucursalGrid::GeneraCSV, this, kIdCsv);
    grid->SetFocus();
}

ReportRowArray dlgBalanceGralxSucursalGrid::Leer() {
    const Resultado& r = ejecutar(sqlf("select * from rbalancexsuc(%i,%i,%i);", ejercicioElegido(), periodoElegido(),
                                       casillas[kIdMiles]->GetValue() ? 1 : 0));
    ReportRowArray bloques;
    bloques.reserve(static_cast<size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i) bloques.push_back({TextoReporte(r.value(i, 0)), importeBalance(r, i, 1)});
    // With three branches, 120 label and amount pairs become 40 lines of one label and three
    // amounts.
    ReportRowArray filas = RepartirBloques(bloques, columnas - 1);
    // The exports end with an empty line the grid does not show.
    if (!filas.empty()) {
        soloEnExportacion(filas.size());
        filas.push_back(ReportRow(static_cast<size_t>(columnas)));
    }
    return filas;
}

wxString dlgBalanceGralxSucursalGrid::TituloPdf() const {
    return wxString::Format("BALANCE GENERAL POR SUCURSAL. EJERCICIO %i PERIODO %i", ejercicioElegido(), periodoElegido());
}

void dlgBalanceGralxSucursalGrid::GeneraCSV(wxCommandEvent&) {
    Trazar("Generando archivo CSV");
    ExportarCsv("balance_sucursal.csv", EncabezadoSucursales(columnasDeclaradas()), grid->Filas(), columnas);
}
