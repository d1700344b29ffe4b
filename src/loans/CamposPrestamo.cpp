/*
 * Moves the terms of a loan between its record and the controls of the application dialogs, and
 * builds the read-only fields and grids they use. desdeModelo and aModelo mirror each other, so a
 * term added to one needs its counterpart in the other. entregaCambiada checks the two numbers the
 * plan depends on before calculaFechas writes the maturity and first payment into their pickers;
 * the loan itself sees those dates when aModelo runs.
 */
#include "CamposPrestamo.h"

#include <wx/checkbox.h>
#include <wx/grid.h>

#include "ReglasPrestamo.h"

namespace campos_prestamo {

// Returns the same control, so a field can be created and made read-only in one expression.
wxTextCtrl* soloLectura(wxTextCtrl* campo, const wxColour& texto) {
    campo->SetEditable(false);
    campo->SetBackgroundColour(kGris);
    campo->SetForegroundColour(texto);
    return campo;
}

// The parent window owns the grid and destroys it. The order of the pairs is the order of the
// columns.
wxGrid* creaGrid(wxWindow* padre, const wxSize& tamano, std::initializer_list<std::pair<wxString, int>> columnas) {
    auto* g = new wxGrid(padre, wxID_ANY, wxDefaultPosition, tamano, wxWANTS_CHARS);
    g->CreateGrid(0, static_cast<int>(columnas.size()));
    g->SetRowLabelSize(0);
    g->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    // Has to come before the widths are set: wxGrid holds columns to a minimum acceptable width,
    // and 0 lets a column be given no width and so stay hidden.
    g->SetColMinimalAcceptableWidth(0);
    int c = 0;
    for (const auto& [titulo, ancho] : columnas) {
        g->SetColLabelValue(c, titulo);
        g->SetColSize(c++, ancho);
    }
    return g;
}

bool falta(const wxTextCtrl* campo) {
    const wxString v = campo->GetValue().Upper();
    return v.empty() || v == "0";
}

// ChangeValue, unlike SetValue, sends no text event, so filling the text fields does not set off
// the handlers for typing.
void CamposPlazo::desdeModelo(const Prestamo& p, bool periodo) const {
    noAmortizaciones->ChangeValue(wxString::Format("%i", p.noAmortizaciones));
    periodoDias->ChangeValue(wxString::Format("%i", p.periodoDias));
    periodoDias->SetBackgroundColour(kAmarillo);
    periodoDias->Enable(periodo);
    pagosGracia->ChangeValue(wxString::Format("%i", p.pagosGracia));
    meses->ChangeValue(wxString::Format("%i", p.meses));
    diaPago->ChangeValue(wxString::Format("%i", p.diaPago));
    quincenal->SetValue(p.quincenal);
    expediente->SetValue(p.expedienteCompleto);
    fecha->SetValue(fechaWx(p.fecha));
    fechaEntrega->SetValue(fechaWx(p.fechaEntrega));
    fechaVencimiento->SetValue(fechaWx(p.fechaVencimiento));
    fechaPrimerPago->SetValue(fechaWx(p.fechaPrimerPago));
    tasaNormal->ChangeValue(dinero(p.tasaNormal));
    tasaMoratoria->ChangeValue(dinero(p.tasaMoratoria));
}

void CamposPlazo::aModelo(Prestamo& p) const {
    p.SetUsuario(gSerieUsuario);
    p.Asigna(p.noAmortizaciones, entero(noAmortizaciones->GetValue()));
    p.Asigna(p.periodoDias, entero(periodoDias->GetValue()));
    p.Asigna(p.pagosGracia, entero(pagosGracia->GetValue()));
    p.Asigna(p.meses, entero(meses->GetValue()));
    p.Asigna(p.diaPago, entero(diaPago->GetValue()));
    p.Asigna(p.quincenal, quincenal->GetValue());
    p.Asigna(p.expedienteCompleto, expediente->GetValue());
    p.SetFecha(fechaDe(fecha));
    p.SetFechaEntrega(fechaDe(fechaEntrega));
    p.SetFechaVencimiento(fechaDe(fechaVencimiento));
    p.SetFechaPrimerPago(fechaDe(fechaPrimerPago));
    p.Asigna(p.tasaNormal, importe(tasaNormal->GetValue()));
    p.Asigna(p.tasaMoratoria, importe(tasaMoratoria->GetValue()));
    p.Asigna(p.moneda, 1);
}

void CamposPlazo::calculaFechas() const {
    // The leading :: is needed, since the member of the same name hides the free function.
    // Delivery on 1 March with 4 instalments of 7 days gives a first payment on 8 March and
    // maturity on 29 March.
    const FechasPlan f = ::calculaFechas(fechaDe(fechaEntrega), entero(noAmortizaciones->GetValue()),
                                         entero(periodoDias->GetValue()));
    fechaVencimiento->SetValue(fechaWx(f.vencimiento));
    fechaPrimerPago->SetValue(fechaWx(f.primerPago));
}

// Stops at the first missing value, so one message is shown at a time and both dates stay as they
// were.
void CamposPlazo::entregaCambiada(wxWindow* padre) const {
    if (falta(noAmortizaciones)) {
        avisa(padre, "No ha especificado el No. de Amortizaciones", L"Información");
        return;
    }
    if (falta(periodoDias)) {
        avisa(padre, "No ha especificado el Periodo de Pago", L"Información");
        return;
    }
    calculaFechas();
}

}  // namespace campos_prestamo
