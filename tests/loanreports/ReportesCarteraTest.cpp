// The loan portfolio reports against the demo branch: what each refresh sends, the grid filled
// from the server's rows, the files each writes (the two regulatory files' headers byte for byte,
// the analytic file in ISO-8859-1, PDFs through qpdf and pdftotext, CSVs read back), a refused
// report that keeps the rows it showed, and the PDF tables that fit their page.
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../admin/PruebaAdmin.h"
#include "../admin/ReportesAdminPrueba.h"
#include "Caches.h"
#include "ColumnasCartera.h"
#include "DocumentoPdf.h"
#include "SelectorReporte.h"
#include "dlgBuroCredito.h"
#include "dlgPrestamosGrid.h"
#include "dlgRAnaliticoCreditos.h"
#include "dlgRecuperacionFecha.h"
#include "dlgSaldosPrestamosGrid.h"

namespace {

std::string enCentro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

size_t campos(const std::string& linea) { return static_cast<size_t>(std::count(linea.begin(), linea.end(), '|')) + 1; }

class ReportesCarteraTest : public prueba::ReporteAdminTest {
protected:
    ReportesCarteraTest() : ReporteAdminTest({502, 503, 504, 635, 804}) {}
    void SetUp() override {
        ReporteAdminTest::SetUp();
        for (void (*cargar)() : {loadSucursales, loadUsuarios, loadProductoas, loadClasificacionesCredito,
                                 loadEstatusPrestamo})
            cargar();
        enviadas.clear();
    }
    std::string ultima(const std::string& funcion) const {
        for (auto it = enviadas.rbegin(); it != enviadas.rend(); ++it)
            if (it->find(funcion) != std::string::npos) return *it;
        return "";
    }
    std::string hoy() const { return Fecha::Today().textoBD(); }
};

// The width a dialog's PDF table takes, in millimetres.
double anchoPdf(const DialogoReporte& dlg) {
    double total = 0;
    for (const auto& c : dlg.columnasDeclaradas())
        if (!c.tituloPdf.empty() && c.enPdf) total += c.anchoPdf;
    return total;
}

// A bureau dialog whose export check the test can call with rows of its own.
TEST_F(ReportesCarteraTest, TheRegulatoryHeadersAreWrittenByteForByte) {
    {
        dlgBuroCredito dlg(nullptr);
        prueba::herramienta(dlg, dlgBuroCredito::kIdCsv);
    }
    const auto buro = prueba::lineasCrLf(prueba::leerArchivo(archivo("reporteburo.csv")));
    ASSERT_EQ(buro.size(), 1u) << "before any fill, the header only";
    EXPECT_EQ(campos(buro[0]), 85u);
    EXPECT_EQ(buro[0].rfind("claveotorgante|nombreotorganteenc|identificadordemedio|", 0), 0u);
    EXPECT_TRUE(prueba::contiene(buro[0], "|historicopagos|claveprevencion| totalpagosreportados|claveanteriorotorgante|"))
        << "field 74 keeps its leading blank";
    EXPECT_EQ(ColumnasBuro()[40].titulo, std::wstring(L"Extensón"));
    {
        dlgRAnaliticoCreditos dlg(nullptr);
        prueba::herramienta(dlg, dlgRAnaliticoCreditos::kIdCsv);
    }
    const std::string analitico = prueba::leerArchivo(archivo("analiticocreditos.csv"));
    EXPECT_EQ(analitico.rfind("NUM. SOCIO / CLIENTE (1)|NOMBRE DEL SOCIO/CLIENTE|RFC|SUCURSAL|TIPO DE ACREDITADO (2)|", 0), 0u);
    EXPECT_EQ(analitico.substr(analitico.size() - 39), "|TIPO DE ACREDITADO RELACIONADO (31) \r\n");
    EXPECT_EQ(campos(analitico.substr(0, analitico.size() - 2)), 60u);
    EXPECT_TRUE(prueba::contiene(analitico, "|FRECUENCIA DE PAGO (en dias)|"));
}

TEST_F(ReportesCarteraTest, EveryPdfTableFitsItsPage) {
    // 263.4 mm between the margins of a landscape Letter page, 199.9 mm of a portrait one.
    dlgSaldosPrestamosGrid saldos(nullptr);
    dlgRecuperacionFecha recuperacion(nullptr);
    dlgPrestamosGrid prestamos(nullptr);
    // The loan balances keep their 265 mm: the last column reaches 1.6 mm into the right margin,
    // still on the page.
    EXPECT_DOUBLE_EQ(anchoPdf(saldos), 265.0);
    EXPECT_LE(8 + anchoPdf(saldos), 279.4);
    EXPECT_LE(anchoPdf(recuperacion), 263.4);
    EXPECT_DOUBLE_EQ(anchoPdf(recuperacion), 260.0);
    EXPECT_LE(anchoPdf(prestamos), 200.0);
    prueba::herramienta(recuperacion, dlgRecuperacionFecha::kIdActualizar);
    prueba::herramienta(recuperacion, dlgRecuperacionFecha::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("recuperacionfecha.pdf")));
    const std::string texto = prueba::textoPdf(archivo("recuperacionfecha.pdf"));
    for (const char* t : {"MORATORIO", "IVA", "ATRASO"}) EXPECT_TRUE(prueba::contiene(texto, t)) << t << " on the page";
}

