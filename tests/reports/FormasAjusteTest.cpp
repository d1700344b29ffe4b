// The client forms' addresses (the client's and the branch's) filled with a long address as the
// server writes one: every word stays inside its field's box, as the template's definition places
// it, and none is cut off. One case per form, so that they run side by side and a failure names
// its form: each fill is a pdftk run (a JVM to start).
#include <gtest/gtest.h>

#include <wx/string.h>

#include <fstream>
#include <string>
#include <vector>

#include "ApoyoReportes.h"
#include "Archivos.h"
#include "Formularios.h"

using namespace prueba;

namespace {

// The longest of the demo's kind: street, numbers, neighbourhood, municipality, state and code.
const char* const kDomicilio =
    "AVENIDA GENERAL EMILIANO ZAPATA SALAZAR 1234 INT. 56-B, COL. AMPLIACION LOMAS DE LA SELVA NORTE, "
    "JIUTEPEC, MORELOS, C.P. 62577";

class FormasAjuste : public ::testing::TestWithParam<const char*> {};

TEST_P(FormasAjuste, AClientFormsAddressFitsItsBoxWhole) {
    CarpetaTrabajo carpeta;
    const std::string forma = GetParam();
    std::ifstream def(std::string(ZAFRE_FORMS_DIR) + "/" + forma + ".def");
    const formularios::Definicion d = formularios::leer(def);
    std::string fdf = "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [\n";
    std::vector<formularios::Campo> campos;
    for (const formularios::Campo& c : d.paginas.at(0).campos)
        if (c.nombre == "domicilio" || c.nombre == "domiciliosucursal") {
            campos.push_back(c);
            fdf += "<< /T (" + c.nombre + ") /V (" + kDomicilio + ") >>\n";
        }
    fdf += "] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF";
    ASSERT_FALSE(campos.empty());
    const std::string plantilla = std::string(ZAFRE_APP_DIR) + "/" + forma + ".pdf";
    llenarFormulario(wxString::FromUTF8(plantilla), "forma.fdf", wxString::FromUTF8(fdf), "llena.pdf");
    ASSERT_TRUE(pdfValido("llena.pdf"));
    const std::vector<Palabra> palabras = palabrasPdf("llena.pdf", 1);
    for (const formularios::Campo& c : campos) {
        SCOPED_TRACE(c.nombre);
        // The address's words whose top stands in the box's height: each ends inside the box,
        // and together they are the whole address.
        std::string leido;
        for (const Palabra& w : palabras)
            if (w.y0 >= c.y - 0.3 && w.y0 < c.y + c.alto && w.x0 >= c.x - 0.3 && w.x0 < c.x + c.ancho) {
                EXPECT_LE(w.x1, c.x + c.ancho + 0.3) << "\"" << w.texto << "\" runs past the box";
                EXPECT_LE(w.y1, c.y + c.alto + 0.3) << "\"" << w.texto << "\" runs below the box";
                leido += (leido.empty() ? "" : " ") + w.texto;
            }
        EXPECT_EQ(leido, kDomicilio);
    }
    EXPECT_TRUE(encimados("llena.pdf").empty()) << encimados("llena.pdf").front();
}

INSTANTIATE_TEST_SUITE_P(Forma, FormasAjuste,
                         ::testing::Values("solicitud", "garantialiquida", "solicitudprestamoindividual",
                                           "checklistindividual", "checklistgrupal", "buro", "verificaciondomicilio",
                                           "visitaocular"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
