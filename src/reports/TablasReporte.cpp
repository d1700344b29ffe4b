#include "TablasReporte.h"

#include <algorithm>
#include <numeric>
#include <utility>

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
// A table too wide for its page with its texts 2 mm apart may bring them closer, a tenth of a
// millimetre a side at a time, to no less than this in all (half a millimetre a side): two
// neighbouring texts still stand clearly apart.
constexpr double kMargenesMinimos = 1;
constexpr double kPasoMargenes = 0.2;
constexpr double kMilimetrosPorPunto = 25.4 / 72;
// A heading on two lines: each line's height by the font size, clear of the other's letters.
constexpr double kLineaTitulo = 1.4;

// A cell of a table spanning `ancho`, its text `margenes` / 2 in from the edge it is aligned to. A
// text still wider than that (less the cell's margins) can only be one wider than the page's
// width: it is drawn at the size that fits it, so that it keeps to its cell and never prints over
// the next one.
void celdaTabla(pdfReporte& r, double ancho, double alto, const TextoReporte& texto, int borde, Alineacion alineacion,
                double margenes = kMargenes) {
    const double cabe = ancho - margenes;
    const double mide = texto.empty() || cabe <= 0 ? 0 : r.GetStringWidth(texto);
    const double margen = r.GetCellMargin();
    r.SetCellMargin(margenes / 2);
    if (mide <= cabe) {
        r.Cell(ancho, alto, texto, borde, DocumentoPdf::ALaDerecha, alineacion);
    } else {
        const double tamano = r.GetFontSize();
        r.SetFontSize(tamano * cabe / mide);
        r.Cell(ancho, alto, texto, borde, DocumentoPdf::ALaDerecha, alineacion);
        r.SetFontSize(tamano);
    }
    r.SetCellMargin(margen);
}

// One page width of a table: the columns it shows (the first width in the caller's order, a further
// one the identifying columns and then its own), their widths, and each heading's lines (a second
// line when it wraps).
struct Banda {
    std::vector<int> columnas;
    ReportWidths anchos;
    ReportAligns alineaciones;
    std::vector<std::pair<TextoReporte, TextoReporte>> titulos;
};

// How a table goes on its pages: its page widths (one, as the caller gave it, when every text fits),
// the height of its heading row and the room between a cell's texts and its edges, both sides.
struct Disposicion {
    std::vector<Banda> bandas;
    double altoTitulo = kAltoTitulo;
    double margenes = kMargenes;
};

void filaTitulos(pdfReporte& r, const Banda& b, double alto, int borde, double margenes) {
    for (size_t k = 0; k < b.columnas.size(); ++k) {
        const auto& [primera, segunda] = b.titulos[k];
        if (segunda.empty()) {
            celdaTabla(r, b.anchos[k], alto, primera, borde, DocumentoPdf::Centro, margenes);
            continue;
        }
        const double x = r.GetX(), y = r.GetY();
        r.Cell(b.anchos[k], alto / 2, primera, DocumentoPdf::SinBorde, DocumentoPdf::ALaDerecha, DocumentoPdf::Centro);
        r.SetXY(x, y + alto / 2);
        r.Cell(b.anchos[k], alto / 2, segunda, DocumentoPdf::SinBorde, DocumentoPdf::ALaDerecha, DocumentoPdf::Centro);
        r.SetXY(x, y);
        r.Cell(b.anchos[k], alto, TextoReporte(), borde);
    }
    r.Ln(alto);
}

// A cell of a row: the band's position whose text it draws and its width.
struct Tramo {
    size_t posicion;
    double ancho;
};

