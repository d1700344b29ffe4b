/*
 * Builds the alert, queries the pending payments during construction and lets AbrirAlerta decide
 * from the row count whether to show it. The global gAlertaMostrada is cleared here when the fill
 * finds nothing and again whenever the dialog is destroyed, so it does not stay set after an alert
 * has ended.
 */
#include "dlgAlerta.h"

#include "Anchos.h"

#include <wx/sizer.h>

#include "Forma.h"
#include "Registro.h"
#include "Sesion.h"
#include "Valores.h"

dlgAlerta::dlgAlerta(wxWindow* parent, const std::string& serie_)
    : wxDialog(parent, wxID_ANY, "*** ALERTA DE COBRANZA ***", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      serie(serie_) {
    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    grid->CreateGrid(0, 0);
    grid->AppendRows(1);
    grid->AppendCols(7);
    const struct {
        const char* titulo;
        int ancho;
    } columnas[] = {{"GRUPO", 200}, {"HORA", 60}, {"GESTOR", 200}, {"CAPITAL", 100},
                    {"INTERES", 100}, {"IVA", 100}, {"TOTAL", 100}};
    for (int c = 0; c < 7; ++c) {
        grid->SetColLabelValue(c, columnas[c].titulo);
        grid->SetColSize(c, columnas[c].ancho);
    }
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    // Filled before the sizer measures the grid, so the window's size takes the actual rows into
    // account.
    LlenaGrid();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND);
    SetSizer(sizer);
    sizer->Fit(this);
    ajustaAlMostrar(this);
    sizer->SetSizeHints(this);
    Centre();
}

dlgAlerta::~dlgAlerta() { gAlertaMostrada = false; }

void dlgAlerta::LlenaGrid() {
    Trazar("Llena Grid");
    Resultado& r = leerSinError(sqlf("select * from ralerta('%s','%s');", esc(serie).c_str(),
                                     blankZeroDate(Fecha::Today().texto()).c_str()));
    // A failed query counts as no rows, so it leads to the same quiet end as a day without pending
    // payments.
    filas_ = r.fallo() ? 0 : r.rows();
    Trazar("Cantidad de Pagos Pendientes   ", filas_);
    for (int f = 0; f < filas_; ++f) {
        // The constructor already made one row, so three payments append only two.
        if (grid->GetNumberRows() < f + 1) grid->AppendRows(1);
        for (int c = 0; c < 7; ++c) {
            // The first three columns are plain texts; the other four are amounts, reformatted and
            // aligned right.
            if (c < 3) {
                grid->SetCellValue(f, c, fromLatin1(r.value(f, c)));
            } else {
                grid->SetCellValue(f, c, fromLatin1(reformatMoney(r.value(f, c))));
                grid->SetCellAlignment(f, c, wxALIGN_RIGHT, wxALIGN_CENTRE);
            }
            grid->SetCellBackgroundColour(f, c, wxColour(255, 0, 0));
            grid->SetCellTextColour(f, c, wxColour(255, 255, 0));
        }
    }
    grid->EnableEditing(false);
    grid->ForceRefresh();
    if (filas_ == 0) gAlertaMostrada = false;
}

// The dialog lives on the stack, so its destructor runs on return, shown or not.
void AbrirAlerta(wxWindow* padre, const std::string& serie) {
    dlgAlerta alerta(padre, serie);
    // Nothing pending any more (or the query failed): the alert is not shown.
    if (alerta.TieneFilas()) alerta.ShowModal();
}
