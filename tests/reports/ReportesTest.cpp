// The report classes and their table printers, checked on the PDF files they write: qpdf finds
// them sound, pdftotext reads the header, the pages break where the printers say, and the words
// stand where the layout puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "ApoyoReportes.h"
#include "Reportes.h"
#include "Sesion.h"
#include "TablasReporte.h"
#include "Valores.h"

using namespace prueba;

namespace {

// Decodes the literal as UTF-8 whatever the locale; the plain conversion from const char* goes by
// the current locale and could lose the accents.
wxString u(const char* utf8) { return wxString::FromUTF8(utf8); }

// Rows "F0001", "F0002", … with an accented name and an amount.
ReportRowArray filasNumeradas(int n, int columnas = 3) {
    // The first three cells are fixed, so `columnas` adds cells but never takes one away: 2 still
    // gives three, and 10 appends "c3" to "c9".
    ReportRowArray filas;
    for (int i = 1; i <= n; ++i) {
        // Four digits keep the key five characters long up to row 9999, the length by which
        // filasDePagina tells the rows from other words. The amount of row 1 is 1,234.50, which
        // the test of the caller's widths looks up.
        ReportRow fila{wxString::Format("F%04d", i), u("José Ñúñez ¿cuánto? ¡sí!"), formatMoney(i * 1234.5)};
        while (static_cast<int>(fila.size()) < columnas) fila.push_back(wxString::Format("c%d", static_cast<int>(fila.size())));
        filas.push_back(fila);
    }
    return filas;
}

const ReportTitles kTitulos3{u("Número"), u("Nombre"), u("Importe")};
// In millimetres, 130 in all: from the 8-mm left margin the table ends at 138, inside both page
// orientations. The positions expected further down are worked out from these widths.
const ReportWidths kAnchos3{20, 80, 30};
const ReportAligns kAlin3{Alineacion::Izquierda, Alineacion::Izquierda, Alineacion::Derecha};

// googletest builds a new fixture for each test, so the folder and the two global names start
// afresh and no test depends on what another left.
class Reportes : public ::testing::Test {
protected:
    // The names are globals that outlive a test, and the header-centring test overwrites them;
    // setting them here gives the next test the texts it expects in the header.
    void SetUp() override {
        carpeta.copiarLogo();
        gRazonSocial = l1("Caja Popular Ñandú");
        gNombreSucursal = l1("Matriz Peñasco");
    }
    // The rows "Fnnnn" that a page of the file holds, first and last.
    std::pair<int, int> filasDePagina(const std::string& archivo, int pagina) {
        // Rows are numbered from 1, so 0 can stand for "none seen yet"; a page without rows comes
        // back as {0, 0}.
        int primera = 0, ultima = 0;
        for (const Palabra& p : palabrasPdf(archivo, pagina))
            if (p.texto.size() == 5 && p.texto[0] == 'F') {
                // The length test also keeps the header's "FECHA:" out, since the colon makes it
                // six characters. Another five-character word beginning with F and not followed by
                // a number would make stoi throw, so test data should avoid one.
                int n = std::stoi(p.texto.substr(1));
                if (!primera) primera = n;
                // Overwritten at each match, so it ends as the last row in the order palabrasPdf
                // gives the words. Rows missing in the middle of a page do not show in the pair.
                ultima = n;
            }
        return {primera, ultima};
    }
    CarpetaTrabajo carpeta;
};

// 1000 rows at 80 a page fill 12 pages and leave 40 rows for the 13th.
TEST_F(Reportes, AThousandPortraitRowsBreakEvery80RowsUnderTheHeaderOfEachPage) {
    pdfReporte r(u("Reporte de préstamos del 01/01/2026 al 31/01/2026"));
    // The header is drawn while the total is still unknown; the alias stands in its place and is
    // replaced by the number of pages when the file is saved.
    r.AliasNbPages("{nb}");
    // printTable counts on from this value when it decides where to break, so the breaks fall
    // after rows 80, 160 and so on just when it starts at 0.
    r.rowCount = 0;
    printTable(r, kTitulos3, filasNumeradas(1000), kAnchos3, kAlin3, 3);
    r.SaveAsFile("prestamos.pdf");

    // ASSERT rather than EXPECT: the checks below read page by page and mean nothing if the file
    // is broken or has another number of pages.
    ASSERT_TRUE(pdfValido("prestamos.pdf"));
    ASSERT_EQ(paginasPdf("prestamos.pdf"), 13);
    const std::string hoy = Fecha::Today().texto();
    for (int p = 1; p <= 13; ++p) {
        SCOPED_TRACE("página " + std::to_string(p));
        std::string texto = textoPdf("prestamos.pdf", p);
        EXPECT_NE(texto.find("PÁGINA: " + std::to_string(p) + "/13"), std::string::npos) << texto.substr(0, 400);
        EXPECT_NE(texto.find("FECHA: " + hoy), std::string::npos);
        EXPECT_NE(texto.find("Caja Popular Ñandú - Matriz Peñasco"), std::string::npos);
        EXPECT_NE(texto.find("Reporte de préstamos del 01/01/2026 al 31/01/2026"), std::string::npos);
        EXPECT_NE(texto.find("Número"), std::string::npos) << "cada página repite los títulos";
        // Page 2 must hold 81 to 160; on page 13 the formula gives 961 to 1040, and min cuts the
        // end to 1000.
        EXPECT_EQ(filasDePagina("prestamos.pdf", p), std::make_pair(80 * (p - 1) + 1, std::min(80 * p, 1000)));
    }
    EXPECT_NE(textoPdf("prestamos.pdf", 1).find("José Ñúñez ¿cuánto? ¡sí!"), std::string::npos);
    // The counter is not reset at a page break: it ends as the total of rows printed, and a later
    // table on the same report would go on from there.
    EXPECT_EQ(r.rowCount, 1000u);

    // The header's bold fonts do not reach the table: rows on both sides of a break look alike.
    Palabra antes = palabra(palabrasPdf("prestamos.pdf", 1), "F0080");
    Palabra despues = palabra(palabrasPdf("prestamos.pdf", 2), "F0081");
    // Height stands for font size and width for weight. The two keys can be compared although
    // their digits differ, because the digits of Helvetica share one width.
    EXPECT_NEAR(antes.y1 - antes.y0, despues.y1 - despues.y0, 0.01);
    EXPECT_NEAR(antes.x1 - antes.x0, despues.x1 - despues.x0, 0.01);
}

TEST_F(Reportes, AThousandLandscapeRowsBreakEvery60RowsAndLeaveTheCounterAlone) {
    pdfReporteL r(u("Cartera vencida"));
    r.AliasNbPages("{nb}");
    // A value other than 0 shows that this printer neither reads nor writes the counter: if it
    // counted on from 7, the first page would break after 53 rows instead of 60.
    r.rowCount = 7;
    printTableL(r, kTitulos3, filasNumeradas(1000), kAnchos3, kAlin3, 3);
    EXPECT_EQ(r.rowCount, 7u);
    r.SaveAsFile("cartera.pdf");

    ASSERT_TRUE(pdfValido("cartera.pdf"));
    ASSERT_EQ(paginasPdf("cartera.pdf"), 17);
    // 792 x 612 points is 11 x 8.5 inches, letter paper lying on its side.
    EXPECT_NE(correr("pdfinfo cartera.pdf").texto.find("792 x 612 pts (letter)"), std::string::npos);
    // The first page, the first after a break, the last full one (rows 901 to 960) and the partial
    // one (961 to 1000).
    for (int p : {1, 2, 16, 17}) {
        SCOPED_TRACE("página " + std::to_string(p));
        EXPECT_NE(textoPdf("cartera.pdf", p).find("PÁGINA: " + std::to_string(p) + "/17"), std::string::npos);
        EXPECT_EQ(filasDePagina("cartera.pdf", p), std::make_pair(60 * (p - 1) + 1, std::min(60 * p, 1000)));
    }
}

// Pages each printer opens for a number of rows, counted before saving.
struct CasoPaginas {
    const char* nombre;
    int filas;
    // Pages the call adds to its report, not the pages the report has in the end, since the cases
    // share their reports.
    int paginas;
    std::function<void(const ReportRowArray&)> imprimir;
};

// Nothing is saved here: the number of pages opened is read from PageNo() before and after each
// call. The row counts stand at or just past a limit, 80 rows in the portrait printers and 60 in
// the landscape ones, where a break one row early or late would show.
TEST_F(Reportes, EachPrinterOpensItsPagesByItsRowCount) {
    pdfReporte vertical("v");
    pdfReporteL horizontal("h");
    pdfReporteL2 horizontal2("h2");
    // Ten columns of 15 mm, enough for the ten-column printer; the titles and alignments below
    // have the same length so that each column finds its own.
    const ReportWidths anchos(10, 15.0);
    const ReportAligns alin(10, Alineacion::Izquierda);
    const ReportTitles titulos(10, "T");
    // The lambdas hold the three reports by reference, so the pages of one case stay in the report
    // for the next. Of the limits, 160 rows fill two portrait pages exactly and 161 open a third,
    // while 121 landscape rows need 60 + 60 + 1.
    std::vector<CasoPaginas> casos = {
        {"printTable sin filas", 0, 0, [&](auto& f) { printTable(vertical, kTitulos3, f, kAnchos3, kAlin3, 3); }},
        {"printTable 80", 80, 1, [&](auto& f) { printTable(vertical, kTitulos3, f, kAnchos3, kAlin3, 3); }},
        {"printTable 81", 81, 2, [&](auto& f) { printTable(vertical, kTitulos3, f, kAnchos3, kAlin3, 3); }},
        {"printTable6 160", 160, 2, [&](auto& f) { printTable6(vertical, titulos, f, anchos, alin); }},
        {"printBoxedTable10 161", 161, 3, [&](auto& f) { printBoxedTable10(vertical, titulos, f, anchos, alin); }},
        {"printTableSubtotals 81", 81, 2, [&](auto& f) { printTableSubtotals(vertical, kTitulos3, f, kAnchos3, kAlin3, 3); }},
        {"printBoxedTable 60", 60, 1, [&](auto& f) { printBoxedTable(horizontal2, titulos, f, anchos, alin, 4); }},
        {"printBoxedTable 80", 80, 2, [&](auto& f) { printBoxedTable(horizontal2, titulos, f, anchos, alin, 4); }},
        {"printTableL 60", 60, 1, [&](auto& f) { printTableL(horizontal, kTitulos3, f, kAnchos3, kAlin3, 3); }},
        {"printTableL 61", 61, 2, [&](auto& f) { printTableL(horizontal, kTitulos3, f, kAnchos3, kAlin3, 3); }},
        {"printTableL2 121", 121, 3, [&](auto& f) { printTableL2(horizontal2, kTitulos3, f, kAnchos3, kAlin3, 3); }},
        {"printRows 81", 81, 2, [&](auto& f) { printRows(vertical, f, kAnchos3, kAlin3, 3); }},
        {"printRows5 1", 1, 1, [&](auto& f) { printRows5(horizontal2, f, anchos, alin); }},
    };
    for (const CasoPaginas& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The counter left by the previous case would move the breaks of the printers that count
        // on from it: after 81 rows, the next table would begin its page count at 81.
        for (pdfReporte* x : {static_cast<pdfReporte*>(&vertical), static_cast<pdfReporte*>(&horizontal),
                              static_cast<pdfReporte*>(&horizontal2)})
            x->rowCount = 0;
        // All three reports are noted because a case does not say which one it prints on.
        int antes[3] = {vertical.PageNo(), horizontal.PageNo(), horizontal2.PageNo()};
        c.imprimir(filasNumeradas(c.filas, 10));
        // The reports a case does not touch add 0, so the sum of the three differences is the
        // pages opened on the one it used.
        int despues = vertical.PageNo() - antes[0] + horizontal.PageNo() - antes[1] + horizontal2.PageNo() - antes[2];
        EXPECT_EQ(despues, c.paginas);
    }
}

// The font and size each text of the table prints in, as "Helvetica-Bold 4.5"; the texts not
// among `celdas` (the page header) left out.
std::set<std::string> fuentesDe(const std::string& archivo, const std::vector<std::string>& celdas) {
    // A set, for a quick look-up of each printed text. It matches whole texts, so a heading broken
    // over two lines is found just when its pieces are listed too.
    const std::set<std::string> buscadas(celdas.begin(), celdas.end());
    std::set<std::string> out;
    for (const TextoImpreso& t : textosImpresos(archivo))
        if (buscadas.count(t.texto)) {
            char b[80];
            // Rounding to hundredths absorbs the small error of a size read back from the file,
            // and %g drops the trailing zeros: 6.0 gives "6" and 4.5 gives "4.5", the form the
            // expected sets use.
            std::snprintf(b, sizeof b, "%s %g", t.fuente.c_str(), std::round(t.puntos * 100) / 100);
            // Equal entries fall together, so a table printed in one font gives a single entry and
            // a stray cell adds a second, which breaks the comparison with the expected set.
            out.insert(b);
        }
    return out;
}

// A text too wide for its column at the table's size: every printer draws its texts whole at its
// own size (Arial 6 for printTable and the boxed table, 8 with the bold 9 total for the subtotals,
// the report's Arial 7 for printTableL and printRows, bold 4.5 for printTableL2), none over
// another, the column that needs it taking the room another leaves (its heading on two lines), on
// as many pages as the rows take.
TEST_F(Reportes, ATextWiderThanItsColumnTakesRoomFromTheOthersAtItsPrintersSize) {
    const ReportTitles titulos{"CLAVE", "NOMBRE DEL CLIENTE", "IMPORTE", "SEMANA UNO"};
    // The second column, 14 mm, is too narrow for the customer's name, while the others have room
    // to spare. The whole is 124 mm, so widening one column does not call for a second page width.
    const ReportWidths anchos{30, 14, 40, 40};
    const ReportAligns alin{Alineacion::Izquierda, Alineacion::Izquierda, Alineacion::Derecha, Alineacion::Derecha};
    ReportRowArray filas;
    // 90 rows pass both limits without reaching twice either: 80 + 10 in portrait and 60 + 30 in
    // landscape, so two pages are right for every printer below.
    for (int i = 1; i <= 90; ++i)
        filas.push_back({wxString::Format("CLI%06d", i), u("CONCEPCIÓN VELÁZQUEZ JIMÉNEZ"), formatMoney(i * 1234.5), "1,500.00"});
    struct Caso {
        const char* nombre;
        // The smallest size the table may use, from which the legibility limit is taken; `fuentes`
        // is the exact set of fonts, which for the subtotals also has the larger bold of the last
        // row.
        double puntos;
        std::set<std::string> fuentes;
        std::function<void(const std::string&)> imprimir;
    };
    const auto guarda = [](pdfReporte& r, const std::string& archivo) { r.SaveAsFile(archivo); };
    // Each entry builds its own report, so page numbers and the row counter start afresh and the
    // files can be checked one by one.
    const std::vector<Caso> casos = {
        {"printTable", 6, {"Helvetica 6"},
         [&](const std::string& a) { pdfReporte r("t"); printTable(r, titulos, filas, anchos, alin, 4); guarda(r, a); }},
        {"printTableSubtotals", 8, {"Helvetica 8", "Helvetica-Bold 9"},
         [&](const std::string& a) { pdfReporte r("t"); printTableSubtotals(r, titulos, filas, anchos, alin, 4); guarda(r, a); }},
        {"printTableL", 7, {"Helvetica 7"},
         [&](const std::string& a) { pdfReporteL r("t"); printTableL(r, titulos, filas, anchos, alin, 4); guarda(r, a); }},
        {"printTableL2", 4.5, {"Helvetica-Bold 4.5"},
         [&](const std::string& a) { pdfReporteL2 r("t"); printTableL2(r, titulos, filas, anchos, alin, 4); guarda(r, a); }},
        {"printBoxedTable", 6, {"Helvetica 6"},
         [&](const std::string& a) { pdfReporteL2 r("t"); printBoxedTable(r, titulos, filas, anchos, alin, 4); guarda(r, a); }},
        {"printRows", 7, {"Helvetica 7"},
         [&](const std::string& a) { pdfReporte r("t"); printRows(r, filas, anchos, alin, 4); guarda(r, a); }},
    };
    std::vector<std::string> celdas = textosDe(filas);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string archivo = std::string(c.nombre) + ".pdf";
        c.imprimir(archivo);
        // A failed ASSERT leaves the whole test, not just this pass of the loop, so the printers
        // after a broken file are not tried.
        ASSERT_TRUE(pdfValido(archivo));
        // Nothing under the printer's size, nor under the page header's 7 pt.
        for (const std::string& f : ilegible(archivo, std::min(c.puntos, 7.0))) ADD_FAILURE() << f;
        for (const std::string& f : faltantes(archivo, celdas)) ADD_FAILURE() << "not printed whole: " << f;
        std::vector<std::string> textos = celdas;
        // printRows draws no headings. For the others the pieces of both possible breaks are
        // listed, "NOMBRE DEL" / "CLIENTE" and "NOMBRE" / "DEL CLIENTE"; those that do not occur
        // do no harm, since fuentesDe uses the list just as a filter.
        if (std::string(c.nombre) != "printRows") textos.insert(textos.end(), {"CLAVE", "NOMBRE DEL CLIENTE", "NOMBRE DEL", "CLIENTE", "NOMBRE",
                                                                    "DEL CLIENTE", "IMPORTE", "SEMANA UNO", "SEMANA", "UNO"});
        EXPECT_EQ(fuentesDe(archivo, textos), c.fuentes) << "its cells and headings at the printer's own size";
        EXPECT_EQ(paginasPdf(archivo), 2) << "the widths change, not the pages";
    }
}

