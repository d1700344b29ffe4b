// The widths a dialog declares are minimums: the desktop's font may need more. These make every
// control and grid column at least as wide as what it shows.
#pragma once

#include <string_view>

class wxDialog;
class wxGrid;
class wxWindow;

// A grid table that hands a cell's text as its bytes (UTF-8, or ISO-8859-1 when it sets `latin1`),
// so that ajustaColumnas reads thousands of cells without making a string of each.
class BytesDeCeldas {
public:
    virtual ~BytesDeCeldas() = default;
    virtual std::string_view bytesCelda(int fila, int col, bool& latin1) = 0;
};

// Every column shown of a grid becomes at least as wide as its title and the texts of its cells
// (a hidden column, of width 0, stays hidden); a column never shrinks, and the width reached is
// the column's minimum from then on (anchoContenido; the last column's stretch keeps it). The kit calls it after
// every fill of its grids; a dialog that fills a grid of its own calls it after the fill.
void ajustaColumnas(wxGrid* grid);
// The width the content of a column needed at the last ajustaColumnas (0 before one).
int anchoContenido(const wxGrid* grid, int col);
// Grows `ventana` and every control in it to show its whole content: a label its text, a text
// field its value, a selector its longest entry and its value, a date picker its date, a check
// box, a radio button or a button its caption, a frame its title, a grid's columns as
// ajustaColumnas and the grid as wide as its columns when they fit on the screen. Nothing
// shrinks. When something grew, the window it is in is laid out again and made as large as its
// content needs, within the screen. A fill of a grid already shown calls it with the grid.
void ajustaAlContenido(wxWindow* ventana);
// The same once, when the dialog is shown, so that what its constructor filled after laying it
// out counts too. Every dialog of the kit does it; a dialog laid out by hand calls it.
void ajustaAlMostrar(wxDialog* dialogo);