// The headings of a report dialog's PDF table, in order.
std::vector<std::string> titulosPdf(const DialogoReporte& dlg) {
    std::vector<std::string> titulos;
    for (const auto& col : dlg.columnasDeclaradas())
        if (!col.tituloPdf.empty() && col.enPdf) titulos.push_back(col.tituloPdf.utf8_string());
    return titulos;
}

// The texts of a dialog's PDF cells, row by row, each row's first `columnas`.
std::vector<std::string> celdasPdf(const DialogoReporte& dlg, size_t columnas) {
    std::vector<std::string> celdas;
    for (const ReportRow& fila : dlg.grid->Filas())
        for (size_t k = 0; k < fila.size() && k < columnas; ++k) celdas.push_back(fila[k].utf8());
    return celdas;
}

// The least width a landscape bold table needs at `puntos` points, by the font's own metrics: each
// column as wide as its widest cell or the widest piece of its heading (a heading wraps at a space
// or after a period), and `separacion` mm between neighbours.
double anchoNecesario(const std::vector<std::string>& titulos, const ReportRowArray& filas, double puntos,
                      double separacion) {
    DocumentoPdf medida(DocumentoPdf::Horizontal);
    medida.SetFont("Arial", "B", puntos);
    double total = separacion * titulos.size();
    for (size_t k = 0; k < titulos.size(); ++k) {
        double ancho = 0;
        std::string pieza;
        for (char c : titulos[k] + " ") {
            if (c != ' ') pieza += c;
            if (c == ' ' || c == '.') {
                ancho = std::max(ancho, medida.GetStringWidth(TextoReporte(pieza.c_str())));
                pieza.clear();
            }
        }
        for (const ReportRow& fila : filas)
            if (k < fila.size()) ancho = std::max(ancho, medida.GetStringWidth(TextoReporte(fila[k].utf8().c_str())));
        total += ancho;
    }
    return total;
}

// Texts that touch read back as one word: every word below the page header must be a word of a
// cell, or a heading or a part of one (a heading may wrap).
void sinTextosJuntos(const std::string& pdf, const std::vector<std::string>& titulos,
                     const std::vector<std::string>& celdas) {
    std::set<std::string> palabrasCeldas;
    for (const std::string& c : celdas) {
        std::istringstream partes(c);
        for (std::string w; partes >> w;) palabrasCeldas.insert(w);
    }
    for (int p = 1; p <= prueba::paginasPdf(pdf); ++p)
        for (const prueba::Palabra& w : prueba::palabrasPdf(pdf, p)) {
            if (w.y0 < 21 || palabrasCeldas.count(w.texto)) continue;
            const bool deTitulo = std::any_of(titulos.begin(), titulos.end(),
                                              [&](const std::string& t) { return prueba::contiene(t, w.texto); });
            EXPECT_TRUE(deTitulo) << "\"" << w.texto << "\" (" << w.x0 << "-" << w.x1
                                  << " mm) is no cell's text: texts run together, p. " << p;
        }
}

