/*
 * Sets up the balance report on the DialogoReporte base and turns its selectors into a call to
 * rsaldosinversiones. The column list in the constructor and the two lists at the end of Leer
 * describe the same twenty columns and must agree in number and order. Only one date is asked for,
 * and both the query and the PDF title take it from the control desde.
 */
#include "dlgRSaldosInversiones.h"

#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include "Ayuda.h"
#include "ListasReporteAhorro.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgRSaldosInversiones::dlgRSaldosInversiones(wxWindow* parent) : DialogoReporte(parent, "Saldos de Pagares") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaReportes;
    d.apaisado = true;
    // Goes together with SucursalElegidaSinMayusculas in Leer: the branch is preset in capitals,
    // and the text of the selector is what gets looked up there.
    d.sucursalMayusculas = true;
    d.archivos("saldosinversiones");
    // The Vacio entries fill out rows of the layout and have no value to read. Both key fields
    // carry kIdCampo, so their order here decides which is claves[0] (from) and which is claves[1]
    // (to).
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Fecha, "     Fecha:", kIdFecha},
                     {Selector::Vacio, ""},
                     {Selector::Clave, "De la Clave:", kIdCampo, {}, 0, {}, kIdBuscar1},
                     {Selector::Clave, "     A la Clave:", kIdCampo, {}, 0, {}, kIdBuscar2},
                     {Selector::Vacio, ""},
                     {Selector::Usuario, "Promotor:", kIdPromotor, {}, 350},
                     {Selector::Lista, "     Producto:", kIdProducto, EntradasProductos(2), 300, "Saldos Prestamos"},
                     {Selector::Vacio, ""}});
    const auto T = Formato::Texto, F = Formato::Fecha, D = Formato::Dinero;
    // The PDF takes the first fifteen columns; the last five go to the CSV only.
    d.rejilla(wxSize(880, 400), {{"Promotor", 100, T, "PROMOTOR", 20},
                                 {"Clave", 100, T, "CLAVE", 20},
                                 {"Nombre", 100, T, "NOMBRE", 38},
                                 {"Contrato", 100, T, "CONTRATO", 15, Alineacion::Centro},
                                 {"TP", 50, T, "TP", 8},
                                 {"Inicio", 100, F, "INICIO", 20},
                                 {"Vencimiento", 100, F, "VENCIMIENTO", 20, Alineacion::Centro},
                                 {"Ult. Pago Int.", 100, F, "ULT. PAGO INT.", 20},
                                 {"Tasa", 50, D, "TASA", 10, Alineacion::Izquierda},
                                 {"Monto", 100, D, "MONTO", 20},
                                 {"Dias T", 50, T, "DIAS T", 10, Alineacion::Derecha},
                                 {"Dias P", 50, T, "DIAS P", 10, Alineacion::Centro},
                                 {"Int. Bruto", 100, D, "INT. BRUTO", 20},
                                 {"Isr", 100, D, "ISR", 15},
                                 {"Int. Neto", 100, D, "INT. NETO", 20},
                                 {"EsReinversion", 100, T, "ESREINVERSION", 0, Alineacion::Izquierda, true, false},
                                 {"ContratoAnt", 100, T, "CONTRATOANT", 0, Alineacion::Izquierda, true, false},
                                 {"MontoAnt", 100, D, "MONTOANT", 0, Alineacion::Izquierda, true, false},
                                 {"VencimientoAnt", 100, F, "VENCIMIENTOANT", 0, Alineacion::Izquierda, true, false},
                                 {"Inc/Dec", 100, D, "INC-DEC", 0, Alineacion::Izquierda, true, false}});
    construye(d);
}

ReportRowArray dlgRSaldosInversiones::Leer() {
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    // The five arguments after the branch are all quoted texts, so a swapped pair would still be a
    // valid statement and merely select the wrong rows. The product goes before the promoter, the
    // reverse of their order on screen.
    ejecutar(sqlf("select * from rsaldosinversiones(%i, '%s', '%s', '%s','%s', '%s');", sucursalID,
                      FechaServidor(desde).c_str(), q(toLatin1(claves[0]->GetValue())).c_str(),
                      q(toLatin1(claves[1]->GetValue())).c_str(),
                      q(toLatin1(SerieElegida(listas[kIdProducto]->GetValue()))).c_str(),
                      q(toLatin1(SerieElegida(usuario->GetValue()))).c_str()));
    const auto T = Formato::Texto, F = Formato::Fecha, D = Formato::Dinero;
    // The promoter arrives in result column 14 and is shown first, which shifts the fourteen
    // columns before it one place to the right: "Clave" reads column 0 and "Int. Neto", at grid
    // position 14, reads column 13. From position 15 on, grid and result coincide. The formats are
    // in grid order, so a moved column needs its entry moved in both lists.
    return FilasDeResultado(gResultado, {T, T, T, T, T, F, F, F, D, D, T, T, D, D, D, T, T, D, F, D},
                            {14, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19});
}

wxString dlgRSaldosInversiones::TituloPdf() const { return "SALDOS DE PAGARES AL " + FechaTitulo(desde); }
