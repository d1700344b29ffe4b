// The grid of the periods dialog and the fiscal-year dialog: one row per branch as the server
// lists it ("ID.", "Sucursal", "PeriodoID", "Ejercicio", "Periodo", "Estatus") and a "Procesar"
// tick box, unticked after every fill.
#pragma once

#include <string>
#include <vector>

class wxGrid;
class wxWindow;

enum ColumnaPeriodo { kColSucursal = 0, kColNombre, kColPeriodoID, kColEjercicio, kColPeriodo, kColEstatus, kColProcesar };

wxGrid* creaRejillaPeriodos(wxWindow* padre);

// Runs the listing (traced; a refused one leaves the grid empty) and fills the grid with it.
void llenaRejillaPeriodos(wxGrid* grid, const std::string& sql);

// The rows whose "Procesar" box is ticked, first to last.
std::vector<int> filasMarcadas(wxGrid* grid);

// The integer of a cell.
int enteroCelda(wxGrid* grid, int fila, int columna);
