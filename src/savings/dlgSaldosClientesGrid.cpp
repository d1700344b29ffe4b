/*
 * Describes the movement balances window to DialogoReporte and, on a fill, sends the chosen
 * filters to rsaldomovimientos. The result already comes in the order of the grid, so Leer only
 * gives a format per column. Year and period are read from their selectors both for the query and
 * for the PDF title.
 */
#include "dlgSaldosClientesGrid.h"

#include <wx/odcombo.h>

#include "Ayuda.h"
#include "ListasReporteAhorro.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgSaldosClientesGrid::dlgSaldosClientesGrid(wxWindow* parent) : DialogoReporte(parent, "Saldos de Movimientos") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaReportes;
    d.sucursalMayusculas = true;
    d.archivos("saldosmovimientos");
    // Several selectors share kIdCampo, so the id cannot tell them apart: keys and amounts are
    // read by their order in this list. The amounts start as a range from "0.00" to
    // "999,999,999.99".
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Ejercicio, "     Ejercicio:", kIdCampo},
                     {Selector::Periodo, "     Periodo:", kIdCampo},
                     {Selector::Clave, "De la Clave:", kIdCampo, {}, 0, {}, kIdBuscar1},
                     {Selector::Clave, "     A la Clave:", kIdCampo, {}, 0, {}, kIdBuscar2},
                     {Selector::Vacio, ""},
                     {Selector::Lista, "Tipo:", kIdTipo, EntradasTiposCliente(), 300, "TipoCliente"},
                     {Selector::Lista, "     Producto:", kIdProducto, EntradasProductos(0), 300, "SaldosClientes"},
                     {Selector::Vacio, ""},
                     {Selector::Importe, "Saldo Entre:", kIdCampo, {}, 0, {}, wxID_ANY, "0.00"},
                     {Selector::Importe, " y ", kIdCampo, {}, 0, {}, wxID_ANY, "999,999,999.99"},
                     {Selector::Vacio, ""}});
    const auto D = Formato::Dinero;
    d.rejilla(wxSize(950, 400), {{"Clave", 100, Formato::Texto, "CLAVE", 20, Alineacion::Centro},
                                 {"Nombre", 250, Formato::Texto, "NOMBRE", 65},
                                 {"Producto", 100, Formato::Texto, "PRODUCTO", 35},
                                 {"Saldo Inicial", 120, D, "SALDO INICIAL", 20},
                                 {"Depositos", 120, D, "DEPOSITOS", 20},
                                 {"Retiros", 120, D, "RETIROS", 20},
                                 {"Saldo Final", 120, D, "SALDO FINAL", 20}});
    construye(d);
}

ReportRowArray dlgSaldosClientesGrid::Leer() {
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    // Type, year and period are three integers in a row, so nothing would flag a wrong order; the
    // type is sent as its list position. The amounts go through parseMoney because the fields hold
    // grouped text: "999,999,999.99" has to reach %f as a number.
    ejecutar(sqlf("select * from rsaldomovimientos(%i, '%s', '%s', %i, %i, %i, %f, %f, '%s');", sucursalID,
                      q(toLatin1(claves[0]->GetValue())).c_str(), q(toLatin1(claves[1]->GetValue())).c_str(),
                      posicionElegida(kIdTipo), ejercicioElegido(), periodoElegido(),
                      parseMoney(toLatin1(importes[0]->GetValue())), parseMoney(toLatin1(importes[1]->GetValue())),
                      q(toLatin1(SerieElegida(listas[kIdProducto]->GetValue()))).c_str()));
    const auto T = Formato::Texto, D = Formato::Dinero;
    // No list of source columns is given, unlike the reports that move the promoter to the front:
    // the seven formats match the seven result columns one to one.
    return FilasDeResultado(gResultado, {T, T, T, D, D, D, D});
}

wxString dlgSaldosClientesGrid::TituloPdf() const {
    return wxString::Format("SALDOS DE MOVIMIENTOS EJERCICIO %i PERIODO %i", ejercicioElegido(), periodoElegido());
}
