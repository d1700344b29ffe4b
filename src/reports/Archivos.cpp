#include "Archivos.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Sesion.h"
#include "Valores.h"

namespace {

std::string ruta(const wxString& archivo) { return std::string(static_cast<const char*>(archivo.fn_str())); }

ErrorZafre errorEscritura(const wxString& archivo) {
    return ErrorZafre(l1("No se pudo escribir el archivo ") + toLatin1(archivo) +
                      l1(". Verifique que no esté abierto en otro programa y que haya espacio en disco."));
}

// Writes the bytes to a temporary file beside the target and moves it over the target, so the
// target is either the old file or the whole new one.
void escribirEntero(const wxString& archivo, const std::string& bytes) {
    const std::string destino = ruta(archivo);
    const std::string temporal = destino + ".tmp";
    std::FILE* f = std::fopen(temporal.c_str(), "wb");
    if (!f) throw errorEscritura(archivo);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporal.c_str(), destino.c_str()) != 0) {
        std::remove(temporal.c_str());
        throw errorEscritura(archivo);
    }
}

// Appends the text in UTF-8 (or ISO-8859-1, '?' for what it cannot hold).
void agregar(std::string& out, const wxString& texto, Codificacion cod) {
    const wchar_t* s = texto.wc_str();
    const size_t n = texto.length();
    size_t i = 0;
    // Most report texts are ASCII: copy runs of it in one go.
    size_t base = out.size();
    out.resize(base + n);
    char* p = &out[base];
    while (i < n && static_cast<wxUint32>(s[i]) < 0x80) {
        p[i] = static_cast<char>(s[i]);
        ++i;
    }
    out.resize(base + i);
    for (; i < n; ++i) {
        wxUint32 c = static_cast<wxUint32>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (cod == Codificacion::Latin1) {
            out += c <= 0xFF ? static_cast<char>(c) : '?';
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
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
        if (wxFileExists(salida)) wxRemoveFile(salida);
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

}  // namespace

void escribirSeparado(const wxString& archivo, const wxString& encabezado, const ReportRowArray& filas,
                      wxUniChar separador, int columnas, Codificacion codificacion) {
    size_t estimado = encabezado.length() + 2;
    for (const ReportRow& fila : filas)
        for (const wxString& t : fila) estimado += t.length() + 1;
    std::string out;
    out.reserve(estimado + 2 * filas.size());
    std::string sep;
    agregar(sep, wxString(separador), codificacion);
    if (!encabezado.empty()) {
        agregar(out, encabezado, codificacion);
        out += "\r\n";
    }
    static const wxString vacia;
    for (const ReportRow& fila : filas) {
        const int n = columnas < 0 ? static_cast<int>(fila.size()) : columnas;
        for (int c = 0; c < n; ++c) {
            if (c > 0) out += sep;
            agregar(out, c < static_cast<int>(fila.size()) ? fila[c] : vacia, codificacion);
        }
        out += "\r\n";
    }
    escribirEntero(archivo, out);
}

void escribirCSV(const wxString& archivo, const wxString& encabezado, const ReportRowArray& filas, int columnas,
                 Codificacion codificacion) {
    escribirSeparado(archivo, encabezado, filas, '|', columnas, codificacion);
}

void escribirLayout(const wxString& archivo, const ReportRowArray& filas, int columnas) {
    escribirSeparado(archivo, wxString(), filas, ';', columnas, Codificacion::UTF8);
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
    escribirEntero(archivo, out);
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
