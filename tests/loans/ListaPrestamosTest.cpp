// The loan list under Xvfb against the server: the month's loans with the group members marked
// "GRUPAL", the filters taking effect at the refresh (which empties the grid first), the group
// row opening the group application, and the document tools asking for a row first.
#include "PruebaAdmin.h"

#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "Caches.h"
#include "SelectorReporte.h"
#include "dlgPrestamo.h"
#include "dlgPrestamoGrid.h"
#include "dlgPrestamoGrupal.h"

namespace {

using prueba::admin;
using prueba::herramienta;

class ListaPrestamosTest : public ::testing::Test {
protected:
    ListaPrestamosTest() {
        for (void (*cargar)() : {loadGrupos, loadProductoas, loadEstatusPrestamo, loadFinalidades, loadCondicionesPago,
                                 loadTiposIntegrante, loadTiposGarantia})
            cargar();
    }
    prueba::SesionAdmin sesion{"LPR", {501}};
    // The demo's group application being captured, applied for today.
    const std::string solicitud = admin("SELECT max(nosolicitud) FROM centro.prestamo WHERE grupo <> 1");
    static int delMes() {
        return std::stoi(admin("SELECT count(*) FROM centro.prestamo WHERE fecha >= date_trunc('month', "
                               "current_date) AND fecha < date_trunc('month', current_date) + interval '1 month'"));
    }
    // Other tests write and delete loans of the demo branch at the same time: refreshes until the
    // month's count is the same before and after the fill, and returns it.
    static int llenadoEstable(dlgPrestamoGrid& d) {
        for (int intento = 0;; ++intento) {
            const int antes = delMes();
            herramienta(&d, dlgPrestamoGrid::kIdActualizar);
            const int despues = delMes();
            if (antes == despues || intento == 4) return despues;
        }
    }
};

TEST_F(ListaPrestamosTest, TheMonthsLoansAreListedAndEachGroupMemberIsAGroupRow) {
    dlgPrestamoGrid d(nullptr);
    EXPECT_EQ(d.grid->GetNumberRows(), llenadoEstable(d));
    int grupales = 0;
    for (int r = 0; r < d.grid->GetNumberRows(); ++r)
        if (d.grid->GetCellValue(r, 1) == solicitud) {
            EXPECT_EQ(d.grid->GetCellValue(r, 8), "GRUPAL");
            ++grupales;
        }
    EXPECT_EQ(grupales, std::stoi(admin("SELECT count(*) FROM centro.prestamo WHERE nosolicitud = " + solicitud)));

    // The consolidated list adds the month's loans of the demo's second branch, SUR; a month that
    // does not exist empties the grid.
    d.sucursal->SetValue(kConsolidado);
    const int centro = llenadoEstable(d);
    EXPECT_EQ(d.grid->GetNumberRows(),
              centro + std::stoi(admin("SELECT count(*) FROM sur.prestamo WHERE fecha >= date_trunc('month', current_date) "
                                       "AND fecha < date_trunc('month', current_date) + interval '1 month'")));
    // A month that is none: the server's refusal is shown and the list emptied.
    d.periodo->ChangeValue("13");
    wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrid::kIdActualizar),
                  prueba::error(wxString::FromUTF8("El periodo 13 no es válido: los periodos son los meses, de 1 a 12")));
    EXPECT_EQ(d.grid->GetNumberRows(), 0);
}

TEST_F(ListaPrestamosTest, AGroupRowOpensTheGroupApplicationAndAnIndividualRowTheIndividualOne) {
    dlgPrestamoGrid d(nullptr);
    const int grupal = prueba::filaCon(d.grid, 1, solicitud);
    ASSERT_GE(grupal, 0);
    prueba::clic(d.grid, grupal);
    const int miembros = std::stoi(admin("SELECT count(*) FROM centro.prestamo WHERE nosolicitud = " + solicitud));
    wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrid::kIdEditar), prueba::ExpectDialogo<dlgPrestamoGrupal>([=](dlgPrestamoGrupal* g) {
                      EXPECT_EQ(g->gridIntegrantes->GetNumberRows(), miembros);
                      EXPECT_FALSE(g->grupo->IsEnabled());
                  }));
    // The demo's first individual loan, listed in its own month (on the first of a month the demo
    // may have none in this one).
    const std::string prestamo = admin("SELECT min(prestamoid) FROM centro.prestamo WHERE grupo = 1");
    d.ejercicio->ChangeValue(admin("SELECT extract(year FROM fecha) FROM centro.prestamo WHERE prestamoid = " + prestamo));
    d.periodo->ChangeValue(admin("SELECT extract(month FROM fecha) FROM centro.prestamo WHERE prestamoid = " + prestamo));
    herramienta(&d, dlgPrestamoGrid::kIdActualizar);
    const int individual = prueba::filaCon(d.grid, 0, prestamo);
    ASSERT_GE(individual, 0);
    EXPECT_EQ(d.grid->GetCellValue(individual, 8), "INDIVIDUAL");
    prueba::clic(d.grid, individual);
    wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrid::kIdEditar), prueba::ExpectDialogo<dlgPrestamo>([](dlgPrestamo* p) {
                      EXPECT_FALSE(p->esNuevo);
                      EXPECT_GT(p->clienteID, 0);
                  }));
}

TEST_F(ListaPrestamosTest, WithoutARowTheToolsAskForOne) {
    dlgPrestamoGrid d(nullptr);
    wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrid::kIdEditar), prueba::error("Seleccione el registro a Editar"));
    for (int id : {dlgPrestamoGrid::kIdTablaInd, dlgPrestamoGrid::kIdTablaGrup, dlgPrestamoGrid::kIdPagareInd,
                   dlgPrestamoGrid::kIdPagareGrup, dlgPrestamoGrid::kIdContratoInd, dlgPrestamoGrid::kIdContratoGrup,
                   dlgPrestamoGrid::kIdSolicitudGrup}) {
        SCOPED_TRACE(id);
        wxTEST_DIALOG(herramienta(&d, id), prueba::error("Seleccione el registro"));
    }
}

}  // namespace
