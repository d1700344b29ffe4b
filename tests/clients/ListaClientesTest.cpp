// "Expedientes" under Xvfb on the real server: the list by period and by search, the editor each
// person type opens, the selection that a refill forgets, and the eight forms filled by pdftk.
#include "PruebaClientes.h"

#include <wx/odcombo.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "../reports/ApoyoReportes.h"
#include "Archivos.h"
#include "SelectorReporte.h"
#include "dlgBusqueda.h"
#include "dlgCliente.h"
#include "dlgClienteGrid.h"
#include "dlgClienteMoral.h"

namespace {

using prueba::herramienta;

class ListaClientesTest : public ::testing::Test {
protected:
    prueba::SesionClientes sesion;

    int cuenta(const std::string& sql) { return std::stoi(prueba::admin("SET search_path = public, centro; " + sql)); }

    // A past month of the demo branch with clients, and how many (other tests add files to this one).
    void mesConClientes(int& anio, int& mes, int& n) {
        const std::string fila = prueba::admin(
            "SET search_path = public, centro; SELECT a || ' ' || m || ' ' || n FROM (SELECT extract(year FROM "
            "fechasolicitud) a, extract(month FROM fechasolicitud) m, count(*) n FROM cliente WHERE fechasolicitud "
            "< date_trunc('month', current_date) GROUP BY 1, 2 ORDER BY 3 DESC, 1, 2 LIMIT 1) x");
        std::istringstream in(fila);
        in >> anio >> mes >> n;
    }

    static void periodo(dlgClienteGrid& d, int anio, int mes) {
        d.ejercicio->ChangeValue(wxString::Format("%i", anio));
        d.periodo->ChangeValue(wxString::Format("%i", mes));
        herramienta(&d, dlgClienteGrid::kIdActualizar);
    }

