// What the loan application dialogs share on their screens: dates between pickers and records,
// money in text fields, the colours of the application's fields and the cached catalogues'
// texts.
#pragma once

#include <wx/datectrl.h>
#include <wx/textctrl.h>

#include "Caches.h"
#include "Forma.h"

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

}  // namespace campos_prestamo
