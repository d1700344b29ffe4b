// "poliza.pdf": one journal voucher with its lines and totals, printed from the voucher list
// (the row's voucher id; an "ELABORO:"/"MODIFICO:" row closes the table) or from the bank
// movement list (the row's movement id; the author's name at the foot of the last page).
#pragma once

#include <wx/window.h>

class wxGrid;

enum class VariantePoliza { Lista, Banco };

// Prints the voucher of a list's row (its column 0 holds the voucher or movement id). No row
// chosen, or a row past the grid's end, shows "Seleccione el registro a Editar"; a voucher the
// server does not find is said so and nothing is printed.
void imprimePoliza(wxWindow* padre, wxGrid* grid, int fila, VariantePoliza variante);
