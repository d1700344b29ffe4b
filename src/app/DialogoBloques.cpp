/*
 * Shows a report of deposits and withdrawals in three grids (summary, tabulation and detail) and
 * exports it to PDF or CSV. A Descripcion names the server function behind each grid and chooses
 * the variant: a date range, or a single date with the "Remesa Anterior" box. LlenaGrid reads the
 * filters and calls lee once for each block, then keeps the summary rows and the title. The
 * exports reuse those and the detail grid's rows without asking the server again.
 */
#include "DialogoBloques.h"

#include "Anchos.h"

#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/statbox.h>

#include "Ayuda.h"
#include "Forma.h"
#include "Imagenes.h"
#include "Registro.h"
#include "SelectorReporte.h"
#include "Valores.h"

namespace {

// Titles, widths and alignments run in parallel, 14 of each: six text columns on the left, then
// eight amounts. A column added to one must be added to the others.
const ReportTitles kTitulosDetalle = {"TP", "CLAVE", "SERIE", "FOLIO", "FACTURA", "POLIZA", "DEPOSITO",
                                      "RETIRO", "INTERES", "MORATORIO", "IVA", "ISR", "IDE", "TOTAL"};
// The widths add up to 200 and serve both the summary block and the detail in the PDF, so a change
// here moves both.
const ReportWidths kAnchos = {10, 20, 11, 11, 12, 11, 15, 15, 15, 15, 15, 15, 15, 20};
const ReportAligns kAlineaciones = {Alineacion::Izquierda, Alineacion::Izquierda, Alineacion::Izquierda,
                                    Alineacion::Izquierda, Alineacion::Izquierda, Alineacion::Izquierda,
                                    Alineacion::Derecha, Alineacion::Derecha, Alineacion::Derecha, Alineacion::Derecha,
                                    Alineacion::Derecha, Alineacion::Derecha, Alineacion::Derecha, Alineacion::Derecha};

// Grid columns whose negative amounts keep the grid's text colour.
std::vector<ColumnaRejilla> columnas(std::vector<ColumnaRejilla> lista) {
    for (ColumnaRejilla& c : lista) c.negativoRojo = false;
    return lista;
}

}  // namespace

