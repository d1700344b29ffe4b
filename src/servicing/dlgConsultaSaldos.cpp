/*
 * Looks up a client or a group, lists its loans, and shows the schedule and the amounts pending of
 * the loan clicked. A search sets consultaGrupal and the id, empties what the last one left and
 * fills gridPrestamos. A click there runs EligePrestamo, which records renglonSeleccionado and
 * fills the schedule grid, the pending fields and the row lists for the individual reports. The
 * report tools depend on that selection: individual ones write the rows kept from the click, while
 * group and consignment ones query their rows again.
 */
#include "dlgConsultaSaldos.h"

#include "Anchos.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Archivos.h"
#include "Caches.h"
#include "CampoFecha.h"
#include "Cliente.h"
#include "Forma.h"
#include "Imagenes.h"
#include "Registro.h"
#include "RejillaReporte.h"
#include "RenglonesConsulta.h"
#include "Sesion.h"
#include "TablasReporte.h"
#include "Valores.h"
#include "dlgBusqueda.h"
#include "dlgConsultaHD.h"
#include "dlgConsultaPRD.h"
#include "dlgConsultaPRDGrupal.h"

namespace {

// Background that campoTexto gives its read-only fields; the amounts made by campoImporte do not
// use it.
const wxColour kFondoNombre(237, 236, 235);

// Takes all columns of row f in query order. The copy is what lets LeeBloque clear the result
// before it uses the values.
TextosFila filaDe(const Resultado& r, int f) {
    TextosFila c;
    for (int i = 0; i < r.cols(); ++i) c.push_back(r.value(f, i));
    return c;
}

// Adds a text field to the row. The width is measured in zeros, and callers ask for one more than
// the maximum length, such as 21 for 20 characters.
wxTextCtrl* campoTexto(wxWindow* padre, wxSizer* fila, int maximo, int ceros, bool soloLectura, int proporcion = 0) {
    auto* t = new wxTextCtrl(padre, dlgConsultaSaldos::kIdTexto, "", wxDefaultPosition, wxDefaultSize,
                             soloLectura ? wxTE_READONLY : 0);
    t->SetMaxLength(maximo);
    // With proportion 0 the minimum and maximum are equal, which fixes the width. Otherwise only
    // the minimum is set and the sizer may stretch the field, as it does for the client's name.
    if (proporcion == 0) {
        t->SetMinSize(wxSize(anchoCeros(ceros), -1));
        t->SetMaxSize(wxSize(anchoCeros(ceros), -1));
    } else {
        t->SetMinSize(wxSize(anchoCeros(ceros), -1));
    }
    if (soloLectura) {
        t->SetBackgroundColour(kFondoNombre);
        t->SetForegroundColour(wxColour(0, 0, 255));
    }
    fila->Add(t, proporcion, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    return t;
}

// Adds a label and a read-only, right-aligned field of fixed width. It starts blank;
// CalculaPendientes fills it and LimpiaPendientes blanks it again.
wxTextCtrl* campoImporte(wxWindow* padre, wxSizer* fila, const wxString& etiqueta) {
    fila->Add(new wxStaticText(padre, dlgConsultaSaldos::kIdTexto, etiqueta), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    auto* t = new wxTextCtrl(padre, dlgConsultaSaldos::kIdTexto, "", wxDefaultPosition, wxDefaultSize,
                             wxTE_RIGHT | wxTE_READONLY);
    t->SetMaxLength(12);
    t->SetMinSize(wxSize(anchoCeros(13), -1));
    t->SetMaxSize(wxSize(anchoCeros(13), -1));
    fila->Add(t, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    return t;
}

// The rows of a result (none when it failed) in the grid's columns.
ReportRowArray filasDe(const Resultado& r, const std::vector<Formato>& formatos, const std::vector<int>& columnas) {
    return r.fallo() ? ReportRowArray() : FilasDeResultado(r, formatos, columnas);
}

// Column with default colours; rojo is handed on as the last member, and the savings balance is
// the one column that turns it off.
ColumnaRejilla dinero(const char* titulo, int ancho, bool rojo = true) {
    return {titulo, ancho, Formato::Dinero, true, wxNullColour, wxNullColour, rojo};
}

// A report of the inquiry: a heading block, then a framed table; saved and opened. A file that
// cannot be written is reported.
template <class Reporte, class Bloque, class Tabla>
void guardaPdf(const wxString& archivo, Reporte& reporte, Bloque bloque, Tabla tabla) {
    // The old file goes before the new one is drawn, so a failure after that leaves no earlier
    // report under the name. Only ErrorZafre is caught here, and its return keeps abreOAvisa from
    // running.
    try {
        quitarArchivo(archivo);
        // {nb} is the placeholder that the PDF library replaces with the total number of pages
        // when the document is closed.
        reporte.AliasNbPages("{nb}");
        reporte.rowCount = 0;
        // The heading block is drawn first so that the table continues below it.
        bloque();
        tabla();
        reporte.SaveAsFile(archivo);
    } catch (const ErrorZafre& e) {
        muestraError(nullptr, fromLatin1(e.what()));
        return;
    }
    abreOAvisa(archivo);
}

// A CSV of the inquiry: the heading lines, the header line, then the rows.
void guardaCsv(const wxString& archivo, const ReportRowArray& bloque, const wxString& encabezado,
               const ReportRowArray& filas, int columnas) {
    // Works on a copy, so the caller's heading block does not gain the table's rows.
    ReportRowArray todo = bloque;
    ReportRow titulos;
    // The '\0' turns off wxSplit's escape character, so only the bar has a meaning. The titles
    // become an ordinary row because they have to stand after the heading block.
    for (const auto& t : wxSplit(encabezado, '|', '\0')) titulos.push_back(t);
    todo.push_back(std::move(titulos));
    todo.insert(todo.end(), filas.begin(), filas.end());
    ExportarCsv(archivo, "", todo, columnas);
}

// Titles, widths and alignments run in parallel, ten entries each, and kEncabezadoIndividual
// repeats the titles for the CSV. A new column needs an entry in all four, in the rows and in the
// count of 10 given to the CSV.
const ReportTitles kTitulosIndividual = {"FECHA", "PAGADA", "ATRASO", "CAPITAL", "ORDINARIO", "IVA", "MORATORIO",
                                         "RP", "TOTAL PAGADO", "MOR. REAL"};
const ReportWidths kAnchosIndividual = {15, 15, 10, 22, 22, 22, 22, 22, 22, 22};
const ReportAligns kAlineacionIndividual = {Alineacion::Centro, Alineacion::Centro, Alineacion::Centro,
                                            Alineacion::Derecha, Alineacion::Derecha, Alineacion::Derecha,
                                            Alineacion::Derecha, Alineacion::Derecha, Alineacion::Derecha,
                                            Alineacion::Derecha};
const char* const kEncabezadoIndividual = "FECHA|PAGADA|ATRASO|CAPITAL|ORDINARIO|IVA|MORATORIO|RP|TOTAL PAGADO|MOR. REAL";

// Puts the sixteen week titles between two pieces of a header. Each week brings its own leading
// bar, so antes must not end in one and despues, when not empty, must begin with one: "A" and "|B"
// give "A|SEM 1|...|SEM 16|B".
wxString semanas(const wxString& antes, const wxString& despues) {
    wxString s = antes;
    for (int k = 1; k <= 16; ++k) s += wxString::Format("|SEM %d", k);
    return s + despues;
}

}  // namespace

// Builds the window from top to bottom: search row, report tools, loans beside savings, schedule,
// pending amounts. The handlers are bound last, once the controls they use exist.
dlgConsultaSaldos::dlgConsultaSaldos(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Consulta de Saldos", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* busqueda = new wxStaticBoxSizer(wxHORIZONTAL, this);
    // Controls inside a wxStaticBoxSizer take the static box as their parent, not the dialog.
    wxWindow* caja = busqueda->GetStaticBox();
    busqueda->Add(new wxStaticText(caja, kIdTexto, "Clave:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 2);
    txtClave = campoTexto(caja, busqueda, 20, 21, false);
    busqueda->Add(CrearBarra(caja, {{kIdBuscarCliente, " ", " Buscar", buscar_xpm}}), 0, wxALIGN_CENTER_VERTICAL);
    txtNombre = campoTexto(caja, busqueda, 50, 51, true, 1);
    busqueda->Add(new wxStaticText(caja, kIdTexto, "Grupo:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 2);
    txtGrupo = campoTexto(caja, busqueda, 20, 21, false);
    busqueda->Add(CrearBarra(caja, {{kIdBuscarGrupo, " ", " Buscar", buscar_xpm}}), 0, wxALIGN_CENTER_VERTICAL);
    txtNombreGrupo = campoTexto(caja, busqueda, 30, 31, true);
    sizer->Add(busqueda, 0, wxEXPAND | wxALL, 2);

    sizer->Add(CrearBarra(this, {{kIdControlPagosIndPdf, "Control Pagos Ind.", "Control Pagos Ind.", pdf_xpm},
                                 {kIdControlPagosIndCsv, "Control Pagos Ind.", "Control Pagos Ind.", csv_xpm},
                                 {kIdControlPagosGrupPdf, "Control Pagos Grup.", "Control Pagos Grup.", pdf_xpm},
                                 {kIdControlPagosGrupCsv, "Control Pagos Grup.", "Control Pagos Grup.", csv_xpm},
                                 {kIdControlConsignacionPdf, "Control de Consig.", wxString::FromUTF8("Control de Consignación"), pdf_xpm},
                                 {kIdControlConsignacionCsv, "Control de Consig.", wxString::FromUTF8("Control de Consignación"), csv_xpm},
                                 {kIdEdoCtaIndPdf, "Edo Cta Ind.", "Edo Cta Ind.", pdf_xpm},
                                 {kIdEdoCtaIndCsv, "Edo Cta Ind.", "Edo Cta Ind.", csv_xpm}},
                          EstiloBarra::TextoAbajo),   // eight captions beside their pictures pass the screen
               0, wxEXPAND);

    auto* listas = new wxBoxSizer(wxHORIZONTAL);
    // The ID column has width 0 to keep it out of sight, but it must stay first: the selection and
    // double-click code read the loan's id from column 0.
    gridPrestamos = new RejillaReporte(this, kIdPrestamos, wxSize(750, 150),
                                       {{"ID", 0}, {"Promotor", 150}, {"Referencia", 100}, {"Fecha", 100, Formato::Fecha},
                                        {"TP", 50}, dinero("Saldo", 100), {"Estatus", 220}});
    // OnAhorroDClick reads the hidden ID from column 0 and TP from column 1, so these two keep
    // their places.
    gridAhorros = new RejillaReporte(this, kIdAhorros, wxSize(450, 150),
                                     {{"ID", 0}, {"TP", 50}, {"Descripcion", 250}, dinero("Saldo", 120, false)});
    listas->Add(gridPrestamos, 1, wxEXPAND | wxALL, 2);
    listas->Add(gridAhorros, 0, wxEXPAND | wxALL, 2);
    sizer->Add(listas, 0, wxEXPAND);

    auto* marcoTabla = new wxStaticBoxSizer(wxVERTICAL, this);
    // These thirteen columns match, one by one, the format and column lists that EligePrestamo
    // passes when it fills the grid.
    gridTabla = new RejillaReporte(marcoTabla->GetStaticBox(), kIdTabla, wxSize(1230, 350),
                                   {{"No.", 50}, {"Fecha", 100, Formato::Fecha}, dinero("Capital", 100),
                                    dinero("Interes", 100), dinero("Moratorio", 100), dinero("IVA", 100),
                                    dinero("Capital P.", 100), dinero("Interes P.", 100), dinero("Moratorio P", 100),
                                    dinero("IVA P.", 100), {"Estatus", 100}, {wxString::FromUTF8("Días"), 50},
                                    {"Fecha Pago", 100, Formato::Fecha}});
    marcoTabla->Add(gridTabla, 1, wxEXPAND);
    sizer->Add(marcoTabla, 1, wxEXPAND | wxALL, 2);

    auto* pendientes = new wxStaticBoxSizer(wxHORIZONTAL, this);
    wxWindow* cajaP = pendientes->GetStaticBox();
    txtCapitalPend = campoImporte(cajaP, pendientes, "Capital Pend.:");
    txtInteresPend = campoImporte(cajaP, pendientes, wxString::FromUTF8("  Interés Pend.:"));
    txtMoratorioPend = campoImporte(cajaP, pendientes, "  Mor. Pend.:");
    txtIvaPend = campoImporte(cajaP, pendientes, "  IVA Pend.:");
    txtTotalPend = campoImporte(cajaP, pendientes, "  Total Pend.:");
    // Replaces the default colours so that the total stands out from the four amounts before it.
    txtTotalPend->SetBackgroundColour(wxColour(255, 0, 0));
    txtTotalPend->SetForegroundColour(wxColour(255, 255, 0));
    pendientes->Add(new wxStaticText(cajaP, kIdFechaCalculo, wxString::FromUTF8("Fecha Cálculo:"), wxDefaultPosition,
                                     wxDefaultSize, wxALIGN_RIGHT),
                    0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    dpFechaCalculo = new wxDatePickerCtrl(cajaP, kIdFechaCalculo, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize,
                                          wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    // wxInvalidDateTime leaves the upper end open, so amounts can be worked out for a future date.
    dpFechaCalculo->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxInvalidDateTime);
    VigilaFecha(dpFechaCalculo);
    dpFechaCalculo->SetMinSize(wxSize(anchoCeros(14), -1));
    pendientes->Add(dpFechaCalculo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    sizer->Add(pendientes, 0, wxEXPAND | wxALL, 2);

    SetSizer(sizer);
    sizer->Fit(this);
    ajustaAlMostrar(this);
    Centre();
    teclasDialogo(this);

    Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnBuscarCliente, this, kIdBuscarCliente);
    Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnBuscarGrupo, this, kIdBuscarGrupo);
    // Grid events are bound on each grid rather than on the dialog, so a click among the savings
    // doesn't reach the loan handlers.
    gridPrestamos->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgConsultaSaldos::OnCellLeftClick, this);
    gridPrestamos->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgConsultaSaldos::OnPrestamoDClick, this);
    gridAhorros->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgConsultaSaldos::OnAhorroDClick, this);
    dpFechaCalculo->Bind(wxEVT_DATE_CHANGED, &dlgConsultaSaldos::OnFechaCalculo, this);
    Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnControlPagosIndPDF, this, kIdControlPagosIndPdf);
    Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnControlPagosIndCSV, this, kIdControlPagosIndCsv);
    Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnControlPagosGrupPDF, this, kIdControlPagosGrupPdf);
    Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnControlPagosGrupCSV, this, kIdControlPagosGrupCsv);
    Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnControlConsignacionPDF, this, kIdControlConsignacionPdf);
    Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnControlConsignacionCSV, this, kIdControlConsignacionCsv);
    Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnEdoCtaIndPDF, this, kIdEdoCtaIndPdf);
    Bind(wxEVT_TOOL, &dlgConsultaSaldos::OnEdoCtaIndCSV, this, kIdEdoCtaIndCsv);
}

