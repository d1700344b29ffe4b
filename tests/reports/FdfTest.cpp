// The FDF text the server builds (interno.ffdf), read over a LATIN1 connection as the client
// reads it, written to a file, filled into a form by real pdftk and read back: every value comes
// back byte for byte, quotes, parentheses, backslashes and accents included.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <wx/string.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "ApoyoReportes.h"
#include "Archivos.h"
#include "BaseDatosPrueba.h"
#include "Formularios.h"

using namespace prueba;

namespace {

struct Campo {
    const char* nombre;
    std::string valor;   // UTF-8
};

// The fields of the test form and what goes in them; the last one holds a letter LATIN1 lacks.
const std::vector<Campo>& campos() {
    static const std::vector<Campo> c = {
        {"nombre", "O'Higgins (Ñuñoa) C:\\dir \"x\" áéíóú ÁÉÍÓÚ ñÑ ü"},
        {"domicilio", "a\\b (c) ) ( \\\\ fin"},
        {"importe", "Precio 12 €"},
        {"vacio", ""},
    };
    return c;
}

void plantilla(const std::string& archivo) {
    std::istringstream def(
        "pagina\n"
        "campo nombre 20 30 170 8\n"
        "campo domicilio 20 42 170 8\n"
        "campo importe 20 54 170 8\n"
        "campo vacio 20 66 170 8\n");
    formularios::escribir(formularios::leer(def), archivo);
}

// The FDF of the test form as the client receives it: the server's text over a LATIN1
// connection, decoded as ISO-8859-1. The euro sign cannot travel over LATIN1, so the server
// makes it itself.
wxString fdfDelServidor() {
    std::string cadena = "host=" + env("ZAFRE_PGSOCK") + " port=" + env("ZAFRE_PGPORT") + " dbname=" +
                         env("ZAFRE_PGDB") + " user=postgres client_encoding=LATIN1";
    std::unique_ptr<PGconn, decltype(&PQfinish)> c(PQconnectdb(cadena.c_str()), &PQfinish);
    if (PQstatus(c.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c.get()));
    std::vector<std::string> latin1;
    for (size_t i = 0; i < 2; ++i)
        latin1.push_back(std::string(wxString::FromUTF8(campos()[i].valor).mb_str(wxConvISO8859_1)));
    const char* params[] = {latin1[0].c_str(), latin1[1].c_str()};
    std::unique_ptr<PGresult, decltype(&PQclear)> r(
        PQexecParams(c.get(),
                     "SELECT interno.ffdf(ARRAY['nombre', 'domicilio', 'importe', 'vacio'],"
                     " ARRAY[$1, $2, 'Precio 12 ' || chr(8364), NULL])",
                     2, nullptr, params, nullptr, nullptr, 0),
        &PQclear);
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(c.get()));
    return wxString(PQgetvalue(r.get(), 0, 0), wxConvISO8859_1, PQgetlength(r.get(), 0, 0));
}

// What pdftk reads back from a filled form: field name -> value (UTF-8).
std::map<std::string, std::string> valoresLlenados(const std::string& pdf) {
    Salida s = correr("pdftk " + pdf + " dump_data_fields_utf8");
    EXPECT_EQ(s.codigo, 0) << s.texto;
    std::map<std::string, std::string> valores;
    std::istringstream in(s.texto);
    std::string linea, nombre;
    while (std::getline(in, linea)) {
        if (linea.rfind("FieldName: ", 0) == 0) nombre = linea.substr(11);
        if (linea.rfind("FieldValue: ", 0) == 0) valores[nombre] = linea.substr(12);
    }
    return valores;
}

}  // namespace

TEST(Fdf, TheServersFdfFilledByPdftkGivesBackEveryValueByteForByte) {
    CarpetaTrabajo carpeta;
    plantilla("forma.pdf");
    ASSERT_TRUE(pdfValido("forma.pdf"));
    const wxString fdf = fdfDelServidor();
    // Whoever writes the file, the text is ASCII: the same bytes either way.
    for (const wxUniChar ch : fdf) ASSERT_LT(ch.GetValue(), 0x80u) << fdf.utf8_string();

    struct Escritor {
        const char* nombre;
        std::function<void()> llenar;
    };
    const std::vector<Escritor> escritores = {
        {"the client's form filler", [&] { llenarFormulario("forma.pdf", "forma.fdf", fdf, "llena.pdf"); }},
        {"a UTF-8 file ended by CR LF",
         [&] {
             std::ofstream("forma.fdf", std::ios::binary) << fdf.utf8_string() << "\r\n";
             Salida s = correr("pdftk forma.pdf fill_form forma.fdf output llena.pdf");
             ASSERT_EQ(s.codigo, 0) << s.texto;
         }},
    };
    for (const Escritor& e : escritores) {
        SCOPED_TRACE(e.nombre);
        std::remove("llena.pdf");
        e.llenar();
        ASSERT_TRUE(pdfValido("llena.pdf"));
        std::map<std::string, std::string> valores = valoresLlenados("llena.pdf");
        for (const Campo& f : campos()) {
            SCOPED_TRACE(f.nombre);
            if (f.valor.empty()) {
                EXPECT_EQ(valores.count(f.nombre) ? valores[f.nombre] : "", "");
            } else {
                ASSERT_EQ(valores.count(f.nombre), 1u);
                EXPECT_EQ(valores[f.nombre], f.valor);
            }
        }
    }
}
