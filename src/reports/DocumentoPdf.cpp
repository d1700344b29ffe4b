/*
 * Lays out pages through libharu from a cursor kept in millimetres, counted from the top-left
 * corner. The Set calls for fonts, colours and line width just record what is wanted; the aplicar
 * methods send it when it differs from what the current page last received. Image, Cell and Line
 * open the first page on demand, and a Cell that would pass the bottom margin starts another. A
 * cell holding the alias is queued, and cerrar draws it once the page count is known. SaveAsFile
 * runs cerrar and then writes the file, so all content has to be in place before saving.
 */
#include "DocumentoPdf.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Sesion.h"
#include "Texto1252.h"
#include "Valores.h"

namespace {

// libharu reports errors through this handler and the failing call's return value; the calls
// that can fail for reasons outside the program (images, saving) check that value themselves.
void errorHaru(HPDF_STATUS, HPDF_STATUS, void*) {}

constexpr double kAnchoCarta = 215.9;   // Letter, mm
constexpr double kAltoCarta = 279.4;

// A coordinate in points with two decimals (a hundredth of a point is far below what a page shows).
void agregarCoordenada(std::string& s, double valor) {
    // Rounds once to whole hundredths and works in integers from there: 56.693 becomes 5669 and
    // prints "56.69". A value such as -0.001 rounds to 0 and so gets no minus sign. The decimal
    // mark is a point in any locale, as PDF requires.
    long long centesimas = std::llround(valor * 100);
    if (centesimas < 0) {
        s += '-';
        centesimas = -centesimas;
    }
    char cifras[24];
    int n = 0;
    long long entero = centesimas / 100;
    // Digits come out lowest first and are read back in reverse. The do-while yields one digit
    // even for zero, so 5 hundredths print as "0.05".
    do {
        cifras[n++] = static_cast<char>('0' + entero % 10);
        entero /= 10;
    } while (entero > 0);
    while (n > 0) s += cifras[--n];
    s += '.';
    s += static_cast<char>('0' + centesimas / 10 % 10);
    s += static_cast<char>('0' + centesimas % 10);
}

}  // namespace

DocumentoPdf::DocumentoPdf(Orientacion orientacion) {
    pdf_ = HPDF_New(errorHaru, this);
    if (!pdf_) throw ErrorZafre(l1("No hay memoria para crear el documento PDF"));
    // Page text stays uncompressed: deflating it took over half the time of a large report, and a
    // report of thousands of pages is the one the user waits for. Pictures and metadata are compressed.
    HPDF_SetCompressionMode(pdf_, HPDF_COMP_IMAGE | HPDF_COMP_METADATA);
    HPDF_SetInfoAttr(pdf_, HPDF_INFO_CREATOR, "ZAFRE");
    // Horizontal swaps the sides of the sheet: 279.4 mm wide by 215.9 mm high.
    anchoPagina_ = orientacion == Vertical ? kAnchoCarta : kAltoCarta;
    altoPagina_ = orientacion == Vertical ? kAltoCarta : kAnchoCarta;
    // Like any document before its first SetFont: Helvetica 12, 1-cm margins, page breaks on.
    SetFont("Helvetica", "", 12);
}

// Pages, fonts and images belong to the libharu document and go with it, so a handle obtained from
// GetFont must not outlive this object.
DocumentoPdf::~DocumentoPdf() { HPDF_Free(pdf_); }

void DocumentoPdf::SetAuthor(const wxString& autor) {
    HPDF_SetInfoAttr(pdf_, HPDF_INFO_AUTHOR, aWindows1252(autor).c_str());
}

// Keeps one handle per font name; aplicarFuente compares these handles to tell whether the font
// changed.
HPDF_Font DocumentoPdf::fuenteEstandar(const char* nombre) {
    auto it = fuentes_.find(nombre);
    if (it != fuentes_.end()) return it->second;
    HPDF_Font f = HPDF_GetFont(pdf_, nombre, "WinAnsiEncoding");
    fuentes_[nombre] = f;
    return f;
}

