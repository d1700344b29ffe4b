/*
 * Lists collection items in a grid and turns the listed rows into one joined PDF of filled cards.
 * The constructor describes the selectors and thirteen columns to the base dialog, and Leer turns
 * the selections into a query and its result into rows. GeneraCedulas works later from the rows
 * the grid holds, reading the hidden id and branch of each, so it needs an earlier fill. Queries
 * share gResultado, so a value is copied out before the result is cleared or the next query runs.
 */
#include "dlgGestionGrid.h"

#include <wx/datectrl.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/odcombo.h>

#include <cstdlib>

#include "Archivos.h"
#include "Imagenes.h"
#include "ProgresoFormas.h"
#include "Registro.h"
#include "ReportesCobranza.h"
#include "ColumnasCartera.h"
#include "SelectorReporte.h"
#include "Valores.h"

// Estatus returns this text and the constructor gives it to the status column as vacioRojo, so
// both sides must keep using this one constant.
const char* const dlgGestionGrid::kNoPagado = "-----------";

namespace {

// Positions in the rows as Leer orders them, not in the result of rgestion: the status is result
// column 11 but text 10, and the id is result column 0 but text 11. They must also match the
// column order in the constructor.
constexpr size_t kTextoEstatus = 10;   // the status among a row's texts
constexpr size_t kTextoId = 11;        // the instalment's id, hidden
constexpr size_t kTextoSucursal = 12;  // the branch whose books hold it, the hidden last column
const wxString kJuntas = "cedulacobranzai.pdf";

wxString titulo(const wxDatePickerCtrl* desde, const wxDatePickerCtrl* hasta) {
    return "GESTION DE COBRANZA DEL  " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta);
}

// Throws when the file cannot be removed, which ends the card run before any card is filled.
void borra(const wxString& archivo) {
    Trazar(toLatin1(wxFileName(archivo).GetFullPath()));
    if (!quitarArchivo(archivo))
        throw ErrorZafre(l1("No se pudo borrar ") + toLatin1(archivo) +
                         l1(": ciérrelo si está abierto y vuelva a generar las cédulas"));
}

}  // namespace

// Works in two steps: text whose leading whole number is 0, including empty text, gives kNoPagado;
// otherwise an amount above zero gives PAGADO and the rest an empty text. So "1" is PAGADO and "0"
// is kNoPagado.
wxString dlgGestionGrid::Estatus(const std::string& valor) {
    if (std::strtol(valor.c_str(), nullptr, 10) == 0) return kNoPagado;
    return parseMoney(valor) > 0 ? wxString("PAGADO") : wxString();
}

dlgGestionGrid::dlgGestionGrid(wxWindow* parent) : DialogoReporte(parent, L"Gestión de Cobranza") {
    Descripcion d = DescripcionCobranza(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda, "gestioncobranza");
    d.apaisado = true;
    d.extras = {{kIdCedula, " CEDULA", "CEDULA", wxBitmap(pdf_xpm)}};
    wxArrayString estatus;
    for (const char* e : {"<TODOS>", "PAGADO", "NO PAGADO"}) estatus.Add(e);
    // The two key fields share kIdCampo and differ only in their search button, so Leer tells them
    // apart by position: claves[0] is the lower key and claves[1] the upper. The lists are found
    // by their ids instead.
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::FechaInicial, "     Fecha Inicial:", kIdDesde},
                     {Selector::FechaFinal, "    Fecha Final:", kIdHasta},
                     {Selector::Clave, "De la Clave:", kIdCampo, {}, 0, {}, kIdBuscar1},
                     {Selector::Clave, "     A la Clave:", kIdCampo, {}, 0, {}, kIdBuscar2},
                     {Selector::Vacio, " "},
                     {Selector::Usuario, "Promotor:", kIdPromotor},
                     {Selector::Lista, "    Producto:", kIdProducto, EntradasProductosPrestamo(), 300, "Prestamos"},
                     {Selector::Lista, "    Estatus:", kIdEstatus, estatus, 200, "Prestamos"}});
    const auto T = Formato::Texto, F = Formato::Fecha, D = Formato::Dinero;
    Columna estado{"Estatus", 80, T, "ESTATUS", 20};
    estado.enRejilla = Alineacion::Derecha;
    estado.vacioRojo = kNoPagado;
    // The instalment's id and its branch go last, hidden and out of the exports: the cards are
    // made from them (ids repeat between branches).
    d.rejilla(wxSize(1100, 400), {{"Promotor", 100, T, "PROMOTOR", 35},
                                  {"Grupo", 130, T, "GRUPO", 40},
                                  {"Clave", 100, T, "CLAVE", 20},
                                  {"Nombre", 280, T, "NOMBRE", 60},
                                  {"Fecha", 80, F, "FECHA", 15},
                                  {"Hora", 50, T, "HORA", 10},
                                  {"Capital", 90, D, "CAPITAL", 15},
                                  {"Interes", 90, D, "INTERES", 15},
                                  {"IVA", 90, D, "IVA", 15},
                                  {"Total", 90, D, "TOTAL", 15},
                                  estado,
                                  {"ID", 0, T, wxString()},
                                  {"Sucursal", 0, T, wxString()}});
    construye(d);
    // The smallest accepted width is lowered first so that a width of 0 can be set. Columns 11 and
    // 12 then take no room on screen but stay in the rows, where kTextoId and kTextoSucursal find
    // them.
    grid->SetColMinimalAcceptableWidth(0);
    grid->SetColSize(11, 0);
    grid->SetColSize(12, 0);
    Bind(wxEVT_TOOL, &dlgGestionGrid::OnCedula, this, kIdCedula);
}

