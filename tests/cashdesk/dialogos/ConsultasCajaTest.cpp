// The balance inquiries' details exported: the savings detail of an account the test moves and the
// demo loan's detail, each written as the PDF (qpdf --check, its rows read back with pdftotext)
// and the CSV (read back line by line) in a working folder of the test's own.
#include <memory>

#include "PruebaCaja.h"
#include "ReportesAdminPrueba.h"
#include "dlgConsultaHD.h"
#include "dlgConsultaPRD.h"
#include "dlgConsultaPRDGrupal.h"

namespace {

using namespace caja_prueba;

// The cells of a grid row joined as a CSV line.
std::string lineaDe(const wxGrid* g, int fila) {
    std::string linea;
    for (int c = 0; c < g->GetNumberCols(); ++c) linea += (c ? "|" : "") + g->GetCellValue(fila, c).utf8_string();
    return linea;
}

std::vector<std::string> lineasDe(const wxGrid* g) {
    std::vector<std::string> lineas;
    for (int f = 0; f < g->GetNumberRows(); ++f) lineas.push_back(lineaDe(g, f));
    return lineas;
}

class ConsultasCajaTest : public ::testing::Test {
protected:
    void SetUp() override {
        carpeta = std::make_unique<prueba::CarpetaTrabajo>();
        carpeta->copiarLogo();
        setAbridorArchivos([this](const wxString& archivo) {
            abiertos.push_back(archivo.utf8_string());
            return true;
        });
    }
    void TearDown() override {
        setAbridorArchivos(nullptr);
        carpeta.reset();
    }
    std::string archivo(const std::string& nombre) const { return carpeta->ruta() + "/" + nombre; }

    // Exports the detail both ways and checks each file against the grid: the CSV holds the
    // header and every row as shown, the PDF is sound and shows the title, the client's key and
    // every row's folio and balance.
    void exporta(DetalleMovimientos& d, const std::string& nombre, const std::string& encabezado,
                 const std::string& titulo, const std::string& clave) {
        prueba::herramienta(&d, DetalleMovimientos::kIdCsv);
        prueba::herramienta(&d, DetalleMovimientos::kIdPdf);
        EXPECT_EQ(abiertos, (std::vector<std::string>{nombre + ".csv", nombre + ".pdf"}));

        const auto lineas = prueba::lineasCrLf(prueba::leerArchivo(archivo(nombre + ".csv")));
        ASSERT_EQ(lineas.size(), static_cast<size_t>(d.rejilla->GetNumberRows()) + 1);
        EXPECT_EQ(lineas.at(0), encabezado);
        for (int f = 0; f < d.rejilla->GetNumberRows(); ++f) EXPECT_EQ(lineas.at(f + 1), lineaDe(d.rejilla, f));

        ASSERT_TRUE(prueba::pdfValido(archivo(nombre + ".pdf")));
        const std::string texto = prueba::textoPdf(archivo(nombre + ".pdf"));
        EXPECT_NE(texto.find(titulo), std::string::npos) << texto;
        EXPECT_NE(texto.find(clave), std::string::npos) << texto;
        const int saldo = d.rejilla->GetNumberCols() - 1;
        for (int f = 0; f < d.rejilla->GetNumberRows(); ++f) {
            EXPECT_NE(texto.find(d.rejilla->GetCellValue(f, 2).utf8_string()), std::string::npos) << texto;
            EXPECT_NE(texto.find(d.rejilla->GetCellValue(f, saldo).utf8_string()), std::string::npos) << texto;
        }
    }

    // The group detail opens from the balance inquiry, module 800.
    prueba::SesionAdmin sesion{"CC", {309, 310, 800}};
    std::unique_ptr<prueba::CarpetaTrabajo> carpeta;
    std::vector<std::string> abiertos;
};

TEST_F(ConsultasCajaTest, TheSavingsDetailExportsItsMovementsWithTheBalanceEachLeft) {
    Cuenta cuenta(2);
    cuenta.deposita("950.00");
    cuenta.deposita("50.25");
    dlgConsultaHD d(nullptr, 2, "AA", std::stol(cuenta.id));
    ASSERT_EQ(d.rejilla->GetNumberRows(), 2);
    EXPECT_EQ(d.rejilla->GetCellValue(1, 5), "1,000.25") << "the last row's balance is the sum of the movements";
    EXPECT_EQ(cuenta.saldo(), "1000.25");
    exporta(d, "detallemovimientos", "FECHA|SERIE|FOLIO|DEPOSITO|RETIRO|SALDO", "ANALITICO DE MOVIMIENTOS DE HABERES",
            centro("SELECT clave FROM cliente WHERE id = 2"));
}

TEST_F(ConsultasCajaTest, TheLoanDetailExportsItsDisbursementAndPaymentsWithThePrincipalLeft) {
    const std::string prestamo = centro("SELECT prestamoid FROM prestamo WHERE clave = 'IND000001'");
    dlgConsultaPRD d(nullptr, std::stol(prestamo));
    ASSERT_GE(d.rejilla->GetNumberRows(), 2) << "the demo loan's disbursement and its payment";
    EXPECT_EQ(std::to_string(d.rejilla->GetNumberRows()),
              centro("SELECT count(*) FROM sconsultasaldoprestamosd(" + prestamo + ")"));
    EXPECT_EQ(d.rejilla->GetCellValue(0, 7), "9,000.00") << "the disbursement leaves the whole principal";
    exporta(d, "detalleprestamos", "FECHA|SERIE|FOLIO|CAPITAL|INTERES|MORATORIO|IVA|SALDO",
            "ANALITICO DE MOVIMIENTOS DE PRESTAMOS", centro("SELECT clave FROM cliente WHERE id = 6"));
}

// A detail filled again reads its reader anew and shows its rows in place of the first fill's:
// a movement made meanwhile appears, nothing is shown twice, and a row the dialog completes
// (the group detail's total) is completed once.
TEST_F(ConsultasCajaTest, ADetailFilledAgainShowsTheReadersRowsOnce) {
    Cuenta cuenta(2);
    cuenta.deposita("950.00");
    dlgConsultaHD ahorro(nullptr, 2, "AA", std::stol(cuenta.id));
    ASSERT_EQ(ahorro.rejilla->GetNumberRows(), 1);
    cuenta.deposita("50.25");
    ahorro.LlenaGrid();
    ASSERT_EQ(ahorro.rejilla->GetNumberRows(), 2);
    EXPECT_EQ(ahorro.rejilla->GetCellValue(0, 5), "950.00");
    EXPECT_EQ(ahorro.rejilla->GetCellValue(1, 5), "1,000.25");

    const std::string prestamo = centro("SELECT prestamoid FROM prestamo WHERE clave = 'IND000001'");
    dlgConsultaPRDGrupal grupal(nullptr, std::stol(prestamo));
    const auto primera = lineasDe(grupal.rejilla);
    ASSERT_EQ(std::to_string(primera.size()),
              centro("SELECT count(*) FROM sconsultasaldoprestamosdgrupales(" + prestamo + ")"));
    ASSERT_FALSE(primera.empty()) << "the demo loan's payment";
    EXPECT_EQ(grupal.rejilla->GetCellValue(0, 8).utf8_string(),
              centro("SELECT to_char(saldo, 'FM999,999,990.00') FROM sconsultasaldoprestamosdgrupales(" + prestamo +
                     ") LIMIT 1"))
        << "the balance stays last, after the total";
    grupal.LlenaGrid();
    EXPECT_EQ(lineasDe(grupal.rejilla), primera);
}

}  // namespace
