/*
 * Runs the teller's window for one client at a time: find the client, gather movements, count the
 * money and register it all together. The cart is held in global maps, from which FillCartGrid
 * redraws the list and the totals; tabula works out amounts and change from the two count grids.
 * The net total is kept only as text in its box, so the cart has to be redrawn before the count is
 * worked out. Registering first brings an older cart to today's date, then checks that the count
 * balances, asks, commits and prints.
 */
#include "dlgCaja.h"

#include "Anchos.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Ayuda.h"
#include "Caches.h"
#include "CarritoDelDia.h"
#include "Forma.h"
#include "ImpresionRecibos.h"
#include "Imagenes.h"
#include "PermisoModulo.h"
#include "Registro.h"
#include "SelectorReporte.h"
#include "Sesion.h"
#include "Valores.h"
#include "dlgBusqueda.h"
#include "dlgDepositoi.h"
#include "dlgCancelarFolio.h"
#include "dlgConsultaH.h"
#include "dlgConsultaPR.h"
#include "dlgReimprimir.h"
#include "dlgRetiroi.h"

namespace {

// Rows 0 to 13 of a count grid are for denominations, 14 for the transfer and 15 for the cheque.
// Those numbers are written out in the methods below, so this value can't go under 16 alone. The
// cart merely starts with this many rows and grows.
const int kFilas = 16;
const wxColour kFondoCuenta(255, 255, 200);

wxTextCtrl* importe(wxWindow* padre, bool cambio = false) {
    auto* t = new wxTextCtrl(padre, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY | wxTE_RIGHT);
    anchoParaCeros(t, 13);
    limitaLargo(t, 12);
    t->SetBackgroundColour(cambio ? wxColour(0, 0, 255) : wxColour(237, 236, 235));
    t->SetForegroundColour(cambio ? wxColour(255, 255, 255) : wxColour(0, 0, 255));
    return t;
}

wxGrid* rejilla(wxWindow* padre, int id, std::initializer_list<std::pair<const char*, int>> columnas) {
    auto* g = new wxGrid(padre, id);
    g->CreateGrid(kFilas, static_cast<int>(columnas.size()));
    g->SetRowLabelSize(0);
    g->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    g->SetColMinimalAcceptableWidth(0);
    int c = 0;
    for (const auto& col : columnas) {
        g->SetColLabelValue(c, wxString::FromUTF8(col.first));
        g->SetColSize(c++, col.second);
    }
    return g;
}

// Reads an amount back from the text on display, so a calculation uses the figure as it was
// formatted for the teller.
double dinero(const wxTextCtrl* t) { return parseMoney(toLatin1(t->GetValue())); }

}  // namespace

