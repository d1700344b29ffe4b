/*
 * Describes the loan balances report to its base dialog and supplies the rows and the PDF title.
 * The constructor fills a Descripcion with the selectors and columns and hands it to construye;
 * Leer then turns the selectors into one server query and puts the result into the grid's column
 * order. The columns here and the two lists in Leer are tied by position, so a column added, moved
 * or dropped in one has to change in the others. titulo_ carries the cut-off date of a fill over
 * to TituloPdf.
 */
#include "dlgSaldosPrestamosGrid.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include "Ayuda.h"
#include "ColumnasCartera.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgSaldosPrestamosGrid::dlgSaldosPrestamosGrid(wxWindow* parent) : DialogoReporte(parent, L"Saldos de Préstamos") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaReportes;
    d.muestraRechazo = true;
    d.conservaFilas = true;
    d.apaisadoL2 = true;
    d.archivos("saldosprestamos");
    // Both key fields share kIdCampo, so Leer tells them apart by their place in claves. It looks
    // up the product list and the check box by their ids, and the classification by its place in
    // descripciones.
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Fecha, "Fecha Final:", kIdFecha},
                     {Selector::Vacio, " "},
                     {Selector::Clave, "De la Clave:", kIdCampo, {}, 0, {}, kIdBuscar1},
                     {Selector::Clave, "     A la Clave:", kIdCampo, {}, 0, {}, kIdBuscar2},
                     {Selector::Vacio, " "},
                     {Selector::Usuario, "Promotor:", kIdPromotor, {}, 250},
                     {Selector::Descripciones, L"Clasificación:", kIdClasificacion, EntradasClasificacionesCredito(), 300,
                      "Clasificacion"},
                     {Selector::Lista, "     Producto:", kIdProducto, EntradasProductosPrestamo(), 300, "Saldos Prestamos"},
                     {Selector::Casilla, "Agrupar:", kIdAgrupar}});
    // Each column gives its title, grid width, format, printed heading and printed width; the 27
    // printed widths add up to the 265 of the next note.
    const auto T = Formato::Texto, F = Formato::Fecha, D = Formato::Dinero;
    // 265 mm of columns: the last one reaches 1.6 mm into the right margin of the landscape page.
    d.rejilla(wxSize(1210, 400), {{"No.", 50, T, "NO.", 5},
                                  {"Promotor", 100, T, "PROMOTOR", 13},
                                  {"Grupo", 150, T, "GRUPO", 15},
                                  {"Clave", 150, T, "CLAVE", 10},
                                  {"Nombre", 150, T, "NOMBRE", 28},
                                  {"Prestamo", 100, T, "PRESTAMO", 10},
                                  {"Entrega", 100, F, "ENTREGA", 10},
                                  {"Vencimiento", 100, F, "VENCIMIENTO", 10},
                                  {"Monto", 110, D, "MONTO", 10},
                                  {"Ult. Amort. Pagada", 110, T, "ULT.AMORT.", 10, Alineacion::Centro, true, true, "ULT. AMORT. PAGADA"},
                                  {"Ciclo", 100, T, "CICLO", 5, Alineacion::Centro},
                                  {"Tasa", 100, D, "TASA", 5, Alineacion::Centro},
                                  {"Plazo", 100, T, "PLAZO", 5, Alineacion::Centro},
                                  {"Integrantes", 100, T, "INTEG.", 5, Alineacion::Centro, true, true, "INTEGRANTES"},
                                  {"Capital x Amort.", 100, D, "CAP.XAMORT.", 11, Alineacion::Derecha, true, true, "CAPITAL X AMORT."},
                                  {"Interes x Amort.", 100, D, "INT.XAMORT.", 11, Alineacion::Derecha, true, true, "INTERES X AMORT."},
                                  {"Iva x Amort.", 100, D, "IVAXAMORT.", 11, Alineacion::Derecha, true, true, "IVA X AMORT."},
                                  {"Total x Amort.", 100, D, "TOT.XAMORT.", 11, Alineacion::Derecha, true, true, "TOTAL X AMOR."},
                                  {"Saldo", 100, D, "SALDO", 10},
                                  {"Capital Venc.", 100, D, "CAP.VEC.", 10, Alineacion::Derecha, true, true, "CAPITAL VENC."},
                                  {"Interes Venc.", 100, D, "INT.VENC", 10, Alineacion::Derecha, true, true, "INTERES VENC."},
                                  {"Iva Venc.", 100, D, "IVAVENC.", 8, Alineacion::Derecha, true, true, "IVA VENC."},
                                  {"Moratorio Venc.", 100, D, "MOR.VENC.", 8, Alineacion::Derecha, true, true, "MORATORIO VENC."},
                                  {"Total Venc.", 100, D, "TOT.VENC.", 10, Alineacion::Derecha, true, true, "TOTAL VENC."},
                                  {"Reciprocidad", 100, D, "RECIP.", 8, Alineacion::Derecha, true, true, "RECIPROCIDAD"},
                                  {"Dias Venc.", 100, T, "DIASVENC.", 8, Alineacion::Centro, true, true, "DIAS VENC."},
                                  {"Fecha Ult Pago", 100, F, "ULT.PAGO", 8, Alineacion::Centro, true, true, "FECHA ULT PAGO"}});
    // Only the loan's amount turns red below zero; the grid right-aligns the amounts and four texts.
    // The row's number, client key and loan number begin each page width of the PDF.
    for (Columna& c : d.columnas) {
        // The titles are compared as text with the list above, so a column renamed there and not
        // here silently loses its flag or alignment.
        c.identifica = c.titulo == "No." || c.titulo == "Clave" || c.titulo == "Prestamo";
        if (c.formato == D && c.titulo != "Monto") c.negativoRojo = false;
        // The list gives these four as centred; only enRejilla is changed here.
        if (c.titulo == "Ult. Amort. Pagada" || c.titulo == "Ciclo" || c.titulo == "Dias Venc." ||
            c.titulo == "Fecha Ult Pago")
            c.enRejilla = Alineacion::Derecha;
    }
    // Comes after the loop because it works from the flags and alignments set there.
    construye(d);
}

