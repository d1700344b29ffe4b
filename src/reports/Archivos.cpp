#include "Archivos.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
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

// A file written through a temporary beside it; terminar() puts it in place of the old one.
// Destroyed without terminar() (an exception), it leaves the old file. The bytes are put together
// in pieces of a fixed size; a large file's full pieces are written by a thread of its own at
// their place in the file while the next ones are put together, so that the file costs about
// what writing its bytes costs. When that thread is slow to come (a busy machine), whoever needs
// a piece back writes a waiting one itself: no piece waits on the other thread's turn.
class ArchivoNuevo {
public:
    explicit ArchivoNuevo(const wxString& archivo)
        : archivo_(archivo), destino_(ruta(archivo)), temporal_(destino_ + ".tmp") {
        fd_ = ::open(temporal_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) throw errorEscritura(archivo_);
        setActual(nuevoTrozo(kTrozo));
    }
    ~ArchivoNuevo() {
        detenerEscritor();
        if (fd_ >= 0) {
            ::close(fd_);
            std::remove(temporal_.c_str());
        }
    }
    ArchivoNuevo(const ArchivoNuevo&) = delete;
    ArchivoNuevo& operator=(const ArchivoNuevo&) = delete;

    // Where to write up to `bytes` bytes; advance past what was written with avanzar().
    char* lugar(size_t bytes) {
        if (actual_.capacidad - usado() < bytes) {
            if (usado()) entregar();
            if (actual_.capacidad < bytes) setActual(nuevoTrozo(bytes));   // one value larger than a piece
        }
        return p_;
    }
    void avanzar(char* p) { p_ = p; }
    void terminar() {
        actual_.usado = usado();
        escribirTrozo(actual_);
        {
            // The pieces still waiting are written here; then the thread's last one is awaited.
            std::unique_lock<std::mutex> l(m_);
            for (;;) {
                if (!pendientes_.empty()) {
                    Trozo t = std::move(pendientes_.front());
                    pendientes_.pop_front();
                    l.unlock();
                    escribirTrozo(t);
                    l.lock();
                } else if (enCurso_) {
                    cambio_.wait(l);
                } else {
                    break;
                }
            }
        }
        detenerEscritor();
        const bool ok = ::close(fd_) == 0 && ok_.load();
        fd_ = -1;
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
    // Pieces of 512 KiB, at most four of them per file: small enough that writing starts soon,
    // large enough that each is one cheap system call.
    static constexpr size_t kTrozo = size_t(1) << 19;
    static constexpr size_t kTrozos = 4;
    struct Trozo {
        std::unique_ptr<char[]> datos;
        size_t capacidad = 0;
        size_t usado = 0;
        off_t posicion = 0;   // where its bytes go in the file
    };
    static Trozo nuevoTrozo(size_t bytes) {
        Trozo t;
        t.datos.reset(new char[bytes]);
        t.capacidad = bytes;
        return t;
    }
    size_t usado() const { return static_cast<size_t>(p_ - actual_.datos.get()); }
    void setActual(Trozo t) {
        actual_ = std::move(t);
        actual_.usado = 0;
        actual_.posicion = posicion_;
        p_ = actual_.datos.get();
    }

    // Hands the full piece on to be written and takes an empty one.
    void entregar() {
        actual_.usado = usado();
        actual_.posicion = posicion_;
        posicion_ += static_cast<off_t>(actual_.usado);
        if (!escritor_.joinable() && !sinEscritor_) {
            try {
                escritor_ = std::thread([this] { escribirPendientes(); });
            } catch (const std::system_error&) {
                sinEscritor_ = true;
            }
        }
        if (sinEscritor_) {   // no thread: written here and now
            escribirTrozo(actual_);
            setActual(std::move(actual_));
            return;
        }
        std::unique_lock<std::mutex> l(m_);
        pendientes_.push_back(std::move(actual_));
        cambio_.notify_all();
        for (;;) {
            if (!libres_.empty()) {
                Trozo t = std::move(libres_.back());
                libres_.pop_back();
                setActual(std::move(t));
                return;
            }
            if (trozos_ < kTrozos) {
                ++trozos_;
                l.unlock();
                setActual(nuevoTrozo(kTrozo));
                return;
            }
            if (!pendientes_.empty()) {
                Trozo t = std::move(pendientes_.front());
                pendientes_.pop_front();
                l.unlock();
                escribirTrozo(t);
                setActual(std::move(t));
                return;
            }
            cambio_.wait(l);
        }
    }

    // The thread's loop: writes the waiting pieces in order until told to stop.
    void escribirPendientes() {
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            cambio_.wait(l, [&] { return fin_ || !pendientes_.empty(); });
            if (pendientes_.empty()) return;
            Trozo t = std::move(pendientes_.front());
            pendientes_.pop_front();
            ++enCurso_;
            l.unlock();
            escribirTrozo(t);
            l.lock();
            --enCurso_;
            libres_.push_back(std::move(t));
            cambio_.notify_all();
        }
    }

