// Every form the program fills, filled as the program fills it (the server's FDF text for a record
// of the demo branch, pdftk over the template beside the program) and then with the longest values
// of the kinds that grow (names, addresses, amounts and amounts in words): flattened and read back
// with the words' positions, each filled word lies whole inside a field's box as the form's
// definition places it, and no two words print over one another. One case per form and fill, so
// that they run side by side and a failure names its form; pdftk (a JVM to start) runs once per
// case, the flattening and reading back are qpdf's and poppler's.
#include <gtest/gtest.h>

#include <wx/string.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "ApoyoReportes.h"
#include "Archivos.h"
#include "BaseDatosPrueba.h"
#include "Formularios.h"

using namespace prueba;

namespace {

struct CasoForma {
    const char* forma;
    const char* sql;   // the program's call for a record of the demo branch (CENTRO, branch 1)
};

// The demo's records: client 12 (CEN000012) with savings contract 17, individual loan 1, group 6's
// application 35 with member loan 35, instalment 1; the books of this year's first month.
const std::vector<CasoForma>& casos() {
    static const std::vector<CasoForma> lista = {
        {"solicitud", "SELECT * FROM fsolicitud('CEN000012', 1)"},
        {"garantialiquida", "SELECT * FROM rgarantialiquida(12, 1, 1)"},
        {"solicitudprestamoindividual", "SELECT * FROM fsolicitudprestamoindividual(12, 1)"},
        {"checklistindividual", "SELECT * FROM fchecklistindividual(12, 1)"},
        {"checklistgrupal", "SELECT * FROM fchecklistgrupal(44, 1)"},
        {"buro", "SELECT * FROM fautorizacionburo(12, 1)"},
        {"verificaciondomicilio", "SELECT * FROM fverificaciondomicilio(12, 1)"},
        {"visitaocular", "SELECT * FROM fvisitaocular(12, 1)"},
        {"pagareindividual", "SELECT * FROM fpagareindividual(1, 1, 1)"},
        {"contratoindividual", "SELECT * FROM fcontratoindividual(1, 1, 1)"},
        {"pagaregrupal", "SELECT * FROM fpagaregrupal(1, 6, 35)"},
        {"contratogrupal", "SELECT * FROM fcontratogrupal(1, 6, 35)"},
        {"solicitudgrupal", "SELECT * FROM fsolicitudgrupal(35)"},
        {"pagaresofom", "SELECT * FROM fpagaresofom(17)"},
        {"estadocuenta",
         "SELECT * FROM redo_cta(1, 'CEN000012', extract(year FROM current_date)::int, extract(month FROM current_date)::int)"},
        {"cedulacobranza", "SELECT * FROM fcedulacobranza(1, 1)"},
        {"balancegeneral", "SELECT * FROM fbalance(extract(year FROM current_date)::int, 1, 1, 0)"},
        {"edoresultados", "SELECT * FROM fedoresultados(extract(year FROM current_date)::int, 1, 1, 0)"},
        {"origenaplicacion", "SELECT * FROM rorigen_aplicacion(1, extract(year FROM current_date)::int, 1, 0)"},
        {"razonesfinancieras", "SELECT * FROM rrazones(1, extract(year FROM current_date)::int, 1, 0)"},
    };
    return lista;
}

// The longest of each kind that grows: a client's full name, an address as the server writes one,
// an amount of hundreds of millions (negative where a balance may be), and that amount in words.
const char* const kNombre = "MARIA DE LOS ANGELES GUADALUPE HERNANDEZ DEL CASTILLO Y SANCHEZ";
const char* const kDomicilio =
    "AVENIDA GENERAL EMILIANO ZAPATA SALAZAR 1234 INT. 56-B, COL. AMPLIACION LOMAS DE LA SELVA NORTE, "
    "JIUTEPEC, MORELOS, C.P. 62577";
const char* const kImporte = "-999,999,999.99";
const char* const kLetra =
    "NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS 99/100 M.N.";

// A field's name without the row number it ends with ("producto3": "producto").
std::string base(const std::string& nombre) {
    size_t n = nombre.size();
    while (n > 0 && std::isdigit(static_cast<unsigned char>(nombre[n - 1]))) --n;
    return nombre.substr(0, n);
}

// The longest value of the kind a field holds, or its demo value when it is of no kind that grows.
std::string largo(const formularios::Campo& c, const std::string& demo) {
    const std::string b = base(c.nombre);
    static const std::regex importe("-?[\\d,]*\\d\\.\\d\\d");
    if (b.size() > 5 && b.compare(b.size() - 5, 5, "letra") == 0) return kLetra;
    if (b.rfind("domicilio", 0) == 0) return kDomicilio;
    for (const char* nombre : {"nombre", "cliente", "aval", "conyuge", "acreedor", "persona", "beneficiarios",
                               "razonsocial", "nombregrupo", "empresa"})
        if (b == nombre) return kNombre;
    if (std::regex_match(demo, importe) || (demo.empty() && c.alineacion == formularios::Alineacion::Derecha))
        return kImporte;
    return demo;
}

// The FDF of the given values (UTF-8), as the server writes one.
wxString fdf(const std::map<std::string, std::string>& valores) {
    std::string t = "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [\n";
    for (const auto& [campo, valor] : valores) {
        std::string v;
        for (char ch : valor) {
            if (ch == '(' || ch == ')' || ch == '\\') v += '\\';
            v += ch;
        }
        t += "<< /T (" + campo + ") /V (" + v + ") >>\n";
    }
    t += "] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF";
    return wxString::FromUTF8(t);
}

// A PDF string of an FDF text starting at `i` (a literal one with its escapes, or a hex one, UTF-16BE
// after its byte-order mark), as UTF-8; `i` ends past it.
std::string cadenaPdf(const std::string& t, size_t& i) {
    std::string bytes;
    if (t[i] == '(') {
        int nivel = 1;
        for (++i; i < t.size(); ++i) {
            char ch = t[i];
            if (ch == '\\' && i + 1 < t.size()) {
                const char e = t[++i];
                if (e >= '0' && e <= '7') {
                    int v = e - '0';
                    for (int k = 0; k < 2 && i + 1 < t.size() && t[i + 1] >= '0' && t[i + 1] <= '7'; ++k) v = v * 8 + (t[++i] - '0');
                    bytes += static_cast<char>(v);
                } else {
                    bytes += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
                }
                continue;
            }
            if (ch == '(') ++nivel;
            if (ch == ')' && --nivel == 0) break;
            bytes += ch;
        }
        ++i;
    } else {
        const size_t fin = t.find('>', i);
        for (size_t k = i + 1; k + 1 < fin; k += 2) bytes += static_cast<char>(std::stoi(t.substr(k, 2), nullptr, 16));
        i = fin + 1;
    }
    // Literal ones are the server's ASCII; a hex one is UTF-16BE.
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFE || static_cast<unsigned char>(bytes[1]) != 0xFF)
        return bytes;
    std::wstring w;
    for (size_t k = 2; k + 1 < bytes.size(); k += 2)
        w += static_cast<wchar_t>((static_cast<unsigned char>(bytes[k]) << 8) | static_cast<unsigned char>(bytes[k + 1]));
    return wxString(w).utf8_string();
}

