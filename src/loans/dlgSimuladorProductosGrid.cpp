/*
 * Builds a dialog of two pages that send the typed conditions to server functions and show the
 * rows returned. A refresh looks up the branch, checks dates and figures, runs its query and fills
 * the page's grid from the shared gResultado; a refusal leaves the grid alone. The PDF handlers
 * run a second query for the header block, read its first row through small helpers and print it
 * above the rows already in the grid, while the CSV handlers use just those rows. Exported rows
 * therefore date from the last successful refresh, whereas the PDF header follows the controls at
 * the moment of export.
 */
#include "dlgSimuladorProductosGrid.h"

#include "Anchos.h"

#include <wx/datectrl.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Ayuda.h"
#include "Caches.h"
#include "CampoFecha.h"
#include "Forma.h"
#include "Imagenes.h"
#include "RejillaReporte.h"
#include "SelectorCache.h"
#include "SelectorReporte.h"

namespace {

// Serves both to fill the branch selector and to look its text up again in buscaSucursal, so the
// two uses must keep producing the same text.
wxString nombreSucursal(const Sucursal& s) { return fromLatin1(s.nombre); }

// A code chosen in a selector: its text up to the first blank.
std::string codigo(const wxOwnerDrawnComboBox* selector) { return toLatin1(selector->GetValue().BeforeFirst(' ')); }
// Plain reading for the PDF headers; the refreshes go through cifra, which checks the text first.
double importe(const wxTextCtrl* campo) { return parseMoney(toLatin1(campo->GetValue())); }

// The amount or rate typed in a condition, refused with its field's name when it holds anything
// but digits, thousands commas and one decimal point, or is below zero: the simulation would be
// computed for another figure.
double cifra(const wxTextCtrl* campo, const wchar_t* nombre) {
    const wxString texto = campo->GetValue().Strip(wxString::both);
    // One leading minus is set aside so that "-5" passes the character check and is refused by the
    // sign check below, whose message quotes the text.
    const wxString digitos = texto.StartsWith("-") ? texto.Mid(1) : texto;
    bool punto = false;
    // An empty field is accepted. A lone point has to be refused here, because the loop would take
    // it as the one decimal point allowed.
    bool valido = digitos.empty() || digitos != ".";
    // "1,234.50" passes. In "1.2.3" the second point finds punto already set, falls to the else
    // branch and makes the text invalid.
    for (wxUniChar c : digitos) {
        if (c == '.' && !punto) punto = true;
        else if (!(c == ',' || (c >= '0' && c <= '9'))) valido = false;
    }
    if (!valido) throw ErrorZafre(toLatin1(wxString(L"Escriba sólo números en ") + nombre));
    const double v = parseMoney(toLatin1(texto));
    // Capitalize turns "el monto" into "El monto", so the same name serves inside the sentence
    // above and at the start of this one.
    if (v < 0) throw ErrorZafre(toLatin1(wxString(nombre).Capitalize() + L" debe ser mayor que cero (" + texto + ")"));
    return v;
}
// Returns an int to match the %i placeholders of the queries.
int cuenta(const wxTextCtrl* campo) { return static_cast<int>(enteroDe(campo->GetValue())); }

// ceros sets the width and maximo the length limit, independently: (11, 2) for the number of
// payments gives a wide box that takes two characters, so no figure above 99.
wxTextCtrl* campo(wxWindow* padre, int ceros, int maximo, long estilo = 0, const wxString& valor = wxString()) {
    auto* t = new wxTextCtrl(padre, kIdEtiqueta, valor, wxDefaultPosition, wxDefaultSize, estilo);
    anchoParaCeros(t, ceros);
    limitaLargo(t, maximo);
    return t;
}

// A page of the notebook: its frame with a four-column grid of conditions, then its toolbar and
// its grid.
struct Pagina {
    wxPanel* panel;
    // The parent to give to the page's controls, so that they are children of the box that frames
    // them.
    wxStaticBox* caja;
    wxFlexGridSizer* rejilla;
    // Stacks vertically: the conditions are already in it, and the toolbar and the grid must be
    // added in that order.
    wxStaticBoxSizer* marco;
};

// The notebook owns the panel, and the panel owns its sizers and controls, so the pointers
// returned must not be deleted and last as long as the panel does.
Pagina pagina(wxNotebook* libro, const wxString& titulo, bool elegida) {
    auto* panel = new wxPanel(libro, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    libro->AddPage(panel, titulo, elegida);
    auto* marco = new wxStaticBoxSizer(wxVERTICAL, panel, wxString());
    panel->SetSizer(marco);
    // Four columns make two pairs of label and control per row. Cells fill from left to right in
    // the order of the calls.
    auto* rejilla = new wxFlexGridSizer(4, 0, 0);
    marco->Add(rejilla, 0, wxALL, 2);
    return {panel, marco->GetStaticBox(), rejilla, marco};
}

// The sizer cannot skip a cell, so blank labels hold the place. After a single field, which takes
// two cells, two blanks complete the row and the next field starts a new one.
void blanco(wxFlexGridSizer* rejilla, wxWindow* padre, int celdas) {
    for (int i = 0; i < celdas; ++i)
        rejilla->Add(new wxStaticText(padre, kIdEtiqueta, " "), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
}

// The ids come from the caller, so that the same three buttons reach the handlers of their own
// page.
wxToolBar* barra(wxWindow* padre, int actualizar, int pdf, int csv) {
    return CrearBarra(padre, {{actualizar, " F2-Actualizar", "Actualizar", wxBitmap(actualizar_xpm)},
                              separadorBarra(),
                              {pdf, " PDF", "PDF", wxBitmap(pdf_xpm)},
                              separadorBarra(),
                              {csv, " CSV", "CSV", wxBitmap(csv_xpm)}});
}

// The value of column c of row 0 of the last result; empty when there is no such row.
std::string valor(int c) { return gResultado.rows() > 0 ? gResultado.value(0, c) : std::string(); }
std::string dineroDe(int c) { return reformatMoney(valor(c)); }
// Divides the rate by twelve to print it per month, with two decimals: 18 gives "1.50%".
wxString mensual(int c) { return wxString::Format("%2.2f%%", parseMoney(valor(c)) / 12); }
// The number is read and printed again with its unit: "30" gives "30 DIAS".
wxString dias(int c) { return wxString::Format("%i DIAS", static_cast<int>(enteroDe(fromLatin1(valor(c))))); }

}  // namespace

// Creates the common conditions, then each page, then the event bindings. The sizing comes last
// because it measures the finished layout.
dlgSimuladorProductosGrid::dlgSimuladorProductosGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Simulador Productos", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    // The common conditions.
    auto* comun = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    sizer->Add(comun, 0, wxALL | wxEXPAND, 5);
    wxWindow* caja = comun->GetStaticBox();
    auto* rejilla = new wxFlexGridSizer(2, 4, 0, 0);
    // The box expands with the dialog, and the spare width goes to the first column of labels.
    rejilla->AddGrowableCol(0);
    comun->Add(rejilla, 0, wxEXPAND, 0);
    sucursal = CrearSelectorCache(caja, kIdSucursal, 200, gMapSucursales, nombreSucursal);
    // The login branch, by its id: the lookup at each refresh then finds it.
    const int posicion = posicionDe(gMapSucursales, gSucursalID);
    // A branch that is not in the cache has no position to select, so its name is set as text. If
    // buscaSucursal finds no entry with that text, the queries receive 0.
    if (posicion >= 0)
        sucursal->SetSelection(posicion);
    else
        sucursal->SetValue(fromLatin1(gNombreSucursal).Upper());
    wxArrayString promotores;
    // The list is built once from the users of the login branch; choosing another branch does not
    // change it. The key goes first and a blank follows, because codigo cuts at the first blank:
    // "A12 Ana" gives "A12".
    for (const auto& [serie, usuario] : gMapUsuarios)
        if (usuario.sucursal == gSucursalID) promotores.Add(fromLatin1(serie) + " " + fromLatin1(usuario.nombre));
    promotor = CrearLista(caja, kIdPromotor, 300, promotores);
    nombre = campo(caja, 36, 35);
    monto = campo(caja, 16, 15, wxTE_RIGHT, "0.00");
    AgregarCampo(rejilla, caja, "Sucursal:", sucursal);
    AgregarCampo(rejilla, caja, "     Promotor:", promotor);
    AgregarCampo(rejilla, caja, "Nombre:", nombre);
    AgregarCampo(rejilla, caja, "     Monto:", monto);

    libro = new wxNotebook(this, wxID_ANY);
    sizer->Add(libro, 0, wxEXPAND, 0);

    // "     Colocación": the loan schedule.
    Pagina prestamo = pagina(libro, L"     Colocación", true);
    // Same layout as the promoters, key and then blank, since the refresh and the PDF recover the
    // product's key with codigo.
    productoPrestamo = CrearSelectorCache(prestamo.caja, kIdProductoPrestamo, 300, gMapProductoa, [](const Productoa& p) {
        return fromLatin1(p.clave) + " " + fromLatin1(p.descripcion);
    });
    noAmortizaciones = campo(prestamo.caja, 11, 2);
    periodo = campo(prestamo.caja, 11, 2);
    fechaEntrega = CrearSelectorFecha(prestamo.caja, kIdFechaEntrega);
    tasaPrestamo = campo(prestamo.caja, 11, 10);
    AgregarCampo(prestamo.rejilla, prestamo.caja, "Tipo de prestamo:", productoPrestamo);
    blanco(prestamo.rejilla, prestamo.caja, 2);
    AgregarCampo(prestamo.rejilla, prestamo.caja, "No. Amortizaciones:", noAmortizaciones);
    AgregarCampo(prestamo.rejilla, prestamo.caja, L"     Periodo Días:", periodo);
    AgregarCampo(prestamo.rejilla, prestamo.caja, "Fecha de Entrega:", fechaEntrega);
    AgregarCampo(prestamo.rejilla, prestamo.caja, "     Tasa:", tasaPrestamo);
    blanco(prestamo.rejilla, prestamo.caja, 4);
    prestamo.marco->Add(barra(prestamo.caja, kIdActualizarPrestamo, kIdPdfPrestamo, kIdCsvPrestamo), 0, wxEXPAND, 0);
    // The column order is shared with the reordering in OnActualizarPrestamo and with the titles
    // of the PDF and the CSV; a change here has to be made there too.
    gridPrestamo = new RejillaReporte(prestamo.caja, wxID_ANY, wxSize(850, 350),
                                      {{"No.", 70},
                                       {"Fecha", 125, Formato::Fecha},
                                       {"Capital", 125, Formato::Dinero},
                                       {L"Interés", 125, Formato::Dinero},
                                       {"IVA", 125, Formato::Dinero},
                                       {"Total", 125, Formato::Dinero},
                                       {"Saldo", 125, Formato::Dinero}});
    prestamo.marco->Add(gridPrestamo, 1, wxEXPAND, 0);

    // "Captación": the term investments' yield.
    Pagina captacion = pagina(libro, L"Captación", false);
    wxArrayString inversiones;
    // Takes just the products of clasificacion 2. Since others are skipped, a position in this
    // list is not a position in the map, and the product has to be identified by the key in its
    // text.
    for (const auto& [clave, p] : gMapProductop)
        if (p.clasificacion == 2) inversiones.Add(fromLatin1(clave) + " " + fromLatin1(p.descripcion));
    productoCaptacion = CrearLista(captacion.caja, kIdProductoCaptacion, 300, inversiones);
    plazo = campo(captacion.caja, 11, 5);
    tasaCaptacion = campo(captacion.caja, 11, 10);
    fechaDeposito = CrearSelectorFecha(captacion.caja, kIdFechaDeposito);
    AgregarCampo(captacion.rejilla, captacion.caja, "Tipo de movimiento:", productoCaptacion);
    blanco(captacion.rejilla, captacion.caja, 2);
    AgregarCampo(captacion.rejilla, captacion.caja, L"Plazo en Días:", plazo);
    AgregarCampo(captacion.rejilla, captacion.caja, "Tasa:", tasaCaptacion);
    AgregarCampo(captacion.rejilla, captacion.caja, "Fecha de Deposito:", fechaDeposito);
    // Two of these cells complete the row of the deposit date and the other two go on to the next
    // row.
    blanco(captacion.rejilla, captacion.caja, 4);
    captacion.marco->Add(barra(captacion.caja, kIdActualizarCaptacion, kIdPdfCaptacion, kIdCsvCaptacion), 0, wxEXPAND, 0);
    // These columns stand in the order in which the server returns them, so the refresh can pass
    // its rows on without rearranging them.
    gridCaptacion = new RejillaReporte(captacion.caja, wxID_ANY, wxSize(850, 350),
                                       {{"Fecha", 170, Formato::Fecha},
                                        {"Dias", 200},
                                        {"Int. Bruto", 150, Formato::Dinero},
                                        {"Isr", 150, Formato::Dinero},
                                        {"Int. Neto", 150, Formato::Dinero}});
    captacion.marco->Add(gridCaptacion, 1, wxEXPAND, 0);

    Bind(wxEVT_TOOL, &dlgSimuladorProductosGrid::OnActualizarPrestamo, this, kIdActualizarPrestamo);
    Bind(wxEVT_MENU, &dlgSimuladorProductosGrid::OnActualizarPrestamo, this, kIdActualizarPrestamo);
    Bind(wxEVT_TOOL, &dlgSimuladorProductosGrid::OnActualizarCaptacion, this, kIdActualizarCaptacion);
    Bind(wxEVT_TOOL, &dlgSimuladorProductosGrid::OnPdfPrestamo, this, kIdPdfPrestamo);
    Bind(wxEVT_TOOL, &dlgSimuladorProductosGrid::OnCsvPrestamo, this, kIdCsvPrestamo);
    Bind(wxEVT_TOOL, &dlgSimuladorProductosGrid::OnPdfCaptacion, this, kIdPdfCaptacion);
    Bind(wxEVT_TOOL, &dlgSimuladorProductosGrid::OnCsvCaptacion, this, kIdCsvCaptacion);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { MostrarAyuda(kAyudaSimuladorProductos); }, kIdAyuda);
    // A choice in these selectors is just traced; nothing is computed again until a refresh.
    for (int id : {kIdProductoPrestamo, kIdSucursal, kIdPromotor})
        Bind(wxEVT_COMBOBOX, [](wxCommandEvent& ev) { Trazar("", ev.GetSelection()); }, id);
    // The keys work through the ids bound above, so F2 runs the same handler as the loan page's
    // refresh button.
    poneTeclas(this, {{WXK_F1, kIdAyuda}, {WXK_F2, kIdActualizarPrestamo}});
    teclasDialogo(this);

