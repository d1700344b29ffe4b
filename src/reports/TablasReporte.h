// The table printers that draw a report's body below the page header: a title row, the rows as
// the dialog shows them, a closing rule above the last row, and page breaks by row count (80 rows
// on the report's counter for portrait tables, 60 rows of their own for the landscape ones).
// Widths are millimetres; each column has its Alineacion.
// Each printer draws at its own size (printTable and its kin Arial 6, printTableSubtotals 8 with
// bold 9 subtotals, printTableL and the rows-only printers the font in force, printTableL2 Arial
// bold 4.5), and no text of it prints over another. A table whose texts all fit their cells prints
// as the caller laid it out; else each column takes the width its texts need from the columns with
// room to spare, a heading wrapping onto two lines, within the caller's widths or the page's,
// whichever is wider (a table laid out a little into the right margin keeps to its one page width).
// Only the columns that still do not fit go on to a further page width: each page of rows is
// followed by its other widths, each beginning with the identifying columns (`identificadoras`, by
// position; none given: the first column). A text is drawn smaller than its printer's size only
// when it alone is wider than the page.
#pragma once

#include <vector>

#include "Reportes.h"

using ReportTitles = std::vector<wxString>;
using ReportWidths = std::vector<double>;
using ReportAligns = std::vector<Alineacion>;
using ReportKeys = std::vector<int>;

// Portrait tables on the report's rowCount (the caller sets it to 0 before the first table).
// The closing rule goes above the last row, the report's total; `conTotal` false: the rows end
// without one, and no rule sets the last data row apart.
void printTable(pdfReporte& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas, bool conTotal = true,
                const ReportKeys& identificadoras = {});
void printTable6(pdfReporte& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                 const ReportWidths& anchos, const ReportAligns& alineaciones);
void printBoxedTable10(pdfReporte& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                       const ReportWidths& anchos, const ReportAligns& alineaciones);
void printTableSubtotals(pdfReporte& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                         const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas,
                         bool conTotal = true);
// Framed table on a landscape report, on the report's rowCount.
void printBoxedTable(pdfReporteL2& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                     const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas,
                     const ReportKeys& identificadoras = {});

// Landscape tables with their own row index: they start a new page and leave rowCount alone.
void printTableL(pdfReporteL& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                 const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas, bool conTotal = true,
                 const ReportKeys& identificadoras = {});
void printTableL2(pdfReporteL2& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                  const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas, bool conTotal = true,
                  const ReportKeys& identificadoras = {});

// An information block that opens the first page; rowCount ends at the number of rows drawn.
void printRows(pdfReporte& reporte, const ReportRowArray& filas, const ReportWidths& anchos,
               const ReportAligns& alineaciones, int columnas);
void printRows5(pdfReporteL2& reporte, const ReportRowArray& filas, const ReportWidths& anchos,
                const ReportAligns& alineaciones);

// One line of text 35 mm above the bottom edge of the current page.
void printBottomNote(pdfReporte& reporte, const ReportTitles& textos);
void printBottomLine(pdfReporte& reporte, const ReportTitles& textos);
