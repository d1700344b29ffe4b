// The grid of the periods dialog and the fiscal-year dialog: one row per branch as the server
// lists it ("ID.", "Sucursal", "PeriodoID", "Ejercicio", "Periodo", "Estatus") and a "Procesar"
// tick box, unticked after every fill.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Forma.h"

class wxGrid;

enum ColumnaPeriodo { kColSucursal = 0, kColNombre, kColPeriodoID, kColEjercicio, kColPeriodo, kColEstatus, kColProcesar };

wxGrid* creaRejillaPeriodos(wxWindow* padre);

// Runs the listing (traced; a refused one leaves the grid empty) and fills the grid with it.
void llenaRejillaPeriodos(wxGrid* grid, const std::string& sql);

// The rows whose "Procesar" box is ticked, first to last.
std::vector<int> filasMarcadas(wxGrid* grid);

// The integer of a cell.
int enteroCelda(wxGrid* grid, int fila, int columna);

// The shape of both dialogs: a toolbar whose first tool refreshes the listing (F2), a frame of
// fields, the grid, and F1 for the help section of the periods.
class DialogoPeriodos : public wxDialog {
public:
    wxGrid* grid = nullptr;
    void LlenaGrid() { llenaRejillaPeriodos(grid, Listado()); }

protected:
    DialogoPeriodos(wxWindow* parent, const wxString& titulo);
    // Builds the toolbar (its first tool refreshes), the frame `campos` fills, and the grid.
    void construye(std::initializer_list<Herramienta> herramientas, int idActualizar, int idAyuda,
                   const std::function<void(MarcoCampos&)>& campos);
    // The listing's statement for the fields as they are now.
    virtual std::string Listado() const = 0;
};
