// Result rows that come in equal blocks, one block per column (a statement of every branch side
// by side): block k fills column k + 1, the first block also gives the labels of column 0.
#pragma once

#include "DialogoReporte.h"
#include "Reportes.h"

// Spreads `filas` (label, amount, …) over `bloques` columns: the block size is the number of rows
// divided by `bloques`, rounded down; row i lands in grid row i mod size of column 1 + i div size.
// Rows beyond the last column are dropped. No column, or fewer rows than columns, gives no row.
// Each grid row has 1 + `bloques` texts.
ReportRowArray RepartirBloques(const ReportRowArray& filas, int bloques);

#include <wx/arrstr.h>

#include <vector>

// The names of the active branches in the server's order ("select * from ssucursal(NULL) where
// estatus=1;", traced): the columns of a statement by branch, read once when its dialog is built.
// A refused query gives none, its text traced.
wxArrayString SucursalesActivas();

// The CSV heading of a statement by branch: an empty field for the labels, then the name of each
// branch column (the branches active when the dialog was built, whose figures the columns hold)
// followed by "|", so the heading begins and ends with a separator.
wxString EncabezadoSucursales(const std::vector<DialogoReporte::Columna>& columnas);
