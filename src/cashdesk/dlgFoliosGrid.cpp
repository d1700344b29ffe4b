/*
 * Describes the folio report to DialogoReporte and supplies its query and its PDF title. The
 * constructor declares the filters and the columns, and Leer sends the filters' current values to
 * the server and rearranges the answer into the order of those columns. The list of statuses and
 * the column order are therefore tied to Leer and can't be changed in one place alone.
 */
#include "dlgFoliosGrid.h"

#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include "Ayuda.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgFoliosGrid::dlgFoliosGrid(wxWindow* parent) : DialogoReporte(parent, "Folios") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaFolios;
    d.sucursalMayusculas = true;
    d.archivos("folios");
    wxArrayString estatus;
    // Leer sends the position chosen in this list, not its text, so the order of these entries is
    // part of the query.
    estatus.Add(kTodos);
    estatus.Add("VIGENTES");
    estatus.Add("CANCELADO");
    d.selectores(10, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                      {Selector::FechaInicial, " Fecha Inicial:", kIdDesde},
                      {Selector::FechaFinal, " Fecha Final:", kIdHasta},
                      {Selector::Serie, " Serie:", kIdCampo},
                      {Selector::Lista, " Estatus:", kIdEstatus, estatus, 150, "Estatus"}});
    const auto T = Formato::Texto, D = Formato::Dinero, F = Formato::Fecha;
    d.rejilla(wxSize(1050, 450), {{"Folio", 100, T, "FOLIO", 20, Alineacion::Derecha},
                                  {"Serie", 100, T, "SERIE", 20, Alineacion::Centro},
                                  {"Poliza", 125, T, "POLIZA", 20, Alineacion::Centro},
                                  {"Fecha", 125, F, "FECHA", 20, Alineacion::Centro},
                                  {"Clave", 150, T, "CLAVE", 20, Alineacion::Centro},
                                  {"Monto", 120, D, "MONTO", 30},
                                  {"Concepto", 400, T, "CONCEPTO", 70}});
    construye(d);
    grid->SetFocus();
}

ReportRowArray dlgFoliosGrid::Leer() {
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    ejecutar(sqlf("select * from rfolios(%i,'%s', '%s','%s', %i);", sucursalID, FechaServidor(desde).c_str(),
                      FechaServidor(hasta).c_str(), q(toLatin1(serie->GetValue())).c_str(), posicionElegida(kIdEstatus)));
    const auto T = Formato::Texto, D = Formato::Dinero, F = Formato::Fecha;
    // The formats follow the grid, while the server returns two pairs of columns the other way
    // round. The second list swaps them: Poliza comes from column 3 and Fecha from 2, Monto from 6
    // and Concepto from 5, counting from 0.
    return FilasDeResultado(gResultado, {T, T, T, F, T, D, T}, {0, 1, 3, 2, 4, 6, 5});
}

wxString dlgFoliosGrid::TituloPdf() const {
    return "FOLIOS DEL  " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta);
}