// The portfolio reports' PDFs of the demo branch read well at their printers' sizes (recovery
// landscape in the report's Arial 7, loans portrait in Arial 6): no text smaller, over another or
// off the page (loan numbers beside dates, the headers side by side), and every cell the grid
// holds printed whole.
TEST_F(ReportesCarteraTest, ThePortfolioPdfsPrintEveryCellLegibly) {
    struct Caso {
        const char* pdf;
        std::function<std::unique_ptr<DialogoReporte>()> crea;
        int actualizar, pdfId;
        double puntos;
    };
    const std::vector<Caso> casos = {
        {"recuperacionfecha.pdf", [] { return std::make_unique<dlgRecuperacionFecha>(nullptr); },
         dlgRecuperacionFecha::kIdActualizar, dlgRecuperacionFecha::kIdPdf, 7},
        {"prestamos.pdf", [] { return std::make_unique<dlgPrestamosGrid>(nullptr); }, dlgPrestamosGrid::kIdActualizar,
         dlgPrestamosGrid::kIdPdf, 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pdf);
        auto dlg = c.crea();
        dlg->desde->SetValue(wxDateTime::Today() - wxDateSpan::Years(3));
        prueba::herramienta(*dlg, c.actualizar);
        ASSERT_GT(dlg->grid->GetNumberRows(), 0);
        prueba::herramienta(*dlg, c.pdfId);
        const std::string pdf = archivo(c.pdf);
        ASSERT_TRUE(prueba::pdfValido(pdf));
        for (const std::string& f : prueba::ilegible(pdf, c.puntos)) ADD_FAILURE() << f;
        const std::vector<std::string> titulos = titulosPdf(*dlg);
        const std::vector<std::string> celdas = celdasPdf(*dlg, titulos.size());
        const auto faltan = prueba::faltantes(pdf, celdas);
        EXPECT_TRUE(faltan.empty()) << faltan.size() << " cells not printed whole, the first: \""
                                    << (faltan.empty() ? "" : faltan.front()) << "\"";
        sinTextosJuntos(pdf, titulos, celdas);
    }
}

