// The controls a report dialog chooses its rows with, and what each choice sends to the server:
// the branch selector ("<CONSOLIDADO>" and the cached branches), the user or promoter selector
// ("<TODOS>" and cached users), the date pickers, and the labelled rows that hold them.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <string>

class Usuario;
class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;
class wxSizer;
class wxTextCtrl;
class wxWindow;

extern const wxString kConsolidado;   // "<CONSOLIDADO>": every branch
extern const wxString kTodos;         // "<TODOS>": every user or promoter

// A read-only drop-down list of `opciones`, `ancho` pixels wide, with the shared button pictures.
// Nothing is shown until an entry is chosen.
wxOwnerDrawnComboBox* CrearLista(wxWindow* padre, int id, int ancho, const wxArrayString& opciones);

// "<CONSOLIDADO>" then the names of the cached branches in id order, showing the login branch.
wxOwnerDrawnComboBox* CrearSelectorSucursal(wxWindow* padre, int id, int ancho = 200);
// The id of the cached branch whose name is the text (the last one when several share it); 0 for
// "<CONSOLIDADO>" and for a name no branch has.
int SucursalElegida(const wxString& texto);
// The same where two cached branches share the name: the first in id order (the lowest id) wins.
int SucursalPorNombre(const wxString& texto);
// Which of two cached branches of one name a report sends: the higher id (SucursalElegida above)
// or the lower one (the cash count and the cash-desk reports).
enum class EmpateSucursal { MayorId, MenorId };
int SucursalElegida(const wxString& texto, EmpateSucursal empate);

// The id of the first cached branch in id order whose name is the text without regard to case (the
// prevention reports show the login branch upper-cased); 0 for "<CONSOLIDADO>" and for a name no
// branch has.
int SucursalElegidaSinMayusculas(const wxString& texto);

// Whether the branch a row of a cross-branch list names is the session's: the login branch, or a
// cached branch whose schema is the one the session works in. Ids repeat between branches, so a
// row of any other branch must never be opened, printed or written by its id in the session.
bool EsSucursalDeSesion(int id);
// The name of a cached branch, or its id as text when the cache does not hold it.
wxString NombreSucursal(int id);
// Whether a row of a cross-branch list may be opened here (EsSucursalDeSesion); when not, traces
// it and tells the user whose it is: `que` names the row with its article ("El movimiento 12",
// "La póliza 7"), `femenino` agrees the verb ("ábrala"): "La póliza 7 es de la sucursal SUR:
// ábrala en una sesión de esa sucursal".
bool AbribleEnLaSesion(wxWindow* padre, int sucursal, const wxString& que, bool femenino = false);

// "<TODOS>" then "<series> <name>" of every cached user, in series order, that `incluye` accepts.
wxOwnerDrawnComboBox* CrearSelectorUsuario(wxWindow* padre, int id, int ancho,
                                           const std::function<bool(const Usuario&)>& incluye);
// The users of the login branch.
bool UsuarioDeLaSucursal(const Usuario& u);
// What a user entry sends: its text up to the first blank, the series ("<TODOS>" and the empty
// text of an untouched selector stay as they are).
wxString SerieElegida(const wxString& texto);

// A date picker at today's date that takes dates from 1900-01-01 on, 14 widths of "0" wide (as
// both its smallest and largest width), or as wide as the toolkit needs to show a whole date.
wxDatePickerCtrl* CrearSelectorFecha(wxWindow* padre, int id);
// The picker's date for the server ("%04d-%02d-%02d") and for titles ("%02d/%02d/%04d").
std::string FechaServidor(const wxDatePickerCtrl* fecha);
wxString FechaTitulo(const wxDatePickerCtrl* fecha);
// The picker's date as a date of the records (1 January 1900 when it has none), and a record's
// date shown in the picker (1 January 1900 for a date before it or an invalid one).
class Fecha;
Fecha FechaElegida(const wxDatePickerCtrl* fecha);
void MuestraFecha(wxDatePickerCtrl* selector, const Fecha& fecha);

// A text field wide enough for `ceros` characters "0" taking at most `maximo` digits, preset to
// `valor` written with "%i" (the year and period of the reports).
wxTextCtrl* CrearTextoNumero(wxWindow* padre, int id, int ceros, int maximo, int valor);

// Adds a label (right-aligned) and its control to a flex-grid row, both vertically centred with
// a 2-pixel border; a label without a control takes an empty cell with it.
void AgregarCampo(wxSizer* rejilla, wxWindow* padre, const wxString& etiqueta, wxWindow* control);