DialogoBloques::DialogoBloques(wxWindow* parent, const wxString& titulo, const Descripcion& d)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      d_(d) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    auto* caja = new wxStaticBox(this, wxID_ANY, wxString());
    auto* cajaSizer = new wxStaticBoxSizer(caja, wxVERTICAL);
    sizer->Add(cajaSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // Eight columns hold four captions with their fields in one row. Both variants have four:
    // branch, two dates and series, or branch, date, series and "Remesa Anterior".
    auto* filtros = new wxFlexGridSizer(8, 0, 0);
    cajaSizer->Add(filtros, 0, wxALL, 0);
    sucursal = CrearSelectorSucursal(caja, kIdSucursal, 200);
    sucursal->Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) { Trazar("Sucursal"); });
    AgregarCampo(filtros, caja, "Sucursal:", sucursal);
    desde = CrearSelectorFecha(caja, kIdFecha);
    AgregarCampo(filtros, caja, d.rango ? "     Fecha Inicial:" : "     Fecha:", desde);
    // lee tests hasta to decide whether to send a second date, so the field exists only in the
    // range variant. LlenaGrid tests remesa in the same way.
    if (d.rango) {
        hasta = CrearSelectorFecha(caja, kIdFechaFinal);
        AgregarCampo(filtros, caja, "     Fecha Final:", hasta);
    }
    serie = new wxTextCtrl(caja, kIdCampo, fromLatin1(gSerieUsuario));
    anchoParaCeros(serie, 4);
    limitaLargo(serie, 3);
    AgregarCampo(filtros, caja, "     Serie:", serie);
    if (!d.rango) {
        remesa = new wxTextCtrl(caja, kIdCampo, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_RIGHT | wxTE_READONLY);
        anchoParaCeros(remesa, 16);
        limitaLargo(remesa, 15);
        remesa->SetBackgroundColour(wxColour(237, 236, 235));
        remesa->SetForegroundColour(wxColour(0, 0, 255));
        AgregarCampo(filtros, caja, "     Remesa Anterior:", remesa);
    }

    const Herramienta separador = separadorBarra();
    sizer->Add(CrearBarra(this, {{kIdActualizar, " F2-Actualizar", "Actualizar", actualizar_xpm}, separador,
                                 {kIdPdf, " PDF", "PDF", pdf_xpm}, separador, {kIdCsv, " CSV", "CSV", csv_xpm}}),
               0, wxEXPAND, 0);

    const Formato T = Formato::Texto, D = Formato::Dinero;
    auto* arriba = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(arriba, 1, wxEXPAND, 0);
    resumen = new RejillaReporte(this, wxID_ANY, wxSize(795, 200),
                                 columnas({{"TP", 40, T}, {L"Descripción", 295, T}, {L"Depósito", 110, D},
                                           {"Retiro", 110, D}, {"Saldo", 110, D}}));
    arriba->Add(resumen, 1, wxEXPAND, 0);
    tabulacion = new RejillaReporte(this, wxID_ANY, wxSize(500, 200),
                                    columnas({{"Instrumento", 180, T}, {"Cantidad", 150, T}, {"Total", 150, D}}));
    arriba->Add(tabulacion, 0, wxEXPAND, 0);

    // The order and kind of these columns must match the formats LlenaGrid passes for the detail:
    // six texts, eight amounts and, with d.concepto, one more text.
    std::vector<ColumnaRejilla> columnasDetalle = {
        {"TP", 50, T},        {"Clave", 110, T},     {"Serie", 80, T},   {"Folio", 85, T},   {"Factura", 85, T},
        {L"Póliza", 80, T},   {L"Depósito", 100, D}, {"Retiro", 100, D}, {"Interes", 95, D}, {"Moratorio", 95, D},
        {"IVA", 95, D},       {"ISR", 95, D},        {"IDE", 95, D},     {"Total", 100, D}};
    if (d.concepto) columnasDetalle.push_back({"Concepto", 200, T});
    auto* cajaDetalle = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxString()), wxVERTICAL);
    sizer->Add(cajaDetalle, 1, wxEXPAND, 0);
    detalle = new RejillaReporte(cajaDetalle->GetStaticBox(), wxID_ANY, wxSize(1295, 300),
                                 columnas(std::move(columnasDetalle)));
    cajaDetalle->Add(detalle, 1, wxEXPAND, 0);

    // In wxWidgets wxEVT_TOOL and wxEVT_MENU are the same event type, so this binding also answers
    // a menu command with the same id, such as one sent by a key.
    Bind(wxEVT_TOOL, &DialogoBloques::OnActualizar, this, kIdActualizar);
    Bind(wxEVT_TOOL, &DialogoBloques::OnPDF, this, kIdPdf);
    Bind(wxEVT_TOOL, &DialogoBloques::OnCSV, this, kIdCsv);
    // Copied out of d because the lambda runs long after the constructor has returned, when the
    // caller's description may be gone.
    const int seccion = d.seccion;
    Bind(wxEVT_MENU, [seccion](wxCommandEvent&) { MostrarAyuda(seccion); }, kIdAyuda);
    teclasDialogo(this);
    poneTeclas(this, {{WXK_F1, kIdAyuda}, {WXK_F2, kIdActualizar}});
    // Builds the block from no rows, so that an export before the first fill still has one.
    filasResumen_ = FilasBloqueCaja({}, {});
    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    ajustaAlMostrar(this);
}

