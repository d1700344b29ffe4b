#include "Archivos.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Sesion.h"
#include "Valores.h"

namespace {

std::string ruta(const wxString& archivo) { return std::string(static_cast<const char*>(archivo.fn_str())); }

ErrorZafre errorEscritura(const wxString& archivo) {
    return ErrorZafre(l1("No se pudo escribir el archivo ") + toLatin1(archivo) +
                      l1(". Verifique que no esté abierto en otro programa y que haya espacio en disco."));
}

// A file written through a temporary beside it in blocks of a fixed buffer; terminar() puts it in
// place of the old one. Destroyed without terminar() (an exception), it leaves the old file.
class ArchivoNuevo {
public:
    explicit ArchivoNuevo(const wxString& archivo)
        : archivo_(archivo), destino_(ruta(archivo)), temporal_(destino_ + ".tmp"), buffer_(1 << 20) {
        f_ = std::fopen(temporal_.c_str(), "wb");
        if (!f_) throw errorEscritura(archivo_);
        p_ = buffer_.data();
    }
    ~ArchivoNuevo() {
        if (f_) {
            std::fclose(f_);
            std::remove(temporal_.c_str());
        }
    }
    // Where to write up to `bytes` bytes; advance past what was written with avanzar().
    char* lugar(size_t bytes) {
        if (static_cast<size_t>(buffer_.data() + buffer_.size() - p_) < bytes) {
            vaciar();
            if (buffer_.size() < bytes) {
                buffer_.resize(bytes);
                p_ = buffer_.data();
            }
        }
        return p_;
    }
    void avanzar(char* p) { p_ = p; }
    // Bytes already put together elsewhere, after what the buffer holds.
    void escribir(const char* bytes, size_t n) {
        vaciar();
        if (n && std::fwrite(bytes, 1, n, f_) != n) ok_ = false;
    }
    void terminar() {
        vaciar();
        bool ok = std::fclose(f_) == 0 && ok_;
        f_ = nullptr;
        // A rename over an existing file makes ext4 allocate and start writing the new one at
        // once (auto_da_alloc), which costs more than writing it: the old file steps aside
        // first and is removed only once the new one stands in its place.
        const std::string anterior = destino_ + ".ant";
        struct stat st;
        const bool habia = ok && stat(destino_.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                           std::rename(destino_.c_str(), anterior.c_str()) == 0;
        if (!ok || std::rename(temporal_.c_str(), destino_.c_str()) != 0) {
            if (habia) std::rename(anterior.c_str(), destino_.c_str());
            std::remove(temporal_.c_str());
            throw errorEscritura(archivo_);
        }
        if (habia) std::remove(anterior.c_str());
    }

private:
    void vaciar() {
        const size_t n = static_cast<size_t>(p_ - buffer_.data());
        if (n && std::fwrite(buffer_.data(), 1, n, f_) != n) ok_ = false;
        p_ = buffer_.data();
    }
    wxString archivo_;
    std::string destino_, temporal_;
    std::vector<char> buffer_;
    char* p_;
    std::FILE* f_;
    bool ok_ = true;
};

// Writes the text at p in UTF-8 (or ISO-8859-1, '?' for what it cannot hold) and returns the
// position after it; the caller leaves room for its UTF-8 bytes.
char* agregar(char* p, const TextoReporte& texto, Codificacion cod) {
    const std::string& s = texto.utf8();
    if (cod == Codificacion::UTF8) {
        std::memcpy(p, s.data(), s.size());
        return p + s.size();
    }
    for (size_t i = 0; i < s.size();) {
        const unsigned c = decodificarUtf8(s, i);
        *p++ = c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return p;
}

std::function<bool(const wxString&)> gAbridor;

bool abrirConEscritorio(const wxString& archivo) {
    wxLogNull sinMensajes;  // no desktop, no viewer: the file stays where it was written
    return wxLaunchDefaultApplication(archivo);
}

// The command line for the toolkit's runner, each argument quoted.
wxString citar(const wxString& arg) {
    wxString out = "\"";
    for (wxUniChar c : arg) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Runs pdftk with the arguments and waits; throws with `que` and pdftk's first error line.
void pdftk(const std::vector<wxString>& argumentos, const wxString& salida, const wxString& que) {
    wxString comando = "pdftk";
    for (const wxString& a : argumentos) comando += " " + citar(a);
    std::printf("%s\n", toLatin1(comando).c_str());
    std::fflush(stdout);
    wxArrayString salidaTexto, errores;
    long rc;
    {
        wxLogNull sinMensajes;  // what goes wrong is told by the exception below
        // A previous output must not pass for this run's.
        quitarArchivo(salida);
        rc = wxExecute(comando, salidaTexto, errores, wxEXEC_SYNC | wxEXEC_NOEVENTS);
    }
    if (rc == -1)
        throw ErrorZafre(l1("No se pudo ejecutar pdftk para ") + toLatin1(que) +
                         l1(". Verifique que esté instalado."));
    if (rc != 0 || !wxFileExists(salida)) {
        wxString detalle;
        for (const wxString& e : errores)
            if (!e.Strip(wxString::both).empty()) {
                detalle = e.Strip(wxString::both);
                break;
            }
        std::string texto = l1("No se pudo generar ") + toLatin1(salida) + l1(" (") + toLatin1(que) + ")";
        if (!detalle.empty()) texto += ": " + toLatin1(detalle);
        throw ErrorZafre(texto);
    }
}

void agregarHexUtf16(std::string& out, const std::vector<wxUint32>& texto) {
    static const char* hex = "0123456789ABCDEF";
    auto unidad = [&](unsigned u) {
        out += hex[(u >> 12) & 0xF];
        out += hex[(u >> 8) & 0xF];
        out += hex[(u >> 4) & 0xF];
        out += hex[u & 0xF];
    };
    out += "<FEFF";
    for (wxUint32 c : texto) {
        if (c >= 0x10000) {
            c -= 0x10000;
            unidad(0xD800 | (c >> 10));
            unidad(0xDC00 | (c & 0x3FF));
        } else {
            unidad(c);
        }
    }
    out += ">";
}

// Copies a value's UTF-8 bytes to p and returns the position after them; `partido` gets a bit
// when the value holds the separator or a line end. The caller leaves 16 bytes of room beyond
// the value. A file of a report is millions of short values: a value of up to 15 bytes is moved
// and compared as the 16 bytes of its string's own buffer (libstdc++ keeps such a value inside
// the string, or in a heap block of more than 16 bytes), with no call and no loop per byte.
inline char* copiarRevisando(char* p, const std::string& s, char separador, unsigned& partido) {
    const size_t largo = s.size();
#if defined(__SSE2__) && defined(__GLIBCXX__)
    if (largo < 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        const __m128i marca = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(separador)),
                                           _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                        _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
        partido |= static_cast<unsigned>(_mm_movemask_epi8(marca)) & ((1u << largo) - 1);
        return p + largo;
    }
#endif
    std::memcpy(p, s.data(), largo);
    for (const char ch : s) partido |= (ch == separador) | (ch == '\r') | (ch == '\n');
    return p + largo;
}

// A block of a large file's lines, put together by one of the writer's threads.
class Bloque {
public:
    char* lugar(size_t bytes) {
        if (texto_.size() - usado_ < bytes) texto_.resize(std::max(texto_.size() * 2, usado_ + bytes));
        return texto_.data() + usado_;
    }
    void avanzar(char* p) { usado_ = static_cast<size_t>(p - texto_.data()); }
    void vaciar() { usado_ = 0; }
    const char* datos() const { return texto_.data(); }
    size_t usado() const { return usado_; }

private:
    std::vector<char> texto_;
    size_t usado_ = 0;
};

const TextoReporte kCeldaVacia;

// The lines of the rows [desde, hasta) into `salida` (the file's buffer or a block); `partida`
// hears of each row whose values hold the separator or a line end.
template <class Salida, class Aviso>
void escribirFilas(Salida& salida, const ReportRowArray& filas, size_t desde, size_t hasta, char separador,
                   int columnas, Codificacion codificacion, const Aviso& partida) {
    for (size_t f = desde; f < hasta; ++f) {
        const ReportRow& fila = filas[f];
        const size_t n = columnas < 0 ? fila.size() : static_cast<size_t>(columnas);
        unsigned partido = 0;
        for (size_t c = 0; c < n; ++c) {
            const TextoReporte& texto = c < fila.size() ? fila[c] : kCeldaVacia;
            // The value, its separator or the line's end, and the 16 bytes copiarRevisando may touch.
            char* p = salida.lugar(texto.utf8().size() + 18);
            if (codificacion == Codificacion::UTF8) {
                p = copiarRevisando(p, texto.utf8(), separador, partido);
            } else {
                char* inicio = p;
                p = copiarRevisando(p, texto.utf8(), separador, partido);
                // ISO-8859-1 differs from UTF-8 only beyond ASCII.
                unsigned char bytes = 0;
                for (const char* q = inicio; q < p; ++q) bytes |= static_cast<unsigned char>(*q);
                if (bytes >= 0x80) p = agregar(inicio, texto, codificacion);
            }
            if (c + 1 < n) {
                *p++ = separador;
            } else {
                *p++ = '\r';
                *p++ = '\n';
            }
            salida.avanzar(p);
        }
        if (n == 0) {
            char* p = salida.lugar(2);
            *p++ = '\r';
            *p++ = '\n';
            salida.avanzar(p);
        }
        if (partido) partida(f);
    }
}

// A file of a large report is a few million values read from rows spread over the memory: one
// thread waits on the memory more than it works. Past this many values, several threads put
// blocks of lines together while this one writes them in order.
constexpr size_t kValoresEnParalelo = size_t(1) << 18;
constexpr size_t kValoresPorBloque = size_t(1) << 16;
constexpr unsigned kHilosMaximos = 4;

unsigned hilosParaEscribir(size_t valores) {
    const unsigned nucleos = std::thread::hardware_concurrency();
    if (valores < kValoresEnParalelo || nucleos < 3) return 0;
    return std::min(kHilosMaximos, nucleos - 1);
}

// The rows' lines by `hilos` threads, block by block, each block written to the file (and its
// split rows told) in order as soon as it is ready; at most two blocks per thread wait to be
// written. When the notice throws, or a thread fails, the threads stop and the exception goes on.
// False, with nothing written, when no thread could be started.
bool escribirEnParalelo(ArchivoNuevo& salida, const ReportRowArray& filas, size_t valores, unsigned hilos,
                        char separador, int columnas, Codificacion codificacion, const AvisoLineaPartida& alPartirse) {
    struct Ranura {
        Bloque texto;
        std::vector<size_t> partidas;
        std::exception_ptr error;
        size_t listo = SIZE_MAX;  // the block it holds, once put together
    };
    const size_t porFila = std::max<size_t>(1, valores / filas.size());
    const size_t filasPorBloque = std::max<size_t>(1, kValoresPorBloque / porFila);
    const size_t bloques = (filas.size() + filasPorBloque - 1) / filasPorBloque;
    std::vector<Ranura> ranuras(2 * hilos);
    std::mutex m;
    std::condition_variable cambio;
    size_t siguiente = 0, escritos = 0;
    bool parar = false;

    auto trabajar = [&] {
        for (;;) {
            size_t i;
            {
                std::unique_lock<std::mutex> l(m);
                cambio.wait(l, [&] { return parar || siguiente >= bloques || siguiente < escritos + ranuras.size(); });
                if (parar || siguiente >= bloques) return;
                i = siguiente++;
            }
            Ranura& r = ranuras[i % ranuras.size()];
            r.texto.vaciar();
            r.partidas.clear();
            try {
                escribirFilas(r.texto, filas, i * filasPorBloque, std::min(filas.size(), (i + 1) * filasPorBloque),
                              separador, columnas, codificacion, [&](size_t f) { r.partidas.push_back(f); });
            } catch (...) {
                r.error = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> l(m);
                r.listo = i;
            }
            cambio.notify_all();
        }
    };
    // The threads are stopped and waited for however this function ends.
    struct Hilos {
        std::vector<std::thread> lista;
        std::mutex& m;
        std::condition_variable& cambio;
        bool& parar;
        ~Hilos() {
            {
                std::lock_guard<std::mutex> l(m);
                parar = true;
            }
            cambio.notify_all();
            for (std::thread& t : lista) t.join();
        }
    } trabajadores{{}, m, cambio, parar};
    try {
        for (unsigned h = 0; h < hilos; ++h) trabajadores.lista.emplace_back(trabajar);
    } catch (const std::system_error&) {
        // Fewer threads than asked for do the same work; with none, the caller writes alone.
        if (trabajadores.lista.empty()) return false;
    }
    for (size_t i = 0; i < bloques; ++i) {
        Ranura& r = ranuras[i % ranuras.size()];
        {
            std::unique_lock<std::mutex> l(m);
            cambio.wait(l, [&] { return r.listo == i; });
        }
        if (r.error) std::rethrow_exception(r.error);
        salida.escribir(r.texto.datos(), r.texto.usado());
        if (alPartirse)
            for (size_t f : r.partidas) alPartirse(f);
        {
            std::lock_guard<std::mutex> l(m);
            ++escritos;
        }
        cambio.notify_all();
    }
    return true;
}

}  // namespace

void escribirSeparado(const wxString& archivo, const wxString& encabezado, const ReportRowArray& filas,
                      char separador, int columnas, Codificacion codificacion, const AvisoLineaPartida& alPartirse) {
    ArchivoNuevo salida(archivo);
    if (!encabezado.empty()) {
        const TextoReporte linea(encabezado);
        char* p = agregar(salida.lugar(linea.utf8().size() + 2), linea, codificacion);
        *p++ = '\r';
        *p++ = '\n';
        salida.avanzar(p);
    }
    size_t valores = 0;
    if (columnas >= 0)
        valores = filas.size() * static_cast<size_t>(columnas);
    else
        for (const ReportRow& fila : filas) valores += fila.size();
    const unsigned hilos = hilosParaEscribir(valores);
    if (!hilos || !escribirEnParalelo(salida, filas, valores, hilos, separador, columnas, codificacion, alPartirse)) {
        escribirFilas(salida, filas, 0, filas.size(), separador, columnas, codificacion, [&](size_t f) {
            if (alPartirse) alPartirse(f);
        });
    }
    salida.terminar();
}

void escribirCSV(const wxString& archivo, const wxString& encabezado, const ReportRowArray& filas, int columnas,
                 Codificacion codificacion, const AvisoLineaPartida& alPartirse) {
    escribirSeparado(archivo, encabezado, filas, '|', columnas, codificacion, alPartirse);
}

void escribirLayout(const wxString& archivo, const ReportRowArray& filas, int columnas) {
    // A value holding the separator or a line end would give its line another number of fields:
    // the regulator refuses the whole file, so nothing is written. The previous file goes first,
    // so that a refused write never leaves last period's file to be sent in its place.
    if (!quitarArchivo(archivo))
        throw ErrorZafre(toLatin1(wxString::Format(wxString::FromUTF8("No se pudo borrar el archivo anterior %s: "
                                                                      "ciérrelo si está abierto y vuelva a intentarlo"),
                                                   archivo)));
    escribirSeparado(archivo, wxString(), filas, ';', columnas, Codificacion::UTF8, [&](size_t f) {
        const ReportRow& fila = filas[f];
        const size_t n = columnas < 0 ? fila.size() : static_cast<size_t>(columnas);
        size_t campos = n;
        bool corte = false;
        for (size_t c = 0; c < n && c < fila.size(); ++c)
            for (char ch : fila[c].utf8()) {
                if (ch == ';') ++campos;
                if (ch == '\r' || ch == '\n') corte = true;
            }
        const wxString texto = corte ? wxString::Format("La fila %zu del archivo %s parte su línea en dos: "
                                                        "no se escribió el archivo",
                                                        f + 1, archivo)
                                     : wxString::Format("La fila %zu del archivo %s tiene %zu campos en lugar de %zu: "
                                                        "no se escribió el archivo",
                                                        f + 1, archivo, campos, n);
        throw ErrorZafre(toLatin1(texto));
    });
}

bool quitarArchivo(const wxString& archivo) {
    return !wxFileExists(archivo) || wxRemoveFile(archivo);
}

bool abrirArchivo(const wxString& archivo) {
    bool ok = gAbridor ? gAbridor(archivo) : abrirConEscritorio(archivo);
    if (!ok) {
        std::printf("no se pudo abrir el archivo %s\n", toLatin1(archivo).c_str());
        std::fflush(stdout);
    }
    return ok;
}

void setAbridorArchivos(std::function<bool(const wxString&)> abridor) { gAbridor = std::move(abridor); }

void escribirFDF(const wxString& archivo, const wxString& textoFdf) {
    std::string out;
    const wchar_t* s = textoFdf.wc_str();
    const size_t n = textoFdf.length();
    auto latin1 = [&](wxUint32 c) { out += c <= 0xFF ? static_cast<char>(c) : '?'; };
    size_t i = 0;
    while (i < n) {
        wxUint32 c = static_cast<wxUint32>(s[i]);
        if (c == '%') {  // a comment runs to the end of its line
            while (i < n && s[i] != '\n' && s[i] != '\r') latin1(static_cast<wxUint32>(s[i++]));
            continue;
        }
        if (c != '(') {
            latin1(c);
            ++i;
            continue;
        }
        // A literal string: read it up to its balancing parenthesis, escapes decoded.
        std::vector<wxUint32> valor;
        size_t j = i + 1;
        int nivel = 1;
        bool ancho = false;
        while (j < n) {
            wxUint32 ch = static_cast<wxUint32>(s[j]);
            if (ch == '\\' && j + 1 < n) {
                wxUint32 e = static_cast<wxUint32>(s[j + 1]);
                j += 2;
                switch (e) {
                    case 'n': valor.push_back('\n'); break;
                    case 'r': valor.push_back('\r'); break;
                    case 't': valor.push_back('\t'); break;
                    case 'b': valor.push_back('\b'); break;
                    case 'f': valor.push_back('\f'); break;
                    case '\r':
                        if (j < n && s[j] == '\n') ++j;
                        break;
                    case '\n': break;
                    default:
                        if (e >= '0' && e <= '7') {
                            wxUint32 v = e - '0';
                            for (int k = 0; k < 2 && j < n && s[j] >= '0' && s[j] <= '7'; ++k) v = v * 8 + (s[j++] - '0');
                            valor.push_back(v & 0xFF);
                        } else {
                            valor.push_back(e);
                        }
                }
                continue;
            }
            ++j;
            if (ch == '(') ++nivel;
            if (ch == ')' && --nivel == 0) break;
            valor.push_back(ch);
        }
        for (wxUint32 v : valor) ancho = ancho || v > 0x7F;
        // Already UTF-16 (a byte-order mark written as escapes), unbalanced or plain ASCII: as it was.
        bool yaUtf16 = valor.size() >= 2 && valor[0] == 0xFE && valor[1] == 0xFF;
        if (ancho && nivel == 0 && !yaUtf16) {
            agregarHexUtf16(out, valor);
        } else {
            for (size_t k = i; k < j; ++k) latin1(static_cast<wxUint32>(s[k]));
        }
        i = j;
    }
    if (!out.empty()) out += "\r\n";
    ArchivoNuevo salida(archivo);
    char* p = salida.lugar(out.size());
    if (!out.empty()) std::memcpy(p, out.data(), out.size());
    salida.avanzar(p + out.size());
    salida.terminar();
}

void llenarFormulario(const wxString& plantilla, const wxString& archivoFdf, const wxString& textoFdf,
                      const wxString& salida) {
    if (!wxFileExists(plantilla))
        throw ErrorZafre(l1("No se encontró la plantilla del formulario ") + toLatin1(plantilla) +
                         l1(". Cópiela en la carpeta de trabajo del programa."));
    escribirFDF(archivoFdf, textoFdf);
    pdftk({plantilla, "fill_form", archivoFdf, "output", salida, "dont_ask"}, salida, plantilla);
}

void unirPdf(const std::vector<wxString>& entradas, const wxString& salida) {
    if (entradas.empty()) throw ErrorZafre(l1("No hay documentos que unir en ") + toLatin1(salida));
    for (const wxString& e : entradas)
        if (!wxFileExists(e)) throw ErrorZafre(l1("No se encontró el documento ") + toLatin1(e));
    std::vector<wxString> args = entradas;
    for (const char* a : {"cat", "output"}) args.push_back(a);
    args.push_back(salida);
    args.push_back("dont_ask");
    pdftk(args, salida, salida);
}

std::vector<wxString> archivosQueCoinciden(const wxString& patron) {
    wxFileName fn(patron);
    wxString carpeta = fn.GetPath();
    wxArrayString encontrados;
    if (wxDir::Exists(carpeta.empty() ? wxString(".") : carpeta))
        wxDir::GetAllFiles(carpeta.empty() ? wxString(".") : carpeta, &encontrados, fn.GetFullName(), wxDIR_FILES);
    std::vector<wxString> out;
    for (const wxString& f : encontrados) {
        wxFileName e(f);
        out.push_back(carpeta.empty() ? e.GetFullName() : wxFileName(carpeta, e.GetFullName()).GetFullPath());
    }
    std::sort(out.begin(), out.end());
    return out;
}