// The loan balances print their whole table, headings included, in Arial bold 4.5 pt, the 27
// columns on one page width: the 265 mm laid out from the left margin, the last column 1.6 mm
// into the right one. Only texts that cannot stand side by side there at 4.5 pt, 1 mm apart (the
// consolidated branches with a large branch's totals, as when the synthetic branch is there) take
// a second page width. A text wider than its column takes room from the columns with room to spare
// (a heading wraps) instead of printing over its neighbour; every cell is printed whole, and each
// row's figures stand on the page of its number, client and loan. The login branch and the
// consolidated branches, grouped and not.
TEST_F(ReportesCarteraTest, TheLoanBalancesPrintInBoldFourAndAHalfPointsOnOnePageWidth) {
    constexpr double kMargen = 8, kAnchoTabla = 265, kPuntos = 4.5;
    constexpr double kFinEncabezado = 21;   // the page header's texts end above this line, mm from the top
    struct Caso {
        const char* sucursal;   // empty: the login branch
        bool agrupar;
    };
    for (const Caso& c : {Caso{"", false}, Caso{"", true}, Caso{"<CONSOLIDADO>", false}, Caso{"<CONSOLIDADO>", true}}) {
        const std::string nombre = std::string(*c.sucursal ? c.sucursal : gNombreSucursal.c_str()) +
                                   (c.agrupar ? " agrupado" : "");
        SCOPED_TRACE(nombre);
        dlgSaldosPrestamosGrid dlg(nullptr);
        if (*c.sucursal) prueba::eligeTexto(dlg.sucursal, c.sucursal);
        dlg.casillas[dlgSaldosPrestamosGrid::kIdAgrupar]->SetValue(c.agrupar);
        prueba::herramienta(dlg, dlgSaldosPrestamosGrid::kIdActualizar);
        const ReportRowArray& filas = dlg.grid->Filas();
        ASSERT_GT(filas.size(), 1u);
        prueba::herramienta(dlg, dlgSaldosPrestamosGrid::kIdPdf);
        const std::string pdf = archivo("saldosprestamos.pdf");
        ASSERT_TRUE(prueba::pdfValido(pdf));
        const std::vector<std::string> titulos = titulosPdf(dlg);
        ASSERT_EQ(titulos.size(), 27u);
        const std::vector<std::string> celdas = celdasPdf(dlg, titulos.size());

        // Every text below the page header is the table's: bold 4.5 pt.
        std::vector<prueba::TextoImpreso> tabla;
        for (const prueba::TextoImpreso& t : prueba::textosImpresos(pdf))
            if (t.y > kFinEncabezado && t.texto.find_first_not_of(' ') != std::string::npos) tabla.push_back(t);
        ASSERT_FALSE(tabla.empty());
        std::set<std::string> tamanos;
        size_t otros = 0;
        const prueba::TextoImpreso* otro = nullptr;
        for (const prueba::TextoImpreso& t : tabla) {
            char b[64];
            std::snprintf(b, sizeof b, "%s %.2f", t.fuente.c_str(), t.puntos);
            tamanos.insert(b);
            if (t.fuente != "Helvetica-Bold" || std::fabs(t.puntos - kPuntos) > 1e-6) {
                ++otros;
                if (!otro) otro = &t;
            }
        }
        EXPECT_EQ(otros, 0u) << otros << " of " << tabla.size() << " texts not in bold 4.5 pt, the first \""
                             << (otro ? otro->texto : "") << "\" in " << (otro ? otro->fuente : "") << " "
                             << (otro ? otro->puntos : 0) << " pt";

        // One page width: 60 rows a page, each page the heading row of all 27 columns in their order
        // and its rows whole, within the 265 mm from the left margin.
        const double necesario = anchoNecesario(titulos, filas, kPuntos, 1);
        const bool cabe = necesario <= kAnchoTabla + 1.6;
        if (!*c.sucursal) EXPECT_TRUE(cabe) << "the demo branch's texts need " << necesario << " mm";
        const int paginas = prueba::paginasPdf(pdf);
        double x0 = 1e9, x1 = 0;
        if (!cabe) {
            std::printf("saldosprestamos %s: its texts need %.1f mm at %.1f pt, %.1f mm more than the table's %.0f mm:"
                        " a second page width\n", nombre.c_str(), necesario, kPuntos, necesario - kAnchoTabla - 1.6,
                        kAnchoTabla);
            EXPECT_EQ(paginas, 2 * static_cast<int>((filas.size() + 59) / 60));
        } else {
            EXPECT_EQ(paginas, static_cast<int>((filas.size() + 59) / 60)) << "no second page width";
            std::string todos;
            for (const std::string& t : titulos) todos += t;
            todos.erase(std::remove(todos.begin(), todos.end(), ' '), todos.end());
            for (int p = 1; p <= paginas; ++p) {
                std::vector<const prueba::TextoImpreso*> enPagina;
                double arriba = 1e9;
                for (const prueba::TextoImpreso& t : tabla)
                    if (t.pagina == p) {
                        enPagina.push_back(&t);
                        arriba = std::min(arriba, t.y);
                    }
                // The heading lines stand within the 5 mm heading row, the first row's texts 7 mm below its top.
                std::string encabezado;
                for (const prueba::TextoImpreso* t : enPagina)
                    if (t->y < arriba + 3.5) encabezado += t->texto;
                encabezado.erase(std::remove(encabezado.begin(), encabezado.end(), ' '), encabezado.end());
                EXPECT_EQ(encabezado, todos) << "the headings of p. " << p;
                std::map<std::string, int> impresos;
                for (const prueba::TextoImpreso* t : enPagina) ++impresos[t->texto];
                for (size_t i = (p - 1) * 60u; i < filas.size() && i < p * 60u; ++i)
                    for (size_t k = 0; k < titulos.size(); ++k)
                        if (k < filas[i].size() && filas[i][k].utf8().find_first_not_of(' ') != std::string::npos &&
                            impresos[filas[i][k].utf8()]-- <= 0)
                            ADD_FAILURE() << titulos[k] << " \"" << filas[i][k].utf8() << "\" of row " << i + 1
                                          << " is not on p. " << p << ", the page of its loan";
                for (const prueba::Palabra& w : prueba::palabrasPdf(pdf, p))
                    if (w.y0 > kFinEncabezado) {
                        x0 = std::min(x0, w.x0);
                        x1 = std::max(x1, w.x1);
                    }
            }
            EXPECT_GE(x0, kMargen - 0.05);
            EXPECT_LE(x1, kMargen + kAnchoTabla + 0.05) << "the table keeps to its 265 mm";
        }

        for (const std::string& f : prueba::encimados(pdf)) ADD_FAILURE() << f;
        const auto faltan = prueba::faltantes(pdf, celdas);
        EXPECT_TRUE(faltan.empty()) << faltan.size() << " cells not printed whole, the first: \""
                                    << (faltan.empty() ? "" : faltan.front()) << "\"";
        sinTextosJuntos(pdf, titulos, celdas);

        std::string leidos;
        for (const std::string& t : tamanos) leidos += (leidos.empty() ? "" : ", ") + t;
        std::printf("saldosprestamos %s: %zu rows; table texts in %s; %d page(s)", nombre.c_str(), filas.size(),
                    leidos.c_str(), paginas);
        if (cabe) std::printf("; words from %.1f to %.1f mm (%.1f mm)", x0, x1, x1 - x0);
        std::printf("\n");
    }
}