// ChangeValue sets the text without sending a text event, which SetValue would do.
void dlgConsultaSaldos::LimpiaPendientes() {
    for (wxTextCtrl* t : {txtCapitalPend, txtInteresPend, txtMoratorioPend, txtIvaPend, txtTotalPend}) t->ChangeValue("");
}

// Empties everything that depends on a chosen loan. The -1 matters as much as the grids: it makes
// PrestamoElegido refuse reports until another loan is clicked. The savings grid is left to
// EmpiezaBusqueda.
void dlgConsultaSaldos::Limpia() {
    gridPrestamos->Mostrar({});
    gridTabla->Mostrar({});
    LimpiaPendientes();
    renglonesPagos.clear();
    renglonesSaldos.clear();
    renglonSeleccionado = -1;
}

// Sets the mode and wipes the fields and id of the other one. With grupal true the client's key,
// name and id go, while the group's text stays because the handler reads it next.
void dlgConsultaSaldos::EmpiezaBusqueda(bool grupal) {
    consultaGrupal = grupal;
    (grupal ? txtClave : txtGrupo)->ChangeValue("");
    (grupal ? txtNombre : txtNombreGrupo)->ChangeValue("");
    Limpia();
    gridAhorros->Mostrar({});
    (grupal ? grupoID : clienteID) = 0;
}

