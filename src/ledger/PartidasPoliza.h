// The lines of the journal voucher being edited, as the voucher editor and the bank movement
// editor show them: a toolbar (" Nuevo", " Editar", " Eliminar"), the grid of the lines of
// gMapMoviPoliza not deleted, and the footer with the debit and credit totals. A line's row number
// is its position among the lines not deleted, counted from 0 in key order; the grid writes it in
// its hidden column 0 and the line editor (dlgMoviPoliza) receives it. The actions act on the
// row of the last left click (row 0 at first).
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "Poliza.h"

class wxGrid;
class wxGridEvent;
class wxKeyEvent;

class PartidasPoliza {
public:
    enum { kIdEditar = 10008, kIdNuevo = 10009, kIdEliminar = 10010 };
    static constexpr int kFilasMinimas = 14;

    // Builds the section in `dialogo`, added to `destino`, over the dialog's voucher record, and
    // binds its tools (Insert and Delete are the dialog's keys for kIdNuevo and kIdEliminar).
    PartidasPoliza(wxDialog* dialogo, wxSizer* destino, Poliza& poliza);

    // The key in gMapMoviPoliza of the line shown at a row, or -1 when no line is shown there.
    static int claveDeFila(int fila);

    // Fills the grid and the totals from gMapMoviPoliza.
    void Llenar();

    void OnNuevo(wxCommandEvent& event);
    void OnEditar(wxCommandEvent& event);
    void OnEliminar(wxCommandEvent& event);
    void OnCeldaClick(wxGridEvent& event);
    void OnCeldaDobleClick(wxGridEvent& event);
    void OnTecla(wxKeyEvent& event);

    wxGrid* grid = nullptr;
    wxTextCtrl* totalCargos = nullptr;
    wxTextCtrl* totalAbonos = nullptr;
    int filaActual = 0;
    int columnaActual = 0;
    // The key of a line " Eliminar" refuses (the bank line of a bank movement's voucher); -1 none.
    int claveFija = -1;

private:
    // Whether the current row shows a line (its column 0 holds a row number).
    bool filaConPartida() const;
    // The line editor for a row, or -1 for a new line; the grid is filled again afterwards.
    void abreEditor(int fila);

    wxDialog* dialogo_;
    Poliza& poliza_;
};
