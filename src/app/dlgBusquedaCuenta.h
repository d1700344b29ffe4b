// The account search: the ledger accounts the server matches with a typed text; a double click
// returns the account number in gCuentaContable, which is never cleared (a search closed without
// a choice leaves the previous one there).
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxGrid;
class wxGridEvent;
class wxKeyEvent;

extern wxString gCuentaContable;

class dlgBusquedaCuenta : public wxDialog {
public:
    explicit dlgBusquedaCuenta(wxWindow* parent);
    ~dlgBusquedaCuenta() override;

    // Tool 0: asks for the text ("Texto a Buscar:") and, on OK, searches it.
    void OnBuscar(wxCommandEvent& event);
    // F1: the help book at the dialog's section.
    void OnAyuda(wxCommandEvent& event);
    void OnCellLeftClick(wxGridEvent& event);
    // The account of the row of the click that began the double click becomes the choice and the
    // dialog closes.
    void OnCellLeftDClick(wxGridEvent& event);
    // Enter in the grid is only traced.
    void OnKeyDown(wxKeyEvent& event);
    // Reloads the account-search cache with the pattern (ISO-8859-1, as typed) and lists it in
    // account-number order.
    void FillGrid(const std::string& patron);

    enum { kIdBuscar = 0, kIdAyuda = 1 };

    wxGrid* grid;
    int fila = -1;   // the row of the last single click
};