// Case does not matter, nor does the order of the style letters: "ib" gives bold italic. The
// family must match whole, so "Times New Roman" falls through to Helvetica.
void DocumentoPdf::SetFont(const wxString& familia, const wxString& estilo, double tamano) {
    wxString fam = familia.Lower();
    bool negrita = estilo.Upper().Contains("B");
    bool cursiva = estilo.Upper().Contains("I");
    const char* nombre;
    if (fam == "courier") {
        nombre = negrita ? (cursiva ? "Courier-BoldOblique" : "Courier-Bold") : (cursiva ? "Courier-Oblique" : "Courier");
    } else if (fam == "times") {
        nombre = negrita ? (cursiva ? "Times-BoldItalic" : "Times-Bold") : (cursiva ? "Times-Italic" : "Times-Roman");
    } else {  // Arial, Helvetica and anything else
        nombre = negrita ? (cursiva ? "Helvetica-BoldOblique" : "Helvetica-Bold")
                         : (cursiva ? "Helvetica-Oblique" : "Helvetica");
    }
    fuente_.fuente = fuenteEstandar(nombre);
    fuente_.tamano = tamano;
    // The size is held twice, in fuente_ for drawing and in tamano_ for GetFontSize; whoever
    // changes one must change the other.
    tamano_ = tamano;
}

void DocumentoPdf::SetFontSize(double tamano) {
    fuente_.tamano = tamano;
    tamano_ = tamano;
}

// Does not move the cursor: the new margins take effect when AddPage, Ln, SetY or a cell ending
// its line next reads them. Any negative right margin copies the left one.
void DocumentoPdf::SetMargins(double izquierdo, double superior, double derecho) {
    margenIzq_ = izquierdo;
    margenSup_ = superior;
    margenDer_ = derecho < 0 ? izquierdo : derecho;
}

void DocumentoPdf::SetAutoPageBreak(bool automatico, double margenInferior) {
    saltoAutomatico_ = automatico;
    // Measured up from the bottom edge: 20 on a vertical page puts the limit for cells at 279.4 -
    // 20 = 259.4 mm.
    margenInf_ = margenInferior;
}

// Stored in Windows-1252 because Cell looks for it in text already converted. Set it before the
// cells that use it; an empty alias queues nothing.
void DocumentoPdf::AliasNbPages(const wxString& alias) { alias_ = aWindows1252(alias); }

void DocumentoPdf::AddPage() {
    // The footer goes on the page being left, while pagina_ still points at it and PageNo still
    // gives its number.
    if (pagina_) Footer();
    // The header draws with its own fonts and colours; what was selected before comes back after.
    Fuente fuente = fuente_;
    double tamano = tamano_;
    Color texto = colorTexto_, relleno = colorRelleno_, trazo = colorTrazo_;
    double linea = anchoLinea_;

    pagina_ = HPDF_AddPage(pdf_);
    if (!pagina_) throw ErrorZafre(l1("No hay memoria para agregar una página al documento PDF"));
    HPDF_Page_SetWidth(pagina_, static_cast<HPDF_REAL>(anchoPagina_ * k_));
    HPDF_Page_SetHeight(pagina_, static_cast<HPDF_REAL>(altoPagina_ * k_));
    paginas_.push_back(pagina_);
    // A PDF page starts with black fill and stroke and no font, whatever the previous page used.
    // The record of what was sent restarts to match; -1 equals no real width, so the first line
    // sends its own.
    fuenteEnPagina_ = Fuente();
    rellenoEnPagina_ = Color();
    trazoEnPagina_ = Color();
    anchoLineaEnPagina_ = -1;
    // Set before Header so that it can draw from the margins. The position Header leaves is not
    // restored afterwards: the body continues from there.
    x_ = margenIzq_;
    y_ = margenSup_;

    Header();

    // What is restored is the selection. The EnPagina values keep describing what Header really
    // sent, so the next drawing call sends the difference.
    fuente_ = fuente;
    tamano_ = tamano;
    colorTexto_ = texto;
    colorRelleno_ = relleno;
    colorTrazo_ = trazo;
    anchoLinea_ = linea;
}

void DocumentoPdf::asegurarPagina() {
    if (!pagina_) AddPage();
}

void DocumentoPdf::aplicarFuente() {
    if (fuenteEnPagina_ != fuente_) {
        HPDF_Page_SetFontAndSize(pagina_, fuente_.fuente, static_cast<HPDF_REAL>(fuente_.tamano));
        fuenteEnPagina_ = fuente_;
    }
}

// PDF paints text with the fill colour too, so backgrounds and text share this record and the
// caller passes the colour. A filled cell with text sends colorRelleno_ first and colorTexto_
// after.
void DocumentoPdf::aplicarColorRelleno(const Color& c) {
    if (rellenoEnPagina_ != c) {
        HPDF_Page_SetRGBFill(pagina_, c.r, c.g, c.b);
        rellenoEnPagina_ = c;
    }
}

void DocumentoPdf::aplicarColorTrazo() {
    if (trazoEnPagina_ != colorTrazo_) {
        HPDF_Page_SetRGBStroke(pagina_, colorTrazo_.r, colorTrazo_.g, colorTrazo_.b);
        trazoEnPagina_ = colorTrazo_;
    }
}