    // The search returns this key, as a choice in it would.
    static prueba::ExpectDialogo<dlgBusqueda> eligeClave(const wxString& clave) {
        return prueba::ExpectDialogo<dlgBusqueda>([clave](dlgBusqueda*) { gClaveCliente = clave; });
    }
};

TEST_F(ListaClientesTest, ListsAPeriodFromTheHighestIdAndFindsOneClientByKey) {
    int anio = 0, mes = 0, n = 0;
    mesConClientes(anio, mes, n);
    dlgClienteGrid d(nullptr);
    periodo(d, anio, mes);
    ASSERT_EQ(d.grid->GetNumberRows(), n);
    EXPECT_EQ(enteroDe(d.grid->GetCellValue(0, 0)), gMapClientes.rbegin()->first) << "row 0 is the highest id";

    wxTEST_DIALOG(herramienta(&d, dlgClienteGrid::kIdBuscar), eligeClave("CEN000041"));
    ASSERT_EQ(d.grid->GetNumberRows(), 1);
    EXPECT_EQ(d.grid->GetCellValue(0, 4), "CEN000041");
    EXPECT_EQ(gNumClientes, 1);

    // A key the list's query does not find leaves the list as it was (no blank client 0).
    wxTEST_DIALOG(herramienta(&d, dlgClienteGrid::kIdBuscar), eligeClave("NO-EXISTE"));
    ASSERT_EQ(d.grid->GetNumberRows(), 1);
    EXPECT_EQ(d.grid->GetCellValue(0, 4), "CEN000041");
    // Closed without a choice: the same.
    wxTEST_DIALOG(herramienta(&d, dlgClienteGrid::kIdBuscar), prueba::ExpectDialogo<dlgBusqueda>());
    EXPECT_EQ(d.grid->GetNumberRows(), 1);

    herramienta(&d, dlgClienteGrid::kIdActualizar);
    EXPECT_EQ(d.grid->GetNumberRows(), n) << "the next refresh brings the period back";
}

TEST_F(ListaClientesTest, MoralOpensTheLegalPersonsFileAndAnythingElseTheIndividuals) {
    prueba::admin("SET search_path = public, centro; INSERT INTO cliente (sucursal, promotor, usuario, medioentero, "
                  "motivoingreso, tipocliente, tipopersona, estatus, nombre, paterno, razonsocial, fechasolicitud) "
                  "SELECT 1, promotor, '" + sesion.operador.serie + "', medioentero, motivoingreso, tipocliente, 2, 1, "
                  "'REPRESENTANTE', 'LEGAL', 'COMERCIAL ÁGUILA', '1990-03-15' FROM cliente WHERE id = 41");
    dlgClienteGrid d(nullptr);
    periodo(d, 1990, 3);
    ASSERT_EQ(d.grid->GetNumberRows(), 1);
    EXPECT_EQ(d.grid->GetCellValue(0, 5), wxString::FromUTF8("COMERCIAL ÁGUILA"));
    EXPECT_EQ(d.grid->GetCellValue(0, 7), "MORAL");
    prueba::clic(d.grid, 0);
    wxTEST_DIALOG(prueba::dobleClic(d.grid, 0), prueba::ExpectDialogo<dlgClienteMoral>());

    wxTEST_DIALOG(herramienta(&d, dlgClienteGrid::kIdBuscar), eligeClave("CEN000041"));
    EXPECT_EQ(d.fila, -1) << "a refill forgets the chosen row";
    prueba::clic(d.grid, 0);
    EXPECT_NE(d.grid->GetCellValue(0, 7), "MORAL");
    wxTEST_DIALOG(herramienta(&d, dlgClienteGrid::kIdEditar), prueba::ExpectDialogo<dlgCliente>());
}

TEST_F(ListaClientesTest, EditWithoutASelectionOrAfterARefillToAShorterListAsksForARow) {
    int anio = 0, mes = 0, n = 0;
    mesConClientes(anio, mes, n);
    dlgClienteGrid d(nullptr);
    periodo(d, anio, mes);
    wxTEST_DIALOG(herramienta(&d, dlgClienteGrid::kIdEditar), prueba::error("Seleccione el registro a Editar"));
    prueba::clic(d.grid, n - 1);
    periodo(d, 1900, 1);
    EXPECT_EQ(d.grid->GetNumberRows(), 0);
    wxTEST_DIALOG(herramienta(&d, dlgClienteGrid::kIdEditar), prueba::error("Seleccione el registro a Editar"));
    wxTEST_DIALOG(herramienta(&d, dlgClienteGrid::kIdVisita), prueba::error("Seleccione el registro"));
    EXPECT_FALSE(prueba::existe("visitaocular.fdf"));
}

// The field names of an FDF text.
std::set<std::string> camposFdf(const std::string& fdf) {
    std::set<std::string> out;
    std::regex t(R"(/T \(([^)]*)\))");
    for (auto it = std::sregex_iterator(fdf.begin(), fdf.end(), t); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1]);
    return out;
}

struct Forma {
    int id;
    const char* nombre;
    const char* salida;
};
const Forma kFormas[] = {{dlgClienteGrid::kIdSolicitud, "solicitud", "solicitudf.pdf"},
                         {dlgClienteGrid::kIdGarantia, "garantialiquida", "garantialiquida1.pdf"},
                         {dlgClienteGrid::kIdPrestamo, "solicitudprestamoindividual", "solicitudprestamoindividual1.pdf"},
                         {dlgClienteGrid::kIdCheckIndividual, "checklistindividual", "checklistindividual1.pdf"},
                         {dlgClienteGrid::kIdCheckGrupal, "checklistgrupal", "checklistgrupal1.pdf"},
                         {dlgClienteGrid::kIdBuro, "buro", "buro1.pdf"},
                         {dlgClienteGrid::kIdVerificacion, "verificaciondomicilio", "verificaciondomicilio1.pdf"},
                         {dlgClienteGrid::kIdVisita, "visitaocular", "visitaocular1.pdf"}};

