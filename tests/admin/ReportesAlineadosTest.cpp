// Every report dialog prints its amounts right-aligned: each PDF is drawn from two rows whose
// amounts differ in length and read back with the words' positions, so an amount column printed
// centred or left-aligned shows two right edges where there should be one.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/statbox.h>
#include <wx/toolbar.h>

#include "PruebaAdmin.h"
#include "ReportesAdminPrueba.h"
#include "Caches.h"
#include "dlgAnalisisAlertas.h"
#include "dlgBalanceGralxEjercicioGrid.h"
#include "dlgBalanceGralxSucursalGrid.h"
#include "dlgBalanzaGrid.h"
#include "dlgCarteraVencidaGrid.h"
#include "dlgCobranzaEsperada.h"
#include "dlgEdoResultadosEj.h"
#include "dlgEdoResultadosSuc.h"
#include "dlgEstadisticoGrid.h"
#include "dlgFoliosGrid.h"
#include "dlgParteSocialGrid.h"
#include "dlgPrestamosGrid.h"
#include "dlgRAnexosdelCatalogo.h"
#include "dlgRAutorizaciones.h"
#include "dlgRInversiones.h"
#include "dlgRLibrodeMayor.h"
#include "dlgRMovsTesoreria.h"
#include "dlgRSaldosInversiones.h"
#include "dlgRValidacionCifras.h"
#include "dlgRecuperacionFecha.h"
#include "dlgReporteAuxiliarMov.h"
#include "dlgReporteDiario.h"
#include "dlgSaldoCtasGrid.h"
#include "dlgSaldosClientesGrid.h"
#include "dlgSaldosPrestamosGrid.h"
#include "dlgTabulacionGrid.h"

