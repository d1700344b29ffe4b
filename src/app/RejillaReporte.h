// What every report dialog does with its rows: the grid that shows them (money columns
// right-aligned, negative amounts in red, nothing editable) straight from the row store the
// exports read, the rows read from a report function's result, and the export pair: the PDF
// report and the pipe-separated CSV file, each written under its fixed name and opened.
#pragma once

#include <wx/grid.h>

#include <functional>
#include <string>
#include <vector>

#include "Archivos.h"
#include "Sesion.h"
#include "Archivos.h"
#include "TablasReporte.h"

// How a result column is shown: as it comes, as money ("-1,234.50"), or as a date (dd/mm/yyyy,
// a blank for the zero date).
enum class Formato { Texto, Dinero, Fecha };

struct ColumnaRejilla {
    wxString titulo;                    // empty: the grid's own label
    int ancho;                          // pixels; 0 hides the column
    Formato formato = Formato::Texto;   // money cells are right-aligned, negatives red
    bool conDatos = true;               // false: an empty column the row texts skip
    // Colours of the column's cells (the toolkit's when not set), and whether a negative amount
    // of a money column is drawn in red (a column with its own colours keeps them); the alignment
    // of a column that is not money (money is always right-aligned).
    wxColour texto = wxNullColour, fondo = wxNullColour;
    bool negativoRojo = true;
    Alineacion alineacion = Alineacion::Izquierda;
    // A cell whose text is this one shows empty, in white on a red background (a mark kept for
    // the exports that the grid shows only by its colour); empty: no such mark.
    wxString vacioRojo{};
};

class TablaReporte;

// A grid table that keeps its column titles; an empty title shows the grid's own label.
class TablaTitulada : public wxGridTableBase {
public:
    explicit TablaTitulada(size_t columnas) : titulos_(columnas) {}
    int GetNumberCols() override { return static_cast<int>(titulos_.size()); }
    wxString GetColLabelValue(int col) override {
        const size_t c = static_cast<size_t>(col);
        return c < titulos_.size() && !titulos_[c].empty() ? titulos_[c] : wxGridTableBase::GetColLabelValue(col);
    }
    void SetColLabelValue(int col, const wxString& titulo) override {
        if (col >= 0 && static_cast<size_t>(col) < titulos_.size()) titulos_[static_cast<size_t>(col)] = titulo;
    }

private:
    std::vector<wxString> titulos_;
};

// The grid reads its cells from the row store as it draws them, so a report of any size is kept
// once (the texts the exports write) and only the cells on screen become the toolkit's strings.
class RejillaReporte : public wxGrid {
public:
    // A grid of `columnas` with no rows; row labels hidden unless `numerarFilas`; column labels
    // left-aligned and vertically centred.
    RejillaReporte(wxWindow* padre, wxWindowID id, const wxSize& tamano, std::vector<ColumnaRejilla> columnas,
                   bool numerarFilas = false);

    // Shows these rows in place of the ones shown, keeps them for the exports, leaves every cell
    // read-only and repaints. The texts of each row go in order to the columns with data. The rows
    // whose positions `soloExportacion` lists (ascending) are kept for the exports but not shown:
    // the grid's rows are the others, in order.
    void Mostrar(ReportRowArray filas, const std::vector<size_t>& soloExportacion = {});
    // The rows kept: what the exports write (with the rows the grid does not show).
    const ReportRowArray& Filas() const;
    // Draws every cell of the rows `fila` accepts on `fondo` (asked as the grid draws them, so it
    // follows each fill).
    void Resaltar(std::function<bool(int)> fila, const wxColour& fondo);
    // Leaves the negative amounts of the rows `fila` accepts in the grid's colour (a totals row).
    void SinRojo(std::function<bool(int)> fila);

private:
    TablaReporte* tabla_;   // owned by the grid
};

// One row per result row, one text per format: the result's columns in order, decoded from
// ISO-8859-1 and shown as their format says.
ReportRowArray FilasDeResultado(const Resultado& r, const std::vector<Formato>& formatos);
// The same taking text c of each row from result column columnas[c] (a grid whose columns are in
// another order than the result's).
ReportRowArray FilasDeResultado(const Resultado& r, const std::vector<Formato>& formatos, const std::vector<int>& columnas);

// The PDF of a report dialog: deletes `archivo` in the working directory, draws `titulo` and the
// rows as a table (portrait, or landscape when `apaisado`), saves it and opens it. A file that
// cannot be written is reported under "Error"; nothing else is shown. `conTotal` false: the rows
// end without a total row, and no closing rule is drawn above the last one. `identificadoras`: the
// columns repeated on each page width of a table too wide for one (see TablasReporte.h).
void ExportarPdf(const wxString& archivo, const wxString& titulo, const ReportTitles& titulos,
                 const ReportWidths& anchos, const ReportAligns& alineaciones, const ReportRowArray& filas,
                 bool apaisado = false, bool apaisadoL2 = false, bool conTotal = true,
                 const ReportKeys& identificadoras = {});
// The same in landscape for a table wider than the page: its columns in bands of `porBanda`, each
// band a table of its own starting on a new page (the rows of every band in the same order).
void ExportarPdfEnBandas(const wxString& archivo, const wxString& titulo, const ReportTitles& titulos,
                         const ReportWidths& anchos, const ReportAligns& alineaciones, const ReportRowArray& filas,
                         int porBanda);
// The same in portrait with an information block before the table: `bloque` (label and value
// lines, drawn with printRows in the widths `anchosBloque`, left-aligned) opens the first page,
// and the table follows it at once on the same page.
// With `subtotales` the table is drawn with printTableSubtotals (a row whose second text is
// "SUB-TOTAL" comes out as a subtotal). `alineacionesBloque` aligns the block's columns (all left
// when empty); the table's rows carry on the block's row count, so its page breaks count both.
void ExportarPdfConBloque(const wxString& archivo, const wxString& titulo, const ReportRowArray& bloque,
                          const ReportWidths& anchosBloque, const ReportTitles& titulos, const ReportWidths& anchos,
                          const ReportAligns& alineaciones, const ReportRowArray& filas, bool subtotales = false,
                          const ReportAligns& alineacionesBloque = {}, bool conTotal = true);
// The CSV of a report whose block rows come first: the block's lines (each row's texts joined by
// "|"), then the heading line, then `columnas` texts of each row; UTF-8 without a byte-order mark,
// CR LF; opened once written.
void ExportarCsvConBloque(const wxString& archivo, const ReportRowArray& bloque, const wxString& encabezado,
                          const ReportRowArray& filas, int columnas);

// The block rows of a cash count or a movements analytic, in the 14 columns of its detail: the
// summary's heading and rows (type, description and three amounts as the grid shows them), an
// empty row, the tabulation's heading and rows (instrument, quantity, total), an empty row.
ReportRowArray FilasBloqueCaja(const ReportRowArray& resumen, const ReportRowArray& tabulacion);
// The CSV: deletes `archivo`, writes the header line and one line per row (`columnas` texts
// joined by "|", no quoting, UTF-8 without a byte-order mark, CR LF) and opens it.
// `alPartirse` hears of a row whose value holds "|" or a line end (see escribirSeparado).
void ExportarCsv(const wxString& archivo, const wxString& encabezado, const ReportRowArray& filas, int columnas,
                 Codificacion codificacion = Codificacion::UTF8, const AvisoLineaPartida& alPartirse = nullptr);