// Builds one call from the filters, runs it and turns the result into rows. The server function
// receives the branch, the date and the series, as in f(3, 'date', 'A'), or f(3, 'start', 'end',
// 'A') with a range. sucursalID must already be set. A refusal is noted in rechazo_ and not
// thrown, so the blocks that follow are still read.
ReportRowArray DialogoBloques::lee(const std::string& funcion, const std::vector<Formato>& formatos) {
    std::string sql = sqlf("select * from %s(%i, '%s', ", funcion.c_str(), sucursalID, FechaServidor(desde).c_str());
    if (hasta) sql += sqlf("'%s', ", FechaServidor(hasta).c_str());
    sql += sqlf("'%s' );", q(toLatin1(serie->GetValue())).c_str());
    ReportRowArray filas;
    try {
        ejecutar(sql);
        filas = FilasDeResultado(gResultado, formatos);
    } catch (const ErrorZafre& e) {
        // A refused call gives no rows; the fill shows the first refusal once it ends.
        if (rechazo_.empty()) rechazo_ = fromLatin1(e.what());
    }
    // The result is shared by the whole program: it is emptied after a refusal too, once the rows
    // have been taken from it.
    gResultado.clear();
    return filas;
}

void DialogoBloques::LlenaGrid() {
    Trazar("Llena Grid");
    // Set before the first lee, which puts it into its statement.
    sucursalID = SucursalElegida(sucursal->GetValue(), EmpateSucursal::MenorId);
    const Formato T = Formato::Texto, D = Formato::Dinero;
    if (remesa) {
        // Always the new fill's amount: 0.00 when the server gives none.
        const ReportRowArray fila = lee("fremesaanterior", {D});
        remesa->ChangeValue(fila.empty() || fila[0].empty() ? wxString("0.00") : fila[0][0].wx());
    }
    resumen->Mostrar(lee(d_.resumen, {T, T, D, D, D}));
    tabulacion->Mostrar(lee(d_.tabulacion, {T, T, D}));
    std::vector<Formato> formatos = {T, T, T, T, T, T, D, D, D, D, D, D, D, D};
    if (d_.concepto) formatos.push_back(T);
    detalle->Mostrar(lee(d_.detalle, formatos));
    // Built from the rows the two grids now hold, so it must follow both Mostrar calls.
    filasResumen_ = FilasBloqueCaja(resumen->Filas(), tabulacion->Filas());
    // Kept from the moment of the fill: if a filter is changed afterwards, the PDF's title still
    // describes the rows on display.
    tituloLlenado_ = TituloPdf();
    if (!rechazo_.empty()) {
        const wxString rechazo = rechazo_;
        // Cleared before the message is shown, so that the next fill can record its own first
        // refusal.
        rechazo_.clear();
        muestraError(this, rechazo);
    }
}

void DialogoBloques::OnActualizar(wxCommandEvent&) {
    LlenaGrid();
    Trazar("Actualizando datos");
}

void DialogoBloques::OnPDF(wxCommandEvent&) {
    // The detail lists folios and ends without a total: no closing rule above its last folio.
    ExportarPdfConBloque(d_.archivo + ".pdf", tituloLlenado_.empty() ? TituloPdf() : tituloLlenado_, filasResumen_, kAnchos, kTitulosDetalle, kAnchos,
                         kAlineaciones, detalle->Filas(), false, kAlineaciones, false);
}

void DialogoBloques::OnCSV(wxCommandEvent&) {
    wxString encabezado;
    // The bar goes before each title but the first, giving "TP|CLAVE|SERIE" with none at the
    // start.
    for (const wxString& t : kTitulosDetalle) encabezado += (encabezado.empty() ? "" : "|") + t;
    if (d_.concepto) encabezado += "|CONCEPTO";
    // The column count must agree with the heading: the 14 fixed titles, or 15 with CONCEPTO.
    ExportarCsvConBloque(d_.archivo + ".csv", filasResumen_, encabezado, detalle->Filas(), d_.concepto ? 15 : 14);
}
