// Our PDF document over libharu: Letter pages measured in millimetres from the top-left corner,
// the standard fonts in WinAnsiEncoding (texts go out as Windows-1252, so accents print), margins,
// text cells with borders, alignment and fill, line breaks, PNG images, a page-header and
// page-footer hook, and the total-pages alias ("{nb}") resolved when the document is saved.
#pragma once

#include <hpdf.h>

#include <wx/string.h>

#include <map>
#include <string>
#include <vector>

#include "TextoReporte.h"

// Where a text sits in its cell or column: one meaning for the grid, the PDF and the report
// columns alike (no number to read two ways).
enum class Alineacion { Izquierda, Centro, Derecha };

class DocumentoPdf {
public:
    enum Orientacion { Vertical, Horizontal };
    // Border sides of a cell; combine them with |.
    enum Borde { SinBorde = 0, BordeIzquierdo = 1, BordeSuperior = 2, BordeDerecho = 4, BordeInferior = 8, Marco = 15 };
    // Text alignment inside a cell.
    static constexpr Alineacion Izquierda = Alineacion::Izquierda;
    static constexpr Alineacion Centro = Alineacion::Centro;
    static constexpr Alineacion Derecha = Alineacion::Derecha;
    // Where the position goes after a cell.
    enum Salto { ALaDerecha = 0, SiguienteLinea = 1, Debajo = 2 };

    explicit DocumentoPdf(Orientacion orientacion);
    virtual ~DocumentoPdf();
    DocumentoPdf(const DocumentoPdf&) = delete;
    DocumentoPdf& operator=(const DocumentoPdf&) = delete;

    // Drawn by AddPage on every new page (Header) and at the end of every page (Footer).
    virtual void Header() {}
    virtual void Footer() {}

    void SetAuthor(const wxString& autor);
    // Family "Arial" or "Helvetica", "Times", "Courier"; style letters "B" bold, "I" italic
    // ("", "N" or anything else: regular); size in points.
    void SetFont(const wxString& familia, const wxString& estilo, double tamano);
    double GetFontSize() const { return tamano_; }
    // The font in force at another size.
    void SetFontSize(double tamano);
    // The font selected, kept to select it again (a table drawn once for each page width).
    struct FuenteElegida {
        HPDF_Font fuente = nullptr;
        double tamano = 0;
    };
    FuenteElegida GetFont() const { return {fuente_.fuente, tamano_}; }
    void SetFont(const FuenteElegida& f) {
        fuente_.fuente = f.fuente;
        fuente_.tamano = tamano_ = f.tamano;
    }
    // Right -1: equal to the left margin.
    void SetMargins(double izquierdo, double superior, double derecho = -1);
    void SetAutoPageBreak(bool automatico, double margenInferior = 0);
    // The alias is replaced by the number of pages when the document is saved.
    void AliasNbPages(const wxString& alias = "{nb}");

    void AddPage();
    int PageNo() const { return static_cast<int>(paginas_.size()); }

    // A PNG (8-bit) at x, y; a width or height of 0 follows from the image's proportions.
    // An image that cannot be read is left out (traced once); the page goes on.
    void Image(const wxString& archivo, double x, double y, double ancho, double alto = 0);
    // A text cell; width 0 extends it to the right margin. Takes a wxString, a UTF-8 literal or
    // a record's ISO-8859-1 std::string alike.
    void Cell(double ancho, double alto, const TextoReporte& texto = TextoReporte(), int borde = SinBorde,
              int salto = ALaDerecha, Alineacion alineacion = Alineacion::Izquierda, bool relleno = false);
    // Back to the left margin and down by `alto` (-1: the height of the last cell).
    void Ln(double alto = -1);
    void Line(double x1, double y1, double x2, double y2);

    double GetX() const { return x_; }
    double GetY() const { return y_; }
    void SetX(double x);
    // Also returns to the left margin; a negative y counts from the bottom of the page.
    void SetY(double y);
    void SetXY(double x, double y);
    double GetPageWidth() const { return anchoPagina_; }
    double GetPageHeight() const { return altoPagina_; }
    double GetLeftMargin() const { return margenIzq_; }
    // The room a cell leaves between its edge and a text aligned left or right (1 mm).
    double GetCellMargin() const { return margenCelda_; }
    void SetCellMargin(double margen) { margenCelda_ = margen; }
    double GetRightMargin() const { return margenDer_; }
    double GetStringWidth(const TextoReporte& texto);

    void SetDrawColor(int r, int g, int b);
    void SetFillColor(int r, int g, int b);
    void SetTextColor(int r, int g, int b);
    void SetLineWidth(double ancho);

    // Writes the document (closing the last page first; an empty document gets one page).
    // The file appears whole or not at all; a failure throws ErrorZafre with a Spanish text.
    void SaveAsFile(const wxString& archivo);

private:
    struct Fuente {
        HPDF_Font fuente = nullptr;
        double tamano = 0;
        bool operator!=(const Fuente& o) const { return fuente != o.fuente || tamano != o.tamano; }
    };
    struct Color {
        float r = 0, g = 0, b = 0;
        bool operator!=(const Color& o) const { return r != o.r || g != o.g || b != o.b; }
    };
    // A cell whose text holds the total-pages alias: drawn when the total is known.
    struct CeldaAlias {
        HPDF_Page pagina;
        double x, y, ancho, alto;
        Alineacion alineacion;
        Fuente fuente;
        Color color;
        std::string texto;
    };

    HPDF_Font fuenteEstandar(const char* nombre);
    void aplicarFuente();
    void aplicarColorRelleno(const Color& c);
    void aplicarColorTrazo();
    void aplicarAnchoLinea();
    void asegurarPagina();
    void dibujarTexto(HPDF_Page pagina, double x, double y, double ancho, double alto, Alineacion alineacion,
                      const std::string& texto, HPDF_Font fuente, double tamano);
    void cerrar();
    double px(double x) const { return x * k_; }
    double py(double y) const { return (altoPagina_ - y) * k_; }

    HPDF_Doc pdf_;
    double anchoPagina_, altoPagina_;   // mm
    const double k_ = 72.0 / 25.4;      // points per millimetre
    std::vector<HPDF_Page> paginas_;
    HPDF_Page pagina_ = nullptr;

    double margenIzq_ = 10, margenSup_ = 10, margenDer_ = 10, margenCelda_ = 1;
    bool saltoAutomatico_ = true;
    double margenInf_ = 20;
    double x_ = 0, y_ = 0, altoUltimaCelda_ = 0;

    std::map<std::string, HPDF_Font> fuentes_;
    Fuente fuente_;                 // selected
    Fuente fuenteEnPagina_;         // last sent to the current page
    double tamano_ = 0;
    Color colorTexto_, colorRelleno_, colorTrazo_;
    Color rellenoEnPagina_, trazoEnPagina_;
    double anchoLinea_ = 0.2, anchoLineaEnPagina_ = -1;

    std::string alias_;
    std::vector<CeldaAlias> celdasAlias_;
    std::map<wxString, HPDF_Image> imagenes_;
    bool cerrado_ = false;
    std::string buffer_;            // conversion buffer reused by every cell
    std::string operadores_;        // the text object of a cell, reused by every cell
};
