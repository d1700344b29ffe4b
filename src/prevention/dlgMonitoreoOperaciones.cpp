/*
 * Reports the monitored operations through the common prevention query. The constructor describes
 * the landscape report and its columns, and Leer reorders each result row so that the printable
 * texts come before the operation's id.
 */
#include "dlgMonitoreoOperaciones.h"

#include <wx/artprov.h>
#include <wx/grid.h>

#include "Imagenes.h"
#include "SelectorReporte.h"

dlgMonitoreoOperaciones::dlgMonitoreoOperaciones(wxWindow* parent)
    : ReportePrevencion(parent, "Monitoreo de operaciones") {
    Descripcion d = descripcion(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda, kIdSucursal, kIdDesde, kIdHasta);
    d.archivos("rmonitoreo");
    d.apaisado = true;
    d.extras = {{kIdGuardar, " GUARDAR", "GUARDAR", wxBitmap(guardar_xpm)}};
    const auto T = Formato::Texto;
    // The exports print the first four texts of each row: the id, read last, goes to the hidden
    // column at the end.
    d.rejilla(wxSize(980, 400), {{"Clave", 200, T, "CLAVE", 20},
                                 {"Nombre", 350, T, "NOMBRE", 20},
                                 {"Tipo de operacion", 150, T, "TIPO OPERACION", 20},
                                 {"Monto", 150, T, "MONTO", 20, Alineacion::Derecha},
                                 {"*", WXGRID_DEFAULT_COL_WIDTH, T, "", 0, Alineacion::Izquierda, false},
                                 {"MovimientoID", 0, T, ""}});
    construye(d);
}

ReportRowArray dlgMonitoreoOperaciones::Leer() {
    consulta("smonitoreooperaciones");
    const auto T = Formato::Texto;
    // The last list names the server column that fills each place: 1, 2, 3, 4, 0 turns (id, key,
    // name, type, amount) into (key, name, type, amount, id). Without it the id would take the
    // key's place in the exports.
    return FilasDeResultado(gResultado, {T, T, T, T, T}, {1, 2, 3, 4, 0});
}

wxString dlgMonitoreoOperaciones::TituloPdf() const {
    return "MONITOREO DE OPERACIONES DEL " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta);
}
