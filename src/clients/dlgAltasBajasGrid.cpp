/*
 * Fills a description with the report's file name, filters and grid columns, and hands it to the
 * base class to build the dialog. Leer then turns the filters into one rabrclientes query and
 * reshapes the rows of gResultado to the grid's column order, while TituloPdf words the same two
 * dates for the PDF heading. A change to the query's columns must be matched in Leer's formats, in
 * its rotation and in the grid.
 */
#include "dlgAltasBajasGrid.h"

#include <wx/odcombo.h>

#include <algorithm>

#include "Ayuda.h"
#include "Caches.h"
#include "SelectorReporte.h"

namespace {

// Descriptions come out in the map's own order, which matters because Leer sends the query a
// position in the selector rather than the map's key.
template <class M>
wxArrayString descripcionesDe(const M& mapa) {
    wxArrayString out;
    for (const auto& [id, e] : mapa) out.Add(fromLatin1(e.descripcion));
    return out;
}

}  // namespace

dlgAltasBajasGrid::dlgAltasBajasGrid(wxWindow* parent) : DialogoReporte(parent, "Altas, Bajas, Re-Ingresos") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaAltasBajas;
    d.archivos("altasbajas");
    d.apaisado = true;
    Campo tipos{Selector::Descripciones, "Tipo:", kIdTipo, descripcionesDe(gMapTiposCliente), 200, "Tipo"};
    Campo estatuses{Selector::Descripciones, "     Estatus:", kIdEstatus, descripcionesDe(gMapEstatusCliente), 200,
                    "AltasBajas"};
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::FechaInicial, "     Fecha Inicial:", kIdDesde},
                     {Selector::FechaFinal, "Fecha Final:", kIdHasta},
                     {Selector::Usuario, "Promotor:", kIdPromotor, {}, 350},
                     tipos,
                     estatuses});
    d.rejilla(wxSize(1080, 400), {{"Promotor", 100, Formato::Texto, "PRMOTOR", 20, Alineacion::Izquierda, true, true, "PROMOTOR"},
                                  {"Clave", 100, Formato::Texto, "CLAVE", 20},
                                  {"Nombre", 250, Formato::Texto, "NOMBRE", 60},
                                  {wxString::FromUTF8("Dirección"), 300, Formato::Texto, wxString::FromUTF8("DIRECCIÓN"), 100},
                                  {"Fecha", 100, Formato::Fecha, "FECHA", 20, Alineacion::Centro},
                                  {"Tipo", 100, Formato::Texto, "TIPO", 20},
                                  {"Estatus", 100, Formato::Texto, "ESTATUS", 20}});
    construye(d);
    // The selectors are there only after construye, in the order of the Descripciones fields
    // above: tipos first, estatuses second.
    tipo = descripciones[0];
    estatus = descripciones[1];
}

ReportRowArray dlgAltasBajasGrid::Leer() {
    sucursalID = SucursalElegida(sucursal->GetValue(), EmpateSucursal::MenorId);
    ejecutar(sqlf("select * from rabrclientes(%i,'%s', '%s',%i,%i, '%s');", sucursalID,
                      FechaServidor(desde).c_str(), FechaServidor(hasta).c_str(), posicionElegida(tipo),
                      posicionElegida(estatus), q(toLatin1(SerieElegida(usuario->GetValue()))).c_str()));
    // The promoter leads the row, as the grid shows it.
    ReportRowArray filas = FilasDeResultado(gResultado, {Formato::Texto, Formato::Texto, Formato::Texto, Formato::Fecha,
                                                         Formato::Texto, Formato::Texto, Formato::Texto});
    // The query returns the promoter last: 1 2 3 4 5 6 7 becomes 7 1 2 3 4 5 6, which moves the
    // date from the fourth cell to the fifth, under Fecha. The formats above therefore follow the
    // query's order, not the grid's.
    for (auto& f : filas) std::rotate(f.rbegin(), f.rbegin() + 1, f.rend());
    return filas;
}

wxString dlgAltasBajasGrid::TituloPdf() const {
    return wxString::Format("ALTAS, BAJAS Y REINGRESOS DEL %s AL %s", FechaTitulo(desde), FechaTitulo(hasta));
}