TEST_F(ReportesCarteraTest, BalancesSendTheirFiltersAndEndWithTheSummaryRow) {
    dlgSaldosPrestamosGrid dlg(nullptr);
    EXPECT_EQ(dlg.GetTitle(), wxString(L"Saldos de Préstamos"));
    prueba::herramienta(dlg, dlgSaldosPrestamosGrid::kIdActualizar);
    EXPECT_EQ(ultima("rsaldoprestamos"), "select * from rsaldoprestamos(1, '', '', '" + hoy() + "', -1,  '', '',0);")
        << "the untouched branch preset sends the login branch";
    prueba::elige(dlg.descripciones[0], 0);
    prueba::eligeTexto(dlg.listas[dlgSaldosPrestamosGrid::kIdProducto], "IND CREDITO INDIVIDUAL");
    prueba::elige(dlg.usuario, 0);
    dlg.casillas[dlgSaldosPrestamosGrid::kIdAgrupar]->SetValue(true);
    prueba::herramienta(dlg, dlgSaldosPrestamosGrid::kIdActualizar);
    EXPECT_EQ(ultima("rsaldoprestamos"),
              "select * from rsaldoprestamos(1, '', '', '" + hoy() + "', 0,  'IND', '<TODOS>',1);");
    const int n = dlg.grid->GetNumberRows();
    ASSERT_EQ(std::to_string(n), enCentro("SELECT count(*) FROM rsaldoprestamos(1, '', '', current_date::text, 0, 'IND', '', 1)"));
    ASSERT_GT(n, 1);
    EXPECT_EQ(dlg.grid->GetCellValue(0, 0), "1");
    EXPECT_EQ(dlg.grid->GetCellValue(n - 1, 0), "") << "the summary row has no number";
    EXPECT_EQ(dlg.grid->GetCellValue(n - 1, 18).utf8_string(),
              enCentro("SELECT to_char(saldo, 'FM999,999,990.00') FROM rsaldoprestamos(1, '', '', current_date::text, 0, "
                       "'IND', '', 1) WHERE clave = ''"));

    dlg.desde->SetValue(wxDateTime(1, wxDateTime::Jan, 2001));   // changed after the fill
    prueba::herramienta(dlg, dlgSaldosPrestamosGrid::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("saldosprestamos.pdf")));
    const std::string texto = prueba::textoPdf(archivo("saldosprestamos.pdf"));
    EXPECT_TRUE(prueba::contiene(texto, "SALDOS DE PRESTAMOS AL " + Fecha::Today().texto())) << "the fill's date";
    prueba::herramienta(dlg, dlgSaldosPrestamosGrid::kIdCsv);
    const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo("saldosprestamos.csv")));
    ASSERT_EQ(lineas.size(), static_cast<size_t>(n) + 1);
    EXPECT_EQ(lineas[0], "NO.|PROMOTOR|GRUPO|CLAVE|NOMBRE|PRESTAMO|ENTREGA|VENCIMIENTO|MONTO|ULT. AMORT. PAGADA|CICLO|TASA|"
                         "PLAZO|INTEGRANTES|CAPITAL X AMORT.|INTERES X AMORT.|IVA X AMORT.|TOTAL X AMOR.|SALDO|CAPITAL VENC.|"
                         "INTERES VENC.|IVA VENC.|MORATORIO VENC.|TOTAL VENC.|RECIPROCIDAD|DIAS VENC.|FECHA ULT PAGO");
    for (const auto& l : lineas) EXPECT_EQ(campos(l), 27u) << l;
    EXPECT_EQ(lineas.back().substr(0, 1), "|");
}

