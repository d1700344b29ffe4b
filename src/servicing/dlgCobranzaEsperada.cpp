/*
 * Describes a grid of the instalments expected in a period and reads its rows from the
 * rcobranzaesperada query. The constructor lists selectors and columns for construye; Leer sends
 * the selector values, keeps the heading of that period and returns the result rearranged into the
 * grid's columns. A column added or moved in the constructor needs the same change in both lists
 * at the end of Leer.
 */
#include "dlgCobranzaEsperada.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include "Registro.h"
#include "ReportesCobranza.h"
#include "ColumnasCartera.h"
#include "SelectorReporte.h"

namespace {
wxString titulo(const wxDatePickerCtrl* desde, const wxDatePickerCtrl* hasta) {
    return "COBRANZA ESPERADA DEL " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta);
}
}  // namespace

dlgCobranzaEsperada::dlgCobranzaEsperada(wxWindow* parent) : DialogoReporte(parent, "Cobranza Esperada") {
    Descripcion d = DescripcionCobranza(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda, "cobranzaesperada");
    d.apaisado = true;
    // The two Clave selectors share kIdCampo, so Leer tells them apart by position in claves. The
    // checkbox and the product list are looked up by their own ids.
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::FechaInicial, "     Fecha Inicial:", kIdDesde},
                     {Selector::FechaFinal, "     Fecha Final:", kIdHasta},
                     {Selector::Clave, "De la Clave:", kIdCampo, {}, 0, {}, kIdBuscar1},
                     {Selector::Clave, "     A la Clave:", kIdCampo, {}, 0, {}, kIdBuscar2},
                     {Selector::Vacio, " "},
                     {Selector::Usuario, "Promotor:", kIdPromotor, {}, 250},
                     {Selector::Descripciones, L"     Clasificación:", kIdClasificacion, EntradasClasificacionesCredito(),
                      300, "Clasificacion"},
                     {Selector::Lista, "     Producto:", kIdProducto, EntradasProductosPrestamo(), 300, "Saldos Prestamos"},
                     {Selector::Casilla, "Agrupar:", kIdAgrupar}});
    const auto T = Formato::Texto, F = Formato::Fecha, D = Formato::Dinero;
    // Every amount is right-aligned, in the PDF as in the grid.
    d.rejilla(wxSize(1310, 400), {{"Promotor", 100, T, "PROMOTOR", 20, Alineacion::Centro},
                                  {"Grupo", 150, T, "GRUPO", 40},
                                  {"Clave", 150, T, "CLAVE", 20},
                                  {"Nombre", 150, T, "NOMBRE", 52},
                                  {"Fecha", 100, F, "FECHA", 18},
                                  {"Monto", 100, D, "MONTO", 18},
                                  {"Capital", 100, D, "CAPITAL", 18},
                                  {"Interes", 100, D, "INTERES", 18},
                                  {"Pago Total", 110, D, "PAGO TOTAL", 18},
                                  {"Pagado", 110, D, "PAGADO", 18},
                                  {"Diferencia", 110, D, "DIFERENCIA", 20}});
    // The description has to be complete by now, since construye builds the dialog from it.
    construye(d);
}

ReportRowArray dlgCobranzaEsperada::Leer() {
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    // The arguments are positional: branch, both keys, both dates, classification, product,
    // promoter, and 1 or 0 for grouping. The keys come before the dates here.
    ejecutar(sqlf("select * from rcobranzaesperada(%i, '%s', '%s', '%s', '%s', %i,  '%s', '%s',%i);", sucursalID,
                  q(toLatin1(claves[0]->GetValue())).c_str(), q(toLatin1(claves[1]->GetValue())).c_str(),
                  FechaServidor(desde).c_str(), FechaServidor(hasta).c_str(), posicionElegida(descripciones[0]),
                  q(toLatin1(SerieElegida(listas[kIdProducto]->GetValue()))).c_str(),
                  q(toLatin1(SerieElegida(usuario->GetValue()))).c_str(), casillas[kIdAgrupar]->GetValue() ? 1 : 0));
    // Fixes the period in the heading, so moving a date picker afterwards does not relabel rows
    // already read.
    titulo_ = titulo(desde, hasta);
    const auto T = Formato::Texto, F = Formato::Fecha, D = Formato::Dinero;
    // The second list gives the result column for each grid column: Promotor is read from 9, Grupo
    // from 3 and Fecha from 0. Diferencia comes from 10, because 9 is already the promoter.
    return FilasDeResultado(gResultado, {T, T, T, T, F, D, D, D, D, D, D}, {9, 3, 1, 2, 0, 4, 5, 6, 7, 8, 10});
}

// With no fill yet, the heading is made from the dates now in the pickers.
wxString dlgCobranzaEsperada::TituloPdf() const { return titulo_.empty() ? titulo(desde, hasta) : titulo_; }
