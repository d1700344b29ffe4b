/*
 * Supplies the prevention reports with a common description and a common query. A derived
 * constructor takes the Descripcion, adds its file name and columns and calls construye; its Leer
 * later calls consulta, which leaves the rows in gResultado for the derived class to convert.
 */
#include "ReportePrevencion.h"

#include <wx/artprov.h>
#include <wx/odcombo.h>

#include "Ayuda.h"
#include "Registro.h"
#include "SelectorReporte.h"

DialogoReporte::Descripcion ReportePrevencion::descripcion(int idActualizar, int idPdf, int idCsv, int idAyuda,
                                                           int idSucursal, int idDesde, int idHasta) {
    Descripcion d;
    d.ids(idActualizar, idPdf, idCsv, idAyuda);
    d.seccion = kAyudaPrevencion;
    d.sucursalMayusculas = true;
    d.muestraRechazo = true;
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", idSucursal},
                     {Selector::FechaInicial, "     Fecha Inicial:", idDesde},
                     {Selector::FechaFinal, "     Fecha Final:", idHasta}});
    return d;
}

void ReportePrevencion::consulta(const char* funcion, const std::string& resto) {
    // The branch is stored before the query runs, so sucursalID already holds the new choice even
    // when the server refuses.
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    ejecutar(sqlf("select * from %s(%i,'%s', '%s'%s);", funcion, sucursalID, FechaServidor(desde).c_str(),
                      FechaServidor(hasta).c_str(), resto.c_str()));
}

wxBitmap imagenLayout() { return wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_TOOLBAR, wxSize(16, 16)); }