// The program runs in its own folder (scripts/run starts it there) and reads the page header's logo
// from it: a report made there carries the image on its page.
TEST_F(ReportesCarteraTest, AReportMadeWhereTheProgramRunsCarriesTheLogo) {
    const wxString anterior = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(ZAFRE_APP_DIR));
    const std::string pdf = std::string(ZAFRE_APP_DIR) + "/saldosprestamos.pdf";
    struct Vuelve {
        wxString carpeta;
        std::string pdf;
        ~Vuelve() {
            std::remove(pdf.c_str());
            wxSetWorkingDirectory(carpeta);
        }
    } vuelve{anterior, pdf};
    {
        dlgSaldosPrestamosGrid dlg(nullptr);
        prueba::herramienta(dlg, dlgSaldosPrestamosGrid::kIdActualizar);
        ASSERT_GT(dlg.grid->GetNumberRows(), 0);
        prueba::herramienta(dlg, dlgSaldosPrestamosGrid::kIdPdf);
    }
    ASSERT_TRUE(prueba::pdfValido(pdf));
    const std::string imagenes = prueba::correr("pdfimages -list '" + pdf + "'").texto;
    // pdfimages lists a header, a rule, then one line per image drawn: "1 0 image 256 256 rgb ...".
    EXPECT_TRUE(std::regex_search(imagenes, std::regex("\\n +1 +[0-9]+ +image ")))
        << "the logo on the first page:\n" << imagenes;
}

TEST_F(ReportesCarteraTest, BalancesPaintOnlyANegativeLoanAmountRed) {
    dlgSaldosPrestamosGrid dlg(nullptr);
    // A row of negative amounts in every money column.
    ReportRow fila(27, TextoReporte("-5.00"));
    for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 25, 26}) fila[static_cast<size_t>(c)] = TextoReporte("x");
    dlg.grid->Mostrar({fila});
    for (int c = 0; c < 27; ++c) {
        const bool monto = c == 8;
        EXPECT_EQ(dlg.grid->GetCellTextColour(0, c) == *wxRED, monto) << "column " << c;
    }
    // Right-aligned: the amounts, and the last instalment paid, the cycle, the days overdue and the
    // last payment's date; the term and the members stay left.
    int horizontal = 0, vertical = 0;
    for (int c : {8, 9, 10, 11, 14, 18, 24, 25, 26}) {
        dlg.grid->GetCellAlignment(0, c, &horizontal, &vertical);
        EXPECT_EQ(horizontal, wxALIGN_RIGHT) << "column " << c;
    }
    for (int c : {5, 12, 13}) {
        dlg.grid->GetCellAlignment(0, c, &horizontal, &vertical);
        EXPECT_EQ(horizontal, wxALIGN_LEFT) << "column " << c;
    }
}

