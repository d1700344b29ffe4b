// The branch selector of the reports with a branch: of two cached branches with the same name a
// refresh sends the one with the lower id (the user activity, the one with the higher id).
#include <wx/grid.h>
#include <wx/odcombo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PruebaAdmin.h"
#include "ReportesAdminPrueba.h"
#include "Caches.h"
#include "dlgAltasBajasGrid.h"
#include "dlgEstadisticoGrid.h"
#include "dlgFoliosGrid.h"
#include "dlgParteSocialGrid.h"
#include "dlgRActUsuario.h"
#include "dlgRAutorizaciones.h"
#include "dlgRInversiones.h"
#include "dlgRSaldosInversiones.h"
#include "dlgSaldosClientesGrid.h"
#include "dlgTabulacionGrid.h"

namespace {

struct Caso {
    const char* nombre;
    std::function<std::unique_ptr<DialogoReporte>()> crea;
    int actualizar;
    std::function<int(const DialogoReporte&)> enviada;   // the branch of the last refresh
    bool ultimaDeIgualNombre = false;                    // of two same-named branches, the higher id
};

template <class D>
Caso caso(const char* nombre, bool ultima = false) {
    return {nombre,
            [] { return std::make_unique<D>(nullptr); },
            D::kIdActualizar,
            [](const DialogoReporte& d) { return static_cast<const D&>(d).sucursalID; },
            ultima};
}

const std::vector<Caso>& casos() {
    static const std::vector<Caso> lista = {
        caso<dlgRActUsuario>("actividades de usuario", true),
        caso<dlgAltasBajasGrid>("altas y bajas"),
        caso<dlgRInversiones>("pagares"),
        caso<dlgParteSocialGrid>("parte social"),
        caso<dlgSaldosClientesGrid>("saldos de movimientos"),
        caso<dlgRSaldosInversiones>("saldos de pagares"),
        caso<dlgTabulacionGrid>("tabulacion"),
        caso<dlgRAutorizaciones>("autorizaciones"),
        caso<dlgFoliosGrid>("folios"),
        caso<dlgEstadisticoGrid>("estadistico"),
    };
    return lista;
}

class ReportesSucursalTest : public prueba::ReporteAdminTest {
protected:
    ReportesSucursalTest() : ReporteAdminTest({108, 205, 303, 304, 305, 306, 307, 317, 701, 702}) {}
    void SetUp() override {
        ReporteAdminTest::SetUp();
        loadSucursales();
        loadUsuarios();
    }
    void TearDown() override {
        loadSucursales();
        ReporteAdminTest::TearDown();
    }
};

TEST_F(ReportesSucursalTest, OfTwoBranchesWithOneNameTheLowerIdIsSent) {
    ASSERT_TRUE(gMapSucursales.count(2));
    const int otra = 90;
    ASSERT_FALSE(gMapSucursales.count(otra));
    Sucursal gemela = gMapSucursales[2];
    gemela.id = otra;
    gMapSucursales[otra] = gemela;
    const wxString nombre = fromLatin1(gemela.nombre);
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nombre);
        auto dlg = c.crea();
        prueba::eligeTexto(dlg->sucursal, nombre);
        if (c.ultimaDeIgualNombre) {   // the twin is only in the cache: the server says it has no such branch
            wxTEST_DIALOG(prueba::herramienta(*dlg, c.actualizar),
                          prueba::ExpectError(wxString::FromUTF8("La sucursal 90 no existe en el catálogo de sucursales")));
        } else {
            prueba::herramienta(*dlg, c.actualizar);
        }
        EXPECT_EQ(c.enviada(*dlg), c.ultimaDeIgualNombre ? otra : 2);
    }
}

// The rate of the investments and the count of the account statistics are texts the grid shows
// right-aligned, as it shows amounts; the statistics have their own title.
TEST_F(ReportesSucursalTest, RatesAndCountsStandRightAlignedInTheGrid) {
    struct Columna {
        const char* nombre;
        std::function<std::unique_ptr<DialogoReporte>()> crea;
        size_t columnas;
        int derecha;
    };
    const std::vector<Columna> columnas = {
        {"tasa de pagares", [] { return std::make_unique<dlgRInversiones>(nullptr); }, 10, 8},
        {"registros del estadistico", [] { return std::make_unique<dlgEstadisticoGrid>(nullptr); }, 4, 2},
    };
    for (const Columna& c : columnas) {
        SCOPED_TRACE(c.nombre);
        auto dlg = c.crea();
        dlg->grid->Mostrar({ReportRow(c.columnas, TextoReporte("12"))});
        int horizontal = 0, vertical = 0;
        dlg->grid->GetCellAlignment(0, c.derecha, &horizontal, &vertical);
        EXPECT_EQ(horizontal, wxALIGN_RIGHT);
    }
    EXPECT_EQ(dlgEstadisticoGrid(nullptr).GetTitle(), wxString::FromUTF8("Estadístico de Cuentas"));
}

}  // namespace
