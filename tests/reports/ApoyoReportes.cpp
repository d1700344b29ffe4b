#include "ApoyoReportes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace prueba {

namespace fs = std::filesystem;

CarpetaTrabajo::CarpetaTrabajo() {
    char plantilla[] = "/tmp/zafre-reportes-XXXXXX";
    const char* r = mkdtemp(plantilla);
    if (!r) throw std::runtime_error("no se pudo crear la carpeta temporal");
    ruta_ = r;
    anterior_ = fs::current_path().string();
    fs::current_path(ruta_);
}

CarpetaTrabajo::~CarpetaTrabajo() {
    std::error_code ec;
    fs::current_path(anterior_, ec);
    fs::remove_all(ruta_, ec);
}

void CarpetaTrabajo::copiarLogo() { fs::copy_file(ZAFRE_LOGO_PNG, ruta_ + "/zafre.png"); }

Salida correr(const std::string& comando) {
    Salida s{-1, ""};
    std::FILE* p = popen((comando + " 2>&1").c_str(), "r");
    if (!p) return s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) s.texto.append(buf, n);
    int st = pclose(p);
    s.codigo = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return s;
}

std::string leerArchivo(const std::string& archivo) {
    std::ifstream f(archivo, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

bool existe(const std::string& archivo) { return fs::exists(archivo); }

bool pdfValido(const std::string& archivo) {
    Salida s = correr("qpdf --check '" + archivo + "'");
    if (s.codigo != 0) ADD_FAILURE() << "qpdf --check " << archivo << ":\n" << s.texto;
    return s.codigo == 0;
}

int paginasPdf(const std::string& archivo) {
    Salida s = correr("pdfinfo '" + archivo + "'");
    std::smatch m;
    if (std::regex_search(s.texto, m, std::regex("Pages:\\s+(\\d+)"))) return std::stoi(m[1]);
    ADD_FAILURE() << "pdfinfo " << archivo << ":\n" << s.texto;
    return -1;
}

bool aplanar(const std::string& lleno, const std::string& plano) {
    Salida s = correr("qpdf --flatten-annotations=all '" + lleno + "' '" + plano + "'");
    if (s.codigo != 0) ADD_FAILURE() << "qpdf --flatten-annotations " << lleno << ":\n" << s.texto;
    return s.codigo == 0;
}

std::set<std::string> camposPdf(const std::string& archivo) {
    Salida s = correr("qpdf --json --json-key=acroform '" + archivo + "'");
    if (s.codigo != 0) ADD_FAILURE() << "qpdf --json " << archivo << ":\n" << s.texto;
    std::set<std::string> out;
    const std::regex nombre("\"fullname\": \"([^\"]*)\"");
    for (auto it = std::sregex_iterator(s.texto.begin(), s.texto.end(), nombre); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1]);
    return out;
}

std::string textoPdf(const std::string& archivo, int pagina) {
    std::string rango = pagina > 0 ? " -f " + std::to_string(pagina) + " -l " + std::to_string(pagina) : "";
    return correr("pdftotext -enc UTF-8 -layout" + rango + " '" + archivo + "' -").texto;
}

std::vector<Palabra> palabrasPdf(const std::string& archivo, int pagina) {
    std::string p = std::to_string(pagina);
    std::string html = correr("pdftotext -enc UTF-8 -bbox -f " + p + " -l " + p + " '" + archivo + "' -").texto;
    std::vector<Palabra> out;
    std::regex re("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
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

std::vector<std::string> encimados(const std::string& archivo) {
    std::vector<std::string> out;
    const Salida info = correr("pdfinfo '" + archivo + "'");
    std::smatch m;
    double ancho = 0, alto = 0;
    if (std::regex_search(info.texto, m, std::regex("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))) {
        ancho = std::stod(m[1]) * 25.4 / 72.0;
        alto = std::stod(m[2]) * 25.4 / 72.0;
    }
    const int paginas = paginasPdf(archivo);
    const auto nombre = [](const Palabra& w) {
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
            for (size_t j = i + 1; j < ws.size(); ++j) {
                const Palabra& b = ws[j];
                const double dx = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
                const double dy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
                if (dx > 0.1 && dy > 0.1) out.push_back(pagina + nombre(a) + " over " + nombre(b));
            }
        }
    }
    return out;
}

Palabra palabra(const std::vector<Palabra>& palabras, const std::string& texto) {
    for (const Palabra& p : palabras)
        if (p.texto == texto) return p;
    ADD_FAILURE() << "no está la palabra \"" << texto << "\"";
    return {texto, 0, 0, 0, 0};
}

}  // namespace prueba
