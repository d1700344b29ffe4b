// What the report tests share: a temporary working directory per test, running the PDF tools
// (qpdf, pdftotext, pdfinfo) and reading files back.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace prueba {

// Creates a temporary folder and makes it the working directory; restores the previous one
// and removes the folder (with what the test wrote) when destroyed.
class CarpetaTrabajo {
public:
    CarpetaTrabajo();
    ~CarpetaTrabajo();
    const std::string& ruta() const { return ruta_; }
    // Copies the report logo of the build into the folder.
    void copiarLogo();

private:
    std::string ruta_;
    std::string anterior_;
};

struct Salida {
    int codigo;
    std::string texto;   // standard output and standard error
};
// Runs a shell command (arguments already quoted by the test).
Salida correr(const std::string& comando);

std::string leerArchivo(const std::string& archivo);
bool existe(const std::string& archivo);

// qpdf --check passes.
bool pdfValido(const std::string& archivo);
int paginasPdf(const std::string& archivo);
// A filled form with its fields' appearances drawn into the pages, as printed (qpdf: no JVM to
// start, and the same text in the same places as pdftk's flatten); fails the test when it cannot.
bool aplanar(const std::string& lleno, const std::string& plano);
// The names of a form's fields, as qpdf reads them from the file.
std::set<std::string> camposPdf(const std::string& archivo);
// The text of one page (1-based; 0: all pages), UTF-8.
std::string textoPdf(const std::string& archivo, int pagina = 0);

// A word of a page as pdftotext places it, in millimetres from the top-left corner.
struct Palabra {
    std::string texto;
    double x0, y0, x1, y1;
};
std::vector<Palabra> palabrasPdf(const std::string& archivo, int pagina);
// What overprints or runs off a page of a PDF: each pair of words whose boxes cross (by more than
// a tenth of a millimetre both ways) and each word past the page's edge, told as a line of text
// naming the page; empty when every text stands clear.
std::vector<std::string> encimados(const std::string& archivo);
// Each text a PDF's pages show (each string of a Tj, TJ, ' or " operator), read from the page
// contents as qpdf uncompresses them, with the size it prints at in points: the font's size
// scaled by the text and transformation matrices in force; the font's name as the page's
// resources give it (/BaseFont: "Helvetica-Bold" for Arial bold); where the text starts.
struct TextoImpreso {
    int pagina;
    double puntos;
    std::string texto;   // UTF-8, from the Windows-1252 bytes of the standard fonts
    std::string fuente;
    double x = 0, y = 0;   // the start of its baseline, in millimetres from the page's top-left corner
};
std::vector<TextoImpreso> textosImpresos(const std::string& archivo);
// What makes a printout hard to read: qpdf's check failing, a text under `minimo` points (the
// smallest named, with how many; the size of the table printer that drew it), a text over
// another or off the page (see encimados). Empty when it reads well.
std::vector<std::string> ilegible(const std::string& archivo, double minimo);
// The texts of `esperados` (a report's cells) that the PDF does not print whole, each as often as
// it is expected (a text printed more often, as a key repeated beside each page width, counts once
// for each printing); blanks are not looked for.
std::vector<std::string> faltantes(const std::string& archivo, const std::vector<std::string>& esperados);
// The texts of a report's rows, row by row, as faltantes looks for them.
template <class Filas>
std::vector<std::string> textosDe(const Filas& filas) {
    std::vector<std::string> out;
    for (const auto& fila : filas)
        for (const auto& texto : fila) out.push_back(texto.utf8());
    return out;
}

// The first word equal to `texto`; fails the test when there is none.
Palabra palabra(const std::vector<Palabra>& palabras, const std::string& texto);

}  // namespace prueba