    void escribirTrozo(const Trozo& t) {
        const char* p = t.datos.get();
        size_t falta = t.usado;
        off_t en = t.posicion;
        while (falta && ok_.load(std::memory_order_relaxed)) {
            const ssize_t n = ::pwrite(fd_, p, falta, en);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok_ = false;
                return;
            }
            p += n;
            en += n;
            falta -= static_cast<size_t>(n);
        }
    }

    // Stops the thread (what it was writing, it finishes; what waited is dropped).
    void detenerEscritor() {
        if (!escritor_.joinable()) return;
        {
            std::lock_guard<std::mutex> l(m_);
            fin_ = true;
            pendientes_.clear();
        }
        cambio_.notify_all();
        escritor_.join();
    }

    wxString archivo_;
    std::string destino_, temporal_;
    int fd_ = -1;
    Trozo actual_;
    char* p_ = nullptr;
    off_t posicion_ = 0;   // where the current piece goes
    std::atomic<bool> ok_{true};
    bool sinEscritor_ = false;
    std::thread escritor_;
    std::mutex m_;
    std::condition_variable cambio_;
    std::deque<Trozo> pendientes_;
    std::vector<Trozo> libres_;
    size_t trozos_ = 1;    // pieces made: the current one, those waiting, being written or free
    size_t enCurso_ = 0;
    bool fin_ = false;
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
// the string, or in a heap block of more than 16 bytes), with no call and no loop per byte; a
// longer one is compared 16 bytes at a time.
inline char* copiarRevisando(char* p, const std::string& s, char separador, unsigned& partido) {
    const size_t largo = s.size();
#if defined(__SSE2__) && defined(__GLIBCXX__)
    const __m128i sep = _mm_set1_epi8(separador), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const auto marcas = [&](__m128i v) {
        return _mm_or_si128(_mm_cmpeq_epi8(v, sep), _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    };
    if (largo < 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        partido |= static_cast<unsigned>(_mm_movemask_epi8(marcas(v))) & ((1u << largo) - 1);
        return p + largo;
    }
    // A longer value, 16 bytes at a time, the last 16 overlapping the ones before.
    std::memcpy(p, s.data(), largo);
    const char* d = s.data();
    __m128i visto = marcas(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + largo - 16)));
    for (size_t i = 0; i + 16 < largo; i += 16)
        visto = _mm_or_si128(visto, marcas(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i))));
    partido |= _mm_movemask_epi8(visto) != 0;
#else
    std::memcpy(p, s.data(), largo);
    for (const char ch : s) partido |= (ch == separador) | (ch == '\r') | (ch == '\n');
#endif
    return p + largo;
}

// How many rows ahead the writer asks the processor for a row's cells, and half as many for the
// texts those cells point to: a report's rows lie spread over the memory, and a row fetched only
// when its turn comes makes the writer wait on the memory for most of its time.
constexpr size_t kFilasAdelante = 16;

// The lines of the rows into the file; `partida` hears of each row whose values hold the
// separator or a line end, once its line is put together.
template <bool latin1, class Aviso>
void escribirFilas(ArchivoNuevo& salida, const ReportRowArray& filas, char separador, int columnas,
                   const Aviso& partida) {
    const size_t total = filas.size();
    for (size_t f = 0; f < total; ++f) {
        if (f + kFilasAdelante < total) {
            const ReportRow& lejos = filas[f + kFilasAdelante];
            const char* desde = reinterpret_cast<const char*>(lejos.data());
            const char* hasta = reinterpret_cast<const char*>(lejos.data() + lejos.size());
            for (const char* q = desde; q < hasta; q += 64) __builtin_prefetch(q);
        }
        if (f + kFilasAdelante / 2 < total)
            for (const TextoReporte& t : filas[f + kFilasAdelante / 2]) __builtin_prefetch(t.utf8().data());
        const ReportRow& fila = filas[f];
        const size_t n = columnas < 0 ? fila.size() : static_cast<size_t>(columnas);
        const size_t llenas = std::min(n, fila.size());
        // The whole line at once: its values, a separator after each, the line's end, and the 16
        // bytes copiarRevisando may touch past the last value.
        size_t bytes = n + 2 + 16;
        for (size_t c = 0; c < llenas; ++c) bytes += fila[c].utf8().size();
        char* p = salida.lugar(bytes);
        unsigned partido = 0;
        for (size_t c = 0; c < llenas; ++c) {
            char* inicio = p;
            p = copiarRevisando(p, fila[c].utf8(), separador, partido);
            if (latin1) {
                // ISO-8859-1 differs from UTF-8 only beyond ASCII.
                unsigned char alto = 0;
                for (const char* q = inicio; q < p; ++q) alto |= static_cast<unsigned char>(*q);
                if (alto >= 0x80) p = agregar(inicio, fila[c], Codificacion::Latin1);
            }
            *p++ = separador;
        }
        for (size_t c = llenas; c < n; ++c) *p++ = separador;   // a short row's empty values
        if (n) --p;   // the last value's separator becomes the line's end
        *p++ = '\r';
        *p++ = '\n';
        salida.avanzar(p);
        if (partido) partida(f);
    }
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
    const auto partida = [&](size_t f) {
        if (alPartirse) alPartirse(f);
    };
    if (codificacion == Codificacion::Latin1)
        escribirFilas<true>(salida, filas, separador, columnas, partida);
    else
        escribirFilas<false>(salida, filas, separador, columnas, partida);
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