    sizer->Fit(this);
    ajustaAlMostrar(this);
    // The size reached becomes the lower limit: the border lets the user enlarge the dialog but
    // not shrink it below this layout.
    SetMinSize(GetSize());
    CentreOnScreen(wxBOTH);
    gridPrestamo->SetFocus();
}

// The control pointers are not freed here, because wxWidgets destroys child windows with their
// parent.
dlgSimuladorProductosGrid::~dlgSimuladorProductosGrid() = default;

// Searches by the text shown rather than by the selected position, so a name placed with SetValue
// is looked up as well.
void dlgSimuladorProductosGrid::buscaSucursal() {
    auto it = entradaConTexto(gMapSucursales, sucursal->GetValue(), nombreSucursal);
    sucursalID = it == gMapSucursales.end() ? 0 : it->first;
}

void dlgSimuladorProductosGrid::OnActualizarPrestamo(wxCommandEvent&) {
    Trazar("Inicia actualizar prestamo");
    buscaSucursal();
    // A refused condition or a refusal of the server is shown, and the table keeps what it showed.
    try {
        // The check receives the whole dialog, not one page, and comes before the dates are read
        // for the query.
        if (wxDatePickerCtrl* fecha = fechaInvalida(this)) throw ErrorZafre(toLatin1(MotivoFechaInvalida(fecha)));
        // Both figures are checked before the query is built, the amount first, so with two bad
        // fields the message names the amount.
        const double cantidad = cifra(monto, L"el monto");
        const double tasa = cifra(tasaPrestamo, L"la tasa");
        ejecutar(sqlf("select * from fsimuladorprestamo(%i,'%s', %f, %i, %i,'%s', %f);", sucursalID,
                      q(codigo(productoPrestamo)).c_str(), cantidad, cuenta(noAmortizaciones), cuenta(periodo),
                      FechaServidor(fechaEntrega).c_str(), tasa));
    } catch (const ErrorZafre& e) {
        // The shared result is emptied but the grid is not touched, so an export after a refusal
        // still prints the rows of the last good refresh.
        gResultado.clear();
        muestraError(this, fromLatin1(e.what()));
        return;
    }
    // The result's order (no., date, balance, principal, interest, IVA, total) as the grid's.
    ReportRowArray leidas = FilasDeResultado(gResultado, {Formato::Texto, Formato::Fecha, Formato::Dinero, Formato::Dinero,
                                                          Formato::Dinero, Formato::Dinero, Formato::Dinero});
    ReportRowArray filas;
    filas.reserve(leidas.size());
    // The balance moves from index 2 to the end: 1, date, 9000, 1000, 150, 24, 1174 becomes 1,
    // date, 1000, 150, 24, 1174, 9000. The cells are moved out, so leidas must not be read
    // afterwards.
    for (ReportRow& r : leidas)
        filas.push_back({std::move(r[0]), std::move(r[1]), std::move(r[3]), std::move(r[4]), std::move(r[5]),
                         std::move(r[6]), std::move(r[2])});
    gridPrestamo->Mostrar(std::move(filas));
    Trazar("Termina actualizar prestamo");
}

