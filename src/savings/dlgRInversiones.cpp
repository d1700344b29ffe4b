/*
 * Describes the report window to DialogoReporte and supplies the two things that differ per
 * report: the rows and the PDF title. The constructor declares selectors and columns and ends with
 * construye; Leer later reads those selectors, runs rinversiones and reshapes gResultado into rows
 * in the order of the declared columns. A change to the column list in the constructor therefore
 * needs the same change in the lists at the end of Leer.
 */
#include "dlgRInversiones.h"

#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include "Ayuda.h"
#include "ListasReporteAhorro.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgRInversiones::dlgRInversiones(wxWindow* parent) : DialogoReporte(parent, "Reporte de Pagares") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.actualizar = "Actualizar";
    d.pdf = "PDF";
    d.csv = "CSV";
    d.f2 = false;
    d.seccion = kAyudaReportes;
    d.archivos("inversiones");
    // The two key selectors share kIdClave, so Leer tells them apart by position: claves[0] is the
    // lower key and claves[1] the upper one.
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::FechaInicial, "     Fecha Inicial:", kIdDesde},
                     {Selector::FechaFinal, "    Fecha Final:", kIdHasta},
                     {Selector::Clave, "De la Clave:", kIdClave, {}, 0, {}, kIdBuscar1},
                     {Selector::Clave, "     A la Clave:", kIdClave, {}, 0, {}, kIdBuscar2},
                     {Selector::Vacio, ""},
                     {Selector::Usuario, "Promotor:", kIdPromotor},
                     {Selector::Lista, "    Producto:", kIdProducto, EntradasProductos(2), 300, "Prestamos"},
                     {Selector::Lista, "    Estatus:", kIdEstatus, EntradasEstatusContrato(), 200, "Prestamos"}});
    const auto T = Formato::Texto;
    // The rate stands right-aligned, in the grid as in the PDF.
    Columna tasa{"Tasa", 100, T, "TASA", 15, Alineacion::Derecha};
    tasa.enRejilla = Alineacion::Derecha;
    d.rejilla(wxSize(1160, 400), {{"Promotor", 130, T, "PROMOTOR", 20},
                                  {"Clave", 100, T, "CLAVE", 20},
                                  {"Nombre", 250, T, "NOMBRE", 50},
                                  {"Contrato", 100, T, "CONTRATO", 15},
                                  {"TP", 50, T, "TP", 10},
                                  {"Inicio", 100, Formato::Fecha, "INICIO", 15},
                                  {"Vencimiento", 100, Formato::Fecha, "VENCIMIENTO", 15},
                                  {"Monto", 100, Formato::Dinero, "MONTO", 15},
                                  tasa,
                                  {"Estatus", 100, T, "ESTATUS", 25}});
    construye(d);
}

ReportRowArray dlgRInversiones::Leer() {
    sucursalID = SucursalElegida(sucursal->GetValue(), EmpateSucursal::MenorId);
    // The arguments are positional: product, status and promoter close the list, although the
    // promoter selector stands before the other two. The status travels as its position in the
    // list, not as text, so reordering EntradasEstatusContrato would change what is asked of the
    // server.
    ejecutar(sqlf("select * from rinversiones(%i, '%s', '%s', '%s', '%s', '%s', %i, '%s' );", sucursalID,
                      FechaServidor(desde).c_str(), FechaServidor(hasta).c_str(), q(toLatin1(claves[0]->GetValue())).c_str(),
                      q(toLatin1(claves[1]->GetValue())).c_str(),
                      q(toLatin1(SerieElegida(listas[kIdProducto]->GetValue()))).c_str(), posicionElegida(kIdEstatus),
                      q(toLatin1(SerieElegida(usuario->GetValue()))).c_str()));
    const auto T = Formato::Texto, F = Formato::Fecha;
    // The formats follow the grid's columns, and the second list names the result column that
    // feeds each one. The promoter comes from result column 8 and is moved to the front, so
    // "Clave" takes column 0 and "Monto", the eighth in the grid, takes column 6.
    return FilasDeResultado(gResultado, {T, T, T, T, T, F, F, Formato::Dinero, T, T}, {8, 0, 1, 2, 3, 4, 5, 6, 7, 9});
}

wxString dlgRInversiones::TituloPdf() const {
    // Reads the range from the date controls when called, not from values kept by Leer.
    return "PAGARES DEL  " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta);
}
