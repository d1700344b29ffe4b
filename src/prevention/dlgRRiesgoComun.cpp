/*
 * Lists common-risk clients for a period: the constructor sets up the grid and exports, and Leer
 * turns the query's rows into the same three columns.
 */
#include "dlgRRiesgoComun.h"

#include <wx/odcombo.h>

#include "SelectorReporte.h"

dlgRRiesgoComun::dlgRRiesgoComun(wxWindow* parent) : ReportePrevencion(parent, "Reporte de riesgo comun") {
    Descripcion d = descripcion(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda, kIdSucursal, kIdDesde, kIdHasta);
    d.archivos("rriesgocomun");
    d.apaisado = true;
    d.codificacionCsv = Codificacion::Latin1;
    const auto T = Formato::Texto;
    // The amount is declared as text, as in Leer; only its alignment differs.
    d.rejilla(wxSize(980, 400), {{"Clave", 150, T, "CLAVE", 20}, {"Nombre", 350, T, "NOMBRE", 20}, {"Monto", 150, T, "MONTO", 20, Alineacion::Derecha}});
    construye(d);
}

ReportRowArray dlgRRiesgoComun::Leer() {
    consulta("rriesgocomun");
    const auto T = Formato::Texto;
    return FilasDeResultado(gResultado, {T, T, T});
}

wxString dlgRRiesgoComun::TituloPdf() const {
    // Reads the controls at the moment of the call.
    return "REPORTE DE RIESGO COMUN DEL " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta) + " - " + sucursal->GetValue();
}
