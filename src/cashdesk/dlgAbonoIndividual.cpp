/*
 * Takes a client's payment on one loan, instalment by instalment, with an optional authorised
 * rebate. OnPrestamo loads the schedule into gMapAmortizaciones, keeps a copy in cargadas_ and
 * fills the grid, whose cells then hold the working figures. Clicks, rebates and the save go
 * through Recalcular, which reads the rows, works out the amounts, rebuilds gMapAmortizaciones
 * from cargadas_ and fills abono. OnGuardar puts abono in the cart under key 1. The schedule found
 * at opening is kept in previas_ and comes back on destruction unless the save has set guardado_.
 */
#include "dlgAbonoIndividual.h"

#include "Anchos.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>

#include "Autorizacion.h"
#include "DialogoMovimiento.h"
#include "Forma.h"
#include "Imagenes.h"
#include "PermisoModulo.h"
#include "Registro.h"
#include "ReglasCaja.h"
#include "SaldosPrestamos.h"
#include "Sesion.h"
#include "Transaccion.h"
#include "Valores.h"
#include "dlgPideAutorizacion.h"

namespace caja {

// Works out IVA and subtotal row by row and adds up the ticked rows. A rebate above its interest
// is set to 0 and flagged, and the loop ends after that row, so renglones counts the rows handled
// and the failing one is the last of them. A rebate equal to the interest is accepted.
CalculoAbono recalculaAbono(std::vector<RenglonAbono>& renglones) {
    CalculoAbono c;
    for (auto& r : renglones) {
        ++c.renglones;
        bool error = false;
        if (r.interes - r.bonNormal < 0) {
            r.bonNormal = 0;
            c.errorNormal = error = true;
        }
        if (r.moratorio - r.bonMoratorio < 0) {
            r.bonMoratorio = 0;
            c.errorMoratorio = error = true;
        }
        // IVA is 16% of the interest left after rebates, capital excluded. Capital 1000, interest
        // 100, default interest 20 and a normal rebate of 10 give 110 * 0.16 = 17.60 and a
        // subtotal of 1127.60.
        r.iva = (r.moratorio + r.interes - r.bonNormal - r.bonMoratorio) * 0.16;
        // The grid shows the IVA to the cent, and the subtotal adds what it shows.
        r.subtotal = r.interes + r.capital + r.moratorio + parseMoney(formatMoney(r.iva)) - r.bonNormal - r.bonMoratorio;
        if (r.marcado) {
            c.total += r.subtotal;
            c.capital += r.capital;
            c.interesNormal += r.interes - r.bonNormal;
            c.interesMoratorio += r.moratorio - r.bonMoratorio;
            c.iva += r.iva;
        }
        if (error) break;
    }
    return c;
}

// Spends the two amounts over the unpaid rows from the first on, up to the interest of each. With
// 150 of normal rebate and interests of 100 and 80, the first row takes 100 and the second 50. The
// returned pairs, one per row, tell the caller which rebate cells to write; rows reached after an
// amount has run out keep the rebate they had.
std::vector<std::pair<bool, bool>> reparteBonificacion(std::vector<RenglonAbono>& renglones, double normal,
                                                      double moratorio) {
    std::vector<std::pair<bool, bool>> escritos;
    for (auto& r : renglones) {
        if (r.pagada) {
            escritos.emplace_back(false, false);
            continue;
        }
        // Noted before the amounts shrink: the row that takes the last of a rebate must still be
        // reported as written.
        escritos.emplace_back(normal > 0, moratorio > 0);
        if (normal > 0) {
            r.bonNormal = std::min(normal, r.interes);
            normal -= r.bonNormal;
        }
        if (moratorio > 0) {
            r.bonMoratorio = std::min(moratorio, r.moratorio);
            moratorio -= r.bonMoratorio;
        }
    }
    return escritos;
}

// Adds the ticked rows to the payments of their instalments, pairing the two by position, so both
// must be in the same order. An instalment of 1000 with 400 paid shows 600, and a tick takes
// pagocapital to 1000. Running it twice on the same schedule would add the amounts twice, which is
// why Recalcular starts again from cargadas_.
void marcaPagos(ListaHijos<Amortizacion>& cronograma, const std::vector<RenglonAbono>& renglones) {
    size_t i = 0;
    for (auto& par : cronograma) {
        if (i >= renglones.size()) break;
        const RenglonAbono& r = renglones[i++];
        if (!r.marcado) continue;
        // The row shows what was still owed: paid and rebated go on top of what was before.
        Amortizacion& a = par.second;
        a.Asigna(a.pagocapital, a.pagocapital + r.capital);
        a.Asigna(a.pagointeres, a.pagointeres + r.interes);
        a.Asigna(a.pagomoratorio, a.pagomoratorio + r.moratorio);
        a.Asigna(a.bonificacionnormal, a.bonificacionnormal + r.bonNormal);
        a.Asigna(a.bonificacionmoratoria, a.bonificacionmoratoria + r.bonMoratorio);
    }
}

void asignaCalculo(Abono& abono, const CalculoAbono& calculo) {
    abono.capital = calculo.capital;
    abono.interesnormal = calculo.interesNormal;
    abono.interesmoratorio = calculo.interesMoratorio;
    abono.iva = calculo.iva;
    abono.total = calculo.total;
}

// The max with 0 keeps an amount paid beyond its charge from showing as a negative debt. Interest
// of 120 with 50 paid leaves 70; an instalment flagged as paid owes 0 whatever its amounts say.
Adeudo adeudoDe(const Amortizacion& a) {
    if (a.pagada == 1) return {};
    // The default interest is read to the cent, as the server takes it.
    return {std::max(a.capital - a.pagocapital, 0.0), std::max(a.interesnormal - a.pagointeres, 0.0),
            std::max(parseMoney(formatMoney(a.interesmoratorio)) - a.pagomoratorio, 0.0)};
}

}  // namespace caja

