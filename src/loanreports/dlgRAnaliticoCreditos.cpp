/*
 * Runs the server's analytic query for a branch, year and period and shows it as plain text. The
 * constructor hands DialogoReporte the layout and Leer supplies the rows, both from
 * ColumnasAnalitico.
 */
#include "dlgRAnaliticoCreditos.h"

#include <wx/odcombo.h>

#include "Ayuda.h"
#include "ColumnasCartera.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgRAnaliticoCreditos::dlgRAnaliticoCreditos(wxWindow* parent)
    : DialogoReporte(parent, "Reporte de analitico de creditos") {
    Descripcion d;
    d.ids(kIdActualizar, -1, kIdCsv, kIdAyuda);
    d.seccion = kAyudaReportes;
    d.muestraRechazo = true;
    d.conservaFilas = true;
    d.codificacionCsv = Codificacion::Latin1;
    d.archivoCsv = "analiticocreditos.csv";
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Ejercicio, "     Ejercicio:", kIdCampo},
                     {Selector::Periodo, "     Periodo:", kIdCampo}});
    d.rejilla(wxSize(1130, 400), ColumnasDeArchivo(ColumnasAnalitico(), 100));
    construye(d);
}

ReportRowArray dlgRAnaliticoCreditos::Leer() {
    sucursalID = SucursalPorNombre(sucursal->GetValue());
    ejecutar(sqlf("select * from ranaliticocreditos(%i, %i, %i);", sucursalID, ejercicioElegido(), periodoElegido()));
    // One text format per field: the list and the columns of ranaliticocreditos must change
    // together, in the same order.
    return FilasDeResultado(gResultado, std::vector<Formato>(ColumnasAnalitico().size(), Formato::Texto));
}