// The values an FDF text fills, by field.
std::map<std::string, std::string> valores(const std::string& texto) {
    std::map<std::string, std::string> out;
    for (size_t i = texto.find("<< /T "); i != std::string::npos; i = texto.find("<< /T ", i)) {
        i += 6;
        const std::string campo = cadenaPdf(texto, i);
        if (texto.compare(i, 4, " /V ") != 0) {
            ADD_FAILURE() << "the field " << campo << " has no value in the FDF";
            continue;
        }
        i += 4;
        out[campo] = cadenaPdf(texto, i);
    }
    return out;
}

// Fills the template with an FDF text as the program does (pdftk, the case's only run of it) and
// flattens it into `plano`.
void llena(const std::string& forma, const wxString& texto, const std::string& plano) {
    const std::string plantilla = std::string(ZAFRE_APP_DIR) + "/" + forma + ".pdf";
    llenarFormulario(wxString::FromUTF8(plantilla), "forma.fdf", texto, "llena.pdf");
    ASSERT_TRUE(pdfValido("llena.pdf"));
    ASSERT_TRUE(aplanar("llena.pdf", plano));
}

// Each word of the flattened form that the template does not print lies whole inside one of the
// page's field boxes; none prints over another.
void compruebaCampos(const std::string& forma, const std::string& plano) {
    std::ifstream def(std::string(ZAFRE_FORMS_DIR) + "/" + forma + ".def");
    const formularios::Definicion d = formularios::leer(def);
    const std::string plantilla = std::string(ZAFRE_APP_DIR) + "/" + forma + ".pdf";
    ASSERT_EQ(paginasPdf(plano), static_cast<int>(d.paginas.size()));
    constexpr double kHolgura = 0.3;
    for (size_t p = 0; p < d.paginas.size(); ++p) {
        const std::vector<Palabra> fijas = palabrasPdf(plantilla, static_cast<int>(p + 1));
        for (const Palabra& w : palabrasPdf(plano, static_cast<int>(p + 1))) {
            const auto igual = [&](const Palabra& f) {
                return f.texto == w.texto && std::fabs(f.x0 - w.x0) < kHolgura && std::fabs(f.y0 - w.y0) < kHolgura;
            };
            if (std::find_if(fijas.begin(), fijas.end(), igual) != fijas.end()) continue;
            const formularios::Campo* dentro = nullptr;
            const formularios::Campo* empieza = nullptr;
            for (const formularios::Campo& c : d.paginas[p].campos) {
                const bool x0 = w.x0 >= c.x - kHolgura && w.x0 < c.x + c.ancho;
                const bool y0 = w.y0 >= c.y - kHolgura && w.y0 < c.y + c.alto;
                if (x0 && y0) empieza = &c;
                if (x0 && y0 && w.x1 <= c.x + c.ancho + kHolgura && w.y1 <= c.y + c.alto + kHolgura) dentro = &c;
            }
            char donde[64];
            std::snprintf(donde, sizeof donde, " (%.1f-%.1f, %.1f-%.1f mm)", w.x0, w.x1, w.y0, w.y1);
            if (!dentro)
                ADD_FAILURE() << "p. " << p + 1 << ": \"" << w.texto << "\"" << donde
                              << (empieza ? " runs past its field " + empieza->nombre : std::string(" lies outside every field"));
        }
    }
    for (const std::string& f : encimados(plano)) ADD_FAILURE() << f;
}

