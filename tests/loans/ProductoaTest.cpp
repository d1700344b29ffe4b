// The loan product list and editor against the real server: a new product with its 22 accounts,
// an edit, a refusal by the server (its text, the cache untouched), the deletion of a product
// with and without loans, the account search closed with and without a pick, and the selectors'
// rules (a pick by position; an id the cache does not hold shows nothing and adds nothing).
#include "PruebaAdmin.h"

#include <unistd.h>

#include <wx/checkbox.h>

#include "dlgBusquedaCuenta.h"
#include "dlgProductoa.h"
#include "dlgProductoaGrid.h"
#include "SelectorCache.h"

namespace {

using prueba::ExpectDialogo;
using prueba::herramienta;

// A key of this process's own: "Q", a letter of the test and two characters of the process id.
std::string claveDe(char letra) {
    // Remainders run from 0 to 1295, exactly what two base-36 digits can hold. For process 4321
    // the remainder is 433, 433 / 36 = 12 gives "C" and 433 % 36 = 1 gives "1", so the letter N
    // makes "QNC1". Processes whose ids differ by a multiple of 1296 get the same keys.
    const char* digitos = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const int n = getpid() % (36 * 36);
    return std::string("Q") + letra + digitos[n / 36] + digitos[n % 36];
}

// Each test works on the shared caches and on products whose keys belong to this process, so it
// can run while the demo's own products stay in the table. Rows a test saves are removed
// afterwards; the caches are loaded again for the next test.
class ProductoaTest : public ::testing::Test {
protected:
    ProductoaTest() {
        // The member sesion is constructed before this body runs, although it is declared last in
        // the class, so the loads already have the session in place.
        for (void (*cargar)() : {loadClasificacionesCredito, loadFinalidades, loadTiposTablaAmortizacion, loadFormulas,
                                 loadProductops, loadProductoas})
            cargar();
    }
    void TearDown() override {
        // The underscore is LIKE's wildcard for one character, so a single pattern covers the
        // letter of whichever test ran: claveDe('A') "QAC1" loses its first two characters and
        // gives 'Q_C1', which matches "QNC1" and "QEC1". TearDown also runs after a failed
        // assertion, so an aborted test leaves no product behind.
        prueba::admin("DELETE FROM public.productoa WHERE clave LIKE 'Q_" + claveDe('A').substr(2) + "'");
    }
    // A product written by the server itself, with the demo's accounts, then the cache reloaded.
    void productoDelServidor(const std::string& clave) {
        // The 22 quoted accounts go in the order of the editor's cuentas array: the first, 1301,
        // is expected in cuentas[0] and the last, 6103, in cuentas[21]. Changing a value here
        // means changing what the edit test expects, such as the rate 36 and the initial amount
        // 1000.
        prueba::admin("SET search_path = public, centro; SELECT iproductoac(" + prueba::lit(clave) +
                      ", '1301', '1401', '1305', '1405', '1305', '1405', '1501', '2301', '2303', '4101', '4103', "
                      "'6103', '6103', '6103', '6103', '5201', '6101', '4101', '4103', '7101', '7103', '6103', "
                      "1, 2, 3, 5, 1, 'AA', 2, 'PRUEBA " + clave + "', 36, 72, 2, 90, 1, 0, 0, 0, 1, 1000, 50000, 12, 0, 1, 1)");
        // The insert went past the client, so without this reload the cache would not hold the key
        // and posicionDe could not give the editor its position.
        loadProductoas();
    }
    // The second argument is any SQL expression over the row, so several columns can be joined
    // with || and compared as one string. A NULL among them makes the whole result NULL, hence an
    // expected "...|" at the end also proves an empty string was stored.
    std::string columna(const std::string& clave, const std::string& columnas) {
        return prueba::admin("SELECT " + columnas + " FROM public.productoa WHERE clave = " + prueba::lit(clave));
    }
    prueba::SesionAdmin sesion{"PA", {500}};
};

TEST_F(ProductoaTest, ANewProductIsSavedWithItsAccountsAndJoinsTheCacheOnce) {
    const std::string clave = claveDe('N');
    const int antes = gNumProductoa;
    dlgProductoaGrid lista(nullptr);
    EXPECT_EQ(lista.GetTitle(), "Productos de prestamos");
    EXPECT_EQ(lista.grid->GetNumberRows(), static_cast<int>(gMapProductoa.size()));
    // The dialogs are expected in this order: the editor, the confirmation and the success
    // message. The last two are raised while the callback is still running, by the save at its
    // end.
    wxTEST_DIALOG(herramienta(&lista, dlgProductoaGrid::kIdNuevo), ExpectDialogo<dlgProductoa>([&](dlgProductoa* d) {
                      EXPECT_EQ(d->GetTitle(), L"Productos de Préstamo");
                      EXPECT_TRUE(d->producto.isNew);
                      EXPECT_TRUE(d->clave->IsEditable());
                      for (auto* c : d->cuentas) EXPECT_EQ(c->GetValue(), "");
                      // Key and description are typed in lower case and looked up in upper case
                      // below, which checks the conversion on the way to the server.
                      d->clave->ChangeValue(wxString::FromUTF8(clave).Lower());
                      d->descripcion->ChangeValue(L"préstamo ágil");
                      for (auto* c : {d->clasificacion, d->finalidad, d->reciprocidad, d->tipoTabla, d->gastoCobranza,
                                      d->moratorio, d->interes, d->seguro})
                          prueba::elige(c, 0);
                      // Both amounts test what is stored: 2.125 is rounded to two decimals and
                      // comes back as 2.1300, and 1,500.5 loses its thousands comma and comes back
                      // as 1500.50.
                      d->tasaNormal->ChangeValue("2.125");
                      d->montoFinal->ChangeValue("1,500.5");
                      d->activo->SetValue(true);
                      // "Activo Vigente:" separates number and name with one blank, "Activo
                      // Reserva:" with three; only the number is saved.
                      const std::string numero = trimRightCopy(gMapCatalogo.begin()->first);
                      const std::string& nombre = gMapCatalogo.begin()->second.nombre;
                      prueba::elige(d->cuentas[0], 0);
                      EXPECT_EQ(d->cuentas[0]->GetValue(), fromLatin1(numero + " " + nombre.substr(0, 40)));
                      prueba::elige(d->cuentas[6], 0);
                      EXPECT_EQ(d->cuentas[6]->GetValue(), fromLatin1(numero + "   " + nombre.substr(0, 40)));
                      // An account can also be set as text without a pick from the list. Index 15
                      // is the sixteenth account, read back below as ctagastosreserva.
                      ponTexto(d->cuentas[15], "2301");
                      herramienta(d, dlgProductoa::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    const std::string primera = trimRightCopy(gMapCatalogo.begin()->first);
    EXPECT_EQ(columna(clave, "descripcion || '|' || tasanormal || '|' || montofinal || '|' || activo"),
              "PRÉSTAMO ÁGIL|2.1300|1500.50|true");
    EXPECT_EQ(columna(clave, "ctaactivovigente || '|' || ctaactivoreserva || '|' || ctagastosreserva || '|' || ctapasivoiva"),
              primera + "|" + primera + "|2301|");
    EXPECT_EQ(gNumProductoa, antes + 1);
    // This must stop the test when the key is missing, because the operator[] on the next line
    // would insert an empty product and hide the failure.
    ASSERT_EQ(gMapProductoa.count(clave), 1u);
    EXPECT_FALSE(gMapProductoa[clave].isNew);
    const int r = prueba::filaCon(lista.grid, 0, wxString::FromUTF8(clave));
    EXPECT_EQ(r, posicionDe(gMapProductoa, clave)) << "the list shows the product in its key order";
}

TEST_F(ProductoaTest, AnEditKeepsTheKeyAndReplacesTheCachedCopy) {
    const std::string clave = claveDe('E');
    productoDelServidor(clave);
    // Taken after productoDelServidor, whose reload already counts the new product; an edit must
    // leave this number as it is.
    const int antes = gNumProductoa;
    dlgProductoa d(nullptr, posicionDe(gMapProductoa, clave));
    EXPECT_FALSE(d.clave->IsEditable()) << "a renamed key would find nothing to update";
    EXPECT_EQ(d.clave->GetValue(), wxString::FromUTF8(clave));
    EXPECT_EQ(d.tasaNormal->GetValue(), "36.00");
    EXPECT_EQ(d.montoInicial->GetValue(), "1,000.00");
    EXPECT_EQ(d.reciprocidad->GetValue(), "AA") << "the reciprocity product's key, not its description";
    EXPECT_EQ(d.cuentas[0]->GetValue(), "1301");
    EXPECT_EQ(d.cuentas[21]->GetValue(), "6103");
    EXPECT_TRUE(d.aplicaIVA->GetValue());
    EXPECT_FALSE(d.producto.modified);

    // Picking the formula already stored changes nothing; another one does.
    prueba::elige(d.seguro, posicionDe(gMapFormulas, 2));
    EXPECT_FALSE(d.producto.modified);
    ASSERT_GE(gMapFormulas.size(), 2u);
    prueba::elige(d.seguro, posicionDe(gMapFormulas, 1));
    EXPECT_TRUE(d.producto.modified);
    EXPECT_EQ(d.producto.formulaSeguro, 1);

    // ChangeValue writes even into a field the user cannot edit. The save must still go to the
    // original key, so "XXXX" may not turn up in the cache.
    d.clave->ChangeValue("XXXX");
    d.descripcion->ChangeValue("otra");
    wxTEST_DIALOG(herramienta(&d, dlgProductoa::kIdGuardar), prueba::registrar(), prueba::exito());
    EXPECT_EQ(columna(clave, "descripcion || '|' || formulaseguro"), "OTRA|1");
    EXPECT_EQ(gNumProductoa, antes);
    EXPECT_EQ(gMapProductoa.count("XXXX"), 0u);
    EXPECT_EQ(gMapProductoa[clave].descripcion, "OTRA");
}

TEST_F(ProductoaTest, ARefusalShowsTheServersTextAndLeavesTheCacheAlone) {
    const std::string clave = claveDe('R');
    const int antes = gNumProductoa;
    const auto copia = gMapProductoa;
    dlgProductoa d(nullptr, -1);
    d.descripcion->ChangeValue("sin clave");
    // Only the error is expected here: a missing key is refused before the confirmation is asked.
    // With a key typed, the next save does ask and the refusal comes after it.
    wxTEST_DIALOG(herramienta(&d, dlgProductoa::kIdGuardar), prueba::error("No ha especificado la clave del producto"));
    d.clave->ChangeValue(wxString::FromUTF8(clave));
    wxTEST_DIALOG(herramienta(&d, dlgProductoa::kIdGuardar), prueba::registrar(),
                  prueba::error(L"No ha especificado la clasificación del producto"));
    EXPECT_EQ(gNumProductoa, antes);
    EXPECT_EQ(gMapProductoa.size(), copia.size());
    EXPECT_EQ(gMapProductoa.count(clave), 0u) << "no phantom entry";
    EXPECT_EQ(columna(clave, "count(*)"), "0");
    EXPECT_TRUE(d.producto.isNew) << "a second save tries the insert again";
    EXPECT_EQ(d.descripcion->GetValue(), "sin clave");
}

TEST_F(ProductoaTest, ARowPastTheCacheOpensANewProduct) {
    // Valid positions run from 0 to size - 1, so the size itself is the first one past the end; it
    // must act like the -1 other tests pass for a new product.
    dlgProductoa d(nullptr, static_cast<int>(gMapProductoa.size()));
    EXPECT_TRUE(d.producto.isNew);
    EXPECT_TRUE(d.clave->IsEditable());
    EXPECT_EQ(d.clave->GetValue(), "");
}

TEST_F(ProductoaTest, AnIdTheCacheDoesNotHoldShowsNothingAndIsNotAdded) {
    const std::string clave = claveDe('I');
    productoDelServidor(clave);
    // Only the cached copy is changed, the row on the server keeps its valid ids. The sizes taken
    // next would grow if the editor looked the ids up with operator[], which inserts what it does
    // not find.
    gMapProductoa[clave].formulaMoratorio = 987654;
    gMapProductoa[clave].finalidad = 987654;
    const size_t formulas = gMapFormulas.size(), finalidades = gMapFinalidades.size();
    dlgProductoa d(nullptr, posicionDe(gMapProductoa, clave));
    EXPECT_EQ(d.moratorio->GetValue(), "");
    EXPECT_EQ(d.finalidad->GetValue(), "");
    EXPECT_EQ(gMapFormulas.size(), formulas);
    EXPECT_EQ(gMapFinalidades.size(), finalidades);
}

TEST_F(ProductoaTest, TheAccountSearchChangesTheAccountOnlyWhenAnAccountIsPicked) {
    dlgProductoa d(nullptr, -1);
    ponTexto(d.cuentas[3], "1405");
    // The global is set to something other than the field's 1405, so an editor that copied it
    // after a search closed without a pick would be caught.
    gCuentaContable = "1101-01";
    // Each search button's id is the base plus the index of its account, so + 3 belongs to
    // cuentas[3].
    wxTEST_DIALOG(herramienta(&d, dlgProductoa::kIdBuscarCuenta + 3), ExpectDialogo<dlgBusquedaCuenta>());
    EXPECT_EQ(d.cuentas[3]->GetValue(), "1405") << "closed without a pick";
    EXPECT_EQ(gCuentaContable, "1101-01") << "the last pick stays for the other searches";

    wxString elegida;
    wxTEST_DIALOG(herramienta(&d, dlgProductoa::kIdBuscarCuenta + 3),
                  ExpectDialogo<dlgBusquedaCuenta>([&](dlgBusquedaCuenta* b) {
                      b->FillGrid("2301");
                      ASSERT_GT(b->grid->GetNumberRows(), 0);
                      elegida = b->grid->GetCellValue(0, 0);
                      // If the picked account equalled the preset one, the checks after the dialog
                      // would pass without the pick having changed anything.
                      EXPECT_NE(elegida, "1101-01");
                      prueba::clic(b->grid, 0);
                      prueba::dobleClic(b->grid, 0);
                  }));
    EXPECT_EQ(d.cuentas[3]->GetValue(), elegida);
    EXPECT_EQ(gCuentaContable, elegida);
}

TEST_F(ProductoaTest, AProductWithLoansIsNotDeletedOneWithoutIs) {
    const std::string clave = claveDe('D');
    productoDelServidor(clave);
    dlgProductoaGrid lista(nullptr);
    const int filas = lista.grid->GetNumberRows();
    const int antes = gNumProductoa;

    // The grid lists products in the cache's key order, so the position in the map is also the row
    // to click.
    prueba::clic(lista.grid, posicionDe(gMapProductoa, std::string("IND")));
    wxTEST_DIALOG(herramienta(&lista, dlgProductoaGrid::kIdEliminar),
                  prueba::eliminar("Esta Usted Seguro de Eliminar el Producto", wxID_YES),
                  prueba::error(L"El producto IND tiene préstamos registrados y no puede eliminarse; "
                                L"puede marcarlo como no activo"));
    EXPECT_EQ(gMapProductoa.count("IND"), 1u);
    EXPECT_EQ(lista.grid->GetNumberRows(), filas);
    EXPECT_EQ(gNumProductoa, antes);

    // No sends nothing; Yes deletes the product of the row, by the cache's key.
    const int r = posicionDe(gMapProductoa, clave);
    prueba::clic(lista.grid, r);
    wxTEST_DIALOG(herramienta(&lista, dlgProductoaGrid::kIdEliminar),
                  prueba::eliminar("Esta Usted Seguro de Eliminar el Producto", wxID_NO));
    EXPECT_EQ(columna(clave, "count(*)"), "1");
    // The row is not clicked again: answering No leaves it selected for this second attempt.
    wxTEST_DIALOG(herramienta(&lista, dlgProductoaGrid::kIdEliminar),
                  prueba::eliminar("Esta Usted Seguro de Eliminar el Producto", wxID_YES));
    EXPECT_EQ(columna(clave, "count(*)"), "0");
    EXPECT_EQ(gMapProductoa.count(clave), 0u);
    EXPECT_EQ(gNumProductoa, antes - 1);
    EXPECT_EQ(lista.grid->GetNumberRows(), filas - 1);
}

}  // namespace
