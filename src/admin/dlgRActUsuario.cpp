/*
 * Builds the report of user activity and reads its rows from the server. The constructor describes
 * selectors, grid and export name and hands them to construye; Leer turns the chosen branch, dates
 * and user into one call of ractusuario. TituloPdf prints the same dates.
 */
#include "dlgRActUsuario.h"

#include <wx/odcombo.h>

#include "Ayuda.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgRActUsuario::dlgRActUsuario(wxWindow* parent) : DialogoReporte(parent, "Reporte de actividades de usuario") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaReportes;
    d.archivos("actusuario");
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Vacio, " "},
                     {Selector::FechaInicial, "     Fecha Inicial:", kIdDesde},
                     {Selector::FechaFinal, "    Fecha Final:", kIdHasta},
                     {Selector::Usuario, "Usuario:", kIdUsuario}});
    // The PDF's columns within the portrait page's 199.9 mm between its margins.
    d.rejilla(wxSize(880, 400), {{"Fecha", 150, Formato::Fecha, "FECHA", 30},
                                 {"Usuario", 300, Formato::Texto, "USUARIO", 70},
                                 {"Actividad", 400, Formato::Texto, "ACTIVIDAD", 99}});
    construye(d);
}

ReportRowArray dlgRActUsuario::Leer() {
    // The selector holds text, so the branch is turned into its number first; it stays in the
    // member after the query.
    sucursalID = SucursalElegida(sucursal->GetValue());
    ejecutar(sqlf("select * from ractusuario(%i, '%s', '%s', '%s' );", sucursalID, FechaServidor(desde).c_str(),
                      FechaServidor(hasta).c_str(), q(toLatin1(SerieElegida(usuario->GetValue()))).c_str()));
    // One format per column of the result, in the order the grid declares them: date, user,
    // activity. A column added to the grid needs its format here too.
    return FilasDeResultado(gResultado, {Formato::Fecha, Formato::Texto, Formato::Texto});
}

wxString dlgRActUsuario::TituloPdf() const {
    return wxString::Format("ACTIVIDADES DE USUARIOS DEL  %s AL %s", FechaTitulo(desde), FechaTitulo(hasta));
}
