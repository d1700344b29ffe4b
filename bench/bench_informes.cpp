// Report output users wait for: a landscape PDF of 20,000 rows and 8 columns through the report
// class and printTableL, beside bare libharu calls drawing the same header and cells into the
// same kind of file; and a 100,000-row CSV export beside writing the same bytes at once.
#include <hpdf.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Archivos.h"
#include "Medicion.h"
#include "Reportes.h"
#include "Sesion.h"
#include "TablasReporte.h"
#include "Texto1252.h"
#include "Valores.h"

namespace {

// At 60 rows a page, 20,000 rows make 333 full pages and a last one of 20 rows, 334 in all.
constexpr int kFilasPdf = 20000;
constexpr int kFilasCsv = 100000;
constexpr int kColumnas = 8;

const ReportTitles kTitulos{"Contrato", "Fecha", "Cliente", "Capital", "Intereses", "Moratorios", "Pagado", "Saldo"};
// Widths in millimetres, matched by index with kTitulos and kAlin. They add up to 248, inside the
// 263.4 left on the page between the two 8 mm margins.
const ReportWidths kAnchos{20, 18, 70, 28, 28, 28, 28, 28};
// pdfDirecto casts these to int, and its texto takes 0 as left, 2 as right and any other value as
// centred, so the numeric values of Alineacion matter there.
const ReportAligns kAlin{Alineacion::Izquierda, Alineacion::Centro, Alineacion::Izquierda, Alineacion::Derecha,
                         Alineacion::Derecha, Alineacion::Derecha, Alineacion::Derecha, Alineacion::Derecha};

// Every value is derived from i, so each run draws the same rows. Row 50 is dated 23/03/2026 (50 %
// 28 + 1, 50 % 12 + 1); days stop at 28, so each date exists in its month. The last column is
// negative up to i = 170, which puts negative amounts in the output as well.
ReportRowArray filas(int n) {
    ReportRowArray out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.push_back({wxString::Format("%08d", i), wxString::Format("%02d/%02d/2026", i % 28 + 1, i % 12 + 1),
                       wxString::FromUTF8("NÚÑEZ PEÑA JOSÉ ÁNGEL ") + wxString::Format("%d", i % 997),
                       formatMoney(i * 13.37), formatMoney(i * 1.21), formatMoney(i % 50 * 0.5),
                       formatMoney(i * 7.5), formatMoney(i * 5.87 - 1000)});
    return out;
}

// The same page, header and cells drawn with libharu directly, texts already in Windows-1252.
void pdfDirecto(const std::vector<std::vector<std::string>>& celdas, const std::string& archivo) {
    // Layout is in millimetres measured down from the top, while PDF counts points up from the
    // bottom. So lengths are multiplied by k and heights are taken from alto: 279.4 mm becomes 792
    // points.
    const double k = 72.0 / 25.4, ancho = 279.4, alto = 215.9, margen = 8;
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_IMAGE | HPDF_COMP_METADATA);   // as the program's documents
    HPDF_Font normal = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    HPDF_Font negrita = HPDF_GetFont(pdf, "Helvetica-Bold", "WinAnsiEncoding");
    // A relative path: main must have copied the logo and entered the temporary folder before this
    // runs.
    HPDF_Image logo = HPDF_LoadPngImageFromFile(pdf, "zafre.png");
    std::vector<std::string> titulos;
    for (const wxString& t : kTitulos) titulos.push_back(aWindows1252(t));
    const std::string fecha = "FECHA: " + Fecha::Today().texto();
    const std::string casa = gRazonSocial + " - " + gNombreSucursal;
    // Division rounded up, so a partly filled page counts too: (20000 + 59) / 60 = 334.
    const int paginas = (static_cast<int>(celdas.size()) + 59) / 60;
    // Here f and tam serve for measuring and for placing the baseline; the font really drawn is
    // the one current on the page. Callers therefore set the same font and size on the page before
    // calling.
    auto texto = [&](HPDF_Page p, HPDF_Font f, double tam, double x, double y, double w, double h, int alin,
                     const std::string& s) {
        double xt = x + 1;
        if (alin) {
            // Glyph widths come in thousandths of the font size, so tam / 1000 gives points and
            // the division by k gives millimetres. Left-aligned text skips the measuring.
            double tw = HPDF_Font_TextWidth(f, reinterpret_cast<const HPDF_BYTE*>(s.data()), s.size()).width * tam / 1000 / k;
            xt = alin == 2 ? x + w - 1 - tw : x + (w - tw) / 2;
        }
        HPDF_Page_BeginText(p);
        // The baseline lies 0.3 of the font size below the middle of the cell, which centres the
        // letters by eye: about 0.74 mm at 7 points.
        HPDF_Page_TextOut(p, xt * k, (alto - (y + h / 2 + 0.3 * tam / k)) * k, s.c_str());
        HPDF_Page_EndText(p);
    };
    auto reglas = [&](HPDF_Page p, double x, double y, double w, double h, bool abajo) {
        HPDF_Page_MoveTo(p, x * k, (alto - y) * k);
        HPDF_Page_LineTo(p, (x + w) * k, (alto - y) * k);
        if (abajo) {
            HPDF_Page_MoveTo(p, x * k, (alto - y - h) * k);
            HPDF_Page_LineTo(p, (x + w) * k, (alto - y - h) * k);
        }
        HPDF_Page_Stroke(p);
    };
    HPDF_Page p = nullptr;
    double y = 0;
    // Leaves the normal 7-point font set on the page, and the data rows rely on that after the
    // bold headings. It also moves y past the header, from 22 to 27.
    auto filaTitulos = [&]() {
        HPDF_Page_SetFontAndSize(p, normal, 7);
        double x = margen;
        for (size_t c = 0; c < titulos.size(); ++c) {
            reglas(p, x, y, kAnchos[c], 5, true);
            texto(p, normal, 7, x, y, kAnchos[c], 5, 1, titulos[c]);
            x += kAnchos[c];
        }
        y += 5;
    };
    for (size_t r = 0; r < celdas.size(); ++r) {
        // Font and line width belong to a page, so each new page sets them again. Sixty rows of 3
        // mm starting at 27 end at 207, within the 215.9 mm height.
        if (r % 60 == 0) {
            p = HPDF_AddPage(pdf);
            HPDF_Page_SetWidth(p, ancho * k);
            HPDF_Page_SetHeight(p, alto * k);
            HPDF_Page_SetLineWidth(p, 0.2 * k);
            HPDF_Page_DrawImage(p, logo, 10 * k, (alto - 6 - 14) * k, 14 * k, 14 * k);
            HPDF_Page_SetFontAndSize(p, normal, 7);
            char pagina[64];
            // The escape is the Windows-1252 code of the accented A. It ends where it should
            // because the following G is not a hexadecimal digit.
            std::snprintf(pagina, sizeof pagina, "P\xC1GINA: %d/%d", static_cast<int>(r / 60 + 1), paginas);
            texto(p, normal, 7, margen, 5, ancho - 2 * margen, 10, 2, pagina);
            texto(p, normal, 7, margen, 10, ancho - 2 * margen, 10, 2, fecha);
            HPDF_Page_SetFontAndSize(p, negrita, 9);
            texto(p, negrita, 9, margen + 80, 5, 30, 10, 1, casa);
            HPDF_Page_SetFontAndSize(p, negrita, 8);
            texto(p, negrita, 8, margen + 80, 10, 30, 10, 1, "Cartera de prueba");
            y = 22;
            filaTitulos();
        }
        double x = margen;
        for (int c = 0; c < kColumnas; ++c) {
            texto(p, normal, 7, x, y, kAnchos[c], 3, static_cast<int>(kAlin[c]), celdas[r][c]);
            x += kAnchos[c];
        }
        y += 3;
        // True once, after the second-last row: a top rule and 2 mm of space set the last row
        // apart. With 20,000 rows that is r = 19998.
        if (r + 2 == celdas.size()) {
            x = margen;
            for (int c = 0; c < kColumnas; ++c) {
                reglas(p, x, y, kAnchos[c], 2, false);
                x += kAnchos[c];
            }
            y += 2;
        }
    }
    HPDF_SaveToFile(pdf, archivo.c_str());
    HPDF_Free(pdf);
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    char plantilla[] = "/tmp/zafre-bench-informes-XXXXXX";
    const std::string carpeta = mkdtemp(plantilla);
    // The default is relative to the starting directory, which is why main goes back there before
    // writing the results.
    const std::string resultados = std::getenv("ZAFRE_BENCH_RESULTADOS") ? std::getenv("ZAFRE_BENCH_RESULTADOS") : "bench/results";
    const fs::path inicial = fs::current_path();
    fs::copy_file(ZAFRE_LOGO_PNG, carpeta + "/zafre.png");
    fs::current_path(carpeta);
    gRazonSocial = l1("Caja Popular Ñandú");
    gNombreSucursal = l1("Matriz");

