/*
 * Describes a report to its base dialog and supplies the rows. The constructor fills a Descripcion
 * with ids, selectors and columns, and construye turns it into controls; Leer then queries with
 * the values of those controls, and TituloPdf puts the chosen day in the heading.
 */
#include "dlgTabulacionGrid.h"

#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include "Ayuda.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgTabulacionGrid::dlgTabulacionGrid(wxWindow* parent) : DialogoReporte(parent, L"Tabulación") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaTabulacion;
    d.sucursalMayusculas = true;
    d.archivos("tabulacion");
    d.selectores(8, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Vacio, ""},
                     {Selector::Fecha, "Fecha:", kIdFecha},
                     {Selector::Serie, "    Serie:", kIdCampo}});
    const auto T = Formato::Texto, D = Formato::Dinero;
    // These nine columns pair by position with the nine formats in Leer and with the result of
    // rtabulacion, so a column added or moved here must change there too.
    d.rejilla(wxSize(900, 500), {{"Trans.", 70, T, L"TRANSACCIÓN", 18, Alineacion::Derecha},
                                 {"Cantidad", 75, D, "CANTIDAD", 15},
                                 {"Valor", 100, D, "VALOR", 20},
                                 {"Total", 100, D, "TOTAL", 20},
                                 {"Instrumento", 105, T, "INSTRUMENTO", 30},
                                 {"Cheque", 100, T, "CHEQUE", 15},
                                 {"Cuenta", 110, T, "CUENTE", 30, Alineacion::Izquierda, true, true, "CUENTA"},
                                 {"Banco", 110, T, "BANCO", 30},
                                 {"Folio", 110, T, "FOLIO", 20, Alineacion::Derecha}});
    d.filaTotal = false;   // one row a transaction and instrument, no total
    // Comes last, since it takes the finished description.
    construye(d);
}

ReportRowArray dlgTabulacionGrid::Leer() {
    // The branch is kept in the member, so it stays known after the query.
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    ejecutar(sqlf("select * from rtabulacion(%i,'%s','%s');", sucursalID, FechaServidor(desde).c_str(),
                      q(toLatin1(serie->GetValue())).c_str()));
    const auto T = Formato::Texto, D = Formato::Dinero;
    return FilasDeResultado(gResultado, {T, D, D, D, T, T, T, T, T});
}

wxString dlgTabulacionGrid::TituloPdf() const { return L"TABULACIÓN AL " + FechaTitulo(desde); }