ReportRowArray dlgSaldosPrestamosGrid::Leer() {
    sucursalID = SucursalPorNombre(sucursal->GetValue());
    // The server takes the arguments by position, and not in screen order: the product goes before
    // the promoter, though the promoter's selector comes first. The classification is sent as its
    // position in the list, product and promoter as the text SerieElegida takes from the choice,
    // and the grouping box as 1 or 0.
    ejecutar(sqlf("select * from rsaldoprestamos(%i, '%s', '%s', '%s', %i,  '%s', '%s',%i);", sucursalID,
                      q(toLatin1(claves[0]->GetValue())).c_str(), q(toLatin1(claves[1]->GetValue())).c_str(),
                      FechaServidor(desde).c_str(), posicionElegida(descripciones[0]),
                      q(toLatin1(SerieElegida(listas[kIdProducto]->GetValue()))).c_str(),
                      q(toLatin1(SerieElegida(usuario->GetValue()))).c_str(), casillas[kIdAgrupar]->GetValue() ? 1 : 0));
    // Set after the query, so a query that throws leaves the title of the earlier fill. Moving the
    // date picker later does not change it until the next fill.
    titulo_ = "SALDOS DE PRESTAMOS AL " + FechaTitulo(desde);
    const auto T = Formato::Texto, F = Formato::Fecha, D = Formato::Dinero;
    // The first list gives the format of each value, the second the result column it comes from.
    // Promotor is read from column 3, Grupo from 2, Clave from 0 and Nombre from 1; columns 4 to
    // 24 follow in order, and the last payment date comes from 28.
    ReportRowArray filas = FilasDeResultado(
        gResultado, {T, T, T, T, T, F, F, D, T, T, D, T, T, D, D, D, D, D, D, D, D, D, D, D, T, F},
        {3, 2, 0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 28});
    // The lists above give 26 values for 27 grid columns; the leading "No." is the one added here.
    NumeraFilas(filas);
    return filas;
}

// Before the first fill titulo_ is empty and the title is built from the date picker; afterwards
// the stored one is used, so the PDF names the date its rows were read for.
wxString dlgSaldosPrestamosGrid::TituloPdf() const {
    return titulo_.empty() ? "SALDOS DE PRESTAMOS AL " + FechaTitulo(desde) : titulo_;
}
