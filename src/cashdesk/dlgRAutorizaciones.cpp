/*
 * Describes the report of authorisations to DialogoReporte and supplies its query and its PDF
 * title. The constructor declares four filters and nine columns and passes them to construye; Leer
 * then reads the filters, runs the query and formats its rows for those columns.
 */
#include "dlgRAutorizaciones.h"

#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include "Ayuda.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgRAutorizaciones::dlgRAutorizaciones(wxWindow* parent) : DialogoReporte(parent, "Reporte de autorizaciones") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaReportes;
    d.sucursalMayusculas = true;
    d.archivos("autorizaciones");
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::FechaInicial, "     Fecha Inicial:", kIdDesde},
                     {Selector::FechaFinal, "    Fecha Final:", kIdHasta},
                     {Selector::Usuario, "Promotor:", kIdPromotor}});
    const auto T = Formato::Texto, D = Formato::Dinero;
    d.rejilla(wxSize(1100, 400), {{"Clave", 110, T, "CLAVE", 15},
                                  {"Nombre", 150, T, "NOMBRE", 50},
                                  {"Grupo", 100, T, "GRUPO", 30},
                                  {L"Préstamo", 110, T, "PRESTAMO", 15},
                                  {"Ordinario", 100, D, "ORDINARIO", 15},
                                  {"Moratorio", 100, D, "MORATORIO", 15},
                                  {"Retiro RP", 100, T, "RETIRO RP", 15, Alineacion::Centro},
                                  {"Motivo", 200, T, "MOTIVO", 30},
                                  {"Autorizo", 100, T, "AUTORIZO", 15}});
    construye(d);
    grid->SetFocus();
}

ReportRowArray dlgRAutorizaciones::Leer() {
    // The branch is resolved from the selector's text at each read and kept in sucursalID, which
    // then holds the branch of the latest query.
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    // The last argument isn't the selector's whole text but the series SerieElegida takes from it,
    // passed through q because it goes inside a quoted literal.
    ejecutar(sqlf("select * from rautorizaciones(%i, '%s', '%s', '%s' );", sucursalID,
                      FechaServidor(desde).c_str(), FechaServidor(hasta).c_str(),
                      q(toLatin1(SerieElegida(usuario->GetValue()))).c_str()));
    const auto T = Formato::Texto, D = Formato::Dinero;
    // No reordering list is given, so the server's columns must come in the grid's order. Only the
    // fifth and sixth, Ordinario and Moratorio, are formatted as money; a new column needs its
    // format here as well.
    return FilasDeResultado(gResultado, {T, T, T, T, D, D, T, T, T});
}

wxString dlgRAutorizaciones::TituloPdf() const {
    return "AUTORIZACIONES DEL  " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta);
}
