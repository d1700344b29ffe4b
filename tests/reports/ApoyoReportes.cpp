/*
 * Lets report tests look inside a finished PDF by running qpdf, pdfinfo and pdftotext and parsing
 * what they print. Everything external goes through correr, which returns the exit code and the
 * output together. There are two ways to read a page: palabrasPdf takes word boxes from pdftotext,
 * while textosImpresos has qpdf unpack the file and follows the drawing operators itself, which
 * also yields font and size. ilegible joins both into one list of complaints, where an empty list
 * means the report passed. Positions are handed out in millimetres from the top left corner of the
 * page.
 */
#include "ApoyoReportes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace prueba {

namespace fs = std::filesystem;

// Makes a new directory and moves the whole process into it, so reports written under relative
// names land there. Two of these must be nested, never interleaved, since each restores the
// directory it found.
CarpetaTrabajo::CarpetaTrabajo() {
    // mkdtemp writes the final name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char plantilla[] = "/tmp/zafre-reportes-XXXXXX";
    const char* r = mkdtemp(plantilla);
    if (!r) throw std::runtime_error("no se pudo crear la carpeta temporal");
    ruta_ = r;
    anterior_ = fs::current_path().string();
    fs::current_path(ruta_);
}

// Goes back before deleting, so the process is not left standing in a removed directory. The
// error_code forms are used because a destructor must not throw.
CarpetaTrabajo::~CarpetaTrabajo() {
    std::error_code ec;
    fs::current_path(anterior_, ec);
    fs::remove_all(ruta_, ec);
}

// Copies into the temporary directory under a fixed name. copy_file throws when the target exists,
// so it can be called once per directory.
void CarpetaTrabajo::copiarLogo() { fs::copy_file(ZAFRE_LOGO_PNG, ruta_ + "/zafre.png"); }

// Runs the command through the shell and gathers everything it prints. The code stays -1 when the
// command could not be started or did not end by exiting, for instance when a signal killed it, so
// it never looks like success.
Salida correr(const std::string& comando) {
    Salida s{-1, ""};
    // Error output is folded into the same text, so a tool's complaint can be shown in the test's
    // failure message.
    std::FILE* p = popen((comando + " 2>&1").c_str(), "r");
    if (!p) return s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) s.texto.append(buf, n);
    // pclose waits for the process and is the only source of its status; it comes after the pipe
    // has been read to its end, so the child never blocks on a full pipe.
    int st = pclose(p);
    s.codigo = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return s;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string and no error.
std::string leerArchivo(const std::string& archivo) {
    std::ifstream f(archivo, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

bool existe(const std::string& archivo) { return fs::exists(archivo); }

// Accepts exit code 0 only. qpdf ends with 3 when it has mere warnings, and here those fail the
// test as well.
bool pdfValido(const std::string& archivo) {
    Salida s = correr("qpdf --check '" + archivo + "'");
    if (s.codigo != 0) ADD_FAILURE() << "qpdf --check " << archivo << ":\n" << s.texto;
    return s.codigo == 0;
}

// Returns -1 after recording a failure, so a loop from 1 to the page count simply does not run.
int paginasPdf(const std::string& archivo) {
    Salida s = correr("pdfinfo '" + archivo + "'");
    std::smatch m;
    if (std::regex_search(s.texto, m, std::regex("Pages:\\s+(\\d+)"))) return std::stoi(m[1]);
    ADD_FAILURE() << "pdfinfo " << archivo << ":\n" << s.texto;
    return -1;
}

// Draws the form fields into the page contents. Until then a filled value lives in the field's
// annotation, where a reader of page contents such as textosImpresos does not find it.
bool aplanar(const std::string& lleno, const std::string& plano) {
    Salida s = correr("qpdf --flatten-annotations=all '" + lleno + "' '" + plano + "'");
    if (s.codigo != 0) ADD_FAILURE() << "qpdf --flatten-annotations " << lleno << ":\n" << s.texto;
    return s.codigo == 0;
}

// Collects the fully qualified field names from qpdf's JSON. The set drops repeats, so its size is
// the number of distinct names, not of widgets.
std::set<std::string> camposPdf(const std::string& archivo) {
    Salida s = correr("qpdf --json --json-key=acroform '" + archivo + "'");
    if (s.codigo != 0) ADD_FAILURE() << "qpdf --json " << archivo << ":\n" << s.texto;
    std::set<std::string> out;
    const std::regex nombre("\"fullname\": \"([^\"]*)\"");
    for (auto it = std::sregex_iterator(s.texto.begin(), s.texto.end(), nombre); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1]);
    return out;
}

// A page above 0 is read alone, 3 giving -f 3 -l 3; 0 or less reads the whole document. The exit
// code is not looked at, so on failure the text is the tool's message.
std::string textoPdf(const std::string& archivo, int pagina) {
    std::string rango = pagina > 0 ? " -f " + std::to_string(pagina) + " -l " + std::to_string(pagina) : "";
    return correr("pdftotext -enc UTF-8 -layout" + rango + " '" + archivo + "' -").texto;
}

std::vector<Palabra> palabrasPdf(const std::string& archivo, int pagina) {
    std::string p = std::to_string(pagina);
    std::string html = correr("pdftotext -enc UTF-8 -bbox -f " + p + " -l " + p + " '" + archivo + "' -").texto;
    std::vector<Palabra> out;
    std::regex re("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    // A point is 1/72 inch, so 72 points become 25.4 mm. pdftotext already measures from the top
    // of the page, and y needs no turning.
    const double mm = 25.4 / 72.0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        std::string t = m[5];
        for (auto [ent, c] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}})
            for (size_t i = t.find(ent); i != std::string::npos; i = t.find(ent)) t.replace(i, std::strlen(ent), c);
        out.push_back({t, std::stod(m[1]) * mm, std::stod(m[2]) * mm, std::stod(m[3]) * mm, std::stod(m[4]) * mm});
    }
    return out;
}