// Expects the id in column 0 and the name in column 1 of the first row. A failed query and an
// empty one end alike: NO ENCONTRADO in the name field, false returned and id left unchanged.
bool dlgConsultaSaldos::Encuentra(const std::string& sql, wxTextCtrl* nombre, long& id) {
    Resultado& r = leerSinError(sql);
    const bool hay = !r.fallo() && r.rows() > 0;
    if (hay) {
        id = r.intValue(0, 0);
        nombre->ChangeValue(fromLatin1(r.value(0, 1)));
    } else {
        nombre->ChangeValue("NO ENCONTRADO");
    }
    // The result is cleared only after id and name have been taken from it; hay was worked out
    // earlier for the same reason.
    r.clear();
    return hay;
}

// A typed key is looked up directly; an empty field opens the search dialog, whose choice arrives
// in global variables. Both ways end with clienteID set, the grids filled and the client's notice
// shown.
void dlgConsultaSaldos::OnBuscarCliente(wxCommandEvent&) {
    EmpiezaBusqueda(false);
    Trazar("Busca cliente");
    const std::string clave = textoMayusculas(txtClave);
    Trazar(clave);
    if (!clave.empty()) {
        Trazar("Buscar cliente en base a la captura ");
        // When the key is not found, the handler stops with the grids as empty as EmpiezaBusqueda
        // left them.
        if (!Encuentra(sqlf("SELECT * from fclientexclave('%s');", esc(clave).c_str()), txtNombre, clienteID)) return;
        LlenaGrid();
        Trazar("Actualizando datos");
        MuestraAviso();
        return;
    }
    Trazar("Presentar dialogo y seleccionar ");
    dlgBusqueda busqueda(this);
    busqueda.ShowModal();
    // Closed without a choice: nothing to look up.
    if (gClaveCliente.empty()) return;
    // The key has to be in the field before LlenaGrid runs, because the loan query takes it from
    // txtClave and not from the global.
    txtClave->ChangeValue(gClaveCliente);
    txtNombre->ChangeValue(gNombreCompletoCliente);
    Cliente cliente;
    cliente.Clear();
    cliente.SelectByClave(toLatin1(gClaveCliente));
    gResultado.clear();
    // The client cache is replaced, not extended: afterwards it holds just the chosen client, in
    // step with gNumClientes.
    gMapClientes.clear();
    gMapClientes[cliente.id] = cliente;
    gNumClientes = 1;
    clienteID = cliente.id;
    Trazar("clienteid ", clienteID);
    LlenaGrid();
    Trazar("Actualizando datos");
    MuestraAviso();
}