// The cells of a row on a band. A text wider than its column takes the empty cells beside it, as
// many as it needs: those after it when it is aligned left, those before it when aligned right (a
// centred text keeps to its column). So a name beside empty columns (a denomination of the cash
// count, a description) prints whole at the table's size.
std::vector<Tramo> tramos(pdfReporte& r, const ReportRow& fila, const Banda& b, double margenes) {
    const size_t n = b.columnas.size();
    const auto texto = [&](size_t k) -> const TextoReporte& { return celda(fila, b.columnas[k]); };
    const auto vacia = [&](size_t k) { return texto(k).empty(); };
    // Each position's cell spans [desde, hasta) on the row; a position another text took has none.
    std::vector<size_t> desde(n), hasta(n);
    std::vector<bool> tomada(n, false);
    for (size_t k = 0; k < n; ++k) {
        desde[k] = k;
        hasta[k] = k + 1;
    }
    for (size_t k = 0; k < n; ++k) {
        if (tomada[k] || vacia(k) || b.alineaciones[k] == Alineacion::Centro) continue;
        const double mide = r.GetStringWidth(texto(k)) + margenes;
        double ancho = b.anchos[k];
        if (b.alineaciones[k] == Alineacion::Izquierda) {
            while (ancho < mide && hasta[k] < n && vacia(hasta[k])) {
                ancho += b.anchos[hasta[k]];
                tomada[hasta[k]++] = true;
            }
        } else {
            while (ancho < mide && desde[k] > 0 && vacia(desde[k] - 1) && !tomada[desde[k] - 1]) {
                ancho += b.anchos[desde[k] - 1];
                tomada[--desde[k]] = true;
            }
        }
    }
    std::vector<Tramo> out;
    for (size_t k = 0; k < n; ++k) {
        if (tomada[k]) continue;
        double ancho = 0;
        for (size_t j = desde[k]; j < hasta[k]; ++j) ancho += b.anchos[j];
        out.push_back({k, ancho});
    }
    // A text that took the cells before it starts where the first of them does.
    std::sort(out.begin(), out.end(), [&](const Tramo& a, const Tramo& c) { return desde[a.posicion] < desde[c.posicion]; });
    return out;
}

void celdas(pdfReporte& r, const ReportRow& fila, const Banda& b, int borde, double margenes) {
    for (const Tramo& t : tramos(r, fila, b, margenes))
        celdaTabla(r, t.ancho, kAltoFila, celda(fila, b.columnas[t.posicion]), borde, b.alineaciones[t.posicion],
                   margenes);
}

void reglaDeCierre(pdfReporte& r, const Banda& b) {
    for (double ancho : b.anchos) r.Cell(ancho, kAltoCierre, TextoReporte(), DocumentoPdf::BordeSuperior);
    r.Ln(kAltoCierre);
}

// A heading on two lines, broken after a space or a full stop where the longer line is shortest;
// the heading whole when it has no such place.
std::pair<TextoReporte, TextoReporte> dosLineas(pdfReporte& r, const TextoReporte& titulo) {
    const wxString t = titulo.wx();
    std::pair<TextoReporte, TextoReporte> mejor{titulo, TextoReporte()};
    double ancho = r.GetStringWidth(titulo);
    for (size_t i = 0; i + 1 < t.length(); ++i) {
        if (t[i] != ' ' && t[i] != '.') continue;
        const wxString a = t.substr(0, t[i] == ' ' ? i : i + 1).Strip(wxString::trailing);
        const wxString b = t.substr(i + 1).Strip(wxString::leading);
        if (a.empty() || b.empty()) continue;
        const double mide = std::max(r.GetStringWidth(a), r.GetStringWidth(b));
        if (mide < ancho) {
            ancho = mide;
            mejor = {TextoReporte(a), TextoReporte(b)};
        }
    }
    return mejor;
}

// The widths of a page width's columns: each at least what it needs, the others giving up what
// they have over their need, in proportion, until the columns take the caller's width (or the
// page's, when that is less; or their needs, when those are more).
ReportWidths repartir(const ReportWidths& dados, const ReportWidths& necesarios, double pagina) {
    const double suma = std::accumulate(dados.begin(), dados.end(), 0.0);
    const double necesario = std::accumulate(necesarios.begin(), necesarios.end(), 0.0);
    ReportWidths out(dados.size());
    if (necesario > pagina) {
        // A text wider than the page: its column takes what the others leave, they keep their need;
        // the page shared by need when the others alone are wider than it.
        const size_t ancha = static_cast<size_t>(std::max_element(necesarios.begin(), necesarios.end()) - necesarios.begin());
        const double resto = pagina - (necesario - necesarios[ancha]);
        for (size_t k = 0; k < out.size(); ++k)
            out[k] = resto <= 0 ? necesarios[k] * pagina / necesario : k == ancha ? resto : necesarios[k];
        return out;
    }
    const double total = std::max(std::min(pagina, suma), necesario);
    double holgura = 0, ocupado = 0;
    for (size_t k = 0; k < out.size(); ++k) {
        out[k] = std::max(dados[k], necesarios[k]);
        holgura += out[k] - necesarios[k];
        ocupado += out[k];
    }
    const double sobra = ocupado - total;
    if (sobra > 0 && holgura > 0)
        for (size_t k = 0; k < out.size(); ++k) out[k] -= sobra * (out[k] - necesarios[k]) / holgura;
    return out;
}

struct Tabla {
    const ReportTitles& titulos;
    const ReportRowArray& filas;
    const ReportWidths& anchos;
    const ReportAligns& alineaciones;
    int columnas;
    const Forma& forma;
    const ReportKeys identificadoras;
};

