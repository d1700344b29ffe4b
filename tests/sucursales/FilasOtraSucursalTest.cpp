// Rows of another branch in the lists that read several branches, under Xvfb against the server:
// a second branch of its own schema holds copies of the demo branch's rows under the same ids,
// and acting on one of its rows never opens, prints or edits the session's row of that id. Alone
// (SERIAL): the second branch is committed for the dialogs' own connection, and the consolidated
// reports and statements of other tests would count it.
#include <wx/datetime.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "../admin/PruebaAdmin.h"
#include "Caches.h"
#include "OtraSucursal.h"
#include "SelectorReporte.h"
#include "dlgAuxiliarGrid.h"
#include "dlgPoliza.h"
#include "dlgPrestamo.h"
#include "dlgPrestamoGrid.h"

namespace {

using prueba::admin;
using prueba::herramienta;

class FilasOtraSucursalTest : public ::testing::Test {
protected:
    FilasOtraSucursalTest() {
        for (void (*cargar)() : {loadGrupos, loadProductoas, loadEstatusPrestamo, loadFinalidades, loadCondicionesPago,
                                 loadTiposIntegrante, loadTiposGarantia})
            cargar();
    }
    prueba::SesionAdmin sesion{"FOS", {501, 601, 608}};
    prueba::OtraSucursal otra{"FOS"};

    wxString otraNombre() const { return wxString::FromUTF8(otra.nombre); }
};

TEST_F(FilasOtraSucursalTest, ALoanOfAnotherBranchIsRefusedAndNeverOpensTheSessionsLoanOfTheSameId) {
    // A copy of one of the session branch's individual loans under the same id, applied for in
    // January 1990 (a month the demo has no loan in), with a client no branch has.
    const std::string prestamo = admin("SELECT min(prestamoid) FROM centro.prestamo WHERE grupo = 1");
    otra.copia("prestamo", "prestamoid = " + prestamo);
    admin("UPDATE " + otra.esquema + ".prestamo SET fecha = '1990-01-15', cliente = 999999, sucursalid = " + otra.id);
    dlgPrestamoGrid d(nullptr);
    const wxString mensaje = wxString(L"El préstamo ") + wxString::FromUTF8(prestamo) + " es de la sucursal " +
                             otraNombre() + L": ábralo en una sesión de esa sucursal";
    d.ejercicio->ChangeValue("1990");
    d.periodo->ChangeValue("1");
    // The branch chosen in the selector (its one loan), and every branch (other branches of the
    // database may list loans of that month too).
    for (const wxString& sucursal : {otraNombre(), kConsolidado}) {
        SCOPED_TRACE(sucursal.utf8_string());
        d.sucursal->SetValue(sucursal);
        herramienta(&d, dlgPrestamoGrid::kIdActualizar);
        ASSERT_EQ(d.sucursales.size(), static_cast<size_t>(d.grid->GetNumberRows()));
        if (sucursal != kConsolidado) {
            ASSERT_EQ(d.grid->GetNumberRows(), 1);
        }
        int fila = -1;
        for (int r = 0; r < d.grid->GetNumberRows(); ++r)
            if (d.sucursales[static_cast<size_t>(r)] == std::stoi(otra.id)) fila = r;
        ASSERT_GE(fila, 0);
        EXPECT_EQ(d.grid->GetCellValue(fila, 0), wxString::FromUTF8(prestamo));
        prueba::clic(d.grid, fila);
        for (int id : {dlgPrestamoGrid::kIdEditar, dlgPrestamoGrid::kIdTablaInd, dlgPrestamoGrid::kIdPagareInd,
                       dlgPrestamoGrid::kIdContratoInd}) {
            SCOPED_TRACE(id);
            wxTEST_DIALOG(herramienta(&d, id), prueba::error(mensaje));
        }
        wxTEST_DIALOG(prueba::dobleClic(d.grid, fila), prueba::error(mensaje));
    }
    // The session's own loan of that id still opens, listed in its own month.
    d.sucursal->SetValue(fromLatin1(gNombreSucursal));
    d.ejercicio->ChangeValue(admin("SELECT extract(year FROM fecha) FROM centro.prestamo WHERE prestamoid = " + prestamo));
    d.periodo->ChangeValue(admin("SELECT extract(month FROM fecha) FROM centro.prestamo WHERE prestamoid = " + prestamo));
    herramienta(&d, dlgPrestamoGrid::kIdActualizar);
    const int individual = prueba::filaCon(d.grid, 0, prestamo);
    ASSERT_GE(individual, 0);
    EXPECT_EQ(d.grid->GetCellValue(individual, 8), "INDIVIDUAL");
    EXPECT_EQ(d.sucursales[static_cast<size_t>(individual)], gSucursalID);
    prueba::clic(d.grid, individual);
    wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrid::kIdEditar), prueba::ExpectDialogo<dlgPrestamo>());
}

TEST_F(FilasOtraSucursalTest, TheLedgerOpensOnlyTheSessionsVouchersWhereVoucherIdsRepeat) {
    // The second branch's books: the demo branch's periods (its own) with this January's vouchers
    // (the demo writes some in every January) and lines under the same ids.
    const std::string rama = std::to_string(gSucursalID);
    const int anio = wxDateTime::Today().GetYear();
    const std::string enero = "periodo = (SELECT id FROM centro.periodo WHERE ejercicio = " + std::to_string(anio) +
                              " AND periodo = 1 AND sucursal = " + rama + ")";
    otra.copia("periodo", "sucursal = " + rama);
    otra.copia("poliza", enero);
    otra.copia("movipoliza", enero);
    admin("UPDATE " + otra.esquema + ".periodo SET sucursal = " + otra.id + "; UPDATE " + otra.esquema +
          ".poliza SET sucursal = " + otra.id);
    const struct {
        const char* caso;
        bool otraRama;   // the auxiliary of the second branch, else of every branch
    } casos[] = {{"the second branch", true}, {"every branch", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dlgAuxiliarGrid aux(nullptr, "1101-01", anio, 1, c.otraRama ? std::stoi(otra.id) : 0);
        const int n = aux.grid->GetNumberRows() - 1;   // the last row is the totals
        ASSERT_GT(n, 0);
        // (Other branches of the database may have lines of that month too: they are left alone.)
        int propias = 0, ajenas = 0;
        for (int r = 0; r < n; ++r) {
            const wxString poliza = aux.grid->GetCellValue(r, 9);
            const wxString rama = aux.grid->GetCellValue(r, 10);
            if (rama == wxString::FromUTF8(otra.id)) {
                ++ajenas;
                wxTEST_DIALOG(aux.AbrePoliza(r),
                              prueba::error(wxString(L"La póliza ") + poliza + " es de la sucursal " + otraNombre() +
                                            L": ábrala en una sesión de esa sucursal"));
            } else if (rama == wxString::Format("%i", gSucursalID) && propias++ == 0) {
                wxTEST_DIALOG(aux.AbrePoliza(r), prueba::ExpectDialogo<dlgPoliza>([&](dlgPoliza* editor) {
                                  EXPECT_EQ(wxString::Format("%i", editor->poliza.id), poliza);
                              }));
            }
        }
        EXPECT_GT(ajenas, 0);
        EXPECT_EQ(propias, c.otraRama ? 0 : ajenas) << "every branch: each voucher line under each branch";
    }
}

}  // namespace
