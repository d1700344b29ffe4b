/*
 * Fills in the shared settings and returns the description by value, leaving selectors and grid
 * columns for the caller to set.
 */
#include "ReportesCobranza.h"

#include "Ayuda.h"

DialogoReporte::Descripcion DescripcionCobranza(int actualizar, int pdf, int csv, int ayuda, const wxString& archivos) {
    DialogoReporte::Descripcion d;
    d.ids(actualizar, pdf, csv, ayuda);
    d.seccion = kAyudaReportes;
    d.muestraRechazo = true;
    d.conservaFilas = true;
    d.sucursalMayusculas = true;
    d.archivos(archivos);
    return d;
}