// Shows the client's notice if one is in force. The comparison is >=, so a notice that expires
// today still appears, and only the first row is used even if several match.
void dlgConsultaSaldos::MuestraAviso() {
    Resultado& r = leerSinError(sqlf(
        "select texto from ftablon(%li) where vigente='VIGENTE' AND FECHAVENCIMIENTO>=CURRENT_DATE;", clienteID));
    if (!r.fallo() && r.rows() > 0) {
        Trazar("Encontro aviso Mostrarlo");
        // The text is copied so that the result can be cleared before the message opens.
        const wxString texto = fromLatin1(r.value(0, 0));
        r.clear();
        avisa(this, texto, "AVISO", wxICON_INFORMATION);
    }
    gResultado.clear();
}

// Serves both modes, so the individual and group loan queries must return the same column order.
// The schedule is emptied first, since it belongs to a loan of the previous list.
void dlgConsultaSaldos::LlenaPrestamos(const std::string& sql) {
    gridTabla->Mostrar({});
    Resultado& r = leerSinError(sql);
    // Result column 1 is not shown, and the last two are swapped: Saldo is read from 7 and Estatus
    // from 6.
    gridPrestamos->Mostrar(filasDe(r, {Formato::Texto, Formato::Texto, Formato::Texto, Formato::Fecha, Formato::Texto,
                                       Formato::Dinero, Formato::Texto},
                                   {0, 2, 3, 4, 5, 7, 6}));
    r.clear();
}