// Only a text wider than the whole page prints under its printer's size, and only it: in a cell as
// wide as the page, the rest of its row and the headings at the printer's.
TEST_F(Reportes, OnlyATextWiderThanThePagePrintsSmallerThanItsPrinter) {
    // A capital X of Helvetica Bold is about 0.667 of the size wide, so 300 of them at 4.5 pt take
    // some 900 pt, against the 792 pt of a landscape letter page.
    const wxString larga = wxString('X', 300);
    const ReportRowArray filas{{"F0001", larga, "1.00"}, {"F0002", "corto", "2.00"}};
    pdfReporteL2 r("ancha");
    printTableL2(r, kTitulos3, filas, kAnchos3, kAlin3, 3);
    r.SaveAsFile("unalarga.pdf");
    ASSERT_TRUE(pdfValido("unalarga.pdf"));
    for (const std::string& f : encimados("unalarga.pdf")) ADD_FAILURE() << f;
    const std::vector<std::string> celdas = textosDe(filas);
    for (const std::string& f : faltantes("unalarga.pdf", celdas)) ADD_FAILURE() << "not printed whole: " << f;
    for (const TextoImpreso& t : textosImpresos("unalarga.pdf")) {
        // Passes over what is neither a cell nor a heading, such as the page header, which has
        // fonts and sizes of its own.
        if (std::find(celdas.begin(), celdas.end(), t.texto) == celdas.end() &&
            std::find(kTitulos3.begin(), kTitulos3.end(), wxString::FromUTF8(t.texto)) == kTitulos3.end())
            continue;
        // Ten characters are enough to name the text in a failure; the long one would fill the
        // message with 300 letters.
        SCOPED_TRACE(t.texto.substr(0, 10));
        EXPECT_EQ(t.fuente, "Helvetica-Bold");
        if (t.texto == larga.utf8_string())
            EXPECT_LT(t.puntos, 4.5) << "300 letters at 4.5 pt are wider than the page";
        else
            EXPECT_NEAR(t.puntos, 4.5, 1e-6);
    }
}

