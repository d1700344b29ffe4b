// What the loan application dialogs share on their screens: dates between pickers and records,
// money in text fields, the colours of the application's fields and the cached catalogues'
// texts.
#pragma once

#include <wx/datectrl.h>
#include <wx/textctrl.h>

#include "Caches.h"
#include "Forma.h"
#include "Prestamo.h"

class wxCheckBox;
class wxGrid;

namespace campos_prestamo {

const wxColour kAmarillo(255, 255, 200);
const wxColour kGris(237, 236, 235);

inline Fecha fechaDe(const wxDatePickerCtrl* picker) {
    const wxDateTime d = picker->GetValue();
    return Fecha(d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay());
}
inline wxDateTime fechaWx(const Fecha& f) {
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(f.dia()), static_cast<wxDateTime::Month>(f.mes() - 1),
                      f.anio());
}
inline wxString dinero(double valor) { return wxString::FromUTF8(formatMoney(valor)); }
inline double importe(const wxString& texto) { return parseMoney(toLatin1(texto)); }
inline int entero(const wxString& texto) { return static_cast<int>(enteroDe(texto)); }

inline wxString textoEstatus(const EstatusPrestamo& e) { return fromLatin1(e.descripcion); }
inline wxString textoFinalidad(const Finalidad& f) { return fromLatin1(f.descripcion); }
inline wxString textoCondicion(const CondicionPago& c) { return fromLatin1(c.descripcion); }
inline wxString textoProducto(const Productoa& p) { return fromLatin1(p.descripcion); }
inline wxString textoUsuario(const Usuario& u) { return fromLatin1(u.nombre); }

// A text the user cannot type in: grey, blue (or the colour given) text.
wxTextCtrl* soloLectura(wxTextCtrl* campo, const wxColour& texto = wxColour(0, 0, 255));
// A grid of the applications: no rows, the columns with their widths, labels left-aligned.
wxGrid* creaGrid(wxWindow* padre, const wxSize& tamano, std::initializer_list<std::pair<wxString, int>> columnas);
// The number of instalments or the period counts as missing when empty or exactly "0".
bool falta(const wxTextCtrl* campo);

// The terms both applications share, as their controls hold them.
struct CamposPlazo {
    wxTextCtrl *noAmortizaciones, *periodoDias, *pagosGracia, *meses, *diaPago, *tasaNormal, *tasaMoratoria;
    wxCheckBox *quincenal, *expediente;
    wxDatePickerCtrl *fecha, *fechaEntrega, *fechaVencimiento, *fechaPrimerPago;

    // The loan's terms into the controls (the period field enabled and yellow when `periodo`).
    void desdeModelo(const Prestamo& p, bool periodo) const;
    // The controls into the loan, each through the setter rule.
    void aModelo(Prestamo& p) const;
    // Maturity and first payment from the delivery date, the instalments and the period.
    void calculaFechas() const;
    // A new delivery date: the dates computed again, or the user told which value is missing.
    void entregaCambiada(wxWindow* padre) const;
};

}  // namespace campos_prestamo