// Needs both the key in txtClave and clienteID: loans are queried by key, savings by id with their
// balance as of today.
void dlgConsultaSaldos::LlenaGrid() {
    Trazar("Llena Grid");
    LlenaPrestamos(sqlf("select * from fconsultaprestamos('%s');", esc(textoMayusculas(txtClave)).c_str()));
    Resultado& r = leerSinError(sqlf("select * from sconsultasaldod(%li, '%s');", clienteID, Fecha::Today().texto().c_str()));
    gridAhorros->Mostrar(filasDe(r, {Formato::Texto, Formato::Texto, Formato::Texto, Formato::Dinero}, {0, 1, 2, 3}));
    r.clear();
}

// Typed text is taken as the group's number. With an empty field the search dialog is opened, and
// the group is then found from the name it leaves in gGrupoCliente.
void dlgConsultaSaldos::OnBuscarGrupo(wxCommandEvent&) {
    EmpiezaBusqueda(true);
    Trazar("Busca grupo");
    const std::string texto = textoMayusculas(txtGrupo);
    Trazar(texto);
    if (!texto.empty()) {
        Trazar("Buscar grupo en base a la captura ");
        const long grupo = enteroDe(txtGrupo->GetValue());
        Trazar("Grupoid", grupo);
        if (!Encuentra(sqlf("SELECT * from fgrupoxclave(%li);", grupo), txtNombreGrupo, grupoID)) return;
        LlenaGridGrupal();
        Trazar("Actualizando datos");
        return;
    }
    Trazar("Presentar dialogo y seleccionar ");
    dlgBusqueda busqueda(this);
    busqueda.ShowModal();
    txtNombreGrupo->ChangeValue(gGrupoCliente);
    const std::string nombre = toLatin1(gGrupoCliente);
    if (nombre.empty()) return;
    // The dialog gives a name but the queries need an id, so the cached groups are searched for
    // it. If no group has that name, the grids stay empty.
    for (const auto& par : gMapGrupos) {
        if (par.second.nombre != nombre) continue;
        Trazar("Grupo ", par.first);
        txtGrupo->ChangeValue(wxString::Format("%i", par.first));
        grupoID = par.first;
        LlenaGridGrupal();
        Trazar("Actualizando datos");
    }
}

// Fills only the loans; the savings grid, which is per client, stays empty as EmpiezaBusqueda left
// it.
void dlgConsultaSaldos::LlenaGridGrupal() {
    Trazar("Llena Grid Grupal ");
    LlenaPrestamos(sqlf("select * from fconsultaprestamosgrupales(%li);", grupoID));
}

void dlgConsultaSaldos::OnCellLeftClick(wxGridEvent& event) {
    // Skip lets the grid carry on with its own handling of the click, such as moving the cursor.
    event.Skip();
    EligePrestamo(event.GetRow());
}

// Loads everything that hangs on one loan: its group's name in client mode, the schedule, the rows
// for the individual reports and the pending amounts. The row is recorded first because
// CalculaPendientes finds the loan through renglonSeleccionado.
void dlgConsultaSaldos::EligePrestamo(int fila) {
    renglonSeleccionado = fila;
    Trazar("Llena Grid's");
    const long prestamo = enteroDe(gridPrestamos->GetCellValue(fila, 0));
    // A pointer, since the result comes from one of two queries and a reference could not be bound
    // later. Both queries must return the same columns, as the code below reads them alike.
    Resultado* r = nullptr;
    if (!consultaGrupal) {
        Resultado& g = leerSinError(sqlf("select * from fgrupoprestamo(%li);", prestamo));
        for (int i = 0; !g.fallo() && i < g.rows(); ++i) txtNombreGrupo->ChangeValue(fromLatin1(g.value(i, 0)));
        g.clear();
        r = &leerSinError(sqlf("select * from fconsultaamortizacion(%li);", prestamo));
    } else {
        r = &leerSinError(sqlf("select * from fconsultaamortizaciongrupal(%li);", prestamo));
    }
    renglonesPagos.clear();
    renglonesSaldos.clear();
    // A failed query counts as zero rows, so both report lists stay empty instead of keeping the
    // previous loan's.
    const int n = r->fallo() ? 0 : r->rows();
    for (int f = 0; f < n; ++f) {
        const TextosFila c = filaDe(*r, f);
        // The flag marks the last instalment: with 16 rows it is true just for f = 15.
        renglonesPagos.push_back(RenglonPagado(c, f == n - 1));
        renglonesSaldos.push_back(RenglonPendiente(c));
    }
    const Formato d = Formato::Dinero;
    // The last two grid columns are out of result order: the days come from column 13 and the
    // payment date from 11. Column 12 is not shown.
    gridTabla->Mostrar(filasDe(*r, {Formato::Texto, Formato::Fecha, d, d, d, d, d, d, d, d, Formato::Texto,
                                    Formato::Texto, Formato::Fecha},
                               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 11}));
    // Cleared only here, because both the report rows and the grid are read from this result.
    r->clear();
    // Setting the date from code does not count as a change by the user, so the amounts are worked
    // out by the explicit call that follows.
    dpFechaCalculo->SetValue(wxDateTime::Today());
    CalculaPendientes(Fecha::Today().textoBD());
}