// The font of row i as the table draws it: a subtotal row and the rows below a subtotals table's
// closing rule in bold 9, the rest in the table's font.
bool filaNegrita(const Tabla& t, size_t i) {
    if (!t.forma.subtotales) return false;
    const size_t n = t.filas.size();
    const size_t cierre = t.forma.filasBajoCierre;
    return celda(t.filas[i], 1).utf8() == "SUB-TOTAL" || (cierre > 0 && n >= cierre && i > n - cierre);
}

// Visits each row in the font it prints in, the table's font restored after.
template <class F>
void recorrerFilas(pdfReporte& r, const Tabla& t, F&& visitar) {
    const DocumentoPdf::FuenteElegida base = r.GetFont();
    DocumentoPdf::FuenteElegida negrita;
    if (t.forma.subtotales) {
        r.SetFont("Arial", "B", 9);
        negrita = r.GetFont();
    }
    for (size_t i = 0; i < t.filas.size(); ++i) {
        r.SetFont(filaNegrita(t, i) ? negrita : base);
        visitar(t.filas[i]);
    }
    r.SetFont(base);
}

Banda banda(const Tabla& t, std::vector<int> columnas, const ReportWidths& anchos) {
    Banda b;
    b.columnas = std::move(columnas);
    b.anchos = anchos;
    for (int c : b.columnas) {
        b.alineaciones.push_back(c < static_cast<int>(t.alineaciones.size()) ? t.alineaciones[c] : Alineacion::Izquierda);
        const TextoReporte titulo = c < static_cast<int>(t.titulos.size()) ? TextoReporte(t.titulos[c]) : TextoReporte();
        b.titulos.push_back({titulo, TextoReporte()});
    }
    return b;
}

// Every column of the table in its order, at the caller's widths.
Banda completa(const Tabla& t) {
    std::vector<int> todas(static_cast<size_t>(std::max(t.columnas, static_cast<int>(t.titulos.size()))));
    std::iota(todas.begin(), todas.end(), 0);
    return banda(t, todas, ReportWidths(t.anchos.begin(), t.anchos.begin() + static_cast<long>(todas.size())));
}

