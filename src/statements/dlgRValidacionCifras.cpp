/*
 * Prepares nine text columns and passes them, with the server function's name, to
 * ReportePeriodoSucursal. The eight figure columns differ only in their title, so columnas() makes
 * them in a loop.
 */
#include "dlgRValidacionCifras.h"

namespace {

// "Concepto", then the eight figures as the server writes them, right-aligned.
std::vector<DialogoReporte::Columna> columnas() {
    std::vector<DialogoReporte::Columna> lista{{"Concepto", 200, Formato::Texto, "Concepto", 40}};
    std::vector<wxString> titulos;
    // Gives "Periodo 1" to "Periodo 6". With the first column and the two titles below that is 1 +
    // 6 + 2 = 9, which the constructor's nine formats must match.
    for (int p = 1; p <= 6; ++p) titulos.push_back(wxString::Format("Periodo %i", p));
    titulos.push_back("Presupuesto");
    // Naming the encoding keeps the accent right whatever the locale.
    titulos.push_back(wxString::FromUTF8("Variación"));
    for (const wxString& t : titulos) {
        DialogoReporte::Columna c{t, 110, Formato::Texto, t, 20, Alineacion::Derecha};
        c.enRejilla = Alineacion::Derecha;
        lista.push_back(c);
    }
    return lista;
}

}  // namespace

dlgRValidacionCifras::dlgRValidacionCifras(wxWindow* parent)
    : ReportePeriodoSucursal(parent, {wxString::FromUTF8("Validación de Cifras"), "validacioncifras", "     Ejercicio:",
                                      wxSize(1110, 500), columnas(), "rvalidacioncifras",
                                      std::vector<Formato>(9, Formato::Texto),
                                      "VALIDACION DE CIFRAS DEL EJERCICIO %i PERIODO %i"}) {}
