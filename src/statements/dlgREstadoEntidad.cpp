/*
 * Describes a report purely as data: the constructor hands ReportePeriodoSucursal the titles,
 * columns, server function and formats, and the class adds no behaviour. The six columns and six
 * formats are parallel lists and must change together.
 */
#include "dlgREstadoEntidad.h"

namespace {

// The four amounts: right-aligned, none coloured.
DialogoReporte::Columna importe(const wxString& titulo, int ancho) {
    DialogoReporte::Columna c{titulo, ancho, Formato::Dinero, titulo, 25, Alineacion::Derecha};
    // The braces above stop at the alignment, so the colour flag is set afterwards.
    c.negativoRojo = false;
    return c;
}

}  // namespace

dlgREstadoEntidad::dlgREstadoEntidad(wxWindow* parent)
    : ReportePeriodoSucursal(parent, {"Estado de la Entidad", "estadoentidad", "Ejercicio:", wxSize(1230, 500),
                                      {{"Cuenta", 200, Formato::Texto, "Cuenta", 30},
                                       {"Nombre", 300, Formato::Texto, "Nombre", 70},
                                       importe("Cargos", 150), importe("Abonos", 150),
                                       importe("Cargos Acumulados", 200), importe("Abonos Acumulados", 200)},
                                      "restadoentidad",
                                      {Formato::Texto, Formato::Texto, Formato::Dinero, Formato::Dinero,
                                       Formato::Dinero, Formato::Dinero},
                                      "ESTADO DE LA ENTIDAD DEL EJERCICIO %i PERIODO %i"}) {}
