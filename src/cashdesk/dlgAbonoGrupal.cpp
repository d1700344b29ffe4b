/*
 * Lets the teller record the payments and guarantee deposits of a group's members in one grid.
 * Choosing a loan makes FillGrid ask the server for the members' figures, and the cells then hold
 * the working data: leeRenglones parses them back whenever the totals or the save need them.
 * Clicks and keys go through validaPago and totales, which rewrite the cells. OnGuardar checks the
 * payments first, then adds payments to gMapAbonos and deposits to gMapDepositos. The caja
 * functions at the top hold the arithmetic and touch no window.
 */
#include "dlgAbonoGrupal.h"

#include "Anchos.h"

#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <cmath>
#include <cstdio>

#include "Deposito.h"
#include "Forma.h"
#include "Imagenes.h"
#include "Registro.h"
#include "ReglasCaja.h"
#include "Sesion.h"
#include "Transaccion.h"
#include "Valores.h"

namespace caja {

// The half-cent margin absorbs the rounding of doubles: with a subtotal of 250.00, 250.00 passes
// and 249.99 does not. A payment of 0 is not complete even when the subtotal is 0, so an idle row
// yields no payment.
bool pagoCompleto(double subtotal, double pago) { return pago > 0 && std::fabs(pago - subtotal) < 0.005; }

// totalFila gets one entry per row in the same order, so totales can use the grid's row number as
// its index. Two rows paying 100 and 0 with guarantees of 10 and 5 give totalFila 110 and 5, pagos
// 100, garantias 15 and total 115.
TotalesGrupo totalesGrupo(const std::vector<RenglonGrupo>& renglones) {
    TotalesGrupo t;
    for (const auto& r : renglones) {
        t.pagos += r.pago;
        t.garantias += r.garantia;
        t.totalFila.push_back(r.pago + r.garantia);
        t.total += r.pago + r.garantia;
    }
    return t;
}

// The numbers returned match the grid's rows because leeRenglones reads from row 0. A payment of 0
// or less counts as none and is not reported.
std::vector<int> pagosNoTomados(const std::vector<RenglonGrupo>& renglones) {
    std::vector<int> filas;
    for (size_t i = 0; i < renglones.size(); ++i)
        if (renglones[i].pago > 0 && !pagoCompleto(renglones[i].subtotal, renglones[i].pago))
            filas.push_back(static_cast<int>(i));
    return filas;
}

// The total comes from the subtotal column, not from the payment typed, so the row must have
// passed pagoCompleto first.
void ponDesglose(Abono& abono, const std::function<double(int)>& columna) {
    abono.capital = columna(dlgAbonoGrupal::kColCapital);
    abono.interesnormal = columna(dlgAbonoGrupal::kColInteres);
    abono.interesmoratorio = columna(dlgAbonoGrupal::kColMoratorio);
    abono.iva = columna(dlgAbonoGrupal::kColIva);
    abono.total = columna(dlgAbonoGrupal::kColSubtotal);
}

}  // namespace caja

namespace {

constexpr int kFilasMinimas = 25;   // room for 24 members and the totals row

double celda(const wxGrid* g, int fila, int col) { return parseMoney(toLatin1(g->GetCellValue(fila, col))); }
wxString dinero(double v) { return fromLatin1(formatMoney(v)); }

}  // namespace

