/*
 * Describes a report to DialogoReporte and supplies the two things that are particular to it, the
 * query and the PDF title. The constructor collects filters, columns and file names in a
 * Descripcion and hands it to construye once complete. Leer takes the branch and the date from the
 * selectors and turns the server's rows into report rows.
 */
#include "dlgEstadisticoGrid.h"

#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include "Ayuda.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgEstadisticoGrid::dlgEstadisticoGrid(wxWindow* parent) : DialogoReporte(parent, L"Estadístico de Cuentas") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaEstadistico;
    d.sucursalMayusculas = true;
    d.archivos("estadistico");
    d.negativosRojos = false;
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Vacio, ""},
                     {Selector::Fecha, "Fecha:", kIdFecha}});
    const auto T = Formato::Texto, D = Formato::Dinero;
    // The count is centred in the PDF but, like the balance, right-aligned in the grid.
    Columna registros{"No. Registros", 110, T, "NO. DE REGISTROS", 50, Alineacion::Centro, true, true, "NO. REGISTROS"};
    registros.enRejilla = Alineacion::Derecha;
    d.rejilla(wxSize(550, 450), {{"Producto", 100, T, "PRODUCTO", 30, Alineacion::Centro},
                                 {L"Descripción", 200, T, L"DESCRIPCIÓN", 70},
                                 registros,
                                 {"Saldo", 125, D, "SALDO", 50}});
    construye(d);
    grid->SetFocus();
}

ReportRowArray dlgEstadisticoGrid::Leer() {
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    ejecutar(sqlf("select * from restadistico_ctas(%i,'%s');", sucursalID, FechaServidor(desde).c_str()));
    const auto T = Formato::Texto, D = Formato::Dinero;
    // One format for each result column, in the order of the grid declared in the constructor;
    // only the fourth, the balance, is money. A change to the columns must be made in both places.
    return FilasDeResultado(gResultado, {T, T, T, D});
}

wxString dlgEstadisticoGrid::TituloPdf() const { return "ESTADISTICO DE CUENTAS AL " + FechaTitulo(desde); }