namespace {

struct Caso {
    const char* nombre;
    std::function<DialogoReporte*()> crea;
    // Besides the money columns, the PDF titles of text columns that hold amounts, and the money
    // columns the report prints otherwise (a rate is no amount).
    std::set<std::string> tambien{};
    std::set<std::string> salvo{};
};

template <class D>
std::function<DialogoReporte*()> dialogo() {
    return [] { return new D(nullptr); };
}

const std::vector<Caso>& casos() {
    static const std::vector<Caso> lista = {
        {"balanza", dialogo<dlgBalanzaGrid>()},
        {"auxiliar de movimientos", dialogo<dlgReporteAuxiliarMov>()},
        {"balance por ejercicio", dialogo<dlgBalanceGralxEjercicioGrid>()},
        {"balance por sucursal", dialogo<dlgBalanceGralxSucursalGrid>()},
        {"resultados por ejercicio", dialogo<dlgEdoResultadosEj>()},
        {"resultados por sucursal", dialogo<dlgEdoResultadosSuc>()},
        {"libro de mayor", dialogo<dlgRLibrodeMayor>(),
         {"Cargos", "Abonos", "Saldo", "Cargos Acumulados", "Abonos Acumulados"}},
        {"diario", dialogo<dlgReporteDiario>()},
        {"saldos de cuentas", dialogo<dlgSaldoCtasGrid>()},
        {"anexos del catalogo", dialogo<dlgRAnexosdelCatalogo>()},
        {"validacion de cifras", dialogo<dlgRValidacionCifras>(),
         {"Periodo 1", "Periodo 2", "Periodo 3", "Periodo 4", "Periodo 5", "Periodo 6", "Presupuesto", "Variación"}},
        {"parte social", dialogo<dlgParteSocialGrid>()},
        {"saldos de inversiones", dialogo<dlgRSaldosInversiones>(), {}, {"TASA"}},
        {"saldos de clientes", dialogo<dlgSaldosClientesGrid>()},
        {"pagares", dialogo<dlgRInversiones>()},
        {"analisis de alertas", dialogo<dlgAnalisisAlertas>(), {"MONTO"}},
        {"saldos de prestamos", dialogo<dlgSaldosPrestamosGrid>(), {}, {"TASA"}},
        {"movimientos de tesoreria", dialogo<dlgRMovsTesoreria>()},
        {"cobranza esperada", dialogo<dlgCobranzaEsperada>()},
        {"cartera vencida", dialogo<dlgCarteraVencidaGrid>()},
        {"recuperacion por fecha", dialogo<dlgRecuperacionFecha>()},
        {"prestamos", dialogo<dlgPrestamosGrid>()},
        {"folios", dialogo<dlgFoliosGrid>()},
        {"estadistico", dialogo<dlgEstadisticoGrid>()},
        {"tabulacion", dialogo<dlgTabulacionGrid>()},
        {"autorizaciones", dialogo<dlgRAutorizaciones>()},
    };
    return lista;
}

// Every module: each report may read what it reads at construction.
class ReportesAlineadosTest : public prueba::ReporteAdminTest {
protected:
    ReportesAlineadosTest()
        : ReporteAdminTest({101, 102, 103, 104, 106, 107, 108, 109, 200, 201, 202, 203, 204, 205, 300, 301, 302, 303, 304,
                            305, 306, 307, 308, 309, 310, 311, 312, 313, 315, 316, 317, 400, 401, 402, 403, 500, 501, 502,
                            503, 504, 505, 506, 600, 601, 602, 603, 606, 608, 609, 610, 611, 612, 613, 614, 615, 616, 617,
                            618, 619, 620, 621, 622, 623, 635, 636, 637, 700, 701, 702, 800, 801, 802, 803, 804, 805, 806,
                            807, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108}) {}
    void SetUp() override {
        ReporteAdminTest::SetUp();
        loadSucursales();
        loadUsuarios();
        loadCatalogo();
    }
};

std::string dosCifras(size_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

TEST_F(ReportesAlineadosTest, EveryReportPrintsItsAmountsRightAligned) {
    for (const Caso& caso : casos()) {
        SCOPED_TRACE(caso.nombre);
        std::unique_ptr<DialogoReporte> dlg(caso.crea());
        // The parameters first, the toolbar below them.
        wxSizer* sizer = dlg->GetSizer();
        ASSERT_GE(sizer->GetItemCount(), 3u);
        EXPECT_NE(dynamic_cast<wxStaticBoxSizer*>(sizer->GetItem(size_t{0})->GetSizer()), nullptr);
        EXPECT_NE(dynamic_cast<wxToolBar*>(sizer->GetItem(size_t{1})->GetWindow()), nullptr);
        // Two rows: a short and a long amount in each amount column (numbered by the column, so each
        // is found again), nothing in the other columns.
        std::vector<std::pair<std::string, std::string>> importes;   // per amount column: short, long
        std::vector<std::string> titulos;
        ReportRow corta, larga;
        size_t c = 0;
        for (const DialogoReporte::Columna& col : dlg->columnasDeclaradas()) {
            if (!col.conDatos) continue;
            const std::string titulo = col.tituloPdf.utf8_string();
            const bool importe = !titulo.empty() && col.enPdf && !caso.salvo.count(titulo) &&
                                 (col.formato == Formato::Dinero || caso.tambien.count(titulo));
            if (importe) {
                importes.push_back({"1." + dosCifras(c), "77,7" + dosCifras(c) + ".00"});
                titulos.push_back(titulo);
            }
            corta.push_back(TextoReporte(importe ? importes.back().first : std::string()));
            larga.push_back(TextoReporte(importe ? importes.back().second : std::string()));
            ++c;
        }
        ASSERT_FALSE(importes.empty()) << "a report of amounts";
        dlg->grid->Mostrar({corta, larga, corta});
        abiertos.clear();
        wxCommandEvent ev;
        dlg->OnPDF(ev);
        ASSERT_EQ(abiertos.size(), 1u) << "the PDF is written and opened";
        const std::string pdf = abiertos.back();
        ASSERT_TRUE(prueba::pdfValido(pdf));
        std::vector<prueba::Palabra> palabras;
        for (int p = 1; p <= prueba::paginasPdf(pdf); ++p)
            for (const prueba::Palabra& w : prueba::palabrasPdf(pdf, p)) palabras.push_back(w);
        for (size_t i = 0; i < importes.size(); ++i) {
            const prueba::Palabra corto = prueba::palabra(palabras, importes[i].first);
            const prueba::Palabra largo = prueba::palabra(palabras, importes[i].second);
            EXPECT_NEAR(corto.x1, largo.x1, 0.3) << titulos[i] << ": both amounts end at the column's right edge";
            EXPECT_GT(corto.x0 - largo.x0, 2.0) << titulos[i];
        }
    }
}

// The year takes at most five characters and a period three, wherever a report asks for them.
TEST_F(ReportesAlineadosTest, YearAndPeriodFieldsTakeFiveAndThreeCharacters) {
    dlgBalanzaGrid balanza(nullptr);
    dlgRLibrodeMayor mayor(nullptr);
    // Typed one character at a time: those beyond the limit are refused.
    for (wxTextCtrl* campo : {balanza.ejercicio, balanza.periodo, mayor.ejercicio, mayor.periodo, mayor.periodoFinal}) {
        ASSERT_NE(campo, nullptr);
        campo->Clear();
        for (const char* cifra : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}) campo->WriteText(cifra);
    }
    EXPECT_EQ(balanza.ejercicio->GetValue(), "12345");
    EXPECT_EQ(balanza.periodo->GetValue(), "123");
    EXPECT_EQ(mayor.ejercicio->GetValue(), "12345");
    EXPECT_EQ(mayor.periodo->GetValue(), "123");
    EXPECT_EQ(mayor.periodoFinal->GetValue(), "123");
}

}  // namespace
