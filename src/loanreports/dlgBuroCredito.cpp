/*
 * Describes its selectors, grid and file to the DialogoReporte base in the constructor, then
 * supplies two steps: Leer runs the query and turns the shared gResultado into text rows, and
 * LineaPartida checks a row and throws on a value that would break the layout. All of them depend
 * on the order of ColumnasBuro.
 */
#include "dlgBuroCredito.h"

#include <wx/odcombo.h>

#include "Ayuda.h"
#include "ColumnasCartera.h"
#include "Forma.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgBuroCredito::dlgBuroCredito(wxWindow* parent) : DialogoReporte(parent, L"Reporte de Buro de Crédito") {
    Descripcion d;
    d.ids(kIdActualizar, -1, kIdCsv, kIdAyuda);
    d.seccion = kAyudaBuroCredito;
    d.muestraRechazo = true;
    d.conservaFilas = true;
    d.archivoCsv = "reporteburo.csv";
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal}, {Selector::Fecha, "Fecha:", kIdFecha}});
    d.rejilla(wxSize(800, 500), ColumnasDeArchivo(ColumnasBuro(), 80));
    construye(d);
}

ReportRowArray dlgBuroCredito::Leer() {
    sucursalID = SucursalPorNombre(sucursal->GetValue());
    ejecutar(sqlf("select * from rburocredito(%i,'%s');", sucursalID, FechaServidor(desde).c_str()));
    return FilasDeResultado(gResultado, std::vector<Formato>(ColumnasBuro().size(), Formato::Texto));
}

void dlgBuroCredito::LineaPartida(const ReportRow& fila) {
    // A "|" or a line break inside a value would shift or split the receiver's fields.
    const auto& campos = ColumnasBuro();
    // Stops at the shorter of the row and the field list, so every cell checked has a heading to
    // name.
    for (size_t c = 0; c < fila.size() && c < campos.size(); ++c) {
        const std::string& valor = fila[c].utf8();
        if (valor.find_first_of("|\r\n") == std::string::npos) continue;
        // Index 50 is "cuentaactual"; a shorter row leaves the account blank in the message.
        const wxString cuenta = fila.size() > 50 ? fila[50].wx() : wxString();
        throw ErrorZafre(toLatin1(wxString::Format(L"El campo %s de la cuenta %s contiene \"|\" o un salto de "
                                                   L"línea: corríjalo en el expediente antes de generar el archivo",
                                                   campos[c].archivo, cuenta)));
    }
}
