/*
 * Lists loans by the chosen filters: the constructor describes selectors, grid and files to
 * DialogoReporte, Leer sends the selections to the server and converts gResultado, and TituloPdf
 * supplies the printed heading. The grid columns declared in the constructor and the formats in
 * Leer must stay in the same order.
 */
#include "dlgPrestamosGrid.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include "Ayuda.h"
#include "ColumnasCartera.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgPrestamosGrid::dlgPrestamosGrid(wxWindow* parent) : DialogoReporte(parent, L"Reporte de Préstamos") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaReportes;
    d.muestraRechazo = true;
    d.conservaFilas = true;
    d.archivos("prestamos");
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::FechaInicial, "     Fecha Inicial:", kIdDesde},
                     {Selector::FechaFinal, "    Fecha Final:", kIdHasta},
                     {Selector::Clave, "De la Clave:", kIdCampo, {}, 0, {}, kIdBuscar1},
                     {Selector::Clave, "     A la Clave:", kIdCampo, {}, 0, {}, kIdBuscar2},
                     {Selector::Vacio, " "},
                     {Selector::Usuario, "Promotor:", kIdPromotor},
                     {Selector::Lista, "    Producto:", kIdProducto, EntradasProductosPrestamo(), 300, "Prestamos"},
                     {Selector::Descripciones, "    Estatus:", kIdEstatus, EntradasEstatusPrestamo(), 200, "Prestamos"},
                     {Selector::Casilla, "Agrupar:", kIdAgrupar}});
    const auto T = Formato::Texto, F = Formato::Fecha, D = Formato::Dinero;
    d.rejilla(wxSize(1320, 400), {{"Promotor", 130, T, "PROMOTOR", 20},
                                  {"Clave", 110, T, "CLAVE", 15, Alineacion::Centro},
                                  {"Nombre", 300, T, "NOMBRE", 50},
                                  {L"Préstamo", 110, T, "PRESTAMO", 20},
                                  {"Entrega", 110, F, "ENTREGA", 15, Alineacion::Izquierda, true, true, "ENTEGRA"},
                                  {"Vencimiento", 110, F, "VENCIMIENTO", 15},
                                  {"Monto", 110, D, "MONTO", 20},
                                  {"Estatus", 100, T, "ESTATUS", 15},
                                  {"Fecha", 110, F, "FECHA", 15},
                                  {"No. Solicitud", 110, T, "NO. SOLICITUD", 15, Alineacion::Centro}});
    construye(d);
}

ReportRowArray dlgPrestamosGrid::Leer() {
    sucursalID = SucursalPorNombre(sucursal->GetValue());
    // Both key fields share kIdCampo, so they are told apart by their order in the constructor:
    // claves[0] is the start of the range and claves[1] its end. The product list and the check
    // box are found by control id instead.
    ejecutar(sqlf("select * from rprestamos(%i, '%s', '%s', '%s', '%s', '%s', %i, '%s',%i );", sucursalID,
                      FechaServidor(desde).c_str(), FechaServidor(hasta).c_str(),
                      q(toLatin1(claves[0]->GetValue())).c_str(), q(toLatin1(claves[1]->GetValue())).c_str(),
                      q(toLatin1(SerieElegida(listas[kIdProducto]->GetValue()))).c_str(),
                      posicionElegida(descripciones[0]), q(toLatin1(SerieElegida(usuario->GetValue()))).c_str(),
                      casillas[kIdAgrupar]->GetValue() ? 1 : 0));
    // Set after the query, so if that throws, the title keeps the dates of the previous fill.
    titulo_ = "PRESTAMOS DEL  " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta);
    const auto T = Formato::Texto, F = Formato::Fecha, D = Formato::Dinero;
    // The formats follow the grid; the second list gives the result column each grid column takes.
    // Promotor comes from result column 6, Clave from 0 and Monto from 5, while the last three
    // keep their places.
    return FilasDeResultado(gResultado, {T, T, T, T, F, F, D, T, F, T}, {6, 0, 1, 2, 3, 4, 5, 7, 8, 9});
}

// Once filled, changing the date selectors does not alter the heading until the next fill; before
// any fill it uses the selected dates.
wxString dlgPrestamosGrid::TituloPdf() const {
    return titulo_.empty() ? "PRESTAMOS DEL  " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta) : titulo_;
}