void DocumentoPdf::aplicarAnchoLinea() {
    if (anchoLineaEnPagina_ != anchoLinea_) {
        HPDF_Page_SetLineWidth(pagina_, static_cast<HPDF_REAL>(anchoLinea_ * k_));
        anchoLineaEnPagina_ = anchoLinea_;
    }
}

void DocumentoPdf::Image(const wxString& archivo, double x, double y, double ancho, double alto) {
    asegurarPagina();
    auto it = imagenes_.find(archivo);
    // A failed load is stored as null as well, so the same file is neither read nor traced again.
    if (it == imagenes_.end()) {
        HPDF_Image img = HPDF_LoadPngImageFromFile(pdf_, static_cast<const char*>(archivo.fn_str()));
        if (!img) {
            // libharu keeps the error in the document and later calls would fail on it until it is
            // reset.
            HPDF_ResetError(pdf_);
            std::printf("no se pudo leer la imagen %s\n", to7Bit(toLatin1(archivo)).c_str());
            std::fflush(stdout);
        }
        it = imagenes_.emplace(archivo, img).first;
    }
    HPDF_Image img = it->second;
    if (!img) return;
    double pxAncho = HPDF_Image_GetWidth(img), pxAlto = HPDF_Image_GetHeight(img);
    if (pxAncho <= 0 || pxAlto <= 0) return;
    if (ancho == 0 && alto == 0) {  // natural size at 72 dots per inch
        ancho = pxAncho / k_;
        alto = pxAlto / k_;
    } else if (ancho == 0) {
        // The missing side follows the pixels: a 400 x 200 image asked for at 40 mm wide comes out
        // 40 * 200 / 400 = 20 mm high.
        ancho = alto * pxAncho / pxAlto;
    } else if (alto == 0) {
        alto = ancho * pxAlto / pxAncho;
    }
    // PDF places an image by its lower-left corner with y growing upwards, hence y + alto. The
    // cursor stays where it was and no page break is tested.
    HPDF_Page_DrawImage(pagina_, img, static_cast<HPDF_REAL>(px(x)), static_cast<HPDF_REAL>(py(y + alto)),
                        static_cast<HPDF_REAL>(ancho * k_), static_cast<HPDF_REAL>(alto * k_));
}

// Works from its arguments and not from the cursor or the selected font, so cerrar can use it on
// earlier pages. Here fuente and tamano serve to measure and place the text.
void DocumentoPdf::dibujarTexto(HPDF_Page pagina, double x, double y, double ancho, double alto, Alineacion alineacion,
                                const std::string& texto, HPDF_Font fuente, double tamano) {
    double xt = x + margenCelda_;
    if (alineacion == Derecha || alineacion == Centro) {
        HPDF_TextWidth tw = HPDF_Font_TextWidth(fuente, reinterpret_cast<const HPDF_BYTE*>(texto.data()),
                                                static_cast<HPDF_UINT>(texto.size()));
        // Font widths come in thousandths of the size: 2500 at 12 points is 30 points, or 10.58
        // mm.
        double w = tw.width * tamano / 1000.0 / k_;
        // With a 60 mm cell, a 1 mm margin and a 20 mm text, right alignment starts at x + 39 and
        // centring at x + 20; centring ignores the margin.
        xt = alineacion == Derecha ? x + ancho - margenCelda_ - w : x + (ancho - w) / 2;
    }
    // The baseline lies below the cell's middle by 0.3 of the font size, which centres the letters
    // by eye: 12 points in a 10 mm cell give 5 + 1.27 = 6.27 mm from the top.
    double yt = y + 0.5 * alto + 0.3 * tamano / k_;
    // The text object goes straight into the page's content. libharu's own text calls clear a
    // 512-byte buffer byte by byte and measure the text again on every call: that was over half
    // the time of a report of thousands of pages. The font and colour were set on the page by
    // the caller, outside the object, as libharu sets them.
    std::string& s = operadores_;
    s.assign("BT\n");
    agregarCoordenada(s, xt * k_);
    s += ' ';
    agregarCoordenada(s, (altoPagina_ - yt) * k_);
    s += " Td\n(";
    for (const char ch : texto) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Parentheses delimit a PDF string and the backslash escapes, so all three need a
        // backslash to print as themselves.
        if (c == '(' || c == ')' || c == '\\') {
            s += '\\';
            s += ch;
        } else if (c < 0x20) {  // a line end inside a string would be read back as another character
            s += '\\';
            // Three octal digits in every case, so that a digit following in the text is not taken
            // as part of the code: a line feed becomes \012.
            s += static_cast<char>('0' + (c >> 6));
            s += static_cast<char>('0' + ((c >> 3) & 7));
            s += static_cast<char>('0' + (c & 7));
        } else {
            s += ch;
        }
    }
    s += ") Tj\nET\n";
    // This reaches into libharu's own page structure for the content stream, so it depends on the
    // layout in the library's headers.
    HPDF_Stream contenido = static_cast<HPDF_PageAttr>(pagina->attr)->stream;
    if (HPDF_Stream_Write(contenido, reinterpret_cast<const HPDF_BYTE*>(s.data()), static_cast<HPDF_UINT>(s.size())) !=
        HPDF_OK) {
        HPDF_ResetError(pdf_);
        throw ErrorZafre(l1("No hay memoria para escribir el documento PDF"));
    }
}