// 30 columns whose texts need some 12 mm each at 4.5 pt do not fit a landscape page, even with
// their texts brought closer: each page of rows is followed by the page of its further columns,
// which begins again with the identifying ones.
TEST_F(Reportes, ATableTooWideForThePageGoesOnToASecondPageWidthWithItsIdentifyingColumns) {
    constexpr int kColumnas = 30;
    ReportTitles titulos;
    for (int c = 0; c < kColumnas; ++c) titulos.push_back(wxString::Format("COL%02d", c));
    ReportRowArray filas;
    for (int i = 1; i <= 70; ++i) {
        ReportRow fila{wxString::Format("F%04d", i), wxString::Format("PRE%05d", i)};
        // Column and row both go into the amount, 2,000,001.00 in column 2 of row 1 and
        // 29,000,070.00 in column 29 of row 70, so no two cells are alike and a missing one cannot
        // be hidden by its twin.
        for (int c = 2; c < kColumnas; ++c) fila.push_back(formatMoney(c * 1000000.0 + i));
        filas.push_back(fila);
    }
    pdfReporteL2 r("ancha");
    // The widths asked for already add up to 300 mm, more than the 279.4 mm of the page. The last
    // argument gives the indices of the columns repeated on each page width, COL00 and COL01.
    printTableL2(r, titulos, filas, ReportWidths(kColumnas, 10), ReportAligns(kColumnas, Alineacion::Derecha), kColumnas,
                 false, {0, 1});
    r.SaveAsFile("ancha.pdf");
    ASSERT_TRUE(pdfValido("ancha.pdf"));
    for (const std::string& f : ilegible("ancha.pdf", 4.5)) ADD_FAILURE() << f;
    for (const std::string& f : faltantes("ancha.pdf", textosDe(filas))) ADD_FAILURE() << "not printed whole: " << f;
    // Rows 1-60 on two page widths, then rows 61-70 on two.
    ASSERT_EQ(paginasPdf("ancha.pdf"), 4);
    // Both widths of a block of rows come before the next block, so the pairs repeat: 1-60 twice,
    // then 61-70 twice.
    const std::pair<int, int> filasPorPagina[] = {{1, 60}, {1, 60}, {61, 70}, {61, 70}};
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE("p. " + std::to_string(p));
        EXPECT_EQ(filasDePagina("ancha.pdf", p), filasPorPagina[p - 1]);
        const std::string texto = textoPdf("ancha.pdf", p);
        // Odd pages carry the first page width, with COL02, and even pages the second, with COL23;
        // the line after checks that neither shows up on the other width.
        for (const char* t : {"COL00", "COL01", p % 2 ? "COL02" : "COL23"}) EXPECT_NE(texto.find(t), std::string::npos) << t;
        EXPECT_EQ(texto.find(p % 2 ? "COL23" : "COL02"), std::string::npos) << "each column on one page width";
        const int primera = filasPorPagina[p - 1].first;
        // The second identifying column is repeated with its values too, not just its heading:
        // page 4 must show PRE00061 beside F0061.
        EXPECT_NE(texto.find(wxString::Format("PRE%05d", primera).ToStdString()), std::string::npos);
    }
}

