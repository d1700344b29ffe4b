/*
 * Builds the access log report of one user and reads its rows from the server. The constructor
 * describes the toolbar, the date selectors, the grid and the export name in a Descripcion, and
 * construye turns it into controls. Leer then queries with the dates in desde and hasta, and
 * TituloPdf names the same two dates.
 */
#include "dlgLogAccesoGrid.h"

#include "Registro.h"
#include "SelectorReporte.h"

dlgLogAccesoGrid::dlgLogAccesoGrid(wxWindow* parent, const wxString& usuario)
    : DialogoReporte(parent, "Log de Accesos al Sistema"), usuario_(usuario) {
    Descripcion d;
    d.actualizar = "Actualizar";
    d.pdf = "PDF";
    d.csv = "CSV";
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.f2 = false;
    d.selectores(4, {{Selector::FechaInicial, "     Fecha Inicial:", kIdDesde}, {Selector::FechaFinal, "    Fecha Final:", kIdHasta}});
    // The first column is an empty one the rows skip.
    d.rejilla(wxSize(1100, 400), {{"", 0, Formato::Texto, "", 0, Alineacion::Izquierda, false},
                                  {"Usuario", 260, Formato::Texto, "USUARIO", 60},
                                  {"Fecha", 150, Formato::Texto, "FECHA", 25},
                                  {"Modulo", 550, Formato::Texto, "MODULO", 100},
                                  {"Acceso", 80, Formato::Texto, "ACCESO", 10}});
    d.archivos("logacceso");
    construye(d);
}

ReportRowArray dlgLogAccesoGrid::Leer() {
    ejecutar(sqlf("select * from rlogacceso('%s', '%s', '%s' );", q(toLatin1(usuario_)).c_str(),
                      FechaServidor(desde).c_str(), FechaServidor(hasta).c_str()));
    // The rows are copied out of the shared gResultado, so the report does not depend on what a
    // later query leaves there.
    ReportRowArray filas;
    filas.reserve(static_cast<size_t>(gResultado.rows()));
    // Sixteen characters reach the minutes: "2024-03-05 14:07:31" becomes "2024-03-05 14:07". A
    // shorter or empty value passes unchanged. Any access value other than 1 reads "No".
    for (int i = 0; i < gResultado.rows(); ++i) {
        // The server's date and time to the minute; whether it let the user in, as a word.
        filas.push_back({gResultado.value(i, 0), gResultado.value(i, 1).substr(0, 16), gResultado.value(i, 2),
                         gResultado.intValue(i, 3) == 1 ? "Si" : "No"});
    }
    return filas;
}

wxString dlgLogAccesoGrid::TituloPdf() const {
    return wxString::Format("BITACORA DE ACCESOS DEL %s AL %s", FechaTitulo(desde), FechaTitulo(hasta));
}
