// The files the dialogs hand on: the pipe CSV and the ";" layout files byte for byte, the FDF
// text pdftk reads, forms filled and read back by pdftk, PDFs joined, and the messages when a
// template is missing or pdftk fails.
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "ApoyoReportes.h"
#include "Archivos.h"
#include "Formularios.h"
#include "Reportes.h"
#include "Sesion.h"
#include "TablasReporte.h"
#include "Valores.h"

using namespace prueba;

namespace {

// Every accented literal goes through here, because a plain char literal given to wxString is read
// in the encoding of the current locale, which need not be UTF-8.
wxString u(const char* utf8) { return wxString::FromUTF8(utf8); }

// Runs f and returns the text of the ErrorZafre it throws, turned from ISO-8859-1 into UTF-8 so
// that it compares with this source's literals. When nothing is thrown it returns "(sin error)",
// so a missing error shows up as a differing text. An exception of another type passes through and
// fails the test.
std::string mensaje(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorZafre& e) {
        return fromLatin1(e.what()).utf8_string();
    }
    return "(sin error)";
}

class Archivos : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts in an empty folder of its own
    // and can name its files with relative paths. The folder goes when the fixture is destroyed,
    // after the test's last check.
    CarpetaTrabajo carpeta;
};

TEST_F(Archivos, SeparatedFilesAreWrittenByteForByte) {
    // The rows hold four, four and one cell, so the cases below show what happens to a row both
    // longer and shorter than the column count asked for.
    const ReportRowArray filas = {
        {u("Núñez"), "a|b", "\"cita\"", " con blancos "},
        {"", "", "", ""},
        {u("Ñ")},
    };
    struct Caso {
        const char* nombre;
        std::function<void()> escribir;
        const char* archivo;
        std::string bytes;
    };
    // Without a column count each row keeps its own cells, and the last line is just "Ñ". With 2
    // columns the first row is cut to "Núñez|a|b" and the last is padded to "Ñ|". Values are
    // neither quoted nor escaped, and a character that ISO-8859-1 lacks, as the euro sign, becomes
    // "?". The expected strings are split after some \x escapes because an escape takes in each
    // hexadecimal digit that follows: "\xB1ez" would swallow the "e".
    const std::vector<Caso> casos = {
        {"CSV UTF-8", [&] { escribirCSV("r.csv", u("Nombre|Dato|Cita|Espacios"), filas); }, "r.csv",
         "Nombre|Dato|Cita|Espacios\r\nN\xC3\xBA\xC3\xB1" "ez|a|b|\"cita\"| con blancos \r\n|||\r\n\xC3\x91\r\n"},
        {"CSV con columnas fijas", [&] { escribirCSV("c.csv", "A|B", filas, 2); }, "c.csv",
         "A|B\r\nN\xC3\xBA\xC3\xB1" "ez|a|b\r\n|\r\n\xC3\x91|\r\n"},
        {"CSV ISO-8859-1", [&] { escribirCSV("l.csv", u("Año"), {{u("Peña"), u("€")}}, -1, Codificacion::Latin1); }, "l.csv",
         "A\xF1o\r\nPe\xF1" "a|?\r\n"},
        {"CSV ISO-8859-1 con coma, comillas y saltos de línea en un valor",
         [&] { escribirCSV("q.csv", u("Niño|Nota"), {{u("Peña, José"), u("dijo \"sí\"\r\nfin")}, {u("Ü")}}, 2, Codificacion::Latin1); },
         "q.csv", "Ni\xF1o|Nota\r\nPe\xF1" "a, Jos\xE9|dijo \"s\xED\"\r\nfin\r\n\xDC|\r\n"},
        {"CSV sin filas", [&] { escribirCSV("v.csv", "Cuenta|Nombre|Saldo Final", {}); }, "v.csv",
         "Cuenta|Nombre|Saldo Final\r\n"},
        {"layout", [&] { escribirLayout("ropi.003", filas, 4); }, "ropi.003",
         "N\xC3\xBA\xC3\xB1" "ez;a|b;\"cita\"; con blancos \r\n;;;\r\n\xC3\x91;;;\r\n"},
        {"layout sin filas", [&] { escribirLayout("ropp.003", {}); }, "ropp.003", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.escribir();
        EXPECT_EQ(leerArchivo(c.archivo), c.bytes);
    }
}

// The writer tells of the rows whose values hold the separator or a line end, whatever the
// value's length, and never of bytes a value no longer holds.
TEST_F(Archivos, RowsWhoseValuesHoldTheSeparatorOrALineEndAreTold) {
    // The values sit on both sides of 16 bytes: "catorce letras|" has 15 and "quince letras x|"
    // has exactly 16, with the separator as the last byte in both. Row 4 also holds a CR in its
    // second cell and must still be told only once.
    ReportRowArray filas = {
        {"a|b", "x"},
        {"un valor de más de dieciséis letras", std::string(20, 'x') + "\n" + "fin"},
        {"abcde|ghij", "limpio"},
        {"catorce letras|", "y"},
        {"quince letras x|", "\r"},
        {"un valor limpio de más de dieciséis letras", ""},
        {"x", ""},
    };
    filas[2][0] = TextoReporte("ab");  // the "|" stays in the string's own buffer, past its end
    std::vector<size_t> avisadas;
    // The notice gets the row's index in filas, from 0 and without counting the heading line.
    escribirCSV("p.csv", "A|B", filas, 2, Codificacion::UTF8, [&](size_t f) { avisadas.push_back(f); });
    EXPECT_EQ(avisadas, (std::vector<size_t>{0, 1, 3, 4}));
    EXPECT_NE(leerArchivo("p.csv").find("\r\nab|limpio\r\n"), std::string::npos) << "only the value's own bytes";

    // Refused: the old file stays and nothing is left beside it.
    escribirCSV("p.csv", "A", {{"1"}});
    // Row 0 already holds a separator, so the notice throws at the first row told; the exception
    // has to reach the caller of escribirCSV, not be swallowed by it.
    EXPECT_THROW(escribirCSV("p.csv", "A", filas, 2, Codificacion::Latin1, [](size_t) { throw ErrorZafre("no"); }),
                 ErrorZafre);
    EXPECT_EQ(leerArchivo("p.csv"), "A\r\n1\r\n");
    EXPECT_FALSE(existe("p.csv.tmp"));
}

// A value of 16 bytes or more is looked at in blocks: the separator, a CR or a LF is told at any
// place of it, the first and last bytes of each block included, and a clean one is never told.
TEST_F(Archivos, ALongValueIsToldWhereverItHoldsTheSeparatorOrALineEnd) {
    ReportRowArray filas;
    std::vector<size_t> esperadas;
    std::string bytes = "A\r\n";
    // Lengths run from 15, one byte short of a block, to 50, which is three blocks of 16 and two
    // bytes over, so whole blocks and leftovers of each size are met.
    for (size_t largo = 15; largo <= 50; ++largo) {
        // One clean row opens each length; its index never enters esperadas, so a false notice
        // makes the comparison fail.
        filas.push_back({std::string(largo, 'x')});
        bytes += std::string(largo, 'x') + "\r\n";
        for (size_t en = 0; en < largo; ++en) {
            std::string valor(largo, 'x');
            // Takes the three bytes in turn by position: 0 gives "|", 1 gives CR, 2 gives LF, 3
            // gives "|" again.
            valor[en] = "|\r\n"[en % 3];
            // The size before the push is the index the next row will have. For length 15 the
            // clean row is 0 and the spoiled ones are 1 to 15.
            esperadas.push_back(filas.size());
            filas.push_back({TextoReporte::deUtf8(valor)});
            bytes += valor + "\r\n";
        }
    }
    std::vector<size_t> avisadas;
    escribirCSV("l.csv", "A", filas, 1, Codificacion::UTF8, [&](size_t f) { avisadas.push_back(f); });
    EXPECT_EQ(avisadas, esperadas);
    // Compared inside EXPECT_TRUE, so a failure prints the short message and not both whole files.
    EXPECT_TRUE(leerArchivo("l.csv") == bytes) << "the file differs from the rows";
}

// A report's file of megabytes is written piece by piece by a second thread while the next pieces
// are put together (one value larger than a piece among them): its lines come out in the rows'
// order, each byte as the rows hold it (ISO-8859-1 too), and the rows holding the separator or a
// line end are told in order; a notice that refuses the file stops it whole, as for a short one.
TEST_F(Archivos, ALargeFileKeepsItsRowsInOrderAndTellsItsSplitRowsInOrder) {
    const size_t nFilas = 30000;
    // In ascending order, since the notices are compared as a sequence: one row near the start,
    // one past the middle and the very last one.
    const std::vector<size_t> partidas = {5, 17003, nFilas - 1};
    ReportRowArray filas;
    filas.reserve(nFilas);
    std::string utf8 = "A|B\r\n", latin1 = "A|B\r\n";
    for (size_t f = 0; f < nFilas; ++f) {
        const std::string n = std::to_string(f);
        std::vector<std::string> valores = {n, "", "fila " + n + " con un valor largo", "x" + n, "0.00",
                                            "1", "CALLE " + n, "", "MX", n + n};
        // The "ñ" takes two bytes in UTF-8 and one in ISO-8859-1, so the two expected files differ
        // in length and a mix-up of encodings cannot pass.
        if (f % 7 == 0) valores[1] = "Pe\xC3\xB1" "a " + n;
        // The three marked rows differ in kind: a separator in a short value, a LF inside a long
        // one, and a CR as the whole last cell of the last row.
        if (f == partidas[0]) valores[4] = "a|b";
        if (f == partidas[1]) valores[2] = "dos\nlíneas largas de más de dieciséis";
        if (f == partidas[2]) valores[9] = "\r";
        if (f == 20000) valores[6] = std::string(700000, 'k');
        ReportRow fila;
        for (size_t c = 0; c < valores.size(); ++c) {
            fila.push_back(TextoReporte::deUtf8(valores[c]));
            std::string enLatin1;
            for (size_t i = 0; i < valores[c].size();) {
                // decodificarUtf8 moves i on to the next character, which is why the loop has no
                // increment. The cast to one byte holds because each character used in these
                // values is below 256; a value with, say, a euro sign would need the "?" that the
                // writer puts.
                const unsigned ch = decodificarUtf8(valores[c], i);
                enLatin1 += static_cast<char>(ch);
            }
            utf8 += valores[c] + (c + 1 < valores.size() ? "|" : "\r\n");
            latin1 += enLatin1 + (c + 1 < valores.size() ? "|" : "\r\n");
        }
        filas.push_back(std::move(fila));
    }
    for (const Codificacion codificacion : {Codificacion::UTF8, Codificacion::Latin1}) {
        SCOPED_TRACE(codificacion == Codificacion::UTF8 ? "UTF-8" : "ISO-8859-1");
        std::vector<size_t> avisadas;
        // With -1 the rows keep all their ten cells although the heading names only two.
        escribirCSV("g.csv", "A|B", filas, -1, codificacion, [&](size_t f) { avisadas.push_back(f); });
        EXPECT_EQ(avisadas, partidas);
        EXPECT_TRUE(leerArchivo("g.csv") == (codificacion == Codificacion::UTF8 ? utf8 : latin1))
            << "the file differs from the rows";
    }

    // A short file is put in place first, so that the checks after the refusal can tell an
    // untouched file from one partly replaced.
    escribirCSV("g.csv", "A", {{"1"}});
    std::vector<size_t> avisadas;
    EXPECT_THROW(escribirCSV("g.csv", "A|B", filas, -1, Codificacion::UTF8,
                             [&](size_t f) {
                                 avisadas.push_back(f);
                                 // The first notice, row 5, is let through and the second, row
                                 // 17003, refuses. The stop thus comes with thousands of rows
                                 // already gone through, and the last row, 29999, must not be
                                 // told.
                                 if (f == partidas[1]) throw ErrorZafre("no");
                             }),
                 ErrorZafre);
    EXPECT_EQ(avisadas, (std::vector<size_t>{partidas[0], partidas[1]})) << "nothing told after the refusal";
    EXPECT_EQ(leerArchivo("g.csv"), "A\r\n1\r\n");
    EXPECT_FALSE(existe("g.csv.tmp"));
}

// The type of the argument decides how its bytes are read: a char literal counts as UTF-8, a
// std::string as ISO-8859-1. UTF-8 held in a std::string therefore goes through deUtf8, as the
// tests above do.
TEST(TextoReporte, DialogServerAndSourceTextsBecomeTheSameCell) {
    const TextoReporte esperado = TextoReporte::deUtf8("Peña Ávila");
    EXPECT_EQ(TextoReporte(u("Peña Ávila")), esperado) << "wxString";
    EXPECT_EQ(TextoReporte("Peña Ávila"), esperado) << "literal UTF-8";
    EXPECT_EQ(TextoReporte(std::string("Pe\xF1" "a \xC1vila")), esperado) << "texto del servidor, ISO-8859-1";
    EXPECT_EQ(TextoReporte(L"Peña Ávila"), esperado) << "literal ancho";
    EXPECT_EQ(esperado.wx(), u("Peña Ávila"));
}

TEST_F(Archivos, AnExportReplacesTheOldFileWholeOrSaysWhyItCouldNot) {
    // The first file is longer than the second, so any remains of the old rows would show after
    // the "9".
    escribirCSV("r.csv", "A", {{"1"}, {"2"}, {"3"}});
    escribirCSV("r.csv", "A", {{"9"}});
    EXPECT_EQ(leerArchivo("r.csv"), "A\r\n9\r\n");
    EXPECT_FALSE(existe("r.csv.tmp") || existe("r.csv.ant")) << "nothing is left beside the file";
    EXPECT_EQ(mensaje([] { escribirCSV("falta/r.csv", "A", {{"1"}}); }),
              "No se pudo escribir el archivo falta/r.csv. Verifique que no esté abierto en otro programa y que haya "
              "espacio en disco.");
    EXPECT_FALSE(existe("falta"));
    // A folder where the file should go is not moved aside.
    wxMkdir("ocupado.csv");
    // The file inside makes the folder recognisable: reading it back under the same path shows
    // that the folder was neither moved nor emptied.
    std::ofstream("ocupado.csv/dentro") << "x";
    EXPECT_NE(mensaje([] { escribirCSV("ocupado.csv", "A", {{"1"}}); }), "(sin error)");
    EXPECT_EQ(leerArchivo("ocupado.csv/dentro"), "x");
    EXPECT_FALSE(existe("ocupado.csv.tmp") || existe("ocupado.csv.ant"));
}

TEST_F(Archivos, OpeningAFileGoesThroughTheInstalledLauncher) {
    std::vector<wxString> abiertos;
    // Stands in for the real launcher, so no viewer is started. It notes each name and reports
    // failure for one of them, which abrirArchivo has to hand back as its own result.
    setAbridorArchivos([&](const wxString& f) {
        abiertos.push_back(f);
        return f != "roto.pdf";
    });
    EXPECT_TRUE(abrirArchivo("saldoctas.csv"));
    EXPECT_FALSE(abrirArchivo("roto.pdf"));
    // The launcher refers to the local vector abiertos, so it must be taken out before this
    // function returns; a later call would otherwise write to a destroyed object.
    setAbridorArchivos(nullptr);
    EXPECT_EQ(abiertos, (std::vector<wxString>{"saldoctas.csv", "roto.pdf"}));
}

TEST_F(Archivos, FdfLiteralsBeyondAsciiBecomeUtf16HexStrings) {
    struct Caso {
        const char* nombre;
        wxString fdf;
        std::string bytes;
    };
    // A string of plain ASCII keeps its escapes as written; one with any other character is
    // decoded and rewritten whole as UTF-16 after the FEFF mark. In the nested case "\)" gives
    // 0029, the inner parentheses stay as 0028 and 0029, "\101" is octal for "A", 0041, and "\n"
    // gives 000A. Outside strings the characters go out as single ISO-8859-1 bytes. A line end
    // closes the file unless the text is empty.
    const std::vector<Caso> casos = {
        {"vacío", "", ""},
        {"ASCII sin cambios", "<< /T (nombre) /V (Juan \\(JP\\)) >>", "<< /T (nombre) /V (Juan \\(JP\\)) >>\r\n"},
        {"acentos", u("/V (Peña)"), "/V <FEFF0050006500F10061>\r\n"},
        {"escapes y paréntesis anidados", u("(a\\)b (ñ) \\101\\n)"),
         "<FEFF" "0061" "0029" "0062" "0020" "0028" "00F1" "0029" "0020" "0041" "000A" ">\r\n"},
        {"comentario binario y fuera de cadenas", u("%FDF-1.2\n%âãÏÓ\n1 0 obj"), "%FDF-1.2\n%\xE2\xE3\xCF\xD3\n1 0 obj\r\n"},
        {"fuera de Latin-1", u("(€)"), "<FEFF20AC>\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        escribirFDF("f.fdf", c.fdf);
        EXPECT_EQ(leerArchivo("f.fdf"), c.bytes);
    }
}

// A template with two fields, written by our generator.
void plantilla(const std::string& archivo) {
    // A "campo" line gives name, x, y, width and height in millimetres from the top-left corner,
    // then optionally a text size and an alignment. The first field leaves the size out and the
    // second sets 9, so both forms are used.
    std::istringstream def(
        "pagina\n"
        "texto 20 20 12 Solicitud de crédito\n"
        "campo nombre 20 30 120 8\n"
        "campo domicilio 20 42 160 8 9\n");
    formularios::escribir(formularios::leer(def), archivo);
}

// The FDF text as the server sends it (ISO-8859-1, decoded), with accented values.
wxString fdfServidor(const char* nombre, const char* domicilio) {
    // The literals are UTF-8, so l1 first turns them into the server's bytes and fromLatin1
    // decodes those as the program would. The values are put between parentheses unescaped:
    // parentheses within them must balance, as in "(Centro)".
    return fromLatin1(l1((std::string("%FDF-1.2\n%\xC3\xA2\xC3\xA3\xC3\x8F\xC3\x93\n1 0 obj\n<< /FDF << /Fields [\n"
                                      "<< /T (nombre) /V (") + nombre + ") >>\n<< /T (domicilio) /V (" + domicilio +
                          ") >>\n] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF")
                             .c_str()));
}

TEST_F(Archivos, AFormFilledByPdftkReadsBackItsAccentedValues) {
    plantilla("solicitud.pdf");
    ASSERT_TRUE(pdfValido("solicitud.pdf"));
    llenarFormulario("solicitud.pdf", "solicitud.fdf", fdfServidor("José Ñúñez Peña", "Calle Ávila #5, Col. Niño (Centro)"),
                     "solicitudf.pdf");
    ASSERT_TRUE(pdfValido("solicitudf.pdf"));
    // The _utf8 form of the command is needed: plain dump_data_fields writes accented letters as
    // numeric entities, and the searches below would not find them.
    std::string campos = correr("pdftk solicitudf.pdf dump_data_fields_utf8").texto;
    // The searched text spans three lines in a row, which ties the value to the field nombre and
    // not just to the form.
    EXPECT_NE(campos.find("FieldName: nombre\nFieldFlags: 0\nFieldValue: José Ñúñez Peña"), std::string::npos)
        << campos;
    EXPECT_NE(campos.find("FieldValue: Calle Ávila #5, Col. Niño (Centro)"), std::string::npos) << campos;
}

TEST_F(Archivos, AMissingTemplateOrAFailingPdftkGivesAClearMessage) {
    EXPECT_EQ(mensaje([] { llenarFormulario("buro.pdf", "buro.fdf", fdfServidor("a", "b"), "buro1.pdf"); }),
              "No se encontró la plantilla del formulario buro.pdf. Cópiela en la carpeta de trabajo del programa.");
    EXPECT_FALSE(existe("buro.fdf")) << "sin plantilla no se escribe nada";

    // The template exists but is no PDF, so the call gets past the missing-template check and
    // fails in pdftk itself.
    std::ofstream("roto.pdf") << "esto no es un PDF";
    std::ofstream("roto1.pdf") << "una salida anterior";
    std::string m = mensaje([] { llenarFormulario("roto.pdf", "roto.fdf", fdfServidor("a", "b"), "roto1.pdf"); });
    // rfind with position 0 matches only at the start, so this checks how the message begins and
    // leaves the rest of it free.
    EXPECT_EQ(m.rfind("No se pudo generar roto1.pdf (roto.pdf)", 0), 0u) << m;
    EXPECT_FALSE(existe("roto1.pdf")) << "la salida anterior no pasa por nueva";
}

TEST_F(Archivos, NumberedDocumentsAreJoinedInNameOrder) {
    gRazonSocial = "CAJA";
    gNombreSucursal = "CENTRO";
    // Written out of order, so that a sorted list cannot come from the order in which the files
    // were made.
    for (int i : {2, 1, 3}) {
        pdfReporte r(wxString::Format("Cedula%d", i));
        r.rowCount = 0;
        ReportRowArray filas;
        // Each document has a different length, so the joined page count and the titles on pages
        // 1, 2 and 6 show both that no page is lost and that the order is kept.
        for (int f = 0; f < 80 * i; ++f) filas.push_back({"x"});
        printTable(r, {"T"}, filas, {20}, {Alineacion::Izquierda}, 1);
        // The zero padding makes name order agree with number order beyond nine: "ced-02" sorts
        // before "ced-10", while "ced-2" would sort after it.
        r.SaveAsFile(wxString::Format("ced-%02i.pdf", i));
    }
    std::vector<wxString> partes = archivosQueCoinciden("ced-*.pdf");
    EXPECT_EQ(partes, (std::vector<wxString>{"ced-01.pdf", "ced-02.pdf", "ced-03.pdf"}));
    // The joined file's name does not match "ced-*.pdf", so listing the parts again would not take
    // it in as one of them.
    unirPdf(partes, "cedulacobranzai.pdf");
    ASSERT_TRUE(pdfValido("cedulacobranzai.pdf"));
    EXPECT_EQ(paginasPdf("cedulacobranzai.pdf"), 6);
    EXPECT_NE(textoPdf("cedulacobranzai.pdf", 1).find("Cedula1"), std::string::npos);
    EXPECT_NE(textoPdf("cedulacobranzai.pdf", 2).find("Cedula2"), std::string::npos);
    EXPECT_NE(textoPdf("cedulacobranzai.pdf", 6).find("Cedula3"), std::string::npos);
    EXPECT_EQ(mensaje([] { unirPdf({"ced-01.pdf", "ced-09.pdf"}, "x.pdf"); }), "No se encontró el documento ced-09.pdf");
}

TEST(Formularios, BadDefinitionsAreRefusedWithTheirLine) {
    struct Caso {
        const char* def;
        const char* error;
    };
    for (const Caso& c : std::vector<Caso>{{"pagina\ncampo nombre 1 2\n", "línea 2: se esperaba: campo nombre x y ancho alto"},
                                            {"# x\nrecuadro 1 2 3 4\n", "línea 2: no se reconoce \"recuadro\""},
                                            {"campo a 1 1 5 5\ncampo a 1 9 5 5\n", "campo repetido: a"},
                                            {"campo a(b) 1 1 5 5\n", "nombre de campo no válido: \"a(b)\""},
                                            {"campo a 1 1 5 5\nrepite b 1 9 5 5\n", "se repite un campo que no existe: b"},
                                            {"campo a 1 1 5 5 8 arriba\n",
                                             "línea 1: se esperaba un tamaño o izquierda, centro o derecha: \"arriba\""}}) {
        SCOPED_TRACE(c.def);
        std::istringstream in(c.def);
        try {
            // Reading and writing share the try block, so a definition may be refused by either
            // step; the path is only there to complete the call.
            formularios::escribir(formularios::leer(in), "/tmp/nunca-se-escribe.pdf");
            ADD_FAILURE() << "debió fallar";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

// A field placed again ("repite", as a name under a signature line) is one field: pdftk fills it
// once and both places show the value, on any page.
TEST(Formularios, AFieldPlacedTwiceIsFilledOnceAndShownInBothPlaces) {
    // This test is outside the Archivos fixture, so it makes its own folder, and must do so before
    // the first file is written.
    CarpetaTrabajo carpeta;
    // The repeated place has its own box, size and alignment; only the name ties it to the field
    // on the first page.
    std::istringstream def("pagina\ncampo nombre 20 30 100 6 9\ncampo otro 20 50 100 6 9\n"
                           "pagina\nrepite nombre 40 100 80 6 9 centro\n");
    formularios::escribir(formularios::leer(def), "firmas.pdf");
    ASSERT_TRUE(pdfValido("firmas.pdf"));
    llenarFormulario("firmas.pdf", "firmas.fdf",
                     "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [\n<< /T (nombre) /V (ROSA PEREZ) >>\n<< /T (otro) /V (X) >>\n] >> >>"
                     "\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF",
                     "llena.pdf");
    const std::string campos = correr("pdftk llena.pdf dump_data_fields_utf8").texto;
    size_t nombres = 0;
    // The line end in the searched text keeps a longer name that begins with "nombre" from being
    // counted.
    for (size_t i = campos.find("FieldName: nombre\n"); i != std::string::npos; i = campos.find("FieldName: nombre\n", i + 1))
        ++nombres;
    EXPECT_EQ(nombres, 1u) << campos;
    const Palabra primera = palabra(palabrasPdf("llena.pdf", 1), "ROSA");
    const Palabra segunda = palabra(palabrasPdf("llena.pdf", 2), "ROSA");
    // The box starts at 20 mm; the margin of 1.5 allows for the small inset that the form filler
    // leaves.
    EXPECT_NEAR(primera.x0, 21, 1.5) << "set to the left of its box";
    // The second box runs from 40 to 120 mm. Text set to its left would start near 41, so a start
    // beyond 60 can only come from the centring.
    EXPECT_GT(segunda.x0, 60) << "centred in the box of its second place";
    EXPECT_GT(segunda.y0, 100);
}

}  // namespace