void DocumentoPdf::Cell(double ancho, double alto, const TextoReporte& texto, int borde, int salto,
                        Alineacion alineacion, bool relleno) {
    asegurarPagina();
    // Tested before anything is drawn, so a cell moves whole; one ending exactly at the limit
    // stays. With a limit of 259.4, a 10 mm cell at y 255 goes to a new page, in the same column.
    // A Footer drawing cells below the limit has to turn the automatic break off first, because
    // AddPage calls Footer again.
    if (saltoAutomatico_ && y_ + alto > altoPagina_ - margenInf_) {
        double x = x_;
        AddPage();
        x_ = x;
    }
    if (ancho == 0) ancho = anchoPagina_ - margenDer_ - x_;

    if (relleno || borde == Marco) {
        // Colours and line width go out before the rectangle: PDF does not allow them between
        // building a path and painting it.
        if (relleno) aplicarColorRelleno(colorRelleno_);
        if (borde == Marco) {
            aplicarAnchoLinea();
            aplicarColorTrazo();
        }
        HPDF_Page_Rectangle(pagina_, static_cast<HPDF_REAL>(px(x_)), static_cast<HPDF_REAL>(py(y_ + alto)),
                            static_cast<HPDF_REAL>(ancho * k_), static_cast<HPDF_REAL>(alto * k_));
        if (relleno && borde == Marco)
            HPDF_Page_FillStroke(pagina_);
        else if (relleno)
            HPDF_Page_Fill(pagina_);
        else
            HPDF_Page_Stroke(pagina_);
    }
    if (borde != SinBorde && borde != Marco) {
        aplicarAnchoLinea();
        aplicarColorTrazo();
        auto linea = [&](double x1, double y1, double x2, double y2) {
            HPDF_Page_MoveTo(pagina_, static_cast<HPDF_REAL>(px(x1)), static_cast<HPDF_REAL>(py(y1)));
            HPDF_Page_LineTo(pagina_, static_cast<HPDF_REAL>(px(x2)), static_cast<HPDF_REAL>(py(y2)));
        };
        // Each side is one bit, so 9 draws left and bottom. The segments form one path, painted by
        // the single Stroke below, over any background already filled.
        if (borde & BordeIzquierdo) linea(x_, y_, x_, y_ + alto);
        if (borde & BordeSuperior) linea(x_, y_, x_ + ancho, y_);
        if (borde & BordeDerecho) linea(x_ + ancho, y_, x_ + ancho, y_ + alto);
        if (borde & BordeInferior) linea(x_, y_ + alto, x_ + ancho, y_ + alto);
        HPDF_Page_Stroke(pagina_);
    }

    if (!texto.empty()) {
        buffer_.clear();
        agregarWindows1252(texto.utf8(), buffer_);
        if (!alias_.empty() && buffer_.find(alias_) != std::string::npos) {
            // The background and border are already drawn; just the text waits. Position, font and
            // colour are copied because all of them will have changed by the time cerrar runs.
            celdasAlias_.push_back({pagina_, x_, y_, ancho, alto, alineacion, fuente_, colorTexto_, buffer_});
        } else {
            aplicarFuente();
            aplicarColorRelleno(colorTexto_);
            dibujarTexto(pagina_, x_, y_, ancho, alto, alineacion, buffer_, fuente_.fuente, fuente_.tamano);
        }
    }

    altoUltimaCelda_ = alto;
    if (salto > 0) {
        y_ += alto;
        // Debajo leaves x_ alone, so the next cell starts under this one's left edge.
        if (salto == SiguienteLinea) x_ = margenIzq_;
    } else {
        x_ += ancho;
    }
}

void DocumentoPdf::Ln(double alto) {
    x_ = margenIzq_;
    // No page break is tested here; the next Cell does it.
    y_ += alto < 0 ? altoUltimaCelda_ : alto;
}