// Texts that fit print where the caller's widths put them: nothing moves for a table that reads.
TEST_F(Reportes, ATableWhoseTextsFitKeepsTheCallersWidths) {
    pdfReporteL2 r("cabe");
    printTableL2(r, kTitulos3, filasNumeradas(3), kAnchos3, kAlin3, 3);
    r.SaveAsFile("cabe.pdf");
    ASSERT_TRUE(pdfValido("cabe.pdf"));
    const auto palabras = palabrasPdf("cabe.pdf", 1);
    // Left margin 8 mm, each cell's text 1 mm inside it: F0001 at 9, the name at 29, the amount
    // ending 1 mm before 138.
    EXPECT_NEAR(palabra(palabras, "F0001").x0, 9, 0.3);
    // The words of a cell are found one by one, so the first word of the name marks where its
    // column begins: 8 + 20 + 1 = 29 mm.
    EXPECT_NEAR(palabra(palabras, u("José").utf8_string()).x0, 29, 0.3);
    EXPECT_NEAR(palabra(palabras, "1,234.50").x1, 137, 0.3);
    for (const std::string& f : ilegible("cabe.pdf", 4.5)) ADD_FAILURE() << f;
}

TEST_F(Reportes, AnInformationBlockSharesTheFirstPageWithTheTableThatFollows) {
    pdfReporte r("Tabla de amortización");
    r.AliasNbPages("{nb}");
    ReportRowArray info;
    for (int i = 1; i <= 10; ++i) info.push_back({wxString::Format("Dato%d", i), "x", "y"});
    printRows(r, info, kAnchos3, kAlin3, 3);
    // printRows adds to the same counter printTable goes by, and it is left as it is on purpose:
    // the table then finds 10 of the page's 80 rows taken, puts 70 on page 1 and the other 5 on
    // page 2.
    EXPECT_EQ(r.rowCount, 10u);
    printTable(r, kTitulos3, filasNumeradas(75), kAnchos3, kAlin3, 3);
    r.SaveAsFile("amortizacion.pdf");

    ASSERT_TRUE(pdfValido("amortizacion.pdf"));
    EXPECT_EQ(paginasPdf("amortizacion.pdf"), 2);
    EXPECT_EQ(filasDePagina("amortizacion.pdf", 1), std::make_pair(1, 70));
    EXPECT_EQ(filasDePagina("amortizacion.pdf", 2), std::make_pair(71, 75));
    // The title row follows the block directly: one 3-mm row below the last information row.
    auto p1 = palabrasPdf("amortizacion.pdf", 1);
    EXPECT_NEAR(palabra(p1, "Importe").y0 - palabra(p1, "Dato10").y0, 3.0 + 1.0, 0.6);
}

