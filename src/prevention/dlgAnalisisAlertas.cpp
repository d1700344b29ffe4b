/*
 * Shows the alerts as a plain seven-column report. The constructor completes the common
 * description with its files and columns, and each refresh goes through Leer, which has consulta
 * run the server function and converts gResultado.
 */
#include "dlgAnalisisAlertas.h"

#include "SelectorReporte.h"

dlgAnalisisAlertas::dlgAnalisisAlertas(wxWindow* parent) : ReportePrevencion(parent, "Analisis de alertas") {
    Descripcion d = descripcion(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda, kIdSucursal, kIdDesde, kIdHasta);
    d.archivos("analisisalertas");
    const auto T = Formato::Texto;
    d.rejilla(wxSize(980, 400), {{"Fecha", 100, T, "FECHA", 20},
                                 {"Clave", 100, T, "CLAVE", 20},
                                 {"Nombre", 250, T, "NOMBRE", 60},
                                 {"Movimiento", 150, T, "MOVIMIENTO", 40},
                                 {"Folio", 100, T, "FOLIO", 20, Alineacion::Derecha},
                                 {"Serie", 100, T, "SERIE", 20, Alineacion::Centro},
                                 {"Monto", 150, T, "MONTO", 20, Alineacion::Derecha}});
    construye(d);
}

ReportRowArray dlgAnalisisAlertas::Leer() {
    consulta("sanalisisalertas");
    const auto T = Formato::Texto;
    // One format for each of the seven columns declared in the constructor, in the same order; a
    // column added there needs its format here.
    return FilasDeResultado(gResultado, {T, T, T, T, T, T, T});
}

wxString dlgAnalisisAlertas::TituloPdf() const {
    return "ANALISIS DE ALERTAS DEL " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta);
}