// Follows the steps of the loan refresh with this page's own product, term, rate and date; the
// branch and the amount are the common ones.
void dlgSimuladorProductosGrid::OnActualizarCaptacion(wxCommandEvent&) {
    Trazar("Inicia actualizar captacion");
    buscaSucursal();
    try {
        if (wxDatePickerCtrl* fecha = fechaInvalida(this)) throw ErrorZafre(toLatin1(MotivoFechaInvalida(fecha)));
        const double cantidad = cifra(monto, L"el monto");
        const double tasa = cifra(tasaCaptacion, L"la tasa");
        ejecutar(sqlf("select * from fsimuladorcaptacion(%i, '%s', %f, %i,'%s', %f);", sucursalID,
                      q(codigo(productoCaptacion)).c_str(), cantidad, cuenta(plazo),
                      FechaServidor(fechaDeposito).c_str(), tasa));
    } catch (const ErrorZafre& e) {
        gResultado.clear();
        muestraError(this, fromLatin1(e.what()));
        return;
    }
    // The days stay as text, while the date and the three amounts are formatted for display.
    gridCaptacion->Mostrar(FilasDeResultado(
        gResultado, {Formato::Fecha, Formato::Texto, Formato::Dinero, Formato::Dinero, Formato::Dinero}));
    Trazar("Termina actualizar captacion");
}