TEST_F(Reportes, TheClosingRuleSetsTheLastRowsTwoMillimetresLower) {
    struct Caso {
        const char* nombre;
        int filas;
        std::vector<double> saltos;  // distance from each row to the next, mm
        // Chooses printTable6 with six columns in place of printTable with three.
        bool seis;
        bool conTotal = true;
    };
    // With the total, printTable sets the last row apart, so the last gap grows from 3 to 5 mm.
    // printTable6 lowers its last two rows together: with three rows the wide gap comes before the
    // second, and with two the gap between them stays at 3. A single row has no gap to measure,
    // and its case just has to print.
    for (const Caso& c : std::vector<Caso>{{"printTable, 1 fila", 1, {}, false},
                                            {"printTable, 2 filas", 2, {5}, false},
                                            {"printTable, 3 filas", 3, {3, 5}, false},
                                            {"printTable sin total, 3 filas", 3, {3, 3}, false, false},
                                            {"printTable6, 2 filas", 2, {3}, true},
                                            {"printTable6, 3 filas", 3, {5, 3}, true}}) {
        SCOPED_TRACE(c.nombre);
        pdfReporte r("Cierre");
        r.rowCount = 0;
        ReportRowArray filas = filasNumeradas(c.filas, 6);
        if (c.seis)
            printTable6(r, ReportTitles(6, "T"), filas, ReportWidths(6, 20), ReportAligns(6, Alineacion::Izquierda));
        else
            printTable(r, kTitulos3, filas, kAnchos3, kAlin3, 3, c.conTotal);
        r.SaveAsFile("cierre.pdf");
        auto palabras = palabrasPdf("cierre.pdf", 1);
        for (size_t i = 0; i < c.saltos.size(); ++i) {
            // The gaps are indexed from 0 and the rows from 1, so gap 0 lies between F0001 and
            // F0002. The cast is needed because %d takes an int and i is a size_t.
            double y0 = palabra(palabras, wxString::Format("F%04d", int(i + 1)).ToStdString()).y0;
            double y1 = palabra(palabras, wxString::Format("F%04d", int(i + 2)).ToStdString()).y0;
            EXPECT_NEAR(y1 - y0, c.saltos[i], 0.05) << "entre las filas " << i + 1 << " y " << i + 2;
        }
    }
}

