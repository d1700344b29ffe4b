// The savings products through their list and editor against the real server: a product
// created, edited with its key read-only, kept after "No" and deleted after "Sí"; the list never
// acts on a row that moved; an account search closed without a choice leaves its account.
#include "PruebaAhorro.h"

#include <wx/checkbox.h>

#include "dlgBusquedaCuenta.h"
#include "dlgProductop.h"
#include "dlgProductopGrid.h"

namespace {

using prueba::ExpectDialogo;
using prueba::herramienta;

// Drives the savings product list and its editor through their tools, then compares the widgets,
// the gMapProductop cache and the productop row on the server. The session member is built before
// SetUp runs, so the caches are loaded by the time a test opens a dialog. The tests work on a key
// taken from the process id, and the fixture removes that key before and after them. Statements
// sent by the dialogs pile up in sesion.enviadas, which a test clears just before the action whose
// statements it wants to judge.
class ProductoTest : public ::testing::Test {
protected:
    // Removing the key before the test as well clears a row left by a run that was killed before
    // TearDown. Keys repeat for process ids equal modulo 1000: 4321 and 5321 both give P321.
    void SetUp() override { prueba::borraProducto(clave); }
    void TearDown() override { prueba::borraProducto(clave); }
    prueba::SesionAhorro sesion{"PR", {300}};
    const std::string clave = prueba::claveProducto('P');
    wxString wclave() const { return wxString::FromUTF8(clave); }
    // The argument is pasted in as a select list, so it may be an expression: count(*) tells
    // whether the row exists, and columns joined with '|' come back as one string to compare.
    std::string guardado(const std::string& columnas) {
        return prueba::sqlCentro("SELECT " + columnas + " FROM productop WHERE clave = '" + clave + "'");
    }
};

TEST_F(ProductoTest, AProductIsCreatedEditedWithItsKeyReadOnlyAndDeletedOnlyAfterYes) {
    dlgProductopGrid lista(nullptr);
    EXPECT_EQ(lista.GetTitle(), wxString::FromUTF8("Productos de captación"));
    EXPECT_EQ(lista.grid->GetColLabelValue(1), wxString::FromUTF8("Clasificación"));
    // The count is taken from the cache, not written as a number, because the database may hold
    // other products besides the test's.
    EXPECT_EQ(lista.grid->GetNumberRows(), static_cast<int>(gMapProductop.size()));

    // New: the key typed in small letters, the rate with three decimals.
    wxTEST_DIALOG(herramienta(&lista, dlgProductopGrid::kIdNuevo),
                  ExpectDialogo<dlgProductop>([&](dlgProductop* d) {
                      EXPECT_TRUE(d->clave->IsEditable()) << "a new product's key is typed";
                      // guardado looks for the capital-letter key, so typing p321 and finding P321
                      // also proves that the editor upper-cases the key.
                      d->clave->ChangeValue(wclave().Lower());
                      prueba::elige(d->clasificacion, 1);   // the second classification: an investment
                      d->descripcion->ChangeValue(wxString::FromUTF8("inversión de prueba"));
                      // 5.125 lies exactly between two cents; the 5.1300 read back below shows
                      // that the half is rounded up and that two decimals are kept.
                      d->tasaInteres->ChangeValue("5.125");
                      d->plazoInicial->ChangeValue("30");
                      d->plazoFinal->ChangeValue("360");
                      d->plazoDefault->ChangeValue("90");
                      d->montoInicial->ChangeValue("1,000.00");
                      d->montoFinal->ChangeValue("50000");
                      d->aceptaDepositos->SetValue(true);
                      // The blank after the number keeps a longer account such as 2102-011 from
                      // matching. If the entry is missing, ASSERT_GE leaves this lambda alone:
                      // nothing is saved, and the test goes on to its later checks.
                      const int e = prueba::entradaQueEmpieza(d->cuentas[0], "2102-01 ");
                      ASSERT_GE(e, 0);
                      prueba::elige(d->cuentas[0], e);
                      herramienta(d, dlgProductop::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    // Position 1 of the classification list is stored as 2, the description is upper-cased, and
    // 1,000.00 loses its thousands comma.
    EXPECT_EQ(guardado("clasificacion || '|' || descripcion || '|' || tasainteres || '|' || plazodefault || '|' || "
                       "montoinicial || '|' || ctapasivo || '|' || aceptadepositos"),
              "2|INVERSIÓN DE PRUEBA|5.1300|90|1000.00|2102-01|true");
    int r = prueba::filaCon(lista.grid, 0, wclave());
    ASSERT_GE(r, 0) << "the list is filled again from the server";
    EXPECT_EQ(lista.grid->GetCellValue(r, 1), "INVERSION A PLAZO FIJO");
    EXPECT_EQ(lista.fila, -1) << "a fill forgets the chosen row";

    // Edit: the key cannot change, the rest can.
    prueba::clic(lista.grid, r);
    wxTEST_DIALOG(herramienta(&lista, dlgProductopGrid::kIdEditar),
                  ExpectDialogo<dlgProductop>([&](dlgProductop* d) {
                      EXPECT_EQ(d->clave->GetValue(), wclave());
                      EXPECT_FALSE(d->clave->IsEditable()) << "the update names the product by its key";
                      EXPECT_EQ(d->tasaInteres->GetValue(), "5.13");
                      EXPECT_EQ(d->clasificacion->GetValue(), "INVERSION A PLAZO FIJO");
                      EXPECT_EQ(d->cuentas[0]->GetValue(), "2102-01");
                      d->descripcion->ChangeValue("PAGARE CAMBIADO");
                      herramienta(d, dlgProductop::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    EXPECT_EQ(guardado("descripcion"), "PAGARE CAMBIADO");

    // Delete: "No" keeps it, "Sí" removes it from the server, the cache and the grid.
    r = prueba::filaCon(lista.grid, 0, wclave());
    ASSERT_GE(r, 0);
    // The row is searched for and clicked again because a fill of the grid may move it and sets
    // fila back to -1. Answering "No" keeps the choice, so the second "Eliminar" needs no new
    // click.
    prueba::clic(lista.grid, r);
    wxTEST_DIALOG(herramienta(&lista, dlgProductopGrid::kIdEliminar),
                  prueba::eliminar("Esta Usted Seguro de Eliminar el Producto", wxID_NO));
    EXPECT_EQ(guardado("count(*)"), "1");
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&lista, dlgProductopGrid::kIdEliminar),
                  prueba::eliminar("Esta Usted Seguro de Eliminar el Producto", wxID_YES));
    EXPECT_EQ(prueba::queEmpiezan(sesion.enviadas, "SELECT * from dproductopc('" + clave + "')").size(), 1u);
    EXPECT_EQ(guardado("count(*)"), "0");
    EXPECT_EQ(gMapProductop.count(clave), 0u);
    EXPECT_EQ(prueba::filaCon(lista.grid, 0, wclave()), -1);
    EXPECT_EQ(lista.grid->GetNumberRows(), static_cast<int>(gMapProductop.size()));

    // The deleted row is forgotten: neither "Editar" nor "Eliminar" reaches the row that moved up.
    EXPECT_EQ(lista.fila, -1);
    wxTEST_DIALOG(herramienta(&lista, dlgProductopGrid::kIdEditar), prueba::error("Seleccione el registro a Editar"));
    // Cleared so that the delete confirmed above does not count as a write of the next press,
    // which, unlike "Editar", is expected to open no dialog.
    sesion.enviadas.clear();
    herramienta(&lista, dlgProductopGrid::kIdEliminar);
    EXPECT_TRUE(prueba::escrituras(sesion.enviadas).empty()) << "no row: nothing is deleted";
}

// Position -1 means a new product and is valid even with an empty cache; otherwise the range ends
// before size(). With 12 products, 0 to 11 are accepted and 12 is refused.
TEST_F(ProductoTest, TheEditorRefusesAPositionPastTheCache) {
    EXPECT_TRUE(dlgProductop::posicionValida(-1));
    EXPECT_TRUE(dlgProductop::posicionValida(0) == !gMapProductop.empty());
    EXPECT_FALSE(dlgProductop::posicionValida(static_cast<int>(gMapProductop.size())));
    // The editor must survive being built on a position three past the end; the refusal comes when
    // saving.
    dlgProductop editor(nullptr, static_cast<int>(gMapProductop.size()) + 3);
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&editor, dlgProductop::kIdGuardar),
                  prueba::error("El producto ya no existe: cierre y actualice la lista de productos"));
    EXPECT_TRUE(prueba::escrituras(sesion.enviadas).empty()) << "no new product made of an empty form";
}

TEST_F(ProductoTest, AnAccountSearchClosedWithoutAChoiceLeavesTheAccountAsItWas) {
    dlgProductop editor(nullptr, -1);
    editor.cuentas[1]->SetText("2302");
    // gCuentaContable is the global through which the search hands back its account. With an old
    // value in it, an editor that copied it after any close would wrongly show 1101.
    gCuentaContable = "1101";   // the choice of an earlier search, in any dialog
    wxTEST_DIALOG(herramienta(&editor, dlgProductop::kIdBuscarPasivo + 1), ExpectDialogo<dlgBusquedaCuenta>());
    EXPECT_EQ(editor.cuentas[1]->GetValue(), "2302");

    // The lambda sets the global as a choice in the search would. The tool id's offset is the
    // index in cuentas: + 1 fills cuentas[1], and cuentas[0] must stay empty.
    wxTEST_DIALOG(herramienta(&editor, dlgProductop::kIdBuscarPasivo + 1),
                  ExpectDialogo<dlgBusquedaCuenta>([](dlgBusquedaCuenta*) { gCuentaContable = "2303"; }));
    EXPECT_EQ(editor.cuentas[1]->GetValue(), "2303") << "a choice lands in the tool's own list";
    EXPECT_EQ(editor.cuentas[0]->GetValue(), "");
}

}  // namespace
