/*
 * Turns a line-based definition into a complete PDF with fillable text fields. leer only parses:
 * it builds pages in input order and throws at the first bad line, while field names are checked
 * later, in escribir. escribir validates the names, gives every object its number, builds the
 * object bodies, and at the end joins them, recording byte offsets for the cross-reference table.
 * Numbers come before bodies because the objects refer to one another by number. The helpers at
 * the top convert units, text and numbers to PDF syntax.
 */
#include "Formularios.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace formularios {

namespace {

// Points per millimetre: a Letter width of 215.9 mm becomes 612 points.
constexpr double k = 72.0 / 25.4;

// UTF-8 to the bytes of WinAnsiEncoding (Latin-1 range; '?' for the rest).
std::string winAnsi(const std::string& utf8) {
    // Each sequence is decoded to a code point before the range test. For "ñ", bytes C3 B1, the
    // lead byte gives 3 and (3 << 6) | 0x31 gives 0xF1, written as one byte; "€" is U+20AC, above
    // 0xFF, and becomes '?'.
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        unsigned cp;
        int largo;
        if (c < 0x80) { cp = c; largo = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; largo = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; largo = 3; }
        else { cp = c & 0x07; largo = 4; }
        // The second bound keeps a sequence cut off at the end of the text from reading past it.
        for (int j = 1; j < largo && i + j < utf8.size(); ++j) cp = (cp << 6) | (utf8[i + j] & 0x3F);
        i += largo;
        // 0x80 to 0x9F are control codes in Latin-1 but printable characters in WinAnsi, so
        // passing them through would draw something else.
        out += cp <= 0xFF && !(cp >= 0x80 && cp < 0xA0) ? static_cast<char>(cp) : '?';
    }
    return out;
}

// Parentheses delimit a PDF string and the backslash escapes, so each gets a backslash in front:
// a(b becomes (a\(b).
std::string literal(const std::string& bytes) {
    std::string out = "(";
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ")";
}

// Fixed notation with two decimals, since PDF numbers have no exponent form.
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// The field's quadding (/Q): pdftk draws the filled value with it.
std::string cuadre(Alineacion a) {
    switch (a) {
        case Alineacion::Centro: return " /Q 1";
        case Alineacion::Derecha: return " /Q 2";
        default: return "";
    }
}

// Accepts "-" as well as letters, digits, "_" and "."; an empty name fails. The cast is needed
// because isalnum is undefined for negative char values.
bool nombreValido(const std::string& n) {
    if (n.empty()) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-')) return false;
    return true;
}

}  // namespace

Definicion leer(std::istream& entrada) {
    Definicion d;
    std::string linea;
    int numero = 0;
    // Captures numero by reference, so the message carries the line being read when it is called.
    // It never returns normally.
    auto error = [&](const std::string& que) {
        throw std::runtime_error("línea " + std::to_string(numero) + ": " + que);
    };
    while (std::getline(entrada, linea)) {
        ++numero;
        // Files with CRLF line ends leave a '\r' here, which would otherwise end up at the end of
        // a label.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        std::istringstream in(linea);
        std::string tipo;
        if (!(in >> tipo) || tipo[0] == '#') continue;
        if (tipo == "pagina") {
            Pagina p;
            double a, b;
            // The size is taken only when both numbers can be read; "pagina 100" keeps the default
            // for both.
            if (in >> a >> b) {
                p.ancho = a;
                p.alto = b;
            }
            d.paginas.push_back(p);
        } else if (tipo == "texto") {
            Texto t;
            if (!(in >> t.x >> t.y >> t.tamano)) error("se esperaba: texto x y tamaño texto");
            // Skips the blanks before the label, then takes the rest of the line with its inner
            // spaces. A missing label leaves the text empty and is no error.
            std::getline(in >> std::ws, t.texto);
            // An item that comes before any "pagina" line opens a page of the default size.
            if (d.paginas.empty()) d.paginas.emplace_back();
            d.paginas.back().textos.push_back(t);
        } else if (tipo == "campo" || tipo == "repite") {
            Campo c;
            c.repite = tipo == "repite";
            if (!(in >> c.nombre >> c.x >> c.y >> c.ancho >> c.alto)) error("se esperaba: " + tipo + " nombre x y ancho alto");
            std::string resto;
            // The options may come in any order, and a later one replaces an earlier one of its
            // kind.
            while (in >> resto) {
                if (resto == "izquierda") c.alineacion = Alineacion::Izquierda;
                else if (resto == "centro") c.alineacion = Alineacion::Centro;
                else if (resto == "derecha") c.alineacion = Alineacion::Derecha;
                else if (resto == "lineas") c.lineas = true;
                else {
                    // The whole word must be a number: "10" is read up to its end, while "10pt"
                    // stops at the "p" and is an error.
                    std::istringstream n(resto);
                    double t;
                    if (!(n >> t) || !n.eof()) error("se esperaba un tamaño o izquierda, centro o derecha: \"" + resto + "\"");
                    c.tamano = t;
                }
            }
            if (d.paginas.empty()) d.paginas.emplace_back();
            d.paginas.back().campos.push_back(c);
        } else {
            error("no se reconoce \"" + tipo + "\"");
        }
    }
    return d;
}