// Reports each word that leaves the page and each pair of words whose boxes overlap. Both tests
// allow 0.1 mm, so boxes that merely touch or differ by rounding are not reported.
std::vector<std::string> encimados(const std::string& archivo) {
    std::vector<std::string> out;
    const Salida info = correr("pdfinfo '" + archivo + "'");
    std::smatch m;
    // pdfinfo gives the first page's size here and it is used for all pages. If none is read both
    // stay 0, and the words are reported as off the page instead of passing unchecked.
    double ancho = 0, alto = 0;
    if (std::regex_search(info.texto, m, std::regex("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))) {
        ancho = std::stod(m[1]) * 25.4 / 72.0;
        alto = std::stod(m[2]) * 25.4 / 72.0;
    }
    const int paginas = paginasPdf(archivo);
    const auto nombre = [](const Palabra& w) {
        // Only the four numbers go through the fixed buffer; the word is joined outside it, so its
        // length does not matter.
        char b[96];
        std::snprintf(b, sizeof b, " (%.1f-%.1f, %.1f-%.1f mm)", w.x0, w.x1, w.y0, w.y1);
        return "\"" + w.texto + "\"" + b;
    };
    for (int p = 1; p <= paginas; ++p) {
        const std::vector<Palabra> ws = palabrasPdf(archivo, p);
        const std::string pagina = "p. " + std::to_string(p) + ": ";
        for (size_t i = 0; i < ws.size(); ++i) {
            const Palabra& a = ws[i];
            if (a.x0 < -0.1 || a.y0 < -0.1 || a.x1 > ancho + 0.1 || a.y1 > alto + 0.1)
                out.push_back(pagina + nombre(a) + " runs off the page");
            // Starting at i + 1 compares each pair once and never a word with itself.
            for (size_t j = i + 1; j < ws.size(); ++j) {
                const Palabra& b = ws[j];
                // The overlap is the nearer right edge minus the farther left edge. Words spanning
                // 10-30 and 28-50 give 30 - 28 = 2 mm; a gap gives a negative number. Both
                // directions must overlap for the boxes to meet.
                const double dx = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
                const double dy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
                if (dx > 0.1 && dy > 0.1) out.push_back(pagina + nombre(a) + " over " + nombre(b));
            }
        }
    }
    return out;
}

namespace {

// A reader of page content streams, as small as the operators our reports use need: numbers,
// strings, names, arrays and dictionaries as operands, then the operator that takes them.
class LectorContenido {
public:
    explicit LectorContenido(const std::string& s) : s_(s) {}

    // With both flags false the operand is a number; numero has a meaning only then.
    struct Operando {
        bool esTexto = false;
        double numero = 0;
        std::string texto;
        bool esNombre = false;   // a name (texto without its slash)
    };
    // The next operator and its operands; false at the end.
    bool siguiente(std::string& operador, std::vector<Operando>& operandos) {
        operandos.clear();
        // Arrays are flattened into the operand list: [(A) -20 (B)] TJ arrives as text, number,
        // text. The depth is kept only to tell a bare word inside an array from an operator.
        int enArreglo = 0;
        while (saltarBlancos()) {
            const char c = s_[i_];
            if (c == '(') {
                operandos.push_back({true, 0, cadena()});
            } else if (c == '<' && i_ + 1 < s_.size() && s_[i_ + 1] == '<') {
                // Dictionary brackets are skipped and their contents become ordinary operands, so
                // /Span <</MCID 0>> BDC yields two names and a number.
                i_ += 2;
            } else if (c == '>' && i_ + 1 < s_.size() && s_[i_ + 1] == '>') {
                i_ += 2;
            } else if (c == '<') {
                operandos.push_back({true, 0, hexadecimal()});
            } else if (c == '[') {
                ++enArreglo;
                ++i_;
            } else if (c == ']') {
                --enArreglo;
                ++i_;
            } else if (c == '/') {
                ++i_;
                operandos.push_back({false, 0, palabra(), true});
            } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
                operandos.push_back({false, std::strtod(palabra().c_str(), nullptr), ""});
            } else {
                operador = palabra();
                // palabra returns nothing when it stands on a delimiter that no branch above
                // takes, such as a stray closing parenthesis or a brace. Stepping over it keeps
                // the loop moving.
                if (operador.empty()) {
                    ++i_;
                    continue;
                }
                if (enArreglo > 0) continue;   // true, false, null inside an array
                // Raw image bytes follow ID and would be read as operators, so they are jumped
                // before the next call.
                if (operador == "ID") saltarImagen();
                return true;
            }
        }
        return false;
    }

private:
    // strchr also finds the terminating zero of its list, so a NUL byte ends a word too; siguiente
    // then steps over it.
    bool delimitador(char c) const { return std::strchr("()<>[]{}/%", c) != nullptr || std::isspace(static_cast<unsigned char>(c)); }
    // Skips blanks and comments, and returns false only at the end of the text. A percent sign
    // inside a string never gets here, because cadena consumes the whole string.
    bool saltarBlancos() {
        while (i_ < s_.size()) {
            if (std::isspace(static_cast<unsigned char>(s_[i_]))) {
                ++i_;
            } else if (s_[i_] == '%') {
                while (i_ < s_.size() && s_[i_] != '\n' && s_[i_] != '\r') ++i_;
            } else {
                return true;
            }
        }
        return false;
    }
    // Reads up to the next delimiter and leaves the position on it. On a delimiter it returns an
    // empty string without moving, and siguiente relies on that.
    std::string palabra() {
        const size_t desde = i_;
        while (i_ < s_.size() && !delimitador(s_[i_])) ++i_;
        return s_.substr(desde, i_ - desde);
    }
    std::string cadena() {
        std::string out;
        // Counts the unescaped parentheses open inside the string, which PDF allows when they
        // balance. Escaped ones skip the count through the continue below.
        int nivel = 0;
        for (++i_; i_ < s_.size(); ++i_) {
            char c = s_[i_];
            if (c == '\\' && i_ + 1 < s_.size()) {
                c = s_[++i_];
                if (c >= '0' && c <= '7') {
                    int v = 0;
                    // Takes up to three octal digits: \351 is 3*64 + 5*8 + 1 = 233, the byte E9.
                    for (int k = 0; k < 3 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++k) v = v * 8 + (s_[i_++] - '0');
                    // The digit loop ends one past the last digit and the outer loop will advance
                    // again, so one step is taken back.
                    --i_;
                    out += static_cast<char>(v);
                } else if (c == 'n') {
                    out += '\n';
                } else if (c == 'r') {
                    out += '\r';
                } else if (c == 't') {
                    out += '\t';
                } else if (c == 'b') {
                    out += '\b';
                } else if (c == 'f') {
                    // Any other escaped character stands for itself, \( giving a parenthesis. A
                    // backslash before a line end adds nothing, as it only continues the string on
                    // the next line.
                    out += '\f';
                } else if (c != '\n' && c != '\r') {
                    out += c;
                }
                continue;
            }
            if (c == '(') ++nivel;
            // In (a(b)c) the first closing parenthesis finds level 1, lowers it and is kept as
            // text; the second finds 0 and ends the string.
            if (c == ')' && nivel-- == 0) {
                ++i_;
                break;
            }
            out += c;
        }
        return out;
    }
    std::string hexadecimal() {
        std::string digitos;
        for (++i_; i_ < s_.size() && s_[i_] != '>'; ++i_)
            if (std::isxdigit(static_cast<unsigned char>(s_[i_]))) digitos += s_[i_];
        ++i_;
        // An odd last digit counts as if a 0 followed: <41 5> becomes 4150, the bytes A and P.
        if (digitos.size() % 2) digitos += '0';
        std::string out;
        for (size_t k = 0; k < digitos.size(); k += 2) out += static_cast<char>(std::stoi(digitos.substr(k, 2), nullptr, 16));
        return out;
    }
    // An inline image's bytes up to its EI.
    void saltarImagen() {
        const size_t fin = s_.find("EI", i_);
        // Without an EI the rest of the contents is given up, and the next call reports the end.
        i_ = fin == std::string::npos ? s_.size() : fin + 2;
    }

    const std::string& s_;
    size_t i_ = 0;
};

// Each Latin-1 byte is its own code point, so those from 80 up take exactly two bytes: C9, an
// accented E, becomes C3 89.
std::string utf8DeLatin1(const std::string& s) {
    std::string out;
    for (const char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The texts of one page's contents. A matrix [a b c d e f] scales a text's height by sqrt|ad - bc|.
// `fuentes`: the page's font resources, each name's /BaseFont; `alto`: the page's height in points.
// A text's place is read from Td and Tm under an unmoved transformation matrix, as our reports
// draw their texts.
void textosDeContenido(const std::string& contenido, int pagina, const std::map<std::string, std::string>& fuentes,
                       double alto, std::vector<TextoImpreso>& out) {
    // What q saves and Q restores. Font and size belong to this graphics state; the text matrix
    // does not, so it is kept outside the stack.
    struct Estado {
        double ctm = 1;      // the scale of the transformation matrix
        double tamano = 0;   // the font size of Tf
        std::string fuente;  // the font's /BaseFont
    };
    // Begins with one default state, so back() is valid before any q.
    std::vector<Estado> pila{{}};
    double tm = 1;
    double lineaX = 0, lineaY = 0;   // the start of the text line, in points
    constexpr double mm = 25.4 / 72.0;
    LectorContenido lector(contenido);
    std::string op;
    std::vector<LectorContenido::Operando> a;
    const auto escala = [&](size_t desde) {
        // Takes the four scale entries starting at desde: 2 0 0 2 gives sqrt(4) = 2, and a quarter
        // turn 0 1 -1 0 gives 1, so turned text keeps its size.
        return std::sqrt(std::fabs(a[desde].numero * a[desde + 3].numero - a[desde + 1].numero * a[desde + 2].numero));
    };
    while (lector.siguiente(op, a)) {
        if (op == "q") {
            pila.push_back(pila.back());
        } else if (op == "Q") {
            // A Q without its q is ignored; popping the last state would leave back() with nothing
            // to refer to.
            if (pila.size() > 1) pila.pop_back();
        } else if (op == "cm" && a.size() == 6) {
            pila.back().ctm *= escala(0);
        } else if (op == "Tf" && !a.empty()) {
            pila.back().tamano = a.back().numero;
            if (a.front().esNombre) {
                const auto f = fuentes.find(a.front().texto);
                // A font missing from the resources keeps its resource name with a slash in front.
                // Names that were found carry no slash, so the two can be told apart.
                pila.back().fuente = f == fuentes.end() ? "/" + a.front().texto : f->second;
            }
        } else if (op == "BT") {
            // Each text object starts again from the identity matrix, so neither scale nor
            // position carries over from the one before.
            tm = 1;
            lineaX = lineaY = 0;
        } else if (op == "Tm" && a.size() == 6) {
            tm = escala(0);
            lineaX = a[4].numero;
            lineaY = a[5].numero;
        } else if ((op == "Td" || op == "TD") && a.size() == 2) {
            // Td moves from the start of the current line, not from the end of the last text, and
            // its distances are scaled by the text matrix: under a scale of 2, 10 0 Td moves 20
            // points.
            lineaX += a[0].numero * tm;
            lineaY += a[1].numero * tm;
        } else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"") {
            std::string texto;
            // The numbers in a TJ array only shift the letters, so the pieces are joined: (Sal)
            // -20 (do) is one text, Saldo.
            for (const auto& o : a)
                if (o.esTexto) texto += o.texto;
            // Printed size is the font size times both scales: 10 under a transformation of 0.8
            // prints at 8 points. PDF counts y upwards, so it is turned: on a 792 point page, y
            // 720 lies 72 points, 25.4 mm, from the top. Texts shown on one line without a new Td
            // or Tm share the line's starting point.
            out.push_back({pagina, pila.back().tamano * tm * pila.back().ctm, utf8DeLatin1(texto), pila.back().fuente,
                           lineaX * mm, (alto - lineaY) * mm});
        }
    }
}

// The dictionary that opens at `desde` ("<<"), its brackets balanced; empty when none opens there.
std::string diccionario(const std::string& s, size_t desde) {
    if (s.compare(desde, 2, "<<") != 0) return "";
    // Inner dictionaries raise the level: <</A <</B 1>>>> reaches 2 and ends only at the last
    // pair. Each bracket is two characters, hence the extra step, without which >>>> would be
    // counted three times.
    int nivel = 0;
    for (size_t i = desde; i + 1 < s.size(); ++i) {
        if (s.compare(i, 2, "<<") == 0) {
            ++nivel;
            ++i;
        } else if (s.compare(i, 2, ">>") == 0) {
            ++i;
            if (--nivel == 0) return s.substr(desde, i + 1 - desde);
        }
    }
    return "";
}

// The objects of a QDF file by number, each as its text between "obj" and "endobj".
std::map<int, std::string> objetosQdf(const std::string& todo) {
    std::map<int, std::string> out;
    const std::regex inicio("(?:^|\\n)(\\d+) 0 obj\\n");
    for (auto it = std::sregex_iterator(todo.begin(), todo.end(), inicio); it != std::sregex_iterator(); ++it) {
        // The match ends after the line holding obj, so the stored text starts with the object's
        // first line.
        const size_t desde = static_cast<size_t>(it->position(0) + it->length(0));
        const size_t hasta = todo.find("\nendobj", desde);
        if (hasta != std::string::npos) out[std::stoi((*it)[1])] = todo.substr(desde, hasta - desde);
    }
    return out;
}

// The value of `clave` in a dictionary's text: an inline dictionary, or the object a reference names.
std::string valor(const std::map<int, std::string>& objetos, const std::string& dicc, const std::string& clave) {
    std::smatch m;
    // After the key only a dictionary or a reference is accepted, so looking for Font does not
    // stop at /FontDescriptor. The key goes into the pattern as it is and must hold no special
    // characters.
    if (!std::regex_search(dicc, m, std::regex("/" + clave + "\\s*(<<|(\\d+) 0 R)"))) return "";
    if (m[1] == "<<") return diccionario(dicc, static_cast<size_t>(m.position(1)));
    const auto o = objetos.find(std::stoi(m[2]));
    // An unresolved reference gives an empty text, which the callers search without a match
    // instead of failing.
    return o == objetos.end() ? "" : o->second;
}

// A page's fonts: each resource name's /BaseFont.
std::map<std::string, std::string> fuentesDePagina(const std::map<int, std::string>& objetos, const std::string& pagina) {
    std::map<std::string, std::string> out;
    // Goes from the page to its resources and from there to the fonts, each either inline or by
    // reference. A step that finds nothing ends in an empty map.
    const std::string fuentes = valor(objetos, valor(objetos, pagina, "Resources"), "Font");
    const std::regex entrada("/([^\\s/<>\\[\\]()]+)\\s+(\\d+) 0 R");
    for (auto it = std::sregex_iterator(fuentes.begin(), fuentes.end(), entrada); it != std::sregex_iterator(); ++it) {
        const auto o = objetos.find(std::stoi((*it)[2]));
        std::smatch b;
        if (o != objetos.end() && std::regex_search(o->second, b, std::regex("/BaseFont\\s*/([^\\s/<>\\[\\]()]+)")))
            out[(*it)[1]] = b[1];
    }
    return out;
}

}  // namespace

std::vector<TextoImpreso> textosImpresos(const std::string& archivo) {
    const std::string qdf = archivo + ".qdf";
    // QDF form writes the file as readable text. Object streams are disabled so that every object
    // stands there under its own number, where objetosQdf looks for it.
    const Salida s = correr("qpdf --qdf --object-streams=disable '" + archivo + "' '" + qdf + "'");
    std::vector<TextoImpreso> out;
    // Code 3 means qpdf had warnings but still wrote its output, so the reading goes on.
    if (s.codigo != 0 && s.codigo != 3) {
        ADD_FAILURE() << "qpdf --qdf " << archivo << ":\n" << s.texto;
        return out;
    }
    const std::string todo = leerArchivo(qdf);
    std::remove(qdf.c_str());
    const std::map<int, std::string> objetos = objetosQdf(todo);
    // qpdf marks each page object "%% Page N" and each content stream "%% Contents for page N" in
    // its QDF form, streams uncompressed.
    std::map<int, std::map<std::string, std::string>> fuentes;
    std::map<int, double> altos;
    // Other lines beginning with %% may stand between the page mark and its object, and the
    // pattern steps over them.
    const std::regex pagina("%% Page (\\d+)\\n(?:%%[^\\n]*\\n)*(\\d+) 0 obj\\n");
    for (auto it = std::sregex_iterator(todo.begin(), todo.end(), pagina); it != std::sregex_iterator(); ++it) {
        const auto o = objetos.find(std::stoi((*it)[2]));
        if (o == objetos.end()) continue;
        const int n = std::stoi((*it)[1]);
        fuentes[n] = fuentesDePagina(objetos, o->second);
        std::smatch caja;
        const std::regex mediaBox("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]");
        // The fourth number is the top edge, taken as the height: 0 0 612 792 gives 792.
        if (std::regex_search(o->second, caja, mediaBox)) altos[n] = std::stod(caja[4]);
    }
    const std::regex marca("%% Contents for page (\\d+)\\n");
    for (auto it = std::sregex_iterator(todo.begin(), todo.end(), marca); it != std::sregex_iterator(); ++it) {
        const size_t desde = todo.find("stream\n", static_cast<size_t>(it->position(0)));
        const size_t hasta = desde == std::string::npos ? desde : todo.find("\nendstream", desde);
        if (hasta == std::string::npos) continue;
        const int n = std::stoi((*it)[1]);
        // The 7 is the length of "stream" with its line end. A page without a box of its own is
        // taken as 792 points high, and one without known fonts gets an empty map. Every marked
        // stream is read from a fresh state.
        textosDeContenido(todo.substr(desde + 7, hasta - desde - 7), n, fuentes[n], altos.count(n) ? altos[n] : 792, out);
    }
    return out;
}

std::vector<std::string> ilegible(const std::string& archivo, double minimo) {
    std::vector<std::string> out;
    const Salida check = correr("qpdf --check '" + archivo + "'");
    // The failed check becomes one more complaint in the list, so the caller sees it together with
    // the others.
    if (check.codigo != 0) out.push_back("qpdf --check: " + check.texto);
    const std::vector<TextoImpreso> textos = textosImpresos(archivo);
    if (textos.empty()) out.push_back("no text read from the pages");
    const TextoImpreso* menor = nullptr;
    size_t bajo = 0;
    for (const TextoImpreso& t : textos) {
        if (t.texto.find_first_not_of(' ') == std::string::npos) continue;
        // The small margin keeps a size that equals the minimum, but was reached by multiplying
        // scales, from counting as below it.
        if (t.puntos < minimo - 1e-6) ++bajo;
        if (!menor || t.puntos < menor->puntos) menor = &t;
    }
    if (bajo > 0) {
        char b[160];
        // menor cannot be null here: a text counted as too small has also passed the line that
        // sets it. snprintf cuts a long text to fit the buffer.
        std::snprintf(b, sizeof b, "%zu of %zu texts under %.1f pt, the smallest \"%s\" at %.2f pt (p. %d)", bajo,
                      textos.size(), minimo, menor->texto.c_str(), menor->puntos, menor->pagina);
        out.push_back(b);
    }
    for (const std::string& e : encimados(archivo)) out.push_back(e);
    return out;
}

// Compares with repetition: a text expected twice must be printed twice. Each expected text has to
// equal what one show operator drew, not just a part of it.
std::vector<std::string> faltantes(const std::string& archivo, const std::vector<std::string>& esperados) {
    std::map<std::string, int> impresos;
    for (const TextoImpreso& t : textosImpresos(archivo)) ++impresos[t.texto];
    std::vector<std::string> out;
    for (const std::string& e : esperados)
        if (e.find_first_not_of(' ') != std::string::npos && impresos[e]-- <= 0) out.push_back(e);
    return out;
}

// Returns the first word with exactly this text in reading order of the list. If there is none the
// test is marked as failed and a box of zeros comes back, so the caller can carry on.
Palabra palabra(const std::vector<Palabra>& palabras, const std::string& texto) {
    for (const Palabra& p : palabras)
        if (p.texto == texto) return p;
    ADD_FAILURE() << "no está la palabra \"" << texto << "\"";
    return {texto, 0, 0, 0, 0};
}

}  // namespace prueba
