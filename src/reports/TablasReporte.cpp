#include "TablasReporte.h"

#include "Sesion.h"
#include "Valores.h"

namespace {

// What tells the members of the family apart.
constexpr int kFilasVertical = 80;
constexpr int kFilasHorizontal = 60;

struct Forma {
    const char* estilo;       // font selected first (nullptr: the font in force)
    double tamano;
    int bordeTitulo;
    int bordeFila;
    int filasBajoCierre;      // the closing rule goes above the last 1 or 2 rows (0: no rule, no total)
    bool indicePropio;        // own row index, 60 rows a page, rowCount untouched
    bool subtotales;
    int filasPorPagina = kFilasVertical;  // on the shared row count; a landscape page holds fewer
};
constexpr double kAltoTitulo = 5;
constexpr double kAltoFila = 3;
constexpr double kAltoCierre = 2;

const TextoReporte& celda(const ReportRow& fila, int c) {
    static const TextoReporte vacia;
    return c < static_cast<int>(fila.size()) ? fila[c] : vacia;
}

// The widths and alignments must cover every column drawn; a row short of texts draws empty cells.
void verificar(const ReportTitles* titulos, const ReportWidths& anchos, const ReportAligns& alineaciones,
               int columnas) {
    size_t necesarias = columnas > 0 ? static_cast<size_t>(columnas) : 0;
    if (titulos && titulos->size() > necesarias) necesarias = titulos->size();
    if (anchos.size() < necesarias || alineaciones.size() < static_cast<size_t>(columnas > 0 ? columnas : 0))
        throw ErrorZafre(l1("El informe no tiene ancho y alineación para todas sus columnas"));
}

constexpr double kMargenes = 2;   // a cell's 1 mm on each side

// A cell of a table spanning `ancho`: a text still wider than that (less the cell's margins) is
// drawn at the size that fits it, so that it keeps to its cell and never prints over the next one.
void celdaTabla(pdfReporte& r, double ancho, double alto, const TextoReporte& texto, int borde, Alineacion alineacion) {
    const double cabe = ancho - kMargenes;
    const double mide = texto.empty() || cabe <= 0 ? 0 : r.GetStringWidth(texto);
    if (mide <= cabe) {
        r.Cell(ancho, alto, texto, borde, DocumentoPdf::ALaDerecha, alineacion);
        return;
    }
    const double tamano = r.GetFontSize();
    r.SetFontSize(tamano * cabe / mide);
    r.Cell(ancho, alto, texto, borde, DocumentoPdf::ALaDerecha, alineacion);
    r.SetFontSize(tamano);
}

void filaTitulos(pdfReporte& r, const ReportTitles& titulos, const ReportWidths& anchos, int borde) {
    for (size_t i = 0; i < titulos.size(); ++i) celdaTabla(r, anchos[i], kAltoTitulo, titulos[i], borde, DocumentoPdf::Centro);
    r.Ln(kAltoTitulo);
}

// The cells of a row. A text wider than its column takes the empty cells beside it, as many as
// it needs: those after it when it is aligned left, those before it when aligned right (a
// centred text keeps to its column). So a name beside empty columns (a denomination of the cash
// count, a description) prints whole at the table's size.
void celdas(pdfReporte& r, const ReportRow& fila, const ReportWidths& anchos, const ReportAligns& alineaciones,
            int columnas, int borde) {
    const auto vacia = [&](int c) { return celda(fila, c).empty(); };
    // Each column's cell spans [desde, hasta) on the row; a column another text took has none.
    std::vector<int> desde(columnas), hasta(columnas);
    std::vector<bool> tomada(columnas, false);
    for (int c = 0; c < columnas; ++c) {
        desde[c] = c;
        hasta[c] = c + 1;
    }
    for (int c = 0; c < columnas; ++c) {
        if (tomada[c] || vacia(c) || alineaciones[c] == Alineacion::Centro) continue;
        const double mide = r.GetStringWidth(celda(fila, c)) + kMargenes;
        double ancho = anchos[c];
        if (alineaciones[c] == Alineacion::Izquierda) {
            while (ancho < mide && hasta[c] < columnas && vacia(hasta[c])) {
                ancho += anchos[hasta[c]];
                tomada[hasta[c]++] = true;
            }
        } else {
            while (ancho < mide && desde[c] > 0 && vacia(desde[c] - 1) && !tomada[desde[c] - 1]) {
                ancho += anchos[desde[c] - 1];
                tomada[--desde[c]] = true;
            }
        }
    }
    // The column whose text each cell draws, at the cell's first column.
    std::vector<int> duena(columnas, -1);
    for (int c = 0; c < columnas; ++c)
        if (!tomada[c]) duena[desde[c]] = c;
    for (int c = 0; c < columnas; c = hasta[duena[c]]) {
        double ancho = 0;
        for (int k = desde[duena[c]]; k < hasta[duena[c]]; ++k) ancho += anchos[k];
        celdaTabla(r, ancho, kAltoFila, celda(fila, duena[c]), borde, alineaciones[duena[c]]);
    }
}

void reglaDeCierre(pdfReporte& r, const ReportWidths& anchos, int columnas) {
    for (int c = 0; c < columnas; ++c) r.Cell(anchos[c], kAltoCierre, TextoReporte(), DocumentoPdf::BordeSuperior);
    r.Ln(kAltoCierre);
}

void tabla(pdfReporte& r, const ReportTitles& titulos, const ReportRowArray& filas, const ReportWidths& anchos,
           const ReportAligns& alineaciones, int columnas, const Forma& f) {
    verificar(&titulos, anchos, alineaciones, columnas);
    if (f.estilo) r.SetFont("Arial", f.estilo, f.tamano);
    if (!f.indicePropio && r.rowCount != 0) filaTitulos(r, titulos, anchos, f.bordeTitulo);
    const size_t n = filas.size();
    if (n == 0) return;
    const int porPagina = f.indicePropio ? kFilasHorizontal : f.filasPorPagina;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t posicion = f.indicePropio ? static_cast<uint32_t>(i) : r.rowCount;
        if (posicion % porPagina == 0) {
            r.AddPage();
            filaTitulos(r, titulos, anchos, f.bordeTitulo);
        }
        if (!f.indicePropio) ++r.rowCount;
        const ReportRow& fila = filas[i];
        if (f.subtotales && celda(fila, 1).utf8() == "SUB-TOTAL") {
            r.SetFont("Arial", "B", 9);
            celdas(r, fila, anchos, alineaciones, columnas, DocumentoPdf::BordeSuperior);
            r.Ln(kAltoFila);
            r.SetFont("Arial", "N", 8);
        } else {
            celdas(r, fila, anchos, alineaciones, columnas, f.bordeFila);
            r.Ln(kAltoFila);
        }
        if (f.filasBajoCierre > 0 && n >= static_cast<size_t>(f.filasBajoCierre) && i == n - f.filasBajoCierre) {
            reglaDeCierre(r, anchos, columnas);
            if (f.subtotales) r.SetFont("Arial", "B", 9);
        }
    }
}