// Asks the database for what is pending at the given date. A loan row must be selected already:
// EligePrestamo has just set it, and OnFechaCalculo checks it first.
void dlgConsultaSaldos::CalculaPendientes(const std::string& fecha) {
    const long prestamo = enteroDe(gridPrestamos->GetCellValue(renglonSeleccionado, 0));
    Resultado& r = leerSinError(sqlf(consultaGrupal ? "select * from scalculoabonodgrupal(%li, '%s');"
                                                    : "select * from scalculoabonod(%li, '%s');",
                                     prestamo, fecha.c_str()));
    wxTextCtrl* campos[] = {txtCapitalPend, txtInteresPend, txtMoratorioPend, txtIvaPend, txtTotalPend};
    // Result columns 2 to 6 go to the five fields in order, so k = 0 puts column 2 in the capital
    // and k = 4 puts column 6 in the total. The total is thus read, not added up here. After a
    // failed query each field gets the formatted form of an empty text.
    for (int k = 0; k < 5; ++k)
        campos[k]->ChangeValue(fromLatin1(dineroConsulta(r.fallo() ? std::string() : r.value(0, k + 2))));
    r.clear();
}

// Returns the id of the selected loan, or 0 after telling the user to select one, so callers just
// stop on 0. The upper bound covers a row number that the grid no longer has.
long dlgConsultaSaldos::PrestamoElegido() {
    if (renglonSeleccionado < 0 || renglonSeleccionado >= gridPrestamos->GetNumberRows()) {
        muestraError(this, "Seleccione el registro");
        return 0;
    }
    return enteroDe(gridPrestamos->GetCellValue(renglonSeleccionado, 0));
}

// Recalculates the pending amounts alone; the schedule and the report rows stay as the click
// loaded them. The date is sent as year-month-day text.
void dlgConsultaSaldos::OnFechaCalculo(wxDateEvent&) {
    Trazar("Calculando Abono en base a fecha");
    if (PrestamoElegido() == 0) return;
    CalculaPendientes(toLatin1(dpFechaCalculo->GetValue().Format("%Y-%m-%d")));
}

// Opens the detail of the row clicked, taken from the event and not from renglonSeleccionado. The
// mode decides which dialog can read that id, as group loans have their own.
void dlgConsultaSaldos::OnPrestamoDClick(wxGridEvent& event) {
    const wxString id = gridPrestamos->GetCellValue(event.GetRow(), 0);
    const long prestamo = enteroDe(id);
    if (consultaGrupal) {
        dlgConsultaPRDGrupal dlg(this, prestamo);
        dlg.ShowModal();
        return;
    }
    Trazar("tipo de movimiento " + toLatin1(id));
    Trazar("prestamoid ", prestamo);
    dlgConsultaPRD dlg(this, prestamo);
    dlg.ShowModal();
}

// The savings detail needs three values: the client from the last search, and the type and id from
// the row clicked.
void dlgConsultaSaldos::OnAhorroDClick(wxGridEvent& event) {
    const int f = event.GetRow();
    const std::string tp = toLatin1(gridAhorros->GetCellValue(f, 1));
    Trazar("tipo de movimiento " + tp);
    Trazar("clienteid ", clienteID);
    dlgConsultaHD dlg(this, clienteID, tp, enteroDe(gridAhorros->GetCellValue(f, 0)));
    dlg.ShowModal();
}

// Tells the user when a report does not suit the current search. Callers test the selection before
// this, so at most one message appears.
bool dlgConsultaSaldos::ModoCorrecto(bool grupal) {
    if (consultaGrupal == grupal) return true;
    muestraError(this, "Este reporte no funciona para el tipo de consulta");
    return false;
}