dlgAbonoGrupal::dlgAbonoGrupal(wxWindow* parent, long cliente, const char* clave)
    : wxDialog(parent, wxID_ANY, "Abono Grupal", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      cliente_(cliente), clave_(clave ? clave : "") {
    teclasDialogo(this, false);   // Escape closes, as the close box does
    Trazar("AbonoPrestamo");
    Trazar(clave_);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    wxToolBar* barra = CrearBarra(this, {{kIdGuardar, " F10-Guardar", " Guardar", guardar_xpm}});
    prestamos = new wxOwnerDrawnComboBox(barra, kIdPrestamo, "", wxDefaultPosition, wxSize(300, -1), 0, nullptr,
                                         wxCB_READONLY | wxCB_DROPDOWN);
    barra->AddControl(prestamos);
    barra->AddSeparator();
    barra->Realize();
    sizer->Add(barra, 0, wxEXPAND);

    rejilla = new wxGrid(this, kIdRejilla, wxDefaultPosition, wxSize(1090, 530), wxWANTS_CHARS);
    rejilla->CreateGrid(kFilasMinimas, kColumnas);
    rejilla->SetRowLabelSize(0);
    // Lowers the grid's minimum width so that the zero widths below are accepted; those columns
    // carry ids the save reads but the teller does not see.
    rejilla->SetColMinimalAcceptableWidth(0);
    rejilla->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    // The order must follow the kCol constants and the columns of scalculopagogrupo, since one
    // index serves the heading, the cell and the result column.
    const std::vector<std::pair<const char*, int>> columnas = {
        {"", 0}, {"#", 25}, {"Clave", 100}, {"Nombre", 230}, {"No", 25}, {"Capital", 80}, {"Interes", 80},
        {"Moratorio", 80}, {"IVA", 80}, {"SubTotal", 80}, {"Pago", 80}, {"Garantía", 80}, {"TOTAL", 100}, {"", 0},
        {"", 0}, {"Atraso", 40}};
    for (int c = 0; c < kColumnas; ++c) {
        rejilla->SetColLabelValue(c, wxString::FromUTF8(columnas[c].first));
        rejilla->SetColSize(c, columnas[c].second);
    }
    sizer->Add(rejilla, 1, wxEXPAND);
    SetSizerAndFit(sizer);
    ajustaAlMostrar(this);
    Centre();

    leerSinError(sqlf("SELECT * from sprestamosvigentes(%li);", cliente_));
    for (int r = 0; !gResultado.fallo() && r < gResultado.rows(); ++r)
        prestamos->Append(fromLatin1(gResultado.value(r, 1)) + " " + dinero(parseMoney(gResultado.value(r, 2))));
    gResultado.clear();

    Bind(wxEVT_TOOL, &dlgAbonoGrupal::OnGuardar, this, kIdGuardar);
    prestamos->Bind(wxEVT_COMBOBOX, &dlgAbonoGrupal::OnPrestamo, this);
    rejilla->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgAbonoGrupal::OnGridCellClick, this);
    // Key events do not travel up from child to parent, so the handler is bound both to the window
    // that draws the cells and to the grid itself.
    rejilla->GetGridWindow()->Bind(wxEVT_KEY_DOWN, &dlgAbonoGrupal::OnKeyDown, this);
    rejilla->Bind(wxEVT_KEY_DOWN, &dlgAbonoGrupal::OnKeyDown, this);
    poneTeclas(this, {{WXK_F10, kIdGuardar}});
}

void dlgAbonoGrupal::OnPrestamo(wxCommandEvent&) {
    Trazar("", prestamos->GetSelection());
    FillGrid();
}