// The list on client 41, its row chosen, in a working folder with the templates of the forms
// given; the files the program opens are noted instead.
class FormasClienteTest : public ListaClientesTest {
protected:
    void preparar(std::initializer_list<const char*> formas) {
        for (const char* f : formas)
            std::filesystem::copy_file(std::string(ZAFRE_APP_DIR) + "/" + f + ".pdf", carpeta.ruta() + "/" + f + ".pdf");
        setAbridorArchivos([this](const wxString& a) {
            abiertos.push_back(a.utf8_string());
            return true;
        });
        d = std::make_unique<dlgClienteGrid>(nullptr);
        wxTEST_DIALOG(herramienta(d.get(), dlgClienteGrid::kIdBuscar), eligeClave("CEN000041"));
        prueba::clic(d->grid, 0);
    }
    void TearDown() override { setAbridorArchivos(nullptr); }

    prueba::CarpetaTrabajo carpeta;
    std::vector<std::string> abiertos;
    std::unique_ptr<dlgClienteGrid> d;
};

class CadaFormaCliente : public FormasClienteTest, public ::testing::WithParamInterface<Forma> {};

// pdftk runs once, as the program runs it; the template's fields and the flattened text are read
// with qpdf and poppler.
TEST_P(CadaFormaCliente, EachFormIsFilledByPdftkWithTheClientsNameAndEveryFieldItsTemplateHas) {
    const Forma& f = GetParam();
    preparar({f.nombre});
    const std::string nombre = prueba::admin(
        "SET search_path = public, centro; SELECT concat_ws(' ', nombre, paterno, materno) FROM cliente WHERE id = 41");
    herramienta(d.get(), f.id);
    ASSERT_EQ(abiertos, std::vector<std::string>{f.salida});
    EXPECT_TRUE(prueba::pdfValido(f.salida));
    const std::set<std::string> plantilla = prueba::camposPdf(std::string(f.nombre) + ".pdf");
    for (const std::string& c : camposFdf(prueba::leerArchivo(std::string(f.nombre) + ".fdf")))
        EXPECT_TRUE(plantilla.count(c)) << "the template has no field " << c;
    ASSERT_TRUE(prueba::aplanar(f.salida, "plano.pdf"));
    EXPECT_NE(prueba::textoPdf("plano.pdf").find(nombre), std::string::npos) << prueba::textoPdf("plano.pdf");
}

INSTANTIATE_TEST_SUITE_P(Forma, CadaFormaCliente, ::testing::ValuesIn(kFormas),
                         [](const ::testing::TestParamInfo<Forma>& i) { return std::string(i.param.nombre); });

TEST_F(FormasClienteTest, TheChosenBranchGoesToTheFormAndARefusalOrAMissingTemplateOpensNothing) {
    preparar({"buro"});
    // The branch chosen goes to the forms that take one; "<CONSOLIDADO>" sends 0.
    d->sucursal->SetValue(kConsolidado);
    herramienta(d.get(), dlgClienteGrid::kIdBuro);
    EXPECT_EQ(d->sucursalID, 0);
    EXPECT_EQ(abiertos, std::vector<std::string>{"buro1.pdf"});

    // A branch whose books are another schema's: the server's refusal is shown, and no form is
    // filled blank and opened.
    const std::string sur = prueba::admin("SELECT nombre FROM public.sucursal WHERE clave = 'SUR'");
    d->sucursal->SetValue(wxString::FromUTF8(sur));
    abiertos.clear();
    wxTEST_DIALOG(herramienta(d.get(), dlgClienteGrid::kIdBuro),
                  prueba::error(wxString::FromUTF8("Los datos de la sucursal SUR están en sus propios libros: "
                                                   "ábralos en una sesión de esa sucursal")));
    EXPECT_TRUE(abiertos.empty());
    EXPECT_FALSE(prueba::existe("buro1.pdf"));
    d->sucursal->SetValue(kConsolidado);

    // A missing template: "Error", and no earlier output (here a stand-in) is left to be opened.
    std::filesystem::copy_file("buro.pdf", "buro1.pdf");
    std::filesystem::remove("buro.pdf");
    abiertos.clear();
    wxTEST_DIALOG(herramienta(d.get(), dlgClienteGrid::kIdBuro),
                  prueba::ErrorQueEmpieza(wxString::FromUTF8("No se encontró la plantilla del formulario buro.pdf")));
    EXPECT_TRUE(abiertos.empty());
    EXPECT_FALSE(prueba::existe("buro1.pdf"));
}

}  // namespace