// Where each text of the table goes, with `margenes` between a cell's texts and its edges. As the
// caller gave it when every text fits its cell at the table's size; else each column gets the width
// its texts need (a heading on two lines if need be), the columns with room to spare giving it; and
// the columns that still do not fit go on to further page widths, each beginning with the
// identifying columns so that its rows can be read.
Disposicion disponerCon(pdfReporte& r, const Tabla& t, double margenes) {
    Disposicion d;
    d.margenes = margenes;
    d.bandas.push_back(completa(t));
    const std::vector<int> todas = d.bandas.front().columnas;
    const int n = static_cast<int>(todas.size());

    // Each column's need: its heading on one line and on two, and its texts that do not fit in the
    // cells they take (a text that fits across the empty cells beside it needs no more).
    ReportWidths titulo1(static_cast<size_t>(n), 0), titulo2(static_cast<size_t>(n), 0), datos(static_cast<size_t>(n), 0);
    bool cabe = true;
    for (int c = 0; c < n && c < static_cast<int>(t.titulos.size()); ++c) {
        if (t.titulos[c].empty()) continue;
        titulo1[c] = r.GetStringWidth(t.titulos[c]) + margenes;
        const auto lineas = dosLineas(r, t.titulos[c]);
        titulo2[c] = std::max(r.GetStringWidth(lineas.first), r.GetStringWidth(lineas.second)) + margenes;
        if (titulo1[c] > t.anchos[c] + 1e-9) cabe = false;
    }
    const Banda& original = d.bandas.front();
    const auto medirFilas = [&](const Banda& b, bool soloLasQueNoCaben) {
        bool todoCabe = true;
        recorrerFilas(r, t, [&](const ReportRow& fila) {
            for (const Tramo& tr : tramos(r, fila, b, margenes)) {
                const TextoReporte& texto = celda(fila, b.columnas[tr.posicion]);
                if (texto.empty()) continue;
                const double mide = r.GetStringWidth(texto) + margenes;
                const size_t c = static_cast<size_t>(b.columnas[tr.posicion]);
                if (mide > tr.ancho + 1e-9) {
                    todoCabe = false;
                    datos[c] = std::max(datos[c], mide);
                } else if (!soloLasQueNoCaben) {
                    datos[c] = std::max(datos[c], std::min(mide, t.anchos[c]));
                }
            }
        });
        return todoCabe;
    };
    if (!medirFilas(original, false)) cabe = false;
    // The width a page width may take: the caller's, when it reaches into the right margin but not
    // past the paper's edge; else that between the margins.
    const double dado = std::accumulate(t.anchos.begin(), t.anchos.begin() + n, 0.0);
    const double papel = r.GetPageWidth() - r.GetLeftMargin();
    const double entreMargenes = papel - r.GetRightMargin();
    if (dado > papel + 1e-9) cabe = false;
    if (cabe) return d;

    const double pagina = dado > papel + 1e-9 ? entreMargenes : std::max(dado, entreMargenes);
    std::vector<int> fijas;
    for (int c : t.identificadoras.empty() ? ReportKeys{0} : t.identificadoras)
        if (c >= 0 && c < n && std::find(fijas.begin(), fijas.end(), c) == fijas.end()) fijas.push_back(c);
    std::sort(fijas.begin(), fijas.end());

    // A text that still does not fit once the widths change raises its column's need: again, as
    // many times at most as there are columns.
    for (int intento = 0; intento <= n; ++intento) {
        ReportWidths necesario(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) necesario[c] = std::max(datos[c], titulo2[c]);
        std::vector<std::vector<int>> grupos;
        if (std::accumulate(necesario.begin(), necesario.end(), 0.0) <= pagina + 1e-9) {
            grupos.push_back(todas);
        } else {
            double fijo = 0;
            for (int c : fijas) fijo += necesario[c];
            double ocupado = pagina;   // a first group opens at the first column
            for (int c = 0; c < n; ++c) {
                if (std::find(fijas.begin(), fijas.end(), c) != fijas.end()) continue;
                if (ocupado + necesario[c] > pagina + 1e-9 && (grupos.empty() || grupos.back().size() > fijas.size())) {
                    grupos.push_back(fijas);
                    ocupado = fijo;
                }
                grupos.back().push_back(c);
                ocupado += necesario[c];
            }
            std::sort(grupos.front().begin(), grupos.front().end());   // the first in the caller's order
        }
        d.bandas.clear();
        d.altoTitulo = kAltoTitulo;
        for (const auto& g : grupos) {
            ReportWidths dados, necesarios;
            for (int c : g) {
                dados.push_back(t.anchos[c]);
                necesarios.push_back(necesario[c]);
            }
            Banda b = banda(t, g, repartir(dados, necesarios, pagina));
            const double dosRenglones = 2 * kLineaTitulo * r.GetFontSize() * kMilimetrosPorPunto;
            for (size_t k = 0; k < g.size(); ++k) {
                if (titulo1[g[k]] <= b.anchos[k] + 1e-9) continue;
                b.titulos[k] = dosLineas(r, b.titulos[k].first);
                if (!b.titulos[k].second.empty()) d.altoTitulo = std::max(d.altoTitulo, dosRenglones);
            }
            d.bandas.push_back(std::move(b));
        }
        bool todoCabe = true;
        for (const Banda& b : d.bandas)
            if (!medirFilas(b, true)) todoCabe = false;
        if (todoCabe) break;
    }
    return d;
}

// The table on one page width whenever its texts fit there: with their cells' 2 mm if they can, else
// closer together, down to kMargenesMinimos; only a table that fits at none goes on to further
// page widths, its texts 2 mm apart.
Disposicion disponer(pdfReporte& r, const Tabla& t) {
    Disposicion d = disponerCon(r, t, kMargenes);
    for (double m = kMargenes - kPasoMargenes; d.bandas.size() > 1 && m >= kMargenesMinimos - 1e-9; m -= kPasoMargenes) {
        Disposicion juntos = disponerCon(r, t, m);
        if (juntos.bandas.size() == 1) return juntos;
    }
    return d;
}

