#include "CampoFecha.h"

#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "Forma.h"

namespace {

// The format the picker reads and writes: the locale's short date with the century.
wxString formatoFecha() {
    wxString formato = wxLocale::GetInfo(wxLOCALE_SHORT_DATE_FMT);
    if (formato.empty()) formato = "%d/%m/%Y";
    formato.Replace("%y", "%Y");
    return formato;
}

// The same format as the user reads it: DD/MM/AAAA.
wxString formatoLegible() {
    wxString legible = formatoFecha();
    legible.Replace("%d", "DD");
    legible.Replace("%m", "MM");
    legible.Replace("%Y", "AAAA");
    return legible;
}

wxString textoEscrito(const wxDatePickerCtrl* fecha) {
    const wxTextCtrl* texto = TextoDeFecha(fecha);
    return texto ? texto->GetValue().Strip(wxString::both) : wxString();
}

}  // namespace

wxTextCtrl* TextoDeFecha(const wxDatePickerCtrl* fecha) {
    for (wxWindow* hijo : fecha->GetChildren())
        if (auto* combo = dynamic_cast<wxComboCtrl*>(hijo)) return combo->GetTextCtrl();
    return nullptr;
}

bool FechaEscritaValida(const wxDatePickerCtrl* fecha) {
    if (!TextoDeFecha(fecha)) return true;
    const wxString texto = textoEscrito(fecha);
    wxDateTime d;
    wxString::const_iterator fin;
    return d.ParseFormat(texto, formatoFecha(), &fin) && fin == texto.end() && d.IsValid();
}

wxString MotivoFechaInvalida(const wxDatePickerCtrl* fecha) {
    const wxString texto = textoEscrito(fecha);
    if (texto.empty()) return L"No ha escrito la fecha: escríbala como " + formatoLegible();
    return L"La fecha \"" + texto + L"\" no existe: escríbala como " + formatoLegible();
}

wxDatePickerCtrl* fechaInvalida(wxWindow* ventana) {
    for (wxWindow* hijo : ventana->GetChildren()) {
        if (auto* fecha = dynamic_cast<wxDatePickerCtrl*>(hijo)) {
            if (fecha->IsEnabled() && !FechaEscritaValida(fecha)) return fecha;
            continue;
        }
        if (wxDatePickerCtrl* dentro = fechaInvalida(hijo)) return dentro;
    }
    return nullptr;
}

void VigilaFecha(wxDatePickerCtrl* fecha) {
    wxTextCtrl* texto = TextoDeFecha(fecha);
    if (!texto) return;
    // Asked before the picker's own handler, which then puts the last good date in the text: the
    // typed text is put back once the focus has moved. The reason is shown only when the focus went
    // to another field of the same window (not to a message box, the drop-down calendar or another
    // program).
    texto->Bind(wxEVT_KILL_FOCUS, [fecha, texto](wxFocusEvent& ev) {
        ev.Skip();
        if (FechaEscritaValida(fecha)) return;
        const wxString escrito = texto->GetValue();
        wxWindow* destino = ev.GetWindow();
        const bool avisa = destino && wxGetTopLevelParent(destino) == wxGetTopLevelParent(fecha);
        fecha->CallAfter([fecha, texto, escrito, avisa] {
            texto->ChangeValue(escrito);
            if (!avisa || !fecha->IsShownOnScreen()) return;
            muestraError(wxGetTopLevelParent(fecha), MotivoFechaInvalida(fecha));
            texto->SetFocus();
            texto->SelectAll();
        });
    });
}