// The count goes to 0 before the query, so a query that throws leaves 0 rows counted and the title
// of the earlier fill in place.
ReportRowArray dlgGestionGrid::Leer() {
    numRenglones = 0;
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    ejecutar(sqlf("select * from rgestion(%i, '%s', '%s', '%s', '%s', '%s', '%s', '%s' );", sucursalID,
                  FechaServidor(desde).c_str(), FechaServidor(hasta).c_str(),
                  q(toLatin1(claves[0]->GetValue())).c_str(), q(toLatin1(claves[1]->GetValue())).c_str(),
                  q(toLatin1(SerieElegida(listas[kIdProducto]->GetValue()))).c_str(),
                  q(toLatin1(listas[kIdEstatus]->GetValue())).c_str(),
                  q(toLatin1(SerieElegida(usuario->GetValue()))).c_str()));
    // The title is fixed here because the user may move the dates afterwards while the grid still
    // shows these rows.
    titulo_ = titulo(desde, hasta);
    const auto T = Formato::Texto, F = Formato::Fecha, D = Formato::Dinero;
    // The formats follow the grid's order, while the second list names the result column each text
    // comes from; that is how result column 0, the id, lands next to last.
    ReportRowArray filas =
        FilasDeResultado(gResultado, {T, T, T, T, F, T, D, D, D, D, T, T, T}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 12});
    for (ReportRow& fila : filas) fila[kTextoEstatus] = TextoReporte(Estatus(fila[kTextoEstatus].utf8()));
    numRenglones = static_cast<int>(filas.size());
    return filas;
}

wxString dlgGestionGrid::TituloPdf() const { return titulo_.empty() ? titulo(desde, hasta) : titulo_; }

// Every card is filled before the join, so an error on one row leaves no joined file, though the
// cards already filled stay on disk until the next run.
wxString dlgGestionGrid::GeneraCedulas() {
    // Nothing of an earlier run may be joined with this one.
    borra(kJuntas);
    // The hyphen in the pattern matters: it keeps the blank form "cedulacobranza.pdf" out of the
    // match. This runs before the check for an empty grid, so even a run with no rows removes the
    // earlier cards.
    for (const wxString& cedula : archivosQueCoinciden("ced-*.pdf")) borra(cedula);
    const ReportRowArray& filas = grid->Filas();
    if (filas.empty()) throw ErrorZafre(l1("No hay registros: actualice la gestión antes de generar las cédulas"));
    std::vector<wxString> cedulas;
    cedulas.reserve(filas.size());
    ProgresoFormas progreso(this, L"Cédulas de cobranza", L"Cédula", filas.size());
    for (size_t i = 0; i < filas.size(); ++i) {
        progreso.Llenando(i);
        // The card is read in the row's branch, never in the one of the selector.
        const long id = enteroDe(filas[i][kTextoId].wx());
        const long rama = enteroDe(filas[i][kTextoSucursal].wx());
        ejecutar(sqlf("SELECT * FROM fcedulacobranza(%i,%i);", static_cast<int>(id), static_cast<int>(rama)));
        if (gResultado.rows() == 0) {
            gResultado.clear();
            throw ErrorZafre(l1("El servidor no devolvió la cédula del renglón ") + std::to_string(i + 1));
        }
        // The form data is copied out before gResultado is cleared, since the form is filled from
        // it afterwards.
        const wxString fdf = fromLatin1(gResultado.value(0, 0));
        gResultado.clear();
        // The number is padded to two digits, so row 0 gives ced-00.pdf and row 100 gives
        // ced-100.pdf. The joined order comes from the vector, not from sorting these names.
        const wxString cedula = wxString::Format("ced-%02zu.pdf", i);
        llenarFormulario("cedulacobranza.pdf", "cedulacobranza.fdf", fdf, cedula);
        cedulas.push_back(cedula);
    }
    unirPdf(cedulas, kJuntas);
    return kJuntas;
}

void dlgGestionGrid::OnCedula(wxCommandEvent&) {
    try {
        abreOAvisa(GeneraCedulas());
    } catch (const ErrorZafre& e) {
        gResultado.clear();
        muestraError(this, fromLatin1(e.what()));
    }
}
