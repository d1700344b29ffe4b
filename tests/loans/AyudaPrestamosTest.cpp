// F1 in the loan product list and editor opens section 51 of the built help book, in the
// simulator section 263, whose page leads to the simulator's own.
#include "ReportesAdminPrueba.h"

#include <functional>

#include "Caches.h"
#include "dlgProductoa.h"
#include "dlgProductoaGrid.h"
#include "dlgSimuladorProductosGrid.h"

namespace {

// Opens the loan product list, the product editor and the product simulator in turn, sends each
// its help command and compares the page the help book then shows. SetUp runs the base fixture's
// first and then loads the catalogues, so they are filled before a dialog is built.
class AyudaPrestamosTest : public prueba::ReporteAdminTest {
protected:
    AyudaPrestamosTest() : ReporteAdminTest({500, 203}) {}
    void SetUp() override {
        ReporteAdminTest::SetUp();
        for (void (*cargar)() : {loadSucursales, loadUsuarios, loadProductoas, loadProductops, loadFormulas,
                                 loadFinalidades, loadClasificacionesCredito, loadTiposTablaAmortizacion})
            cargar();
    }
};

TEST_F(AyudaPrestamosTest, F1OpensTheSectionOfEachDialog) {
    prueba::LibroAyuda libro;
    ASSERT_TRUE(libro.abierto);
    struct Caso {
        // A function rather than a dialog, so that a window is made when its turn comes and freed
        // at the end of that turn.
        std::function<wxDialog*()> crea;
        int idAyuda;
        wxString pagina;
    };
    // The first two dialogs share one page; the simulator's has a different title.
    const Caso casos[] = {
        {[] { return new dlgProductoaGrid(nullptr); }, dlgProductoaGrid::kIdAyuda, L"Productos de préstamo"},
        {[] { return new dlgProductoa(nullptr, -1); }, dlgProductoa::kIdAyuda, L"Productos de préstamo"},
        {[] { return new dlgSimuladorProductosGrid(nullptr); }, dlgSimuladorProductosGrid::kIdAyuda, "Reportes"},
    };
    for (const Caso& c : casos) {
        std::unique_ptr<wxDialog> d(c.crea());
        prueba::tecla(*d, c.idAyuda);
        EXPECT_EQ(libro.pagina(), c.pagina) << d->GetTitle().utf8_string();
    }
}

}  // namespace