// Does not refresh the table: the query here brings the header alone, and the rows come from the
// grid as it stands.
void dlgSimuladorProductosGrid::OnPdfPrestamo(wxCommandEvent&) {
    Trazar("PDF simulador prestamo");
    leerSinError(sqlf("select * from fsimuladorprestamoencabezado('%s', '%s', '%s', %f, %i, %i, '%s', %f);",
                      q(textoMayusculasLatin1(nombre)).c_str(), q(codigo(promotor)).c_str(), q(codigo(productoPrestamo)).c_str(),
                      importe(monto), cuenta(noAmortizaciones), cuenta(periodo), FechaServidor(fechaEntrega).c_str(),
                      importe(tasaPrestamo)));
    // Must be filled right after the query, as the helpers read whatever gResultado holds at that
    // moment. Without a row, valor gives empty text. Column 7 is passed over: the payment period
    // is column 6 and the term is column 8.
    encabezadoPrestamo = {{"NOMBRE:", valor(0)},
                          {"PROMOTOR:", valor(1)},
                          {"TIPO PRESTAMO:", valor(2)},
                          {"MONTO:", dineroDe(3)},
                          {"TASA MENSUAL:", mensual(4)},
                          {"NUMERO DE PAGOS:", valor(5)},
                          {"PERIODICIDAD PAGO:", dias(6)},
                          {"PLAZO:", dias(8)},
                          {"", ""}};
    // Titles, widths and alignments need seven entries each, in the grid's order. The widths add
    // up to 200, 20 + 6 × 30, the same total as in the other report.
    ExportarPdfConBloque("simuladorprestamo.pdf", "SIMULADOR DE PRODUCTOS DE PRESTAMO", encabezadoPrestamo, {30, 50},
                         {"NO", "FECHA", "CAPITAL", "INTERES", "IVA", "TOTAL", "SALDO"}, {20, 30, 30, 30, 30, 30, 30},
                         {Alineacion::Centro, Alineacion::Centro, Alineacion::Derecha, Alineacion::Derecha,
                          Alineacion::Derecha, Alineacion::Derecha, Alineacion::Derecha},
                         gridPrestamo->Filas(), false, {}, false);
}