void escribir(const Definicion& definicion, const std::string& archivo) {
    // Works on a copy so that an empty definition can be given one blank page without touching the
    // caller's.
    Definicion d = definicion;
    if (d.paginas.empty()) d.paginas.emplace_back();
    // Gathers the names defined with "campo" from all pages before any repeat is checked, so a
    // "repite" may come earlier than its "campo".
    std::set<std::string> nombres;
    for (const Pagina& p : d.paginas)
        for (const Campo& c : p.campos) {
            if (!nombreValido(c.nombre)) throw std::runtime_error("nombre de campo no válido: \"" + c.nombre + "\"");
            if (!c.repite && !nombres.insert(c.nombre).second) throw std::runtime_error("campo repetido: " + c.nombre);
        }
    // A field shown in more than one place is one field whose widgets are its kids: pdftk fills
    // the value once and every place shows it.
    std::map<std::string, std::vector<int>> hijos;
    for (const Pagina& p : d.paginas)
        for (const Campo& c : p.campos)
            if (c.repite) {
                if (!nombres.count(c.nombre)) throw std::runtime_error("se repite un campo que no existe: " + c.nombre);
                // The bare lookup creates an empty list, which marks the field as one that needs a
                // parent object; its widgets are added while the pages are built.
                hijos[c.nombre];
            }

    // Object numbers: 1 catalog, 2 pages, 3 form, 4 font, then per page: page, contents, widgets;
    // last, the fields shown in several places.
    std::vector<std::string> objetos(4);
    std::vector<int> paginasId, camposId;
    // The first page is object 5. With two fields it takes 5 for itself, 6 for its contents, 7 and
    // 8 for the widgets, and the next page starts at 9.
    int siguiente = 5;
    for (const Pagina& p : d.paginas) {
        paginasId.push_back(siguiente);
        siguiente += 2 + static_cast<int>(p.campos.size());
    }
    std::map<std::string, int> padres;
    for (auto& [nombre, kids] : hijos) padres[nombre] = siguiente++;
    // Object n lives at index n - 1, and siguiente is the first unused number.
    objetos.resize(siguiente - 1);

    std::string kids;
    for (size_t i = 0; i < d.paginas.size(); ++i) {
        const Pagina& p = d.paginas[i];
        const int id = paginasId[i];
        std::string contenido = "0.5 w 0.6 G\n";
        std::string anotaciones;
        for (size_t j = 0; j < p.campos.size(); ++j) {
            const Campo& c = p.campos[j];
            const int cid = id + 2 + static_cast<int>(j);
            anotaciones += std::to_string(cid) + " 0 R ";
            // PDF measures y upwards from the bottom edge, so y is flipped. On a page 279.4 mm
            // high, a box at y 20 with height 10 runs from (279.4 - 30) * k = 706.96 up to (279.4
            // - 20) * k = 735.31.
            double x0 = c.x * k, y0 = (p.alto - c.y - c.alto) * k, x1 = (c.x + c.ancho) * k, y1 = (p.alto - c.y) * k;
            // The "re" operator takes a corner plus width and height, whereas /Rect below takes
            // two opposite corners.
            contenido += num(x0) + " " + num(y0) + " " + num(x1 - x0) + " " + num(y1 - y0) + " re S\n";
            // Shared tail of both kinds of widget; its ">>" closes the dictionary that either
            // branch below opens.
            const std::string widget = " /F 4 /Rect [" + num(x0) + " " + num(y0) + " " + num(x1) + " " + num(y1) +
                                       "] /P " + std::to_string(id) + " 0 R /DA (/Helv " + num(c.tamano) + " Tf 0 g)" +
                                       cuadre(c.alineacion) + (c.lineas ? " /Ff 4096" : "") + " >>";
            auto padre = padres.find(c.nombre);
            // A field with a single place is field and widget in one object and is listed in the
            // form directly. Otherwise every place, the "campo" one included, is a kid that leaves
            // name and value to its parent.
            if (padre == padres.end()) {
                camposId.push_back(cid);
                objetos[cid - 1] = "<< /Type /Annot /Subtype /Widget /FT /Tx /T " + literal(c.nombre) + " /V ()" + widget;
            } else {
                hijos[c.nombre].push_back(cid);
                objetos[cid - 1] =
                    "<< /Type /Annot /Subtype /Widget /Parent " + std::to_string(padre->second) + " 0 R" + widget;
            }
        }
        // Labels are drawn after the boxes, in black.
        contenido += "0 g\n";
        for (const Texto& t : p.textos)
            contenido += "BT /Helv " + num(t.tamano) + " Tf " + num(t.x * k) + " " + num((p.alto - t.y) * k) + " Td " +
                         literal(winAnsi(t.texto)) + " Tj ET\n";
        objetos[id - 1] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + num(p.ancho * k) + " " + num(p.alto * k) +
                          "] /Resources << /Font << /Helv 4 0 R >> >> /Contents " + std::to_string(id + 1) +
                          " 0 R /Annots [" + anotaciones + "] >>";
        // Object id + 1, hence index id. The length counts the bytes of contenido, so the text has
        // to be in its final encoding by now.
        objetos[id] = "<< /Length " + std::to_string(contenido.size()) + " >>\nstream\n" + contenido + "endstream";
        kids += std::to_string(id) + " 0 R ";
    }
    // Runs after the page loop because only then does hijos hold all the widget numbers. Only
    // parents enter the form's field list, not their kids.
    for (const auto& [nombre, pid] : padres) {
        std::string lista;
        for (int h : hijos[nombre]) lista += std::to_string(h) + " 0 R ";
        objetos[pid - 1] = "<< /FT /Tx /T " + literal(nombre) + " /V () /Kids [" + lista + "] >>";
        camposId.push_back(pid);
    }
    std::string campos;
    for (int id : camposId) campos += std::to_string(id) + " 0 R ";
    objetos[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>";
    objetos[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(d.paginas.size()) + " >>";
    // The widgets carry no drawn appearance, so NeedAppearances asks the viewer to build it from
    // /DA.
    objetos[2] = "<< /Fields [" + campos + "] /NeedAppearances true /DR << /Font << /Helv 4 0 R >> >> /DA (/Helv 0 Tf 0 g) >>";
    objetos[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding /Name /Helv >>";

    // The bytes above 127 in the second line tell tools that the file is binary.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> posiciones;
    for (size_t i = 0; i < objetos.size(); ++i) {
        // The offset must be taken before the object is appended. The first object starts at byte
        // 15, right after the two header lines.
        posiciones.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // Entry 0 is the head of the free list, so the table has one entry more than there are
    // objects.
    pdf += "xref\n0 " + std::to_string(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t p : posiciones) {
        char e[32];
        // Each entry must be exactly 20 bytes, the blank before the newline included, because
        // readers seek straight to an entry. Offset 15 gives "0000000015 00000 n ".
        std::snprintf(e, sizeof e, "%010zu 00000 n \n", p);
        pdf += e;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";

    // Written beside the target and renamed at the end, so a failed write leaves an existing
    // template as it was.
    const std::string temporal = archivo + ".tmp";
    std::FILE* f = std::fopen(temporal.c_str(), "wb");
    if (!f) throw std::runtime_error("no se pudo crear " + archivo);
    bool ok = std::fwrite(pdf.data(), 1, pdf.size(), f) == pdf.size();
    // fclose stands first so that the file is closed even after a short write; it can also report
    // an error from flushing buffered data.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporal.c_str(), archivo.c_str()) != 0) {
        std::remove(temporal.c_str());
        throw std::runtime_error("no se pudo escribir " + archivo);
    }
}

}  // namespace formularios
