// A date field that never turns a typed date it cannot read into another one. The toolkit's
// picker puts its last good date back (today, for a new field) when the text typed is not a real
// date, such as 31/02/2026, and says nothing. Guarded, the field keeps what was typed, says why it
// is refused and takes the focus back; a save or a report's fill finds the field first.
#pragma once

#include <wx/string.h>

class wxDatePickerCtrl;
class wxTextCtrl;
class wxWindow;

// Keeps the typed text of a picker whose text is not a real date when the focus leaves it, shows
// the reason and returns the focus to it. Every date field of the program is guarded once, where
// it is created.
void VigilaFecha(wxDatePickerCtrl* fecha);

// The text box a picker is typed in (nullptr where the toolkit's picker has none).
wxTextCtrl* TextoDeFecha(const wxDatePickerCtrl* fecha);

// True when the picker's text is a real date written as the picker writes them (day/month/year
// under the program's Spanish locale); blanks around it are allowed.
bool FechaEscritaValida(const wxDatePickerCtrl* fecha);

// Why the picker's text is refused: "La fecha "31/02/2026" no existe: escríbala como DD/MM/AAAA".
wxString MotivoFechaInvalida(const wxDatePickerCtrl* fecha);

// The first date field within the window (its children, at any depth) whose text is not a real
// date, or nullptr.
wxDatePickerCtrl* fechaInvalida(wxWindow* ventana);