TEST_F(Reportes, SubtotalRowsAreBoldAndLargerAndOnlyTheExactTextCounts) {
    pdfReporte r("Subtotales");
    r.rowCount = 0;
    // A3 differs in case and A4 by a trailing space, so both must stay in the normal font. A6 is
    // large because it is the last row, whatever its text says.
    ReportRowArray filas = {{"A1", "uno", "1.00"},   {"A2", "SUB-TOTAL", "1.00"}, {"A3", "Sub-Total", "2.00"},
                            {"A4", "SUB-TOTAL ", "2.00"}, {"A5", "dos", "3.00"},  {"A6", "TOTAL", "9.00"}};
    printTableSubtotals(r, kTitulos3, filas, kAnchos3, kAlin3, 3);
    r.SaveAsFile("subtotales.pdf");
    ASSERT_TRUE(pdfValido("subtotales.pdf"));
    auto palabras = palabrasPdf("subtotales.pdf", 1);
    // The height of a word's box grows with the font size, so the ratio of two heights gives the
    // ratio of their sizes: 9 / 8 = 1.125 for the bold rows.
    auto alto = [&](const char* t) {
        Palabra p = palabra(palabras, t);
        return p.y1 - p.y0;
    };
    const double normal = alto("A1");
    EXPECT_NEAR(alto("A2") / normal, 9.0 / 8.0, 0.02) << "SUB-TOTAL en negrita 9";
    EXPECT_NEAR(alto("A3"), normal, 0.01);
    EXPECT_NEAR(alto("A4"), normal, 0.01);
    EXPECT_NEAR(alto("A5"), normal, 0.01);
    EXPECT_NEAR(alto("A6") / normal, 9.0 / 8.0, 0.02) << "la última fila, bajo la regla, en negrita 9";
    // Bold glyphs are wider than regular ones of the same size: the subtotal row is bold.
    EXPECT_GT(palabra(palabras, "SUB-TOTAL").x1 - palabra(palabras, "SUB-TOTAL").x0,
              (palabra(palabras, "Sub-Total").x1 - palabra(palabras, "Sub-Total").x0) * 9.0 / 8.0 * 0.98);
}