// Reads the heading block of a report for the selected loan. An ancho of 0 asks for the PDF
// layout, otherwise the block is made for a CSV of ancho columns. The name in funcion goes into
// the SQL as it is, so callers pass fixed names. They also check the selection beforehand, because
// PrestamoElegido is called again here.
ReportRowArray dlgConsultaSaldos::LeeBloque(const char* funcion, bool grupal, int ancho, int hueco) {
    Resultado& r = leerSinError(sqlf("select * from %s(%li);", funcion, PrestamoElegido()));
    // With no row the values are empty, and the block is still built from the labels.
    const TextosFila valores = r.fallo() || r.rows() == 0 ? TextosFila() : filaDe(r, 0);
    r.clear();
    const auto& etiquetas = grupal ? EtiquetasGrupal() : EtiquetasIndividual();
    return ancho == 0 ? BloquePdf(etiquetas, valores) : BloqueCsv(etiquetas, valores, ancho, hueco);
}

// Each report tool: a loan chosen first, then the mode its report needs.

void dlgConsultaSaldos::ReporteIndividualPdf(const wxString& titulo, const wxString& archivo,
                                             const ReportRowArray& filas) {
    // Shared by the payment control and the balance statement, which differ in title, file and
    // rows. It is refused after a group search, since its heading query is for an individual loan.
    if (PrestamoElegido() == 0 || !ModoCorrecto(false)) return;
    Trazar("Desplegando pagos");
    // Only the heading is queried now; filas were built when the loan was clicked.
    renglonesEncabezado = LeeBloque("sgeneralesprestamoindividual", false, 0, 0);
    pdfReporte reporte(titulo);
    const ReportAligns izquierda(5, Alineacion::Izquierda);
    // The lambdas capture by reference, which holds because guardaPdf runs them before it returns
    // and the locals are still alive.
    guardaPdf(archivo, reporte, [&] { printRows(reporte, renglonesEncabezado, {20, 30, 40, 28, 20}, izquierda, 5); },
              [&] { printBoxedTable10(reporte, kTitulosIndividual, filas, kAnchosIndividual, kAlineacionIndividual); });
}

void dlgConsultaSaldos::ReporteIndividualCsv(const wxString& archivo, const ReportRowArray& filas) {
    if (PrestamoElegido() == 0 || !ModoCorrecto(false)) return;
    // The block is made 10 columns wide to match the table that follows in the same file.
    renglonesEncabezado = LeeBloque("sgeneralesprestamoindividual", false, 10, 3);
    // A row of ten blank cells separates the heading from the table's titles.
    renglonesEncabezado.push_back(ReportRow(10));
    guardaCsv(archivo, renglonesEncabezado, kEncabezadoIndividual, filas, 10);
}

void dlgConsultaSaldos::OnControlPagosIndPDF(wxCommandEvent&) {
    // Uses the rows made by RenglonPagado, which show the loan's payments.
    ReporteIndividualPdf("CONTROL DE PAGOS INDIVIDUAL", "controlpagoi.pdf", renglonesPagos);
}

void dlgConsultaSaldos::OnControlPagosIndCSV(wxCommandEvent&) { ReporteIndividualCsv("controlpagoi.csv", renglonesPagos); }

void dlgConsultaSaldos::OnEdoCtaIndPDF(wxCommandEvent&) {
    // Same layout as the payment control, but with the rows made by RenglonPendiente.
    ReporteIndividualPdf("SALDO DE CREDITO", "edoctai.pdf", renglonesSaldos);
}

void dlgConsultaSaldos::OnEdoCtaIndCSV(wxCommandEvent&) { ReporteIndividualCsv("edoctai.csv", renglonesSaldos); }

namespace {
// The member's number and client key begin each page width of a group control too wide for one.
const ReportKeys kIdentificadoras = {0, 1};

// Reads one row per result row of a group control, and none if the query fails. The ahorro flag
// picks the row builder; the one for payments also receives the zero-based row number.
ReportRowArray leeControl(const char* funcion, long prestamo, bool ahorro) {
    ReportRowArray filas;
    Resultado& r = leerSinError(sqlf("select * from %s(%li);", funcion, prestamo));
    for (int f = 0; !r.fallo() && f < r.rows(); ++f)
        filas.push_back(ahorro ? RenglonControlAhorro(filaDe(r, f)) : RenglonControlPagos(filaDe(r, f), f));
    r.clear();
    return filas;
}
}  // namespace