void dlgSimuladorProductosGrid::OnCsvPrestamo(wxCommandEvent&) {
    Trazar("CSV simulador prestamo");
    // The 7 matches the number of titles between bars, and both must follow the grid's columns.
    ExportarCsv("simuladorprestamo.csv", "NO|FECHA|CAPITAL|INTERES|IVA|TOTAL|SALDO", gridPrestamo->Filas(), 7);
}

// Works like the loan PDF, with a header query that takes a single term in place of the number of
// payments and their period.
void dlgSimuladorProductosGrid::OnPdfCaptacion(wxCommandEvent&) {
    Trazar("PDF simulador captacion");
    leerSinError(sqlf("select * from fsimuladorcaptacionencabezado('%s', '%s', '%s', %f, %i, '%s', %f);",
                      q(textoMayusculasLatin1(nombre)).c_str(), q(codigo(promotor)).c_str(),
                      q(codigo(productoCaptacion)).c_str(), importe(monto), cuenta(plazo),
                      FechaServidor(fechaDeposito).c_str(), importe(tasaCaptacion)));
    // Here the header row is used without gaps, columns 0 to 5, with the term in column 5.
    encabezadoCaptacion = {{"NOMBRE:", valor(0)},        {"PROMOTOR:", valor(1)}, {"TIPO DE MOV.:", valor(2)},
                           {"MONTO:", dineroDe(3)},      {"TASA MENSUAL:", mensual(4)}, {"PLAZO:", dias(5)},
                           {"", ""}};
    // Five columns of 40 each, in the order of the grid.
    ExportarPdfConBloque("simuladorcaptacion.pdf", "SIMULADOR DE PRODUCTOS DE CAPTACION ", encabezadoCaptacion, {30, 50},
                         {"FECHA", "DIAS", "INT. BRUTO", "ISR", "INT. NETO"}, {40, 40, 40, 40, 40},
                         {Alineacion::Centro, Alineacion::Centro, Alineacion::Derecha, Alineacion::Derecha,
                          Alineacion::Derecha},
                         gridCaptacion->Filas(), false, {}, false);
}

void dlgSimuladorProductosGrid::OnCsvCaptacion(wxCommandEvent&) {
    Trazar("CSV simulador captacion");
    // Writes the grid's rows without a new query; the 5 goes with the five titles.
    ExportarCsv("simuladorcaptacion.csv", "FECHA|DIAS|INT. BRUTO|ISR|INT. NETO", gridCaptacion->Filas(), 5);
}