class FormasCampos : public ::testing::TestWithParam<CasoForma> {
protected:
    CarpetaTrabajo carpeta;
    // The server's FDF text of the case's record.
    std::string fdfDemo() const {
        return admin(std::string("SET search_path = public, centro; ") + GetParam().sql);
    }
};

TEST_P(FormasCampos, FilledFromTheDemoKeepsEachWordInsideItsField) {
    const std::string texto = fdfDemo();
    ASSERT_FALSE(texto.empty());
    llena(GetParam().forma, wxString::FromUTF8(texto), "plano.pdf");
    if (HasFatalFailure()) return;
    compruebaCampos(GetParam().forma, "plano.pdf");
}

TEST_P(FormasCampos, KeepsItsLongestNamesAddressesAndAmountsInsideTheirFields) {
    const std::string texto = fdfDemo();
    ASSERT_FALSE(texto.empty());
    const std::map<std::string, std::string> demo = valores(texto);
    std::ifstream def(std::string(ZAFRE_FORMS_DIR) + "/" + GetParam().forma + ".def");
    std::map<std::string, std::string> largos;
    for (const formularios::Pagina& p : formularios::leer(def).paginas)
        for (const formularios::Campo& campo : p.campos) {
            const auto v = demo.find(campo.nombre);
            largos[campo.nombre] = largo(campo, v == demo.end() ? std::string() : v->second);
        }
    llena(GetParam().forma, fdf(largos), "plano.pdf");
    if (HasFatalFailure()) return;
    compruebaCampos(GetParam().forma, "plano.pdf");
}

INSTANTIATE_TEST_SUITE_P(Forma, FormasCampos, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<CasoForma>& i) { return std::string(i.param.forma); });

}  // namespace
