// What every report dialog shares: the grid with its row store (money right-aligned, negatives red,
// nothing editable), the rows read from a server result, and what the selectors send.
#include "PruebaApp.h"

#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Caches.h"
#include "RejillaReporte.h"
#include "SelectorReporte.h"
#include "Sesion.h"
#include "Valores.h"

namespace {

// Turns a row into plain UTF-8 strings, so that gtest can compare it with a literal vector and
// print both when they differ.
std::vector<std::string> textos(const ReportRow& fila) {
    std::vector<std::string> v;
    for (const TextoReporte& t : fila) v.push_back(t.utf8());
    return v;
}

TEST(RejillaReporteTest, RowsGoToTheColumnsWithDataAndMoneyIsRightAlignedAndRedWhenNegative) {
    wxDialog dlg(nullptr, wxID_ANY, "prueba");
    // The first column is hidden and its last argument, false, marks it as having no data. The
    // rows below therefore carry two cells for three columns: "JOSÉ" lands in column 1 and
    // "1,234.50" in column 2. The dialog owns the grid and deletes it.
    auto* grid = new RejillaReporte(&dlg, wxID_ANY, wxSize(400, 200),
                                    {{"", 0, Formato::Texto, false}, {"Nombre", 120}, {"Saldo", 90, Formato::Dinero}});
    EXPECT_EQ(grid->GetNumberRows(), 0);
    EXPECT_EQ(grid->GetColLabelValue(0), "A") << "the grid's own label";
    EXPECT_EQ(grid->GetColSize(0), 0);
    EXPECT_EQ(grid->GetColLabelValue(2), "Saldo");
    EXPECT_EQ(grid->GetRowLabelSize(), 0);

    grid->Mostrar({{"JOSÉ", "1,234.50"}, {"ANA", "-0.01"}, {"LUIS"}});
    ASSERT_EQ(grid->GetNumberRows(), 3);
    EXPECT_EQ(grid->GetCellValue(0, 0), "");
    EXPECT_EQ(grid->GetCellValue(0, 1), L"JOSÉ");
    EXPECT_EQ(grid->GetCellValue(1, 2), "-0.01");
    EXPECT_EQ(grid->GetCellValue(2, 2), "") << "a short row leaves the rest empty";
    // The same column is checked in two rows: alignment belongs to the money column as a whole,
    // while red depends on the value, down to "-0.01".
    int horizontal = 0, vertical = 0;
    grid->GetCellAlignment(0, 2, &horizontal, &vertical);
    EXPECT_EQ(horizontal, wxALIGN_RIGHT);
    grid->GetCellAlignment(0, 1, &horizontal, &vertical);
    EXPECT_NE(horizontal, wxALIGN_RIGHT);
    EXPECT_EQ(grid->GetCellTextColour(1, 2), *wxRED);
    EXPECT_NE(grid->GetCellTextColour(0, 2), *wxRED);
    EXPECT_FALSE(grid->IsEditable());
    EXPECT_EQ(grid->Filas().size(), 3u);

    // The next rows replace these, colours included.
    grid->Mostrar({{"ANA", "5.00"}});
    // Row 1 was the red one and is gone; the rest of the test makes sure that the new fill leaves
    // neither old rows nor old colours behind.
    ASSERT_EQ(grid->GetNumberRows(), 1);
    EXPECT_NE(grid->GetCellTextColour(0, 2), *wxRED);
    EXPECT_EQ(textos(grid->Filas()[0]), (std::vector<std::string>{"ANA", "5.00"}));
}

// The declared widths are minimums: a fill widens a column to its longest text or its title in the
// grid's fonts, a wider column keeps its width, a hidden one stays hidden, and a later fill of short
// texts shrinks nothing.
TEST(RejillaReporteTest, AFillWidensEachColumnShownToItsTextsAndNeverNarrows) {
    wxDialog dlg(nullptr, wxID_ANY, "prueba");
    // Each column is a case of its own: width 0 for hidden, 40 too narrow for its title, 300 wider
    // than its texts, and 20 with an empty cell, where only the title can set the width. Unlike a
    // column without data, the hidden "Clave" does take a cell, the "X".
    auto* grid = new RejillaReporte(&dlg, wxID_ANY, wxSize(400, 200),
                                    {{"Clave", 0}, {"Instrumento", 40}, {"Valor", 300, Formato::Dinero}, {"Nota", 20}});
    // Measures with the font passed in, since titles and cells use different ones; measuring both
    // with one font could miss a cut text.
    const auto ancho = [&](const wxString& t, const wxFont& f) {
        int x = 0, y = 0;
        grid->GetTextExtent(t, &x, &y, nullptr, nullptr, &f);
        return x;
    };
    EXPECT_GE(grid->GetColSize(1), ancho("Instrumento", grid->GetLabelFont())) << "the title shows whole before a fill";
    grid->Mostrar({{"X", "BILLETE DE 1000", "1,000.00", ""}});
    EXPECT_EQ(grid->GetColSize(0), 0) << "a hidden column stays hidden";
    // Kept to compare after the second fill, where "CHEQUE" would need less room than "BILLETE DE
    // 1000".
    const int instrumento = grid->GetColSize(1);
    EXPECT_GE(instrumento, ancho("BILLETE DE 1000", grid->GetDefaultCellFont()));
    EXPECT_EQ(grid->GetColSize(2), 300) << "a column wider than its texts keeps its width";
    EXPECT_GE(grid->GetColSize(3), ancho("Nota", grid->GetLabelFont()));
    grid->Mostrar({{"X", "CHEQUE", "1.00", ""}});
    EXPECT_EQ(grid->GetColSize(1), instrumento) << "shorter texts narrow nothing";
}

TEST(RejillaReporteTest, RowsForTheExportsOnlyAreKeptButNotShownAndTextColumnsTakeTheirAlignment) {
    wxDialog dlg(nullptr, wxID_ANY, "prueba");
    // Alignment is set on the column by hand here; "Concepto" leaves it alone and so shows the
    // default, left.
    ColumnaRejilla numero{"No.", 50};
    numero.alineacion = Alineacion::Derecha;
    ColumnaRejilla tipo{"T", 35};
    tipo.alineacion = Alineacion::Centro;
    auto* grid = new RejillaReporte(&dlg, wxID_ANY, wxSize(400, 200), {numero, tipo, {"Concepto", 120}});
    // The empty line after each block goes to the exports, not to the grid.
    grid->Mostrar({{"1", "D", "A"}, {"", "", "TOTALES ..."}, {}, {"2", "C", "B"}, {"", "", "TOTALES ..."}, {}}, {2, 5});
    // Six rows went in and indices 2 and 5 were named as export only, which leaves four. Row 3 of
    // the data, "2", thus moves up to grid row 2, so grid rows and `Filas()` indices no longer
    // match after the first hidden row.
    ASSERT_EQ(grid->GetNumberRows(), 4);
    EXPECT_EQ(grid->GetCellValue(2, 0), "2") << "the hidden row leaves no gap";
    EXPECT_EQ(grid->GetCellValue(3, 2), "TOTALES ...");
    EXPECT_EQ(grid->Filas().size(), 6u) << "the exports keep every row";
    EXPECT_TRUE(grid->Filas()[2].empty());
    int horizontal = 0, vertical = 0;
    grid->GetCellAlignment(0, 0, &horizontal, &vertical);
    EXPECT_EQ(horizontal, wxALIGN_RIGHT);
    grid->GetCellAlignment(0, 1, &horizontal, &vertical);
    EXPECT_EQ(horizontal, wxALIGN_CENTRE);
    grid->GetCellAlignment(0, 2, &horizontal, &vertical);
    EXPECT_EQ(horizontal, wxALIGN_LEFT);
    // The next fill without such rows shows all of them.
    grid->Mostrar({{"3", "D", "C"}, {}});
    // The empty row counts this time: rows are hidden by the indices passed with a fill, not for
    // being empty, and the indices of the earlier fill are not kept.
    EXPECT_EQ(grid->GetNumberRows(), 2);
}

TEST(RejillaReporteTest, ResultRowsAreDecodedAndShownAsTheirFormatSays) {
    prueba::conectarUsuario();
    // Writing the accented letter as chr(193) keeps the query text plain ASCII. ORDER BY 2 fixes
    // the row order by amount, -1234.5 before 1000000.
    ejecutar("SELECT * FROM (VALUES (chr(193) || 'rbol', -1234.5::numeric, '2024-02-29'::date),"
             " ('', 1000000, NULL)) v ORDER BY 2");
    // One format per result column, in the order of the SELECT. The rows are copied out as text,
    // so they stay usable after the result is cleared and the connection closed.
    const ReportRowArray filas = FilasDeResultado(gResultado, {Formato::Texto, Formato::Dinero, Formato::Fecha});
    gResultado.clear();
    desconectar();
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(textos(filas[0]), (std::vector<std::string>{"Árbol", "-1,234.50", "29/02/2024"}));
    EXPECT_EQ(textos(filas[1]), (std::vector<std::string>{"", "1,000,000.00", " "})) << "no date: a blank";
}

TEST(SelectorReporteTest, EachChoiceSendsWhatTheServerExpects) {
    Sucursal a, b, c;
    a.id = 1, a.nombre = "CENTRO";
    b.id = 7, b.nombre = l1("NORTE ÑUÑOA");
    c.id = 9, c.nombre = l1("NORTE ÑUÑOA");
    // Two branches share a name under ids 7 and 9; the map runs in id order and the later one, 9,
    // is expected.
    gMapSucursales = {{1, a}, {7, b}, {9, c}};
    EXPECT_EQ(SucursalElegida("<CONSOLIDADO>"), 0);
    EXPECT_EQ(SucursalElegida("CENTRO"), 1);
    EXPECT_EQ(SucursalElegida(L"NORTE ÑUÑOA"), 9) << "the last of the branches with that name";
    // Names are compared with case, and one that is not found gives 0, the same value as
    // "<CONSOLIDADO>".
    EXPECT_EQ(SucursalElegida("centro"), 0);
    gMapSucursales.clear();

    struct Caso {
        wxString texto, serie;
    };
    for (const Caso& c : {Caso{L"PR1 JUAN PÉREZ", "PR1"}, Caso{"<TODOS>", "<TODOS>"}, Caso{"", ""}, Caso{"AB  RUTH", "AB"}})
        EXPECT_EQ(SerieElegida(c.texto), c.serie) << c.texto;

    // Sets the expected minimum: 14 * 7 = 98 pixels, used unless the control's best size is
    // larger.
    gAnchoCero = 7;
    wxDialog dlg(nullptr, wxID_ANY, "prueba");
    wxDatePickerCtrl* fecha = CrearSelectorFecha(&dlg, wxID_ANY);
    EXPECT_TRUE(fecha->GetValue().IsSameDate(wxDateTime::Today()));
    EXPECT_EQ(fecha->GetMinSize().x, std::max(98, fecha->GetBestSize().x)) << "14 widths of \"0\", or the whole date";
    EXPECT_EQ(fecha->GetMaxSize().x, fecha->GetMinSize().x);
    wxDateTime desde, hasta;
    fecha->GetRange(&desde, &hasta);
    EXPECT_TRUE(desde.IsSameDate(wxDateTime(1, wxDateTime::Jan, 1900)));
    EXPECT_FALSE(hasta.IsValid()) << "no upper limit";
    // Day and month are both below 10 and differ, so a missing leading zero or a swapped order
    // would show in either format.
    fecha->SetValue(wxDateTime(3, wxDateTime::Feb, 2031));
    EXPECT_EQ(FechaServidor(fecha), "2031-02-03");
    EXPECT_EQ(FechaTitulo(fecha), "03/02/2031");
}

}  // namespace