void tabla(pdfReporte& r, const ReportTitles& titulos, const ReportRowArray& filas, const ReportWidths& anchos,
           const ReportAligns& alineaciones, int columnas, const Forma& f, const ReportKeys& identificadoras = {}) {
    verificar(&titulos, anchos, alineaciones, columnas);
    if (f.estilo) r.SetFont("Arial", f.estilo, f.tamano);
    const Tabla t{titulos, filas, anchos, alineaciones, columnas, f, identificadoras};
    const Disposicion d = disponer(r, t);
    const Banda& primera = d.bandas.front();
    if (!f.indicePropio && r.rowCount != 0) filaTitulos(r, primera, d.altoTitulo, f.bordeTitulo, d.margenes);
    const size_t n = filas.size();
    if (n == 0) return;
    const int porPagina = f.indicePropio ? kFilasHorizontal : f.filasPorPagina;
    // The rows of each page: a page of rows is drawn once for each page width, the first width on
    // the page the rows fall on, each further one on a page of its own.
    size_t desde = 0;
    while (desde < n) {
        const auto posicion = [&](size_t i) {
            return f.indicePropio ? static_cast<uint32_t>(i) : r.rowCount + static_cast<uint32_t>(i - desde);
        };
        const bool nuevaPagina = posicion(desde) % porPagina == 0;
        size_t hasta = desde + 1;
        while (hasta < n && posicion(hasta) % porPagina != 0) ++hasta;
        const DocumentoPdf::FuenteElegida fuente = r.GetFont();
        for (size_t k = 0; k < d.bandas.size(); ++k) {
            const Banda& b = d.bandas[k];
            r.SetFont(fuente);
            if (k > 0 || nuevaPagina) {
                r.AddPage();
                filaTitulos(r, b, d.altoTitulo, f.bordeTitulo, d.margenes);
            }
            for (size_t i = desde; i < hasta; ++i) {
                const ReportRow& fila = filas[i];
                if (f.subtotales && celda(fila, 1).utf8() == "SUB-TOTAL") {
                    r.SetFont("Arial", "B", 9);
                    celdas(r, fila, b, DocumentoPdf::BordeSuperior, d.margenes);
                    r.Ln(kAltoFila);
                    r.SetFont("Arial", "N", 8);
                } else {
                    celdas(r, fila, b, f.bordeFila, d.margenes);
                    r.Ln(kAltoFila);
                }
                if (f.filasBajoCierre > 0 && n >= static_cast<size_t>(f.filasBajoCierre) && i == n - f.filasBajoCierre) {
                    reglaDeCierre(r, b);
                    if (f.subtotales) r.SetFont("Arial", "B", 9);
                }
            }
        }
        if (!f.indicePropio) r.rowCount += static_cast<uint32_t>(hasta - desde);
        desde = hasta;
    }
}

void filas(pdfReporte& r, const ReportRowArray& filas, const ReportWidths& anchos, const ReportAligns& alineaciones,
           int columnas) {
    verificar(nullptr, anchos, alineaciones, columnas);
    r.rowCount = 0;
    const size_t n = filas.size();
    if (n == 0) return;
    const ReportTitles sinTitulos;
    const Forma forma{nullptr, 0, 0, DocumentoPdf::SinBorde, 0, false, false};
    const Tabla t{sinTitulos, filas, anchos, alineaciones, columnas, forma, {}};
    // A block is one page width: a label beside its value.
    const Disposicion d = disponer(r, t);
    const Banda b = d.bandas.size() == 1 ? d.bandas.front() : completa(t);
    for (size_t i = 0; i < n; ++i) {
        if (i % kFilasVertical == 0) r.AddPage();
        celdas(r, filas[i], b, DocumentoPdf::SinBorde, d.bandas.size() == 1 ? d.margenes : kMargenes);
        r.Ln(kAltoFila);
    }
    r.rowCount = static_cast<uint32_t>(n);
}

constexpr int kReglas = DocumentoPdf::BordeSuperior | DocumentoPdf::BordeInferior;

}  // namespace

void printTable(pdfReporte& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas, bool conTotal,
                const ReportKeys& identificadoras) {
    tabla(reporte, titulos, filas, anchos, alineaciones, columnas,
          {"N", 6, kReglas, DocumentoPdf::SinBorde, conTotal ? 2 : 0, false, false}, identificadoras);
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
                     const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas,
                     const ReportKeys& identificadoras) {
    tabla(reporte, titulos, filas, anchos, alineaciones, columnas,
          {"N", 6, DocumentoPdf::Marco, DocumentoPdf::Marco, 2, false, false, kFilasHorizontal}, identificadoras);
}

void printTableL(pdfReporteL& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                 const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas, bool conTotal,
                 const ReportKeys& identificadoras) {
    tabla(reporte, titulos, filas, anchos, alineaciones, columnas,
          {nullptr, 0, kReglas, DocumentoPdf::SinBorde, conTotal ? 2 : 0, true, false}, identificadoras);
}

void printTableL2(pdfReporteL2& reporte, const ReportTitles& titulos, const ReportRowArray& filas,
                  const ReportWidths& anchos, const ReportAligns& alineaciones, int columnas, bool conTotal,
                  const ReportKeys& identificadoras) {
    tabla(reporte, titulos, filas, anchos, alineaciones, columnas,
          {"B", 4.5, kReglas, DocumentoPdf::SinBorde, conTotal ? 2 : 0, true, false}, identificadoras);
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