TEST_F(ReportesCarteraTest, LoansAndRecoveriesListThePeriodAndExportBothFiles) {
    dlgPrestamosGrid prestamos(nullptr);
    prestamos.desde->SetValue(wxDateTime::Today() - wxDateSpan::Years(3));
    prueba::elige(prestamos.descripciones[0], 3);
    prueba::herramienta(prestamos, dlgPrestamosGrid::kIdActualizar);
    const std::string desde = FechaServidor(prestamos.desde);
    EXPECT_EQ(ultima("rprestamos"), "select * from rprestamos(1, '" + desde + "', '" + hoy() + "', '', '', '', 3, '',0 );")
        << "the third status of the list";
    ASSERT_EQ(std::to_string(prestamos.grid->GetNumberRows()),
              enCentro("SELECT count(*) FROM prestamo WHERE estatus = 3 AND fecha BETWEEN '" + desde + "' AND current_date"));
    ASSERT_GT(prestamos.grid->GetNumberRows(), 0);
    EXPECT_EQ(prestamos.grid->GetCellValue(0, 7), "VIGENTE");
    prueba::herramienta(prestamos, dlgPrestamosGrid::kIdCsv);
    const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo("prestamos.csv")));
    EXPECT_EQ(lineas[0], "PROMOTOR|CLAVE|NOMBRE|PRESTAMO|ENTEGRA|VENCIMIENTO|MONTO|ESTATUS|FECHA|NO. SOLICITUD");
    EXPECT_EQ(lineas.size(), static_cast<size_t>(prestamos.grid->GetNumberRows()) + 1);
    prueba::herramienta(prestamos, dlgPrestamosGrid::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("prestamos.pdf")));
    const std::string titulo = prueba::textoPdf(archivo("prestamos.pdf"));
    EXPECT_TRUE(prueba::contiene(titulo, "PRESTAMOS DEL")) << titulo;
    EXPECT_TRUE(prueba::contiene(titulo, FechaTitulo(prestamos.desde).utf8_string() + " AL " + Fecha::Today().texto())) << titulo;

    dlgRecuperacionFecha recuperacion(nullptr);
    recuperacion.desde->SetValue(wxDateTime::Today() - wxDateSpan::Years(3));
    prueba::herramienta(recuperacion, dlgRecuperacionFecha::kIdActualizar);
    EXPECT_EQ(ultima("frecuperacionfecha"),
              "select * from frecuperacionfecha(1, '" + desde + "', '" + hoy() + "', '', '', '', 0);");
    EXPECT_EQ(std::to_string(recuperacion.grid->GetNumberRows()),
              enCentro("SELECT count(*) FROM abono b WHERE b.estatus = 1 AND b.fecha BETWEEN '" + desde + "' AND current_date "
                       "AND NOT EXISTS (SELECT 1 FROM foliocaja f WHERE f.folio = b.folio AND f.estatus = 0)"));
    prueba::herramienta(recuperacion, dlgRecuperacionFecha::kIdCsv);
    const auto recuperadas = prueba::lineasCrLf(prueba::leerArchivo(archivo("recuperacionfecha.csv")));
    EXPECT_EQ(recuperadas[0], "REF.|CLAVE|NOMBRE|GRUPO|MONTO|TIPO|CAPITAL|INTERES|MORATORIO|IVA|ATRASO");
    for (const auto& l : recuperadas) EXPECT_EQ(campos(l), 11u) << l;
}

// A login branch whose name has lower-case letters: every portfolio report shows its name in the
// branch selector and sends that branch, never 0 (a consolidated report under a branch's name).
TEST_F(ReportesCarteraTest, TheBranchPresetSendsTheLoginBranchWhateverItsCase) {
    const std::string nombre = gNombreSucursal;
    struct Restaura {
        std::string nombre;
        ~Restaura() {
            gNombreSucursal = nombre;
            gMapSucursales[gSucursalID].nombre = nombre;
        }
    } restaura{nombre};
    gNombreSucursal = std::string(wxString::FromUTF8(nombre).Capitalize().utf8_string());
    ASSERT_NE(gNombreSucursal, nombre) << "the demo branch's cached name is upper case";
    gMapSucursales[gSucursalID].nombre = gNombreSucursal;
    struct Caso {
        const char* funcion;
        std::function<std::unique_ptr<DialogoReporte>()> crea;
        int actualizar;
    };
    const std::vector<Caso> casos = {
        {"rburocredito(", [] { return std::make_unique<dlgBuroCredito>(nullptr); }, dlgBuroCredito::kIdActualizar},
        {"ranaliticocreditos(", [] { return std::make_unique<dlgRAnaliticoCreditos>(nullptr); },
         dlgRAnaliticoCreditos::kIdActualizar},
        {"rprestamos(", [] { return std::make_unique<dlgPrestamosGrid>(nullptr); }, dlgPrestamosGrid::kIdActualizar},
        {"frecuperacionfecha(", [] { return std::make_unique<dlgRecuperacionFecha>(nullptr); },
         dlgRecuperacionFecha::kIdActualizar},
        {"rsaldoprestamos(", [] { return std::make_unique<dlgSaldosPrestamosGrid>(nullptr); },
         dlgSaldosPrestamosGrid::kIdActualizar},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.funcion);
        auto dlg = c.crea();
        EXPECT_EQ(dlg->sucursal->GetValue().utf8_string(), gNombreSucursal);
        prueba::herramienta(*dlg, c.actualizar);
        EXPECT_TRUE(prueba::contiene(ultima(c.funcion), std::string(c.funcion) + std::to_string(gSucursalID) + ","))
            << ultima(c.funcion);
        prueba::eligeTexto(dlg->sucursal, "<CONSOLIDADO>");
        prueba::herramienta(*dlg, c.actualizar);
        EXPECT_TRUE(prueba::contiene(ultima(c.funcion), std::string(c.funcion) + "0,")) << "consolidated";
    }
}

