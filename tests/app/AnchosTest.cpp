// A grid's columns fitted to their texts without measuring each cell: the widest text of a column
// is never cut, whatever its length beside the others, its accents, its kerned pairs, its lines or
// its characters beyond ISO-8859-1, and however many rows the column holds.
#include "PruebaApp.h"

#include <wx/grid.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Anchos.h"
#include "RejillaReporte.h"
#include "TextosEnteros.h"

namespace {

// The room the grid keeps around a cell's text.
constexpr int kMargen = 10;

// The widest line of a text in a font, as the grid's window measures it.
int medida(const wxGrid* grid, const wxString& texto, const wxFont& fuente) {
    int mayor = 0;
    for (const wxString& linea : wxSplit(texto, '\n', '\0')) {
        int x = 0, y = 0;
        grid->GetTextExtent(linea, &x, &y, nullptr, nullptr, &fuente);
        mayor = std::max(mayor, x);
    }
    return mayor;
}

TEST(Anchos, TheWidestTextOfAColumnIsNeverCutWhateverItsLengthAndTheRowsAround) {
    struct Caso {
        const char* nombre;
        wxString ancho;       // the widest text, put among the others
        wxString angosto;     // every other row: more characters, fewer pixels
        int filas;
        int fila;             // where the widest goes
    };
    const std::vector<Caso> casos = {
        {"pocas letras anchas entre muchas angostas, más allá de cualquier muestra", "WWWWWW", "iiiiiiiiiii", 5000, 4321},
        {"en una rejilla corta", "WWWWWW", "iiiiiiiiiii", 20, 0},
        {"acentos y eñes", wxString::FromUTF8("ÑÑÑÓÓÓMMM"), "lllllllllllll", 3000, 2999},
        {"pares que se acercan, más letras que el ancho", "MMMMMMMMMMMM", "AVAVAVAVAVAVAVAV", 2500, 1234},
        {"varias líneas, la ancha en medio", "i\nWWWWWWW\ni", "iiiiiiiiiiiiii\ni", 2200, 17},
        {"fuera de ISO-8859-1", wxString::FromUTF8("€€€€€€€€"), "..............", 2100, 2000},
    };
    // A grid of the toolkit's own table (its texts as strings) and the report grid (its texts
    // handed as UTF-8 bytes).
    for (const bool reporte : {false, true})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (reporte ? ", rejilla de reporte" : ", rejilla simple"));
            wxDialog dlg(nullptr, wxID_ANY, "prueba");
            wxGrid* grid = nullptr;
            if (reporte) {
                auto* rejilla = new RejillaReporte(&dlg, wxID_ANY, wxSize(600, 300), {{"A", 20}, {"Columna de al lado", 20}});
                ReportRowArray filas;
                for (int r = 0; r < c.filas; ++r) filas.push_back({r == c.fila ? c.ancho : c.angosto, "x"});
                rejilla->Mostrar(std::move(filas));
                grid = rejilla;
            } else {
                grid = new wxGrid(&dlg, wxID_ANY, wxDefaultPosition, wxSize(600, 300));
                grid->CreateGrid(c.filas, 2);
                grid->SetColLabelValue(0, "A");
                grid->SetColLabelValue(1, "Columna de al lado");
                grid->SetColSize(0, 20);
                grid->SetColSize(1, 20);
                for (int r = 0; r < c.filas; ++r) {
                    grid->SetCellValue(r, 0, r == c.fila ? c.ancho : c.angosto);
                    grid->SetCellValue(r, 1, "x");
                }
                ajustaColumnas(grid);
            }
            const int ancho = medida(grid, c.ancho, grid->GetDefaultCellFont());
            ASSERT_GT(ancho, medida(grid, c.angosto, grid->GetDefaultCellFont())) << "the case's widest text";
            EXPECT_GE(grid->GetColSize(0), ancho + kMargen) << "the widest text and the cell's room around it";
            EXPECT_GE(anchoContenido(grid, 0), ancho + kMargen);
            EXPECT_LE(grid->GetColSize(0), ancho + kMargen + 8) << "no more than a few pixels beyond it";
            EXPECT_GE(grid->GetColSize(1), medida(grid, "Columna de al lado", grid->GetLabelFont()) + kMargen)
                << "the title of a column of short texts";
            // The same fill again, with the column now as wide as it: nothing moves.
            const int antes = grid->GetColSize(0);
            ajustaColumnas(grid);
            EXPECT_EQ(grid->GetColSize(0), antes);
            // And the dialog's check of every cell finds nothing cut.
            prueba::Anchos revision;
            revision.revisa(&dlg);
            EXPECT_TRUE(revision.cortes().empty()) << prueba::juntos(revision.cortes());
        }
}

}  // namespace