dlgCaja::dlgCaja(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Registro de Movimientos", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    teclasDialogo(this, false);   // Escape closes, as the close box does
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* caja = new wxStaticBoxSizer(wxHORIZONTAL, this);
    caja->Add(new wxStaticText(caja->GetStaticBox(), wxID_ANY, "Clave:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    clave = new wxTextCtrl(caja->GetStaticBox(), kIdClave, "", wxDefaultPosition, wxSize(150, -1));
    limitaLargo(clave, 20);
    nombre = new wxTextCtrl(caja->GetStaticBox(), wxID_ANY, "", wxDefaultPosition, wxSize(350, -1), wxTE_READONLY);
    tercero = new wxTextCtrl(caja->GetStaticBox(), wxID_ANY, "", wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
    for (wxTextCtrl* t : {nombre, tercero}) {
        t->SetBackgroundColour(wxColour(237, 236, 235));
        t->SetForegroundColour(wxColour(0, 0, 255));
    }
    caja->Add(clave, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    caja->Add(nombre, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    caja->Add(tercero, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    caja->Add(new wxStaticText(caja->GetStaticBox(), wxID_ANY, "Fecha:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fecha = CrearSelectorFecha(caja->GetStaticBox(), wxID_ANY);
    // The teller can't choose the date; carritoDeHoy sets it from code when the cart moves to a
    // new day.
    fecha->Disable();
    caja->Add(fecha, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(caja, 0, wxEXPAND | wxALL, 5);

    sizer->Add(CrearBarra(this, {{kIdBuscar, "F3-Buscar", "Buscar", buscar_xpm},
                                 separadorBarra(),
                                 {kIdDeposito, L"F4-Depósito", L"Depósito", imagenNuevo()},
                                 {kIdRetiro, "F5-Retiro", "Retiro", imagenEditar()},
                                 separadorBarra(),
                                 {kIdCancelar, "F7-Cancelar", "Cancelar", imagenEliminar()},
                                 separadorBarra(),
                                 {kIdConsultaPrestamos, "F8-Ver Prest.", "Consulta Prestamos", imagenBitacora()},
                                 {kIdConsultaHaberes, "F9-Ver Haberes", "Consulta haberes", imagenBitacora()},
                                 separadorBarra(),
                                 {kIdReimprimir, "Reimprimir", "Reimprimir", imprimir_xpm},
                                 separadorBarra(),
                                 {kIdRegistrar, "F10-Registrar", L"Realizar el registro de la transacción", guardar_xpm}}),
               0, wxEXPAND);

    auto* rejillas = new wxBoxSizer(wxHORIZONTAL);
    carrito = rejilla(this, kIdCarrito, {{"Clave", 100}, {"TM", 50}, {"Movimiento", 200}, {"Deposito  ", 100},
                                         {"Retiro    ", 100}});
    // The fourth column has width 0 and stays out of sight: it holds the instrument's id, and an
    // empty id marks the end of the denominations for the loops that read the grid.
    recibido = rejilla(this, kIdRecibido, {{"#", 40}, {"Valor", 70}, {"Cantidad", 100}, {"", 0}});
    pagado = rejilla(this, kIdPagado, {{"#", 40}, {"Valor", 70}, {"Cantidad", 100}, {"", 0}});
    rejillas->Add(carrito, 1, wxEXPAND);
    rejillas->Add(recibido, 0, wxEXPAND);
    rejillas->Add(pagado, 0, wxEXPAND);
    sizer->Add(rejillas, 1, wxEXPAND);

    auto* totales = new wxStaticBoxSizer(wxVERTICAL, this);
    wxWindow* t = totales->GetStaticBox();
    auto* tabla = new wxFlexGridSizer(2, 11, 0, 0);
    auto blanco = [&](int ancho) { tabla->Add(new wxStaticText(t, wxID_ANY, " ", wxDefaultPosition, wxSize(ancho, -1)),
                                              0, wxALIGN_CENTER_VERTICAL | wxALL, 2); };
    auto campo = [&](wxTextCtrl* c) { tabla->Add(c, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2); return c; };
    // Each of the two rows must fill exactly 11 cells, blanks included, because the sizer places
    // its children in the order they are added. One blanco more or less would shift all the cells
    // after it.
    blanco(100), blanco(50), blanco(170);
    totalDepositos = campo(importe(t));
    totalRetiros = campo(importe(t));
    blanco(35), blanco(60);
    totalRecibido = campo(importe(t));
    blanco(35), blanco(60);
    totalPagado = campo(importe(t));
    blanco(100), blanco(50), blanco(170);
    tabla->Add(new wxStaticText(t, wxID_ANY, "Total ....", wxDefaultPosition, wxSize(100, -1), wxALIGN_RIGHT), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 2);
    totalNeto = campo(importe(t));
    blanco(35), blanco(60);
    efectivo = campo(importe(t));
    blanco(35);
    tabla->Add(new wxStaticText(t, wxID_ANY, "Cambio", wxDefaultPosition, wxSize(50, -1)), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 2);
    cambio = campo(importe(t, true));
    totales->Add(tabla);
    sizer->Add(totales, 0, wxEXPAND);
    SetSizerAndFit(sizer);
    ajustaAlMostrar(this);
    Centre();

    Bind(wxEVT_TOOL, &dlgCaja::OnBuscar, this, kIdBuscar);
    Bind(wxEVT_TOOL, &dlgCaja::OnDeposito, this, kIdDeposito);
    Bind(wxEVT_TOOL, &dlgCaja::OnRetiro, this, kIdRetiro);
    Bind(wxEVT_TOOL, &dlgCaja::OnCancelar, this, kIdCancelar);
    Bind(wxEVT_TOOL, &dlgCaja::OnConsulta<dlgConsultaPR, 309>, this, kIdConsultaPrestamos);
    Bind(wxEVT_TOOL, &dlgCaja::OnConsulta<dlgConsultaH, 310>, this, kIdConsultaHaberes);
    Bind(wxEVT_TOOL, &dlgCaja::OnReimprimir, this, kIdReimprimir);
    Bind(wxEVT_TOOL, &dlgCaja::OnRegistrar, this, kIdRegistrar);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { MostrarAyuda(kAyudaCaja); }, kIdAyuda);
    // One binding serves the count grids, since their events travel up to the dialog. Values that
    // tabula writes with SetCellValue raise no such event, so it doesn't call itself again.
    Bind(wxEVT_GRID_CELL_CHANGED, &dlgCaja::OnGridCellChange, this);
    // Closing the window over a cart or a count not registered asks first, as F3 does.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& ev) {
        // When the close can't be vetoed the question is skipped, as its answer could not keep the
        // window open.
        if (ev.CanVeto() && hayOperaciones() &&
            !preguntaSi(this, L"Hay operaciones sin registrar. ¿Desea descartarlas y cerrar la ventana?", "Pregunta",
                        true)) {
            ev.Veto();
            return;
        }
        ev.Skip();
    });
    poneTeclas(this, {{WXK_F3, kIdBuscar}, {WXK_F4, kIdDeposito}, {WXK_F5, kIdRetiro}, {WXK_F7, kIdCancelar},
                      {WXK_F8, kIdConsultaPrestamos}, {WXK_F9, kIdConsultaHaberes}, {WXK_F10, kIdRegistrar},
                      {WXK_F1, kIdAyuda}});

    clienteID = 0;
    ResetWindow();
    transaccion.Clear();
    // OnBuscar reads the client picked in the search dialog from this global, so it starts empty
    // here and no key from an earlier window is carried in.
    gClaveCliente.clear();
    gNombreCompletoCliente.clear();
    ponPrefijo(clave, fromLatin1(gHomoclave));
}

// Rebuilds a count grid from nothing. Deleting the rows, rather than blanking them, also drops
// their colours, locks and hidden ids, so a shorter list of instruments leaves no trace of a
// longer one.
void dlgCaja::preparaConteo(wxGrid* g) {
    if (g->GetNumberRows() > 0) g->DeleteRows(0, g->GetNumberRows());
    g->AppendRows(kFilas);
    int i = 0;
    // The limit of 14 keeps the last two rows free for transfer and cheque. With 5 instruments,
    // rows 5 to 13 keep an empty id and reading stops at row 5.
    for (auto it = gMapInstrumentos.begin(); it != gMapInstrumentos.end() && i < 14; ++it, ++i) {
        g->SetCellBackgroundColour(i, 0, kFondoCuenta);
        g->SetCellValue(i, 1, fromLatin1(formatMoney(it->second.importe)));
        g->SetCellAlignment(i, 1, wxALIGN_RIGHT, wxALIGN_CENTRE);
        g->SetCellAlignment(i, 2, wxALIGN_RIGHT, wxALIGN_CENTRE);
        g->SetCellValue(i, 3, wxString::Format("%i", it->second.id));
        // In a denomination row the teller types the pieces in column 0; the value is fixed and
        // the amount is worked out by tabula.
        g->SetReadOnly(i, 1);
        g->SetReadOnly(i, 2);
    }
    // These two rows work the other way round: the quantity is fixed at 1 and the teller types the
    // amount in column 2.
    for (int fila : {14, 15}) {
        g->SetCellValue(fila, 0, "1");
        g->SetCellValue(fila, 1, fila == 14 ? "TRANSF." : "CHEQUE");
        g->SetCellBackgroundColour(fila, 2, kFondoCuenta);
        g->SetCellAlignment(fila, 2, wxALIGN_RIGHT, wxALIGN_CENTRE);
        g->SetReadOnly(fila, 0);
        g->SetReadOnly(fila, 1);
    }
}

// Clears only what is on screen, apart from the key box and the date. The client id, the stored
// key and the transaction are left to the callers, which reset them according to whether the
// client is kept.
void dlgCaja::ResetWindow() {
    preparaConteo(recibido);
    preparaConteo(pagado);
    if (carrito->GetNumberRows() > 0) carrito->DeleteRows(0, carrito->GetNumberRows());
    carrito->AppendRows(kFilas);
    carrito->ForceRefresh();
    for (wxTextCtrl* t : {nombre, tercero, totalDepositos, totalRetiros, totalNeto, totalRecibido, totalPagado, efectivo,
                          cambio})
        t->ChangeValue("");
    clave->SetFocus();
}

caja::RejillaConteo dlgCaja::leeConteo(wxGrid* g) const {
    caja::RejillaConteo r;
    // The pieces are collected from row 0 without gaps, so element i of the list is row i of the
    // grid; tabula depends on that when it writes the amounts back.
    for (int i = 0; i < 14 && !g->GetCellValue(i, 3).empty(); ++i)
        r.piezas.push_back({toLatin1(g->GetCellValue(i, 0)), toLatin1(g->GetCellValue(i, 1)),
                            static_cast<int>(enteroDe(g->GetCellValue(i, 3)))});
    r.transferencia = toLatin1(g->GetCellValue(14, 2));
    r.cheque = toLatin1(g->GetCellValue(15, 2));
    return r;
}

void dlgCaja::OnGridCellChange(wxGridEvent& event) {
    tabula();
    event.Skip();
}

void dlgCaja::tabula() {
    // Works from the cells and the net box each time, never from earlier results, so it can be
    // called again after any change. The net has to be up to date before the call.
    const auto t = caja::tabula(leeConteo(recibido), leeConteo(pagado), dinero(totalNeto));
    for (auto par : {std::make_pair(recibido, &t.importesRecibido), std::make_pair(pagado, &t.importesPagado)})
        for (size_t i = 0; i < par.second->size(); ++i)
            par.first->SetCellValue(static_cast<int>(i), 2, fromLatin1(formatMoney((*par.second)[i])));
    totalRecibido->ChangeValue(fromLatin1(formatMoney(t.recibido)));
    totalPagado->ChangeValue(fromLatin1(formatMoney(t.pagado)));
    efectivo->ChangeValue(fromLatin1(formatMoney(t.efectivo)));
    cambio->ChangeValue(fromLatin1(formatMoney(t.cambio)));
    recibido->ForceRefresh();
    pagado->ForceRefresh();
}

// On a failed query or an unknown key it returns false and leaves the client fields as they were,
// so a caller that needs them empty clears them first. On success the id, both names and the key
// change together.
bool dlgCaja::buscaClave(const std::string& texto) {
    leerSinError(sqlf("SELECT * from fclientexclave('%s');", q(texto).c_str()));
    if (gResultado.fallo() || gResultado.rows() < 1) {
        gResultado.clear();
        return false;
    }
    clienteID = static_cast<long>(gResultado.longValue(0, 0));
    nombre->ChangeValue(fromLatin1(gResultado.value(0, 1)));
    tercero->ChangeValue(fromLatin1(gResultado.value(0, 2)));
    // The result object is global and shared by the queries here, so it is emptied once its values
    // have been copied out.
    gResultado.clear();
    claveCliente = texto;
    return true;
}

// Tells whether leaving now would lose work: any entry in the five cart maps, or anything counted.
// A count typed before the first movement is enough.
bool dlgCaja::hayOperaciones() const {
    if (!gMapDepositos.empty() || !gMapRetiros.empty() || !gMapDispersiones.empty() || !gMapAbonos.empty() ||
        !gMapInversiones.empty())
        return true;
    for (const wxGrid* g : {recibido, pagado}) {
        for (int i = 0; i < 14 && !g->GetCellValue(i, 3).empty(); ++i) {
            const wxString piezas = g->GetCellValue(i, 0).Strip(wxString::both);
            // A blank cell or a plain "0" is no count; the text is compared after trimming.
            if (!piezas.empty() && piezas != "0") return true;
        }
        for (int fila : {14, 15}) {
            const wxString importe = g->GetCellValue(fila, 2).Strip(wxString::both);
            // Here the amount decides, not the text: "0.00" reads as 0 and so counts as nothing
            // typed.
            if (!importe.empty() && parseMoney(toLatin1(importe)) != 0) return true;
        }
    }
    return false;
}

void dlgCaja::OnBuscar(wxCommandEvent&) {
    // Another lookup starts over: a cart or a count not registered yet is not dropped unasked.
    if (hayOperaciones() &&
        !preguntaSi(this, L"Hay operaciones sin registrar. ¿Desea descartarlas y buscar otro cliente?", "Pregunta",
                    true))
        return;
    // ResetWindow doesn't touch the key box, so the key the teller typed is still there to be read
    // after the old client is dropped.
    ResetWindow();
    transaccion.Clear();
    clienteID = 0;
    claveCliente.clear();
    const std::string tecleada = textoMayusculas(clave);
    // An empty box or a key that finds nobody leads to the search dialog; a key that is found
    // skips it.
    if (tecleada.empty() || !buscaClave(tecleada)) {
        {
            // The inner block destroys the search dialog before its choice is looked up.
            dlgBusqueda busqueda(this);
            busqueda.ShowModal();
        }
        clave->ChangeValue(gClaveCliente);
        const std::string elegida = textoMayusculas(clave);
        // No key chosen: the window goes back to having no client, with the prefix in the key box
        // ready for another try.
        if (elegida.empty()) {
            clienteID = 0;
            ponPrefijo(clave, fromLatin1(gHomoclave));
            nombre->ChangeValue("");
            tercero->ChangeValue("");
            return;
        }
        // If the chosen key finds nobody, the id is still the 0 set above, so necesitaCliente will
        // refuse movements.
        if (!buscaClave(elegida)) return;
    }
    // The notice is extra information: if the query fails or returns no row, the client stays
    // selected and nothing is shown.
    leerSinError(sqlf("select texto from ftablon(%li) where vigente='VIGENTE' AND FECHAVENCIMIENTO>=CURRENT_DATE;",
                      clienteID));
    if (!gResultado.fallo() && gResultado.rows() > 0) {
        const wxString aviso = fromLatin1(gResultado.value(0, 0));
        gResultado.clear();
        avisa(this, aviso, "AVISO", wxICON_INFORMATION);
    }
    gResultado.clear();
}

// True means that the client is missing and the teller has been told, so callers go on only when
// it returns false.
bool dlgCaja::necesitaCliente() {
    if (clienteID >= 1) return false;
    muestraError(this, "Debe seleccionar primeramente al cliente !!!");
    return true;
}

void dlgCaja::OnDeposito(wxCommandEvent&) {
    if (!necesitaCliente()) {
        dlgDepositoi d(this, clienteID, claveCliente.c_str());
        d.ShowModal();
    }
    // Redrawn however the dialog was closed, and even when it wasn't opened, so the list and
    // totals follow the maps.
    FillCartGrid();
}

void dlgCaja::OnRetiro(wxCommandEvent&) {
    if (!necesitaCliente()) {
        dlgRetiroi d(this, clienteID, claveCliente.c_str());
        d.ShowModal();
    }
    FillCartGrid();
}

void dlgCaja::OnNoHabilitada(wxCommandEvent&) {
    avisa(this, L"Opción no habilitada", "Aviso");
}

// Only a result of exactly 1 grants access. The refusal is shown here, so the caller just returns.
bool dlgCaja::permiteModulo(int modulo) {
    PermisoModulo permiso;
    if (permiso.Check(gSerieUsuario, modulo) == 1) return true;
    muestraError(this, L"No tiene acceso a la opción !!!");
    return false;
}

void dlgCaja::OnCancelar(wxCommandEvent&) {
    if (!permiteModulo(311)) return;
    dlgCancelarFolio d(this);
    d.ShowModal();
}

void dlgCaja::OnReimprimir(wxCommandEvent&) {
    dlgReimprimir d(this);
    d.ShowModal();
}

// Writes the maps from row 0 in a fixed order and adds up the totals on the way. Dispersions are
// listed in the deposit column but not added: a deposit of 500, a dispersion of 300 and a
// withdrawal of 200 give 500, 200 and a net of 300.
void dlgCaja::FillCartGrid() {
    double depositos = 0, retiros = 0;
    int fila = 0;
    // The row counter is shared by reference, so each call writes the next row, and the grid gets
    // one more when the cart outgrows it.
    auto pon = [&](const std::string& c, const wxString& tm, const wxString& mov, double dep, double ret) {
        if (carrito->GetNumberRows() < fila + 1) carrito->AppendRows(1);
        carrito->SetCellValue(fila, 0, fromLatin1(c));
        carrito->SetCellValue(fila, 1, tm);
        carrito->SetCellValue(fila, 2, mov);
        // A withdrawal of 200 leaves the deposit cell blank, while a movement with both amounts at
        // 0 shows a zero there instead of an empty line.
        carrito->SetCellValue(fila, 3, dep > 0 || ret == 0 ? fromLatin1(formatMoney(dep)) : wxString());
        carrito->SetCellValue(fila, 4, ret > 0 ? fromLatin1(formatMoney(ret)) : wxString());
        for (int c2 = 0; c2 < 5; ++c2) carrito->SetReadOnly(fila, c2);
        carrito->SetCellAlignment(fila, 3, wxALIGN_RIGHT, wxALIGN_CENTRE);
        carrito->SetCellAlignment(fila, 4, wxALIGN_RIGHT, wxALIGN_CENTRE);
        ++fila;
    };
    for (const auto& p : gMapDepositos) {
        // A product that isn't in the map is listed with a blank description; its amount still
        // counts.
        const auto prod = gMapProductop.find(p.second.producto);
        pon(p.second.clave, fromLatin1(p.second.producto),
            prod == gMapProductop.end() ? wxString() : fromLatin1(prod->second.descripcion), p.second.importe, 0);
        depositos += p.second.importe;
    }
    for (const auto& p : gMapRetiros) {
        pon(p.second.clave, fromLatin1(p.second.producto), "Cuenta corriente", 0, p.second.importe);
        retiros += p.second.importe;
    }
    for (const auto& p : gMapDispersiones) pon(p.second.clave, fromLatin1(p.second.producto), L"Disperción", p.second.monto, 0);
    for (const auto& p : gMapAbonos) {
        pon(p.second.clave, "00", "Abono a Prestamo", p.second.total, 0);
        depositos += p.second.total;
    }
    for (const auto& p : gMapInversiones) {
        pon(p.second.clave, "IN", L"Inversión ", p.second.importe, 0);
        depositos += p.second.importe;
    }
    ajustaAlContenido(carrito);
    carrito->ForceRefresh();
    totalDepositos->ChangeValue(fromLatin1(formatMoney(depositos)));
    totalRetiros->ChangeValue(fromLatin1(formatMoney(retiros)));
    // This text is what tabula and OnRegistrar later read as the net, so changing its format
    // affects the balance check too.
    totalNeto->ChangeValue(fromLatin1(formatMoney(depositos - retiros)));
}

void dlgCaja::OnRegistrar(wxCommandEvent&) {
    PermisoModulo permiso;
    if (permiso.Check(gSerieUsuario, 312) == 0) {
        muestraError(this, L"No tiene acceso a la opción !!!");
        return;
    }
    if (gMapDepositos.empty() && gMapRetiros.empty() && gMapDispersiones.empty() && gMapAbonos.empty() &&
        gMapInversiones.empty())
        return;
    wxString cambios;
    // False means that the teller declined or the server failed, and he has already had his
    // message or question.
    if (!carritoDeHoy(cambios)) return;
    // Read after carritoDeHoy, which may rework the payments and with them the net total. The
    // balance is worked out afresh from the cells, not taken from the change box.
    const auto conteoRecibido = leeConteo(recibido), conteoPagado = leeConteo(pagado);
    const double neto = dinero(totalNeto);
    if (!caja::cuadra(caja::tabula(conteoRecibido, conteoPagado, neto), neto)) {
        // If moving the cart to today changed the payments, a count that matched before may no
        // longer match, so the message shows what changed instead of blaming the capture.
        if (cambios.empty())
            muestraError(this, L"Debe capturar correctamente su tabulación, Verifique !!!");
        else
            avisa(this, cambios + L"\n\nLa tabulación ya no cuadra con el nuevo total: corríjala y presione F10 para registrar.",
                  "Aviso", wxICON_WARNING);
        return;
    }
    // The payments worked out again for today: the teller sees what changed before he confirms.
    if (!cambios.empty()) avisa(this, cambios, "Mensaje", wxICON_INFORMATION);
    const auto plan = caja::lineasConteo(conteoRecibido, conteoPagado, gSucursalID);
    // Built anew on each attempt, with keys from 1, so lines from an attempt that was declined or
    // failed don't mix with these.
    gMapTabulacion.clear();
    int llave = 1;
    for (const auto& l : plan.lineas) gMapTabulacion.emplace(llave++, l);
    transaccion.montoAplicar = plan.montoAplicar;
    transaccion.cliente = clienteID;
    // A refusal here keeps the cart, the client and the count as they are.
    if (!preguntaSi(this, "Registrar ?")) return;
    // The sizes are taken before Register, so the receipts are planned from the cart as it was
    // sent.
    const caja::Carrito cuenta{gMapDepositos.size(), gMapRetiros.size(), gMapInversiones.size(), gMapDispersiones.size(),
                               gMapAbonos.size()};
    try {
        transaccion.Register();
    } catch (const ErrorZafre& e) {
        // Nothing was registered: the cart, the client and the counts stay for a new attempt.
        muestraFallo(this, e);
        return;
    }
    // The folio the client quotes to cancel or reprint: told even when no receipt gets printed.
    avisa(this, wxString::Format("Registro Exitoso\nFolio: %li", transaccion.folio), "Mensaje");
    // Receipts only now, after the commit: a failed print never undoes the registration.
    caja::imprimeRecibos(this, caja::planRecibos(cuenta, transaccion.folio), transaccion.folio, gSerieUsuario);
    clave->ChangeValue("");
    // With the id at 0 the next movement needs a new client lookup.
    clienteID = 0;
    claveCliente.clear();
    transaccion.Clear();
    ResetWindow();
}

// Makes sure the cart carries the server's day before it is registered. True lets the registration
// go on; cambios gets text only when some payment was worked out again.
bool dlgCaja::carritoDeHoy(wxString& cambios) {
    std::optional<Fecha> captura;
    // The workstation's date is just a starting value; the server's replaces it, and if that can't
    // be read the registration stops.
    Fecha hoy = Fecha::Today();
    try {
        hoy = caja::hoyDelServidor();
        captura = caja::capturaAnterior(hoy);
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return false;
    }
    // No earlier capture day: the cart needs no change and the teller is asked nothing.
    if (!captura) return true;
    // The server registers movements with its own day only: the cart goes with today's date or not at all.
    const wxString dia = fromLatin1(captura->texto()), deHoy = fromLatin1(hoy.texto());
    // Saying no offers to discard the cart. Whatever the second answer, the registration stops; a
    // second no keeps the cart as it was captured.
    if (!preguntaSi(this, L"Las operaciones se capturaron el " + dia + L" y el día cambió: hoy es " + deHoy +
                              L". ¿Desea registrarlas con la fecha de hoy?")) {
        if (preguntaSi(this, L"Las operaciones capturadas el " + dia + L" sólo pueden registrarse con la fecha de hoy. "
                             L"¿Desea descartarlas?", "Pregunta", true))
            descartaCarrito();
        return false;
    }
    // Kept before FillCartGrid overwrites the box, so that the message can show the old and the
    // new net side by side.
    const wxString netoAntes = totalNeto->GetValue();
    std::vector<caja::CambioAbono> abonos;
    try {
        abonos = caja::fechaDeHoy(hoy);
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return false;
    }
    // The month goes back to counting from 0: a March date has mes() 3 and is passed as 2.
    fecha->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(hoy.dia()),
                               static_cast<wxDateTime::Month>(hoy.mes() - 1), hoy.anio()));
    // This order matters: FillCartGrid writes the new net and tabula reads it to work out the
    // change.
    FillCartGrid();
    tabula();
    // The date moved but no payment changed, so cambios stays empty and OnRegistrar shows no
    // notice.
    if (abonos.empty()) return true;
    cambios = L"Con la fecha de hoy (" + deHoy + L") los abonos pagan el interés moratorio de hoy:";
    for (const auto& c : abonos)
        cambios += "\n" + fromLatin1(c.clave) + ": " + fromLatin1(formatMoney(c.antes)) + L" → " +
                   fromLatin1(formatMoney(c.despues));
    cambios += "\nTotal ....: " + netoAntes + L" → " + totalNeto->GetValue();
    return true;
}

// Drops the movements and the count but keeps the client, whose id and key aren't touched.
// ResetWindow blanks both name boxes, so their texts are saved first and put back after.
void dlgCaja::descartaCarrito() {
    const wxString n = nombre->GetValue(), t = tercero->GetValue();
    transaccion.Clear();
    ResetWindow();
    nombre->ChangeValue(n);
    tercero->ChangeValue(t);
}
