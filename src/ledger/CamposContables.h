// The fields the accounting dialogs share. A ledger-account field is a read-only selector over
// the account cache, each entry the account number, one blank and the first 40 characters of its
// name, with its "Buscar" tool beside it; the account a field names is its text up to the first
// blank.
#pragma once

#include <wx/odcombo.h>
#include <wx/string.h>

#include <functional>
#include <string>

#include "Catalogo.h"
#include "Forma.h"

// The text of an account in the selectors: "<number> <first 40 characters of the name>".
wxString textoCuenta(const Catalogo& cuenta);

// The account a selector's text names: the text cut before its first blank (the whole text when it
// has none), as the 8-bit text the records hold.
std::string cuentaDeTexto(const wxString& texto);

// After the label, the account selector (`pixeles` wide, -1 the toolkit's width) and a small
// toolbar with the "Buscar" picture tool `idBuscar`, in one row of the frame. Nothing is shown at
// first.
wxOwnerDrawnComboBox* campoCuenta(MarcoCampos& marco, const wxString& etiqueta, int id, int pixeles, int idBuscar);

// "Buscar": the account search, modal; then its result (gCuentaContable) goes into the
// selector's text, whether or not an account was chosen this time.
void buscaCuenta(wxWindow* padre, wxOwnerDrawnComboBox* selector);

// A multi-line field of a fixed width in pixels (minimum and maximum).
void anchoFijo(wxTextCtrl* campo, int pixeles);

// The id of the first cached branch (in id order) whose name is the text; 0 when none is
// ("<CONSOLIDADO>", or a text no branch has), which the server refuses where a branch is needed.
int sucursalDeTexto(const wxString& texto);

// A field the form fills itself, shown grey with blue text (the voucher's series and number).
void campoFijo(wxTextCtrl* campo);

// The write of a dialog that closes after it: `escritura` runs in one transaction; a refusal rolls
// it back and is shown, and the dialog stays open; otherwise "Registro Exitoso" and the dialog closes.
void registraYCierra(wxDialog* dialogo, const std::function<void()>& escritura);
