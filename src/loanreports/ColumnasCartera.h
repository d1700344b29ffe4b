// What the portfolio reports share: the columns of the two regulatory files (the credit-bureau
// extract and the loan analytic file), the entries of the loan selectors from the caches, and the
// row number the balances report puts before each row.
#pragma once

#include <wx/arrstr.h>

#include <vector>

#include "DialogoReporte.h"

struct ColumnaArchivo {
    const wchar_t* titulo;    // the grid's title
    const wchar_t* archivo;   // the file's heading, as the receiver expects it
};

// The 85 fields of "reporteburo.csv" and the 60 of "analiticocreditos.csv", in file order.
const std::vector<ColumnaArchivo>& ColumnasBuro();
const std::vector<ColumnaArchivo>& ColumnasAnalitico();
// Grid columns of `ancho` pixels for a file's fields: texts as the server writes them.
std::vector<DialogoReporte::Columna> ColumnasDeArchivo(const std::vector<ColumnaArchivo>& campos, int ancho);

// "<TODOS>" then "code description" of every cached loan product, in code order.
wxArrayString EntradasProductosPrestamo();
// The descriptions of the cached credit classifications and loan statuses, in id order.
wxArrayString EntradasClasificacionesCredito();
wxArrayString EntradasEstatusPrestamo();

// Puts the row number (1, 2, …) before every row; the last one, a summary row, gets none.
void NumeraFilas(ReportRowArray& filas);