TEST_F(ReportesCarteraTest, TheAnalyticFileIsLatin1AndARefusedPeriodKeepsTheRows) {
    dlgRAnaliticoCreditos dlg(nullptr);
    prueba::herramienta(dlg, dlgRAnaliticoCreditos::kIdActualizar);
    const int n = dlg.grid->GetNumberRows();
    ASSERT_GT(n, 0) << "the demo's loans open at the end of this month";
    dlg.periodo->ChangeValue("13");
    wxTEST_DIALOG(prueba::herramienta(dlg, dlgRAnaliticoCreditos::kIdActualizar),
                  prueba::ExpectError(wxString::Format("El periodo 13/%d no es v", wxDateTime::Today().GetYear())));
    EXPECT_EQ(dlg.grid->GetNumberRows(), n) << "the rows shown stay";
    prueba::herramienta(dlg, dlgRAnaliticoCreditos::kIdCsv);
    const std::string archivoCsv = prueba::leerArchivo(archivo("analiticocreditos.csv"));
    const auto lineas = prueba::lineasCrLf(archivoCsv);
    ASSERT_EQ(lineas.size(), static_cast<size_t>(n) + 1);
    for (const auto& l : lineas) EXPECT_EQ(campos(l), 60u) << l;
    // A demo borrower's name with Ñ: one byte D1, never the two of UTF-8.
    EXPECT_TRUE(prueba::contiene(archivoCsv, "MU\xD1OZ"));
    EXPECT_FALSE(prueba::contiene(archivoCsv, "\xC3\x91"));
}

TEST_F(ReportesCarteraTest, TheBureauFileHoldsEightyFiveFieldsAndRefusesABrokenValue) {
    dlgBuroCredito dlg(nullptr);
    prueba::herramienta(dlg, dlgBuroCredito::kIdActualizar);
    EXPECT_EQ(ultima("rburocredito"), "select * from rburocredito(1,'" + hoy() + "');");
    const int n = dlg.grid->GetNumberRows();
    ASSERT_GT(n, 0);
    prueba::herramienta(dlg, dlgBuroCredito::kIdCsv);
    const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo("reporteburo.csv")));
    ASSERT_EQ(lineas.size(), static_cast<size_t>(n) + 1);
    for (const auto& l : lineas) EXPECT_EQ(campos(l), 85u) << l;

    // A broken value in the second of three rows: the message names the field and the account,
    // and no file is left.
    ReportRowArray filas(3, ReportRow(85, TextoReporte("")));
    filas[1][50] = TextoReporte("CENTRO-IND000009");
    for (const char* malo : {"CALLE | 3", "CALLE\n3", "CALLE\r3", "UN VALOR DE MAS DE 16 | LETRAS"}) {
        SCOPED_TRACE(malo);
        filas[1][22] = TextoReporte(malo);
        dlg.grid->Mostrar(ReportRowArray(filas));
        wxTEST_DIALOG(prueba::herramienta(dlg, dlgBuroCredito::kIdCsv),
                      prueba::ExpectError("El campo direcciondo de la cuenta CENTRO-IND000009 contiene"));
        EXPECT_FALSE(wxFileExists(archivo("reporteburo.csv")));
    }
    filas[1][22] = TextoReporte("CALLE 3");
    dlg.grid->Mostrar(ReportRowArray(filas));
    prueba::herramienta(dlg, dlgBuroCredito::kIdCsv);
    EXPECT_EQ(prueba::lineasCrLf(prueba::leerArchivo(archivo("reporteburo.csv"))).size(), 4u);
}

}  // namespace