namespace {

// The text has no digits, so leeCuenta reads it as 0 and a paid row does not count as ticked.
const wxString kPagada = "PAGADA";

double celda(const wxGrid* g, int fila, int col) { return parseMoney(toLatin1(g->GetCellValue(fila, col))); }

wxString dinero(double v) { return fromLatin1(formatMoney(v)); }

}  // namespace

dlgAbonoIndividual::dlgAbonoIndividual(wxWindow* parent, long cliente, const char* clave)
    : wxDialog(parent, wxID_ANY, "Abono Individual", wxDefaultPosition, wxSize(880, 450),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      cliente_(cliente), clave_(clave ? clave : ""), previas_(gMapAmortizaciones) {
    teclasDialogo(this, false);   // Escape closes, as the close box does
    Trazar("AbonoPrestamo");
    Trazar(clave_);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    wxToolBar* barra = CrearBarra(this, {{kIdGuardar, " F10-Guardar", " Guardar", guardar_xpm},
                                         {kIdBonificar, " Bonificar", " Bonificar", editar_xpm}});
    barra->SetMinSize(wxSize(950, 30));
    sizer->Add(barra, 0, wxEXPAND);

    auto* caja1 = new wxStaticBoxSizer(wxHORIZONTAL, this);
    caja1->Add(new wxStaticText(caja1->GetStaticBox(), wxID_ANY, "Prestamo:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    prestamos = new wxOwnerDrawnComboBox(caja1->GetStaticBox(), kIdPrestamo, "", wxDefaultPosition, wxSize(300, -1), 0,
                                         nullptr, wxCB_READONLY | wxCB_DROPDOWN);
    caja1->Add(prestamos, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(caja1, 0, wxEXPAND | wxALL, 5);

    rejilla = new wxGrid(this, kIdRejilla, wxDefaultPosition, wxSize(860, 300), wxWANTS_CHARS);
    rejilla->CreateGrid(10, kColumnas);
    rejilla->SetRowLabelSize(0);
    rejilla->SetColMinimalAcceptableWidth(0);
    rejilla->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    const std::vector<std::pair<const char*, int>> columnas = {
        {"", 0}, {"No", 30}, {"Fecha", 80}, {"Amortización", 100}, {"Int.Normal", 100}, {"Int.Moratorio", 100},
        {"IVA", 100}, {"Bon.Normal", 100}, {"Bon.Morat.", 100}, {"SubTotal", 100}, {"", 30}};
    for (int c = 0; c < kColumnas; ++c) {
        rejilla->SetColLabelValue(c, wxString::FromUTF8(columnas[c].first));
        rejilla->SetColSize(c, columnas[c].second);
    }
    sizer->Add(rejilla, 1, wxEXPAND);

    auto* caja2 = new wxStaticBoxSizer(wxHORIZONTAL, this);
    caja2->Add(new wxStaticText(caja2->GetStaticBox(), wxID_ANY, "Pago: ", wxDefaultPosition, wxSize(700, -1),
                                wxALIGN_RIGHT),
               0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    pago = new wxTextCtrl(caja2->GetStaticBox(), kIdPago, "", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT | wxTE_READONLY);
    pago->SetMaxLength(12);
    pago->SetMinSize(wxSize(13 * gAnchoCero, -1));
    pago->SetMaxSize(wxSize(13 * gAnchoCero, -1));
    pago->SetBackgroundColour(wxColour(237, 236, 235));
    pago->SetForegroundColour(wxColour(0, 0, 255));
    caja2->Add(pago, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(caja2, 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(sizer);   // as wide as its tool bar
    ajustaAlMostrar(this);

    leerSinError(sqlf("SELECT * from sprestamosvigentes(%li);", cliente_));
    for (int r = 0; !gResultado.fallo() && r < gResultado.rows(); ++r) {
        // OnPrestamo finds the loan by building this same text again, so the two expressions must
        // stay alike.
        entradas_.push_back(fromLatin1(gResultado.value(r, 1)) + " " + dinero(parseMoney(gResultado.value(r, 2))));
        prestamos->Append(entradas_.back());
    }
    gResultado.clear();

    Bind(wxEVT_TOOL, &dlgAbonoIndividual::OnGuardar, this, kIdGuardar);
    Bind(wxEVT_TOOL, &dlgAbonoIndividual::OnBonificar, this, kIdBonificar);
    Bind(wxEVT_COMBOBOX, &dlgAbonoIndividual::OnPrestamo, this, kIdPrestamo);
    rejilla->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgAbonoIndividual::OnGridCellClick, this);
    rejilla->Bind(wxEVT_GRID_CELL_CHANGED, &dlgAbonoIndividual::OnGridCellChange, this);
    poneTeclas(this, {{WXK_F10, kIdGuardar}});
    // Escape and the close box ask before dropping instalments ticked or a rebate applied; the save
    // ends the dialog without asking.
    preguntaAntesDeCerrar(this, [this] { return HayCaptura(); });
}

// Decides whether closing asks first. The save sets guardado_, which answers no at once; otherwise
// an applied authorisation or one ticked row is enough.
bool dlgAbonoIndividual::HayCaptura() const {
    if (guardado_) return false;
    if (abono.autorizacionid > 0) return true;
    for (const auto& r : leeRenglones())
        if (r.marcado) return true;
    return false;
}

dlgAbonoIndividual::~dlgAbonoIndividual() {
    // Closed without adding its payment: the schedule of a payment already in the cart stays.
    if (!guardado_) gMapAmortizaciones = previas_;
}

void dlgAbonoIndividual::OnPrestamo(wxCommandEvent&) {
    Trazar("", prestamos->GetSelection());
    leerSinError(sqlf("SELECT * from sprestamosvigentes(%li);", cliente_));
    for (int r = 0; !gResultado.fallo() && r < gResultado.rows(); ++r) {
        // The combo box holds no loan id, so the entry is matched by its text and the id is taken
        // from column 0 of that row.
        if (fromLatin1(gResultado.value(r, 1)) + " " + dinero(parseMoney(gResultado.value(r, 2))) ==
            prestamos->GetValue()) {
            prestamoElegido = static_cast<long>(gResultado.longValue(r, 0));
            abono.prestamo.clave = gResultado.value(r, 1);
            break;
        }
    }
    gResultado.clear();
    abono.prestamo.prestamoid = static_cast<int>(prestamoElegido);
    abono.autorizacionid = 0;   // a rebate granted for the loan chosen before goes with its grid
    abono.autorizacionclave.clear();
    abono.prestamo.LoadAmortizaciones();
    // Copied before the grid is filled, because leeRenglones takes the paid flags from cargadas_.
    // The copy stays as loaded and is the base for later recalculations.
    cargadas_ = gMapAmortizaciones;
    llenaRejilla();
}

// Rows follow the order of gMapAmortizaciones, which marcaPagos relies on to pair them again. The
// old rows go first, taking their ticks and rebates with them.
void dlgAbonoIndividual::llenaRejilla() {
    if (rejilla->GetNumberRows() > 0) rejilla->DeleteRows(0, rejilla->GetNumberRows());
    const wxColour gris(220, 220, 220);
    int u = 0;
    for (const auto& par : gMapAmortizaciones) {
        const Amortizacion& a = par.second;
        const caja::Adeudo debe = caja::adeudoDe(a);
        if (rejilla->GetNumberRows() < u + 1) rejilla->AppendRows(1);
        rejilla->SetCellValue(u, kColId, wxString::Format("%lli", a.amortizacionid));
        rejilla->SetCellValue(u, kColNo, wxString::Format("%3i", a.noamortizacion));
        rejilla->SetCellValue(u, kColFecha, fromLatin1(blankZeroDate(a.fecha.texto())));
        // What the instalment still owes: a partly paid one its rest, a paid one nothing.
        rejilla->SetCellValue(u, kColCapital, dinero(debe.capital));
        rejilla->SetCellValue(u, kColInteres, dinero(debe.interes));
        rejilla->SetCellValue(u, kColMoratorio, dinero(debe.moratorio));
        for (int c = 0; c < kColMarca; ++c) rejilla->SetReadOnly(u, c);
        for (int c = kColCapital; c <= kColSubtotal; ++c) rejilla->SetCellAlignment(u, c, wxALIGN_RIGHT, wxALIGN_CENTRE);
        if (a.pagada == 1) {
            // Nothing to pay: marked so, without a box to tick.
            rejilla->SetCellValue(u, kColMarca, kPagada);
            rejilla->SetReadOnly(u, kColMarca);
            for (int c = 0; c < kColumnas; ++c) rejilla->SetCellBackgroundColour(u, c, gris);
        } else {
            // The tick box stores 1 when ticked and an empty text when cleared; leeCuenta reads
            // both that and this 0 as not ticked.
            rejilla->SetCellValue(u, kColMarca, "0");
            rejilla->SetCellRenderer(u, kColMarca, new wxGridCellBoolRenderer);
            rejilla->SetCellEditor(u, kColMarca, new wxGridCellBoolEditor);
        }
        std::printf("AmortizacionID %lli %i\n", a.amortizacionid, u);
        ++u;
    }
    // The IVA and subtotal of each row as a tick would make them; "Pago" is what the loan owes.
    auto renglones = leeRenglones();
    caja::recalculaAbono(renglones);
    double total = 0;
    for (size_t i = 0; i < renglones.size(); ++i) {
        rejilla->SetCellValue(static_cast<int>(i), kColIva, dinero(renglones[i].iva));
        rejilla->SetCellValue(static_cast<int>(i), kColSubtotal, dinero(renglones[i].subtotal));
        // Adds up the rows whether ticked or not. The first Recalcular replaces the figure with
        // the sum of the ticked rows.
        total += renglones[i].subtotal;
    }
    pago->ChangeValue(dinero(total));
    ajustaAlContenido(rejilla);
    rejilla->ForceRefresh();
}

std::vector<caja::RenglonAbono> dlgAbonoIndividual::leeRenglones() const {
    std::vector<caja::RenglonAbono> v;
    for (int i = 0; i < rejilla->GetNumberRows(); ++i) {
        caja::RenglonAbono r;
        r.capital = celda(rejilla, i, kColCapital);
        r.interes = celda(rejilla, i, kColInteres);
        r.moratorio = celda(rejilla, i, kColMoratorio);
        r.bonNormal = celda(rejilla, i, kColBonNormal);
        r.bonMoratorio = celda(rejilla, i, kColBonMoratorio);
        // The row number serves as the key into cargadas_, so the schedule's keys must run from 0
        // in row order. A row without an entry counts as unpaid.
        const auto it = cargadas_.find(i);
        r.pagada = it != cargadas_.end() && it->second.pagada == 1;
        r.marcado = !r.pagada && caja::leeCuenta(toLatin1(rejilla->GetCellValue(i, kColMarca))) == 1;
        v.push_back(r);
    }
    return v;
}

// Brings grid, schedule and payment into line with the cells, and returns false when a rebate was
// refused. After a refusal the rows beyond the failing one keep their cells and the sums stop at
// that row, so OnGuardar must not go on.
bool dlgAbonoIndividual::Recalcular() {
    auto renglones = leeRenglones();
    const caja::CalculoAbono c = caja::recalculaAbono(renglones);
    for (int i = 0; i < c.renglones; ++i) {
        const auto& r = renglones[i];
        if (i == c.renglones - 1 && c.errorNormal) rejilla->SetCellValue(i, kColBonNormal, "0.00");
        if (i == c.renglones - 1 && c.errorMoratorio) rejilla->SetCellValue(i, kColBonMoratorio, "0.00");
        std::printf("%f\n", r.iva);
        rejilla->SetCellValue(i, kColIva, dinero(r.iva));
        rejilla->SetCellValue(i, kColSubtotal, dinero(r.subtotal));
    }
    if (c.errorNormal)
        muestraError(this, "La cantidad bonificada de Interes Normal es incorrecta, Verifique !!!");
    if (c.errorMoratorio)
        muestraError(this, "La cantidad bonificada de Interes Moratorio es incorrecta, Verifique !!!");
    // Rows beyond a failing one were not worked out; cutting them off keeps marcaPagos from
    // entering payments for them.
    renglones.resize(c.renglones);
    // Only the rows ticked now change their instalments; the others are as the server gave them.
    gMapAmortizaciones = cargadas_;
    caja::marcaPagos(gMapAmortizaciones, renglones);
    pago->ChangeValue(dinero(c.total));
    caja::asignaCalculo(abono, c);
    rejilla->ForceRefresh();
    return !c.error();
}

// Recalculates from the cells as they stand before the grid acts on the click; Skip then lets the
// grid select or edit the cell.
void dlgAbonoIndividual::OnGridCellClick(wxGridEvent& event) {
    Recalcular();
    event.Skip();
}

void dlgAbonoIndividual::OnGridCellChange(wxGridEvent& event) {
    PermisoModulo permiso;
    if (permiso.Check(gSerieUsuario, 315) == 1) {
        Recalcular();
    } else {
        muestraError(this, L"No tiene acceso a la opción !!!");
        // SetCellValue sends no change event, so this loop does not call the handler again.
        for (int i = 0; i < rejilla->GetNumberRows(); ++i) {
            rejilla->SetCellValue(i, kColBonNormal, "0.00");
            rejilla->SetCellValue(i, kColBonMoratorio, "0.00");
        }
    }
    event.Skip();
}

void dlgAbonoIndividual::OnBonificar(wxCommandEvent&) {
    // Cleared first so that a prompt closed without an authorisation is not taken for an earlier
    // one at the test below.
    gAutorizacionID = 0;
    Trazar("Realizar Bonificacion");
    std::string tecleada;   // the server shows a teller no key: the payment spends it with the one typed
    {
        // The prompt says which loan's interest is rebated and what the loan owes of it today, as
        // the balance inquiry (F8) shows it: instalments not yet due owe no interest yet.
        const wxString texto = prestamos->GetValue();
        wxString porQue = L"La bonificación de intereses del préstamo " + texto.BeforeFirst(' ') + L" requiere autorización";
        AdeudoAlDia debe;
        if (prestamoElegido > 0 && adeudoAlDia(cliente_, prestamoElegido, debe))
            porQue += L" (adeuda interés normal " + dinero(debe.interes) + " y moratorio " + dinero(debe.moratorio) + ")";
        dlgPideAutorizacion pide(this, prestamoElegido > 0 ? porQue : wxString());
        pide.ShowModal();
        tecleada = pide.autorizacion.clave;
    }
    if (gAutorizacionID <= 0 || tecleada.empty()) return;
    Autorizacion a;
    a.Clear();
    a.autorizacionid = gAutorizacionID;
    try {
        a.Select();
        // The authorisation must name the chosen loan and have estatus 0. This is checked before
        // abono or the grid changes, so a refusal leaves the payment as it was.
        if (a.prestamoid != prestamoElegido || a.estatus != 0) {
            muestraError(this, L"El no de autorización no corresponde al presatamo, Verifique !!!");
            return;
        }
        if (a.autorizacionid == abono.autorizacionid) {
            muestraError(this, L"La autorización ya se aplicó a este abono");
            return;
        }
    } catch (const ErrorZafre& e) {
        // Nothing spent, nothing rebated.
        muestraFallo(this, e);
        return;
    }
    // Spent by the registration, in the folio's own transaction: a payment never registered
    // leaves the key unused.
    abono.autorizacionid = a.autorizacionid;
    abono.autorizacionclave = tecleada;
    auto renglones = leeRenglones();
    const auto escritos = caja::reparteBonificacion(renglones, a.interesnormal, a.interesmoratorio);
    for (size_t i = 0; i < renglones.size(); ++i) {
        const int fila = static_cast<int>(i);
        if (escritos[i].first) rejilla->SetCellValue(fila, kColBonNormal, dinero(renglones[i].bonNormal));
        if (escritos[i].second) rejilla->SetCellValue(fila, kColBonMoratorio, dinero(renglones[i].bonMoratorio));
    }
    Recalcular();
}

void dlgAbonoIndividual::OnGuardar(wxCommandEvent&) {
    if (prestamoElegido < 1) {
        muestraError(this, L"Seleccione el préstamo, Verifique !!!");
        return;
    }
    // Fills abono and the global schedule from the present cells, so it must come before the
    // payment is added. On a refused rebate the message has been shown and the dialog stays open.
    if (!Recalcular()) return;
    bool alguna = false;
    for (int i = 0; i < rejilla->GetNumberRows(); ++i)
        alguna |= caja::leeCuenta(toLatin1(rejilla->GetCellValue(i, kColMarca))) == 1;
    if (!alguna) {
        muestraError(this, L"Marque las amortizaciones que se pagan, Verifique !!!");
        return;
    }
    // An individual payment takes key 1, so a cart that already has a payment there, a group one
    // included, refuses another. Recalcular has replaced the global schedule by now; the
    // destructor puts the earlier one back if the teller gives up.
    if (gMapAbonos.count(1) > 0) {
        muestraError(this, L"Ya hay un abono en la transacción: regístrela antes de capturar otro abono individual");
        return;
    }
    abono.clienteid = cliente_;
    abono.prestamoid = prestamoElegido;
    abono.idAuxiliar = 0;
    abono.idAuxiliar2 = 0;
    abono.serie = gSerieUsuario.substr(0, Abono::kSerie);
    abono.SetFecha(Fecha::Today());
    abono.clave = clave_.substr(0, Abono::kClave);
    // What was ticked and rebated, so that the payment can be worked out again should the day
    // change before the cart is registered.
    abono.pagadas.clear();
    const auto renglones = leeRenglones();
    for (size_t i = 0; i < renglones.size(); ++i) {
        const auto it = cargadas_.find(static_cast<int>(i));
        if (renglones[i].marcado && it != cargadas_.end())
            abono.pagadas.push_back({it->second.amortizacionid, renglones[i].bonNormal, renglones[i].bonMoratorio});
    }
    std::printf("%f %f %f %f %f\n", abono.capital, abono.interesnormal, abono.interesmoratorio, abono.iva, abono.total);
    std::printf("Total amortizacion -- %zu\n", gMapAmortizaciones.size());
    gMapAbonos.emplace(1, abono);
    std::printf("total en transaccion -- %zu\n", gMapAmortizaciones.size());
    // Set before the dialog ends: from here on HayCaptura reports nothing to lose and the
    // destructor leaves this payment's schedule in place.
    guardado_ = true;
    EndDialog(wxID_OK);
}