void DocumentoPdf::Line(double x1, double y1, double x2, double y2) {
    asegurarPagina();
    aplicarAnchoLinea();
    aplicarColorTrazo();
    HPDF_Page_MoveTo(pagina_, static_cast<HPDF_REAL>(px(x1)), static_cast<HPDF_REAL>(py(y1)));
    HPDF_Page_LineTo(pagina_, static_cast<HPDF_REAL>(px(x2)), static_cast<HPDF_REAL>(py(y2)));
    HPDF_Page_Stroke(pagina_);
}

// A negative x counts from the right edge: -30 on a vertical page is 185.9 mm.
void DocumentoPdf::SetX(double x) { x_ = x >= 0 ? x : anchoPagina_ + x; }

void DocumentoPdf::SetY(double y) {
    x_ = margenIzq_;
    y_ = y >= 0 ? y : altoPagina_ + y;
}

void DocumentoPdf::SetXY(double x, double y) {
    // The order matters: SetY returns x_ to the left margin and would undo a SetX made before it.
    SetY(y);
    SetX(x);
}

// Measures with the selected font and needs no page. The cell margins are not included, so a
// column sized from this must add them.
double DocumentoPdf::GetStringWidth(const TextoReporte& texto) {
    std::string s;
    agregarWindows1252(texto.utf8(), s);
    HPDF_TextWidth tw =
        HPDF_Font_TextWidth(fuente_.fuente, reinterpret_cast<const HPDF_BYTE*>(s.data()), static_cast<HPDF_UINT>(s.size()));
    return tw.width * fuente_.tamano / 1000.0 / k_;
}

// Components run from 0 to 255 here and from 0 to 1 in libharu.
void DocumentoPdf::SetDrawColor(int r, int g, int b) { colorTrazo_ = {r / 255.0f, g / 255.0f, b / 255.0f}; }
void DocumentoPdf::SetFillColor(int r, int g, int b) { colorRelleno_ = {r / 255.0f, g / 255.0f, b / 255.0f}; }
void DocumentoPdf::SetTextColor(int r, int g, int b) { colorTexto_ = {r / 255.0f, g / 255.0f, b / 255.0f}; }
void DocumentoPdf::SetLineWidth(double ancho) { anchoLinea_ = ancho; }

void DocumentoPdf::cerrar() {
    if (cerrado_) return;
    if (!pagina_) AddPage();
    // Comes before the total is used, so that an alias in the last footer is queued with the rest.
    Footer();
    // The total is known now: draw the cells that carry the alias on the pages that hold them.
    const std::string total = std::to_string(paginas_.size());
    for (CeldaAlias& c : celdasAlias_) {
        std::string texto = c.texto;
        // The search resumes after the inserted number, so the replacement is not scanned again:
        // with 12 pages, "1 de {nb}" becomes "1 de 12".
        for (size_t p = texto.find(alias_); p != std::string::npos; p = texto.find(alias_, p + total.size()))
            texto.replace(p, alias_.size(), total);
        // Sent directly and not through the aplicar methods, whose record describes the current
        // page alone, while these cells may be on any page.
        HPDF_Page_SetFontAndSize(c.pagina, c.fuente.fuente, static_cast<HPDF_REAL>(c.fuente.tamano));
        HPDF_Page_SetRGBFill(c.pagina, c.color.r, c.color.g, c.color.b);
        dibujarTexto(c.pagina, c.x, c.y, c.ancho, c.alto, c.alineacion, texto, c.fuente.fuente, c.fuente.tamano);
    }
    celdasAlias_.clear();
    // Whatever comes after the alias cells on the current page starts from a known state.
    fuenteEnPagina_ = Fuente{nullptr, -1};
    rellenoEnPagina_ = Color{-1, -1, -1};
    cerrado_ = true;
}

void DocumentoPdf::SaveAsFile(const wxString& archivo) {
    cerrar();
    const std::string destino(static_cast<const char*>(archivo.fn_str()));
    // Written beside the destination so that the rename stays within one file system, where it
    // replaces an existing file in a single step.
    const std::string temporal = destino + ".tmp";
    if (HPDF_SaveToFile(pdf_, temporal.c_str()) != HPDF_OK) {
        HPDF_ResetError(pdf_);
        std::remove(temporal.c_str());
        throw ErrorZafre(l1("No se pudo guardar el archivo ") + toLatin1(archivo));
    }
    if (std::rename(temporal.c_str(), destino.c_str()) != 0) {
        std::remove(temporal.c_str());
        throw ErrorZafre(l1("No se pudo guardar el archivo ") + toLatin1(archivo));
    }
}
