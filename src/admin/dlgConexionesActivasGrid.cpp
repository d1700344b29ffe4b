/*
 * Describes a two-column read-only report to the base dialog and fills it once on opening. Leer
 * supplies the rows for a fill through the shared gResultado.
 */
#include "dlgConexionesActivasGrid.h"

#include "Ayuda.h"
#include "Registro.h"

dlgConexionesActivasGrid::dlgConexionesActivasGrid(wxWindow* parent) : DialogoReporte(parent, "Conexiones activas") {
    Descripcion d;
    d.actualizar = "Actualizar";
    d.exporta = false;
    d.ids(kIdActualizar, -1, -1, kIdAyuda);
    d.seccion = kAyudaConexionesActivas;
    d.f2 = false;
    d.tamanoBarra = wxSize(600, 50);
    d.rejilla(wxSize(600, 400), {{"Usuario", 200, Formato::Texto, "", 0, Alineacion::Izquierda, true},
                                 {"Direccion IP", 290, Formato::Texto, "", 0, Alineacion::Izquierda, true}});
    d.numerarFilas = true;
    d.trazaActualizar = "Actualizando conexiones activas";
    construye(d);
    FillGrid();
    GetSizer()->Fit(this);
}

ReportRowArray dlgConexionesActivasGrid::Leer() {
    // The columns are named in the select because their order must match both the formats below
    // and the grid's columns.
    ejecutar(sqlf("select usename, client_addr from sconexionesactivas('%s');", q(gBD).c_str()));
    return FilasDeResultado(gResultado, {Formato::Texto, Formato::Texto});
}