void filas(pdfReporte& r, const ReportRowArray& filas, const ReportWidths& anchos, const ReportAligns& alineaciones,
           int columnas) {
    verificar(nullptr, anchos, alineaciones, columnas);
    r.rowCount = 0;
    const size_t n = filas.size();
    if (n == 0) return;
    for (size_t i = 0; i < n; ++i) {
        if (i % kFilasVertical == 0) r.AddPage();
        celdas(r, filas[i], anchos, alineaciones, columnas, DocumentoPdf::SinBorde);
        r.Ln(kAltoFila);
    }
    r.rowCount = static_cast<uint32_t>(n);
}

constexpr int kReglas = DocumentoPdf::BordeSuperior | DocumentoPdf::BordeInferior;

}  // namespace

void printTable(pdfReporte& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas, bool conTotal) {
    tabla(reporte, titulos, filas, anchos, alineaciones, columnas,
          {"N", 6, kReglas, DocumentoPdf::SinBorde, conTotal ? 2 : 0, false, false});
}

void printTable6(pdfReporte& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                 const ReportWidths& anchos, const ReportAligns& alineaciones) {
    tabla(reporte, titulos, filas, anchos, alineaciones, 6, {"N", 6, kReglas, DocumentoPdf::SinBorde, 3, false, false});
}

void printBoxedTable10(pdfReporte& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                       const ReportWidths& anchos, const ReportAligns& alineaciones) {
    tabla(reporte, titulos, filas, anchos, alineaciones, 10,
          {"N", 6, DocumentoPdf::Marco, DocumentoPdf::Marco, 2, false, false});
}

void printTableSubtotals(pdfReporte& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                         const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas, bool conTotal) {
    tabla(reporte, titulos, filas, anchos, alineaciones, columnas,
          {"N", 8, kReglas, DocumentoPdf::SinBorde, conTotal ? 2 : 0, false, true});
}

void printBoxedTable(pdfReporteL2& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                     const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas) {
    tabla(reporte, titulos, filas, anchos, alineaciones, columnas,
          {"N", 6, DocumentoPdf::Marco, DocumentoPdf::Marco, 2, false, false, kFilasHorizontal});
}

void printTableL(pdfReporteL& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                 const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas, bool conTotal) {
    tabla(reporte, titulos, filas, anchos, alineaciones, columnas,
          {nullptr, 0, kReglas, DocumentoPdf::SinBorde, conTotal ? 2 : 0, true, false});
}

void printTableL2(pdfReporteL2& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                  const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas, bool conTotal) {
    tabla(reporte, titulos, filas, anchos, alineaciones, columnas,
          {"B", 4.5, kReglas, DocumentoPdf::SinBorde, conTotal ? 2 : 0, true, false});
}

void printRows(pdfReporte& reporte, const ReportRowArray& filasInfo, const ReportWidths& anchos,
               const ReportAligns& alineaciones, int columnas) {
    filas(reporte, filasInfo, anchos, alineaciones, columnas);
}

void printRows5(pdfReporteL2& reporte, const ReportRowArray& filasInfo, const ReportWidths& anchos,
                const ReportAligns& alineaciones) {
    filas(reporte, filasInfo, anchos, alineaciones, 5);
}

void printBottomNote(pdfReporte& reporte, const ReportTitles& textos) {
    if (reporte.PageNo() == 0) reporte.AddPage();
    reporte.SetY(-35);
    reporte.SetFont("Arial", "I", 7);
    reporte.Cell(0, 5, textos.empty() ? wxString() : textos[0], DocumentoPdf::SinBorde, DocumentoPdf::ALaDerecha,
                 DocumentoPdf::Centro);
    reporte.Ln(5);
}

void printBottomLine(pdfReporte& reporte, const ReportTitles& textos) {
    if (reporte.PageNo() == 0) reporte.AddPage();
    reporte.SetY(-35);
    reporte.SetFont("Arial", "I", 6);
    reporte.Cell(0, 10);
    reporte.Ln(10);
    reporte.Cell(0, 5);
    reporte.Ln(5);
    reporte.Cell(0, 5, textos.empty() ? wxString() : textos[0], DocumentoPdf::SinBorde, DocumentoPdf::ALaDerecha,
                 DocumentoPdf::Izquierda);
    reporte.Ln(5);
}