// Only for a group search. The rows are queried again at each call, unlike those of the individual
// reports, which are kept from the click.
void dlgConsultaSaldos::OnControlPagosGrupPDF(wxCommandEvent&) {
    const long prestamo = PrestamoElegido();
    if (prestamo == 0 || !ModoCorrecto(true)) return;
    renglonesControl = leeControl("scontrolpagosgrupal", prestamo, false);
    Trazar("Desplegando pagos");
    ReportTitles titulos = {"NO", "CLIENTE", "NOMBRE", "MONTO", "PAGO", "GARANT."};
    ReportWidths anchos = {5, 14, 15, 12, 10, 10};
    ReportAligns alineaciones = {Alineacion::Centro, Alineacion::Izquierda, Alineacion::Izquierda, Alineacion::Derecha,
                                 Alineacion::Derecha, Alineacion::Derecha};
    // The three lists must grow together: 6 fixed columns and 16 weeks make the 22 passed to
    // printBoxedTable. The widths come to 66 plus 16 times 12.5, or 266.
    for (int k = 1; k <= 16; ++k) {
        titulos.push_back(wxString::Format("SEM %d", k));
        anchos.push_back(12.5);
        alineaciones.push_back(Alineacion::Izquierda);
    }
    renglonesEncabezado = LeeBloque("sgeneralesprestamogrupalcontrol", true, 0, 0);
    pdfReporteL2 reporte("CONTROL DE PAGOS GRUPAL");
    const ReportAligns izquierda(5, Alineacion::Izquierda);
    guardaPdf("controlpagog.pdf", reporte, [&] { printRows5(reporte, renglonesEncabezado, {20, 30, 40, 28, 15}, izquierda); },
              [&] { printBoxedTable(reporte, titulos, renglonesControl, anchos, alineaciones, 22, kIdentificadoras); });
}

void dlgConsultaSaldos::OnControlPagosGrupCSV(wxCommandEvent&) {
    // The mode first: a refused report leaves the last file as it was.
    const long prestamo = PrestamoElegido();
    if (prestamo == 0 || !ModoCorrecto(true)) return;
    // The heading is laid out over 22 columns, the width of the table below it.
    renglonesEncabezado = LeeBloque("sgeneralesprestamogrupalcontrol", true, 22, 9);
    renglonesControl = leeControl("scontrolpagosgrupal", prestamo, false);
    // Six fixed titles plus the sixteen that semanas adds give the 22 columns of the rows.
    guardaCsv("controlpagog.csv", renglonesEncabezado, semanas("NO|CLIENTE|NOMBRE|MONTO|PAGO SEM|GARANTIA", ""),
              renglonesControl, 22);
}

void dlgConsultaSaldos::OnControlConsignacionPDF(wxCommandEvent&) {
    // The consignment control of the loan chosen, in either mode.
    const long prestamo = PrestamoElegido();
    if (prestamo == 0) return;
    Trazar("Desplegando ahorros");
    // The true flag selects the savings row builder, whose rows have to fill the 24 columns set up
    // below.
    renglonesControl = leeControl("scontrolahorro", prestamo, true);
    ReportTitles titulos = {"NO", "CLIENTE", "NOMBRE", "MONTO", "PAGO SEM", "GARANTIA"};
    ReportWidths anchos = {5, 14, 43, 13, 12, 12};
    ReportAligns alineaciones = {Alineacion::Centro, Alineacion::Izquierda, Alineacion::Izquierda, Alineacion::Derecha,
                                 Alineacion::Derecha, Alineacion::Derecha};
    // The weeks are narrower here, 9 instead of 12.5, which makes room for a wider name and two
    // closing columns: 99 plus 144 plus 22 gives 265.
    for (int k = 1; k <= 16; ++k) {
        titulos.push_back(wxString::Format("SEM %d", k));
        anchos.push_back(9);
        alineaciones.push_back(Alineacion::Derecha);
    }
    // TOTAL and OBS follow the weeks in all three lists and bring the count to 6 + 16 + 2 = 24.
    titulos.push_back("TOTAL");
    titulos.push_back("OBS");
    anchos.insert(anchos.end(), {12, 10});
    alineaciones.insert(alineaciones.end(), {Alineacion::Derecha, Alineacion::Derecha});
    // The group heading and its labels are used even after a client search, as this report accepts
    // both modes.
    renglonesEncabezado = LeeBloque("sgeneralesprestamogrupalcontrol", true, 0, 0);
    pdfReporteL2 reporte(wxString::FromUTF8("CONTROL DE CONSIGNACIÓN"));
    const ReportAligns izquierda(5, Alineacion::Izquierda);
    guardaPdf("controlahorro.pdf", reporte, [&] { printRows5(reporte, renglonesEncabezado, {20, 30, 40, 28, 15}, izquierda); },
              [&] { printBoxedTable(reporte, titulos, renglonesControl, anchos, alineaciones, 24, kIdentificadoras); });
}

void dlgConsultaSaldos::OnControlConsignacionCSV(wxCommandEvent&) {
    const long prestamo = PrestamoElegido();
    if (prestamo == 0) return;
    // Laid out over 24 columns, two more than the payment control, to match the rows with TOTAL
    // and OBS.
    renglonesEncabezado = LeeBloque("sgeneralesprestamogrupalcontrol", true, 24, 11);
    renglonesControl = leeControl("scontrolahorro", prestamo, true);
    // The closing piece starts with a bar because semanas adds none after SEM 16.
    guardaCsv("controlahorro.csv", renglonesEncabezado, semanas("NO|CLIENTE|NOMBRE|MONTO|PAGO SEM|GARANTIA", "|TOTAL|OBS"),
              renglonesControl, 24);
}