// Rebuilds the grid for the chosen loan. A failed query counts as no members and leaves blank
// read-only rows with zero totals.
void dlgAbonoGrupal::FillGrid() {
    Trazar("Llena Grid cuando es Edicion de prestamo");
    leerSinError(sqlf("select * from scalculopagogrupo(%li,'%s');", cliente_, q(claveElegida()).c_str()));
    const int n = gResultado.fallo() ? 0 : gResultado.rows();
    // Every member has its row, and the totals row comes last.
    rejilla->DeleteRows(0, rejilla->GetNumberRows());
    // With 3 members there are 25 rows: 0 to 2 for the members, 3 to 23 spare and 24 for the
    // totals. With 30 members there are 31, and the totals sit in row 30.
    rejilla->AppendRows(std::max(kFilasMinimas, n + 1));
    miembros = n;
    const wxColour amarillo(255, 255, 200);
    double pagos = 0, garantias = 0, totalGeneral = 0;
    for (int j = 0; j < n; ++j) {
        for (int c = 0; c < kColumnas; ++c) {
            const std::string v = gResultado.value(j, c);
            const bool esDinero = c >= kColCapital && c <= kColTotal;
            rejilla->SetCellValue(j, c, esDinero ? dinero(parseMoney(v)) : fromLatin1(v));
            if (esDinero || c == kColNo) rejilla->SetCellAlignment(j, c, wxALIGN_RIGHT, wxALIGN_CENTRE);
            if (c <= kColNombre && c != kColClave && c != kColNombre) rejilla->SetCellAlignment(j, c, wxALIGN_CENTRE, wxALIGN_CENTRE);
            if (c != kColPago && c != kColGarantia) rejilla->SetReadOnly(j, c);
        }
        rejilla->SetCellBackgroundColour(j, kColPago, amarillo);
        rejilla->SetCellBackgroundColour(j, kColGarantia, amarillo);
        pagos += parseMoney(gResultado.value(j, kColPago));
        garantias += parseMoney(gResultado.value(j, kColGarantia));
        totalGeneral += parseMoney(gResultado.value(j, kColTotal));
    }
    gResultado.clear();
    const int ultima = rejilla->GetNumberRows() - 1;
    for (int j = n; j < ultima; ++j)
        for (int c = 0; c < kColumnas; ++c) rejilla->SetReadOnly(j, c);
    totalEsperado = pagos;
    for (int c : {kColPago, kColGarantia, kColTotal}) {
        rejilla->SetCellValue(ultima, c, dinero(c == kColPago ? pagos : c == kColGarantia ? garantias : totalGeneral));
        rejilla->SetCellAlignment(ultima, c, wxALIGN_RIGHT, wxALIGN_CENTRE);
        rejilla->SetCellBackgroundColour(ultima, c, amarillo);
    }
    for (int c = 0; c < kColumnas; ++c) rejilla->SetReadOnly(ultima, c);
    ajustaAlContenido(rejilla);
    rejilla->ForceRefresh();
}

std::string dlgAbonoGrupal::claveElegida() const {
    const std::string texto = toLatin1(prestamos->GetValue());
    return texto.substr(0, texto.find(' '));
}

// Leaves out the last row, which holds the totals and would otherwise double the sums. Spare rows
// are included.
std::vector<caja::RenglonGrupo> dlgAbonoGrupal::leeRenglones() const {
    std::vector<caja::RenglonGrupo> v;
    for (int i = 0; i < rejilla->GetNumberRows() - 1; ++i)
        v.push_back({celda(rejilla, i, kColSubtotal), celda(rejilla, i, kColPago), celda(rejilla, i, kColGarantia)});
    return v;
}

// Works from the cells and writes back to them, so typed amounts come back formatted. A row whose
// sum is not above 0 gets a blank total, and its payment and guarantee cells stay as they are.
void dlgAbonoGrupal::totales() {
    const auto renglones = leeRenglones();
    const caja::TotalesGrupo t = caja::totalesGrupo(renglones);
    for (size_t i = 0; i < renglones.size(); ++i) {
        const int f = static_cast<int>(i);
        if (t.totalFila[i] > 0) {
            rejilla->SetCellValue(f, kColPago, dinero(renglones[i].pago));
            rejilla->SetCellValue(f, kColGarantia, dinero(renglones[i].garantia));
            rejilla->SetCellValue(f, kColTotal, dinero(t.totalFila[i]));
        } else {
            rejilla->SetCellValue(f, kColTotal, "");
        }
    }
    const int ultima = rejilla->GetNumberRows() - 1;
    rejilla->SetCellValue(ultima, kColPago, dinero(t.pagos));
    rejilla->SetCellValue(ultima, kColGarantia, dinero(t.garantias));
    rejilla->SetCellValue(ultima, kColTotal, dinero(t.total));
    rejilla->ForceRefresh();
}

// Puts a payment back to 0.00 unless it equals the subtotal. The exact comparison works because
// both figures are parsed from cell text rather than computed. The totals row and rows outside the
// grid are ignored.
void dlgAbonoGrupal::validaPago(int fila) {
    if (fila < 0 || fila >= rejilla->GetNumberRows() - 1) return;
    if (celda(rejilla, fila, kColPago) != celda(rejilla, fila, kColSubtotal)) rejilla->SetCellValue(fila, kColPago, "0.00");
}

