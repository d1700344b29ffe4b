/*
 * Builds a grid whose width depends on the data: a label column, then one money column per active
 * branch. The constructor fixes that width in columnas, Leer deals the server's flat list of
 * labels and amounts out into rows of that width, and GeneraCSV writes the filled rows under the
 * declared headings. A branch activated later gets its column only when the dialog is built again.
 */
#include "dlgEdoResultadosSuc.h"

#include <wx/checkbox.h>

#include "Ayuda.h"
#include "BloquesColumnas.h"
#include "CuentasEstado.h"

dlgEdoResultadosSuc::dlgEdoResultadosSuc(wxWindow* parent)
    : DialogoReporte(parent, "Reporte de estado de resultados por sucursal") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaResultadosSucursal;
    d.apaisadoL2 = true;
    d.muestraRechazo = true;
    d.archivos("edoresultados_suc");
    d.selectores(8, {{Selector::Vacio, " "},
                     {Selector::Ejercicio, "Ejercicio:", kIdEjercicio},
                     {Selector::Periodo, "  Período:", kIdPeriodo},
                     {Selector::Casilla, "  En Miles:", kIdMiles}});
    std::vector<Columna> lista{{" ", 300, Formato::Texto, " ", 40}};
    for (const wxString& nombre : SucursalesActivas()) lista.push_back({nombre, 100, Formato::Dinero, nombre, 12});
    // The label column is counted too: three active branches give 4, and Leer then splits the
    // result into 4 - 1 = 3 blocks.
    columnas = static_cast<int>(lista.size());
    Trazar("Columnas", columnas);
    d.rejilla(wxSize(750, 500), lista);
    construye(d);
    // The handler does not skip the event, so a handler bound earlier on this dialog for the same
    // id does not run after it.
    Bind(wxEVT_TOOL, &dlgEdoResultadosSuc::GeneraCSV, this, kIdCsv);
    grid->SetFocus();
}

ReportRowArray dlgEdoResultadosSuc::Leer() {
    // The checkbox becomes 1 or 0 because the server function takes it through %i.
    const Resultado& r = ejecutar(sqlf("select * from redoresultados_suc(%i,%i,%i);", ejercicioElegido(),
                                       periodoElegido(), casillas[kIdMiles]->GetValue() ? 1 : 0));
    ReportRowArray bloques;
    bloques.reserve(static_cast<size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i) bloques.push_back({TextoReporte(r.value(i, 0)), importeBalance(r, i, 1)});
    // No active branch at opening, or fewer rows than branches: no row; a tail that is not a
    // whole block is dropped. Never a column the grid was not built with.
    return RepartirBloques(bloques, columnas - 1);
}

wxString dlgEdoResultadosSuc::TituloPdf() const {
    return wxString::Format("ESTADO DE RESULTADOS POR SUCURSAL. EJERCICIO %i PERIODO %i", ejercicioElegido(),
                            periodoElegido());
}

void dlgEdoResultadosSuc::GeneraCSV(wxCommandEvent&) {
    Trazar("Generando archivo CSV");
    ExportarCsv("edoresultados_suc.csv", EncabezadoSucursales(columnasDeclaradas()), grid->Filas(), columnas);
}