    std::vector<bench::Fila> tabla;
    {
        const ReportRowArray reporte = filas(kFilasPdf);
        std::vector<std::vector<std::string>> celdas;
        // Converted outside the timed calls, so the libharu side starts from ready Windows-1252
        // text while the report class starts from its own row type.
        for (const ReportRow& f : reporte) {
            celdas.emplace_back();
            for (const TextoReporte& t : f) celdas.back().push_back(aWindows1252(t.wx()));
        }
        bench::Silencio silencio;
        tabla.push_back(bench::comparar(
            "PDF horizontal 20.000 filas x 8 (printTableL)",
            [&] {
                pdfReporteL r("Cartera de prueba");
                r.AliasNbPages("{nb}");
                printTableL(r, kTitulos, reporte, kAnchos, kAlin, kColumnas);
                r.SaveAsFile("cartera.pdf");
            },
            [&] { pdfDirecto(celdas, "directo.pdf"); }, 1, 5, 1.3));
    }
    {
        const ReportRowArray reporte = filas(kFilasCsv);
        wxString encabezado;
        for (const wxString& t : kTitulos) encabezado += (encabezado.empty() ? "" : "|") + t;
        // The reference bytes come from escribirCSV itself and are read back before timing, so the
        // direct side writes identical content in a single fwrite.
        escribirCSV("referencia.csv", encabezado, reporte);
        std::string mismos;
        {
            std::FILE* f = std::fopen("referencia.csv", "rb");
            mismos.resize(fs::file_size("referencia.csv"));
            if (std::fread(&mismos[0], 1, mismos.size(), f) != mismos.size()) return 1;
            std::fclose(f);
        }
        tabla.push_back(bench::comparar(
            "CSV 100.000 filas x 8 (escribirCSV)", [&] { escribirCSV("reporte.csv", encabezado, reporte); },
            [&] {
                std::FILE* f = std::fopen("directo.csv", "wb");
                std::fwrite(mismos.data(), 1, mismos.size(), f);
                std::fclose(f);
            },
            1, 9, 2.0));
    }
    fs::current_path(inicial);
    bench::informe(tabla, resultados);
    fs::remove_all(carpeta);
    return 0;
}