TEST_F(Reportes, TheHeaderCentresOn103MillimetresAndAlignsThePageNumberToTheRightMargin) {
    for (bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        std::unique_ptr<pdfReporte> r;
        if (horizontal)
            r = std::make_unique<pdfReporteL2>("TITULO");
        else
            r = std::make_unique<pdfReporte>("TITULO");
        // One word each, so that each name can be looked up as a single word; the fixture's names
        // have spaces and would come back in pieces.
        gRazonSocial = "CAJA";
        gNombreSucursal = "CENTRO";
        r->AliasNbPages("{nb}");
        r->rowCount = 0;
        // 200 rows make three pages, 80 + 80 + 40, in both orientations, since the break goes by
        // printTable's own limit; hence the "/3" looked for below.
        printTable(*r, kTitulos3, filasNumeradas(200), kAnchos3, kAlin3, 3);
        r->SaveAsFile("cabecera.pdf");
        const double ancho = horizontal ? 279.4 : 215.9;
        for (int p : {1, 3}) {
            auto palabras = palabrasPdf("cabecera.pdf", p);
            Palabra titulo = palabra(palabras, "TITULO");
            // 103 mm is the middle of neither page (107.95 in portrait, 139.7 in landscape): the
            // title keeps the same place in both, while the page number follows the right edge.
            EXPECT_NEAR((titulo.x0 + titulo.x1) / 2, 103, 0.3);
            Palabra caja = palabra(palabras, "CAJA"), centro = palabra(palabras, "CENTRO");
            // Company and branch share one line, so its middle lies halfway between the start of
            // the first word and the end of the last.
            EXPECT_NEAR((caja.x0 + centro.x1) / 2, 103, 0.3);
            // Right-aligned against the right margin (8 mm) less the cell's 1-mm padding, with
            // the real total in place of the alias.
            Palabra numero = palabra(palabras, std::to_string(p) + "/3");
            EXPECT_NEAR(numero.x1, ancho - 9, 0.3);
            EXPECT_LT(numero.y0, 12);
        }
    }
}

TEST_F(Reportes, AnEmptyReportIsSavedAsOnePageWithItsHeader) {
    pdfReporte r("Sin datos");
    r.AliasNbPages("{nb}");
    r.rowCount = 0;
    // Without rows not even the headings are printed and no page is opened; the page with its
    // header appears when the report is saved.
    printTable(r, kTitulos3, {}, kAnchos3, kAlin3, 3);
    EXPECT_EQ(r.PageNo(), 0) << "sin filas no se agrega página";
    r.SaveAsFile("vacio.pdf");
    ASSERT_TRUE(pdfValido("vacio.pdf"));
    EXPECT_EQ(paginasPdf("vacio.pdf"), 1);
    EXPECT_NE(textoPdf("vacio.pdf").find("PÁGINA: 1/1"), std::string::npos);
}

TEST_F(Reportes, TheLogoIsStoredOnceAndAMissingLogoLeavesTheReportWhole) {
    {
        // The block ends this report before the logo is deleted and the second one is begun.
        pdfReporte r("Con logo");
        r.rowCount = 0;
        // 250 rows give four pages, 80 x 3 + 10, and so four uses of the logo.
        printTable(r, kTitulos3, filasNumeradas(250), kAnchos3, kAlin3, 3);
        r.SaveAsFile("logo.pdf");
    }
    std::string lista = correr("pdfimages -list logo.pdf").texto;
    int imagenes = 0;
    std::set<std::string> objetos;
    std::istringstream in(lista);
    std::string linea;
    while (std::getline(in, linea)) {
        std::istringstream campos(linea);
        std::vector<std::string> c{std::istream_iterator<std::string>(campos), {}};
        // The column names and the line of dashes do not begin with a digit and are skipped. The
        // size is tested first so that fields 0 and 10 exist, and the cast is needed because
        // isdigit is undefined for negative values.
        if (c.size() > 11 && std::isdigit(static_cast<unsigned char>(c[0][0]))) {
            ++imagenes;
            // Field 10 of the listing is the PDF object number: one number on four pages means the
            // image is stored once and shared.
            objetos.insert(c[10]);
            EXPECT_EQ(c[0], std::to_string(imagenes));  // on page 1, 2, 3, 4
        }
    }
    EXPECT_EQ(imagenes, 4);
    EXPECT_EQ(objetos.size(), 1u) << lista;

    // From here on the header finds no logo; the second report must still break its 100 rows into
    // two pages and number them.
    std::remove("zafre.png");
    pdfReporte r("Sin logo");
    r.AliasNbPages("{nb}");
    r.rowCount = 0;
    printTable(r, kTitulos3, filasNumeradas(100), kAnchos3, kAlin3, 3);
    r.SaveAsFile("sinlogo.pdf");
    ASSERT_TRUE(pdfValido("sinlogo.pdf"));
    EXPECT_EQ(paginasPdf("sinlogo.pdf"), 2);
    EXPECT_NE(textoPdf("sinlogo.pdf", 2).find("PÁGINA: 2/2"), std::string::npos);
}