// Enter checks the row last clicked, row 0 at first; other keys just refresh the totals. This
// happens before the grid acts on the key, so the sums reflect the cells as they were until then.
// Skip hands the key on to the grid.
void dlgAbonoGrupal::OnKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
        Trazar("return presionado");
        Trazar(formatMoney(celda(rejilla, filaActual, kColSubtotal)));
        Trazar(formatMoney(celda(rejilla, filaActual, kColPago)));
        validaPago(filaActual);
    }
    totales();
    event.Skip();
}

void dlgAbonoGrupal::OnGridCellClick(wxGridEvent& event) {
    filaActual = event.GetRow();
    Trazar("iCurrentRecord == ", filaActual);
    validaPago(filaActual);
    totales();
    event.Skip();
}

void dlgAbonoGrupal::OnGuardar(wxCommandEvent&) {
    Trazar("deposito");
    const std::string clave = claveElegida();
    // An open editor holds text that has not reached its cell; it must be saved before
    // leeRenglones runs, or the last amount typed would be missed.
    if (rejilla->IsCellEditControlEnabled()) rejilla->SaveEditControlValue();
    const auto renglones = leeRenglones();
    // A payment typed that is not the member's whole subtotal is not taken: the teller is told
    // whose, and nothing is added until it is corrected.
    wxString noTomados;
    for (int f : caja::pagosNoTomados(renglones))
        noTomados += (noTomados.empty() ? "" : ", ") + rejilla->GetCellValue(f, kColClave) + " " +
                     rejilla->GetCellValue(f, kColNombre);
    if (!noTomados.empty()) {
        muestraError(nullptr, L"No se toma el pago que no es igual al subtotal de: " + noTomados + ", Verifique !!!");
        return;
    }
    Deposito garantia;
    for (size_t i = 0; i < renglones.size(); ++i) {
        const int n = static_cast<int>(i);
        const auto& r = renglones[i];
        const long clienteMiembro = caja::leeCuenta(toLatin1(rejilla->GetCellValue(n, kColCliente)));
        const long numero = caja::leeCuenta(toLatin1(rejilla->GetCellValue(n, kColNumero)));
        const std::string claveMiembro = toLatin1(rejilla->GetCellValue(n, kColClave));
        if (caja::pagoCompleto(r.subtotal, r.pago)) {
            Abono a;
            // clienteid is the member read from the row, whereas prestamo.cliente below is the
            // client the dialog was opened for.
            a.clienteid = clienteMiembro;
            a.idAuxiliar = numero;
            a.idAuxiliar2 = 0;
            a.prestamoid = caja::leeCuenta(toLatin1(rejilla->GetCellValue(n, kColPrestamo)));
            a.serie = gSerieUsuario.substr(0, Abono::kSerie);
            a.SetFecha(Fecha::Today());
            caja::ponDesglose(a, [this, n](int c) { return celda(rejilla, n, c); });
            a.clave = claveMiembro.substr(0, Abono::kClave);
            // Where the payment was read from, to read it again should the day change first.
            a.prestamo.cliente = static_cast<int>(cliente_);
            a.prestamo.clave = clave;
            std::printf("%f\n", a.total);
            // Numbering continues from what the cart holds: after 2 payments the next key is 3.
            // This counts on the keys running from 1 without gaps.
            gMapAbonos.emplace(static_cast<int>(gMapAbonos.size()) + 1, a);
        }
        const long contrato = caja::leeCuenta(toLatin1(rejilla->GetCellValue(n, kColContrato)));
        // The guarantee does not depend on the payment, so a member can deposit without paying. It
        // needs an amount above 0 and a contract number of at least 1.
        if (r.garantia > 0 && contrato >= 1) {
            garantia.cliente = clienteMiembro;
            garantia.idAuxiliar = numero;
            garantia.contrato = contrato;
            garantia.usuario = gSerieUsuario.substr(0, MovimientoCaja::kUsuario);
            garantia.fecha = Fecha::Today();
            garantia.producto = "RP";
            garantia.importe = r.garantia;
            garantia.importe2 = 0.0;
            garantia.clave = claveMiembro.substr(0, Deposito::kClave);
            garantia.concepto = "GARANTIA";
            gMapDepositos.emplace(static_cast<int>(gMapDepositos.size()) + 1, garantia);
        }
    }
    EndDialog(wxID_OK);
}