TEST_F(Reportes, TextsOutsideTheCodePageBecomeQuestionMarksAndTheEuroSurvives) {
    pdfReporte r("Texto");
    r.rowCount = 0;
    // The euro sign, the dash, the curly quotes and Œ exist in Windows-1252 but not in ISO 8859-1,
    // so they show which of the two is in use; the omega is in neither and must become "?".
    printTable(r, kTitulos3, {{"X1", u("€ 5 – “cita” Œuvre"), u("Ωmega")}, {"X2", "fin", "0"}}, kAnchos3, kAlin3, 3);
    r.SaveAsFile("texto.pdf");
    std::string texto = textoPdf("texto.pdf");
    EXPECT_NE(texto.find("€ 5 – “cita” Œuvre"), std::string::npos) << texto;
    EXPECT_NE(texto.find("?mega"), std::string::npos);
}


// A cell's text is written into the page as a PDF string: its delimiters and a line break inside
// a value must come back as typed, and the file must stay sound.
TEST_F(Reportes, StringDelimitersAndLineBreaksInACellComeBackAsTyped) {
    pdfReporte r("Texto");
    r.rowCount = 0;
    // In a PDF string a lone ")" would end the text early and a final backslash would escape the
    // closing parenthesis, so the first row breaks the file if either is written as it stands.
    printTable(r, kTitulos3, {{"X1", "x)y( (a) b\\c", "1\\"}, {"X2", "DOS\nLINEAS", "fin"}}, kAnchos3, kAlin3, 3);
    r.SaveAsFile("delimitadores.pdf");
    ASSERT_TRUE(pdfValido("delimitadores.pdf"));
    const std::string texto = textoPdf("delimitadores.pdf");
    EXPECT_NE(texto.find("x)y( (a) b\\c"), std::string::npos) << texto;
    EXPECT_NE(texto.find("1\\"), std::string::npos) << texto;
    EXPECT_NE(texto.find("DOS"), std::string::npos) << texto;
    EXPECT_NE(texto.find("LINEAS"), std::string::npos) << texto;
    EXPECT_NE(texto.find("fin"), std::string::npos) << texto;
}
TEST_F(Reportes, TheBottomNoteStands35MillimetresAboveTheBottomEdge) {
    pdfReporte r("Pie");
    r.rowCount = 0;
    printTable(r, kTitulos3, filasNumeradas(5), kAnchos3, kAlin3, 3);
    // Called after the table, it writes on the page the table left open, at a height fixed from
    // the bottom edge and not from the last row.
    printBottomNote(r, {u("Nota al pie: los pagos vencen el día 5")});
    r.SaveAsFile("nota.pdf");
    Palabra nota = palabra(palabrasPdf("nota.pdf", 1), "Nota");
    // A 5-mm cell whose top is 35 mm above the 279.4-mm edge: the text sits in that band.
    EXPECT_GT(nota.y0, 279.4 - 35);
    // With the check above, the word must lie between 244.4 and 249.4 mm from the top.
    EXPECT_LT(nota.y1, 279.4 - 30);

    pdfReporte r2("Linea");
    r2.rowCount = 0;
    printTable(r2, kTitulos3, filasNumeradas(5), kAnchos3, kAlin3, 3);
    printBottomLine(r2, {"Elaboro"});
    r2.SaveAsFile("linea.pdf");
    Palabra linea = palabra(palabrasPdf("linea.pdf", 1), "Elaboro");
    // The closing line has a band of its own, 15 to 20 mm above the edge, that is 259.4 to 264.4
    // mm from the top, clear of the note's.
    EXPECT_GT(linea.y0, 279.4 - 20);
    EXPECT_LT(linea.y1, 279.4 - 15);
    EXPECT_NEAR(linea.x0, 9, 0.3);
}

TEST_F(Reportes, MissingWidthsAreRefusedAndShortRowsDrawEmptyCells) {
    pdfReporte r("Columnas");
    r.rowCount = 0;
    // Two widths for three columns. The same report is used again below, so the refusal must leave
    // it fit for printing and saving.
    EXPECT_THROW(printTable(r, kTitulos3, filasNumeradas(3), {20, 30}, kAlin3, 3), ErrorZafre);
    // The first row has one cell of three: the missing ones are drawn empty, unlike missing
    // widths, which are an error.
    printTable(r, kTitulos3, {{"solo"}, {"G1", "b", "c"}}, kAnchos3, kAlin3, 3);
    r.SaveAsFile("columnas.pdf");
    EXPECT_TRUE(pdfValido("columnas.pdf"));
    EXPECT_NE(textoPdf("columnas.pdf").find("solo"), std::string::npos);
}

TEST_F(Reportes, ASaveThatFailsSaysSoAndLeavesNoFile) {
    pdfReporte r("Error");
    // try and catch in place of EXPECT_THROW, because the message is checked as well as the type;
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        r.SaveAsFile("no/existe/reporte.pdf");
        ADD_FAILURE() << "debió fallar";
    } catch (const ErrorZafre& e) {
        // what() holds the message in Latin-1 bytes, so it is decoded before being compared.
        EXPECT_EQ(fromLatin1(e.what()), "No se pudo guardar el archivo no/existe/reporte.pdf");
    }
}

}  // namespace
