// The branch list and editor against the real server. A new branch gets a schema of its own and
// a deleted one loses it, so these tests run alone.
#include "../PruebaAdmin.h"

#include <unistd.h>

#include "dlgSucursal.h"
#include "dlgSucursalGrid.h"

namespace {

using prueba::ExpectDialogo;
using prueba::herramienta;

// Takes one branch through creation, a save without changes, an edit and a deletion, and in a
// second test collects the refusals of the editor and the list. What the dialogs do is checked in
// public.sucursal, in pg_namespace for the branch's schema, in the cache (gNumSucursales,
// gMapSucursales) and in the grid. The schema name, built from the process id, is also the key by
// which the helpers find the branch again. The fixture prepares names and cleans up, while each
// test opens its own session and reads from it which statements were sent.
class SucursalEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The remainder keeps the homoclave at four characters: process 12345 gives t345 and
        // process 7 gives t007. The schema name takes the whole process id, as in prueba12345.
        const int n = getpid() % 1000;
        esquema = "prueba" + std::to_string(getpid());
        homoclave = wxString::Format("t%03d", n);
    }
    void TearDown() override {
        // Deletes through the server's dsucursalc rather than a plain DELETE, since the schema has
        // to go with the row. When the test has already deleted its branch the WHERE matches
        // nothing and the function is not called.
        prueba::admin("SET client_min_messages = warning; SELECT dsucursalc(id) FROM public.sucursal WHERE lower(clave) = '" +
                      esquema + "'");
    }
    // Every text of a new branch, typed in small letters.
    void llenaTextos(dlgSucursal& d) {
        d.nombre->ChangeValue(L"sucursal de prueba ñandú");
        d.razonSocial->ChangeValue(L"caja popular de prueba");
        d.rfc->ChangeValue("cpp010101abc");
        d.gerente->ChangeValue(L"josé pérez");
        d.contador->ChangeValue("ana ruiz");
        d.calle->ChangeValue("morelos sur");
        d.noExterior->ChangeValue("12b");
        d.noInterior->ChangeValue("2");
        d.homoclave->ChangeValue(homoclave);
        d.host->ChangeValue("localhost");
        d.baseDatos->ChangeValue("zafre");
        // Typed in small letters: the column stores it in capitals, while the schema itself is
        // created under the small-letter name.
        d.esquema->ChangeValue(wxString::FromUTF8(esquema));
        d.nivelOperaciones->ChangeValue("2");
        d.nivelPrudencial->ChangeValue("1");
        d.tasaIVA->ChangeValue("16");
        d.tasaISR->ChangeValue("0.6");
        d.exentoISR->ChangeValue("1,000.50");
        d.tasaIDE->ChangeValue("3");
        d.exentoIDE->ChangeValue("15000");
        d.parteSocial->ChangeValue("500");
        d.leyendaRecibo->ChangeValue("gracias");
        d.retiroMaximo->ChangeValue("20,000");
    }
    // Compares with lower(clave) because the key is stored in capitals while esquema is in small
    // letters.
    std::string fila(const std::string& columnas) {
        return prueba::admin("SELECT " + columnas + " FROM public.sucursal WHERE lower(clave) = '" + esquema + "'");
    }
    // Place of the branch in gMapSucursales, which the tests use as its grid row because the list
    // follows the order of the cache. The branch must exist on the server: without a row std::stoi
    // has no number to read and throws.
    int posicion() {
        const int id = std::stoi(fila("id"));
        return posicionDe(gMapSucursales, id);
    }
    std::string esquema;
    wxString homoclave;
};

TEST_F(SucursalEditorTest, ABranchIsCreatedEditedAndDeletedThroughTheList) {
    prueba::SesionAdmin sesion("SU", {101});
    dlgSucursalGrid lista(nullptr);
    EXPECT_EQ(lista.GetTitle(), "Sucursales");
    EXPECT_EQ(lista.grid->GetColSize(0), 0) << "the id column is hidden";
    const int antes = gNumSucursales;

    // New: every text in capitals (a to z), the address from the selectors, the postal code from the colonia.
    wxTEST_DIALOG(herramienta(&lista, dlgSucursalGrid::kIdNuevo),
                  ExpectDialogo<dlgSucursal>([&](dlgSucursal* d) {
                      llenaTextos(*d);
                      prueba::eligeTexto(d->estado, "MORELOS");
                      prueba::eligeTexto(d->municipio, "CUERNAVACA");
                      prueba::eligeTexto(d->colonia, "AHUATEPEC");
                      EXPECT_EQ(d->cp->GetValue(), "62140");
                      EXPECT_FALSE(d->cp->IsEditable()) << "the postal code cannot be typed";
                      prueba::eligeTexto(d->region, "SUR");
                      herramienta(d, dlgSucursal::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    // A missing row ends the test here, before posicion() tries to read its id.
    ASSERT_EQ(fila("count(*)"), "1");
    EXPECT_EQ(fila("nombre || '|' || razonsocial || '|' || gerente || '|' || host || '|' || basedatos || '|' || esquema || "
                   "'|' || homoclave || '|' || calle || '|' || noexterior"),
              "SUCURSAL DE PRUEBA ÑANDÚ|CAJA POPULAR DE PRUEBA|JOSÉ PÉREZ|LOCALHOST|ZAFRE|" +
                  wxString::FromUTF8(esquema).Upper().utf8_string() + "|" + homoclave.Upper().utf8_string() + "|MORELOS SUR|12B");
    EXPECT_EQ(fila("estado || ' ' || municipio || ' ' || colonia || ' ' || cp || ' ' || region"), "17 17007 67 62140 5");
    // The thousands separators are gone from what is stored: 1,000.50 became 1000.50 and 20,000
    // became 20000.00. Rates keep four decimals and amounts two.
    EXPECT_EQ(fila("tasaiva || ' ' || tasaisr || ' ' || exentoisr || ' ' || retiromaximo || ' ' || niveloperaciones"),
              "16.0000 0.6000 1000.50 20000.00 2");
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM pg_namespace WHERE nspname = '" + esquema + "'"), "1")
        << "the branch has its schema";
    EXPECT_EQ(gNumSucursales, antes + 1);
    const int r = posicion();
    ASSERT_GE(r, 0);
    EXPECT_EQ(lista.grid->GetCellValue(r, 1), L"SUCURSAL DE PRUEBA ÑANDÚ") << "the list shows it after the editor";

    // Saved again without a change: no question, nothing sent; the rate shows two decimals.
    prueba::clic(lista.grid, r);
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&lista, dlgSucursalGrid::kIdEditar), ExpectDialogo<dlgSucursal>([&](dlgSucursal* d) {
                      // Display format must not count as a change: the column holds 16.0000 and
                      // the field shows 16.00, 1000.50 shows as 1,000.50, and the save below must
                      // still find nothing to send. A question box would fail the test, as only
                      // the editor is expected.
                      EXPECT_EQ(d->tasaIVA->GetValue(), "16.00");
                      EXPECT_EQ(d->exentoISR->GetValue(), "1,000.50");
                      EXPECT_EQ(d->estado->GetValue(), "MORELOS");
                      EXPECT_EQ(d->municipio->GetValue(), "CUERNAVACA");
                      EXPECT_EQ(d->colonia->GetValue(), "AHUATEPEC");
                      EXPECT_EQ(d->region->GetValue(), "SUR");
                      EXPECT_EQ(d->cp->GetValue(), "62140");
                      herramienta(d, dlgSucursal::kIdGuardar);
                  }));
    EXPECT_TRUE(sesion.escritas().empty());

    // Only the legend changes: one update with all its arguments, the cache entry replaced.
    sesion.enviadas.clear();
    wxTEST_DIALOG(prueba::dobleClic(lista.grid, r), ExpectDialogo<dlgSucursal>([&](dlgSucursal* d) {
                      d->leyendaRecibo->ChangeValue("vuelva pronto");
                      herramienta(d, dlgSucursal::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    const auto updates = prueba::queEmpiezan(sesion.escritas(), "select * from usucursalc(");
    ASSERT_EQ(updates.size(), 1u);
    // Counting commas works because no value may bring one of its own: 27 commas separate 28
    // arguments, and an amount sent as 1,000.50 would raise the count to 28.
    EXPECT_EQ(std::count(updates[0].begin(), updates[0].end(), ','), 27) << "28 arguments";
    EXPECT_EQ(fila("leyendarecibo"), "VUELVA PRONTO");
    EXPECT_EQ(gMapSucursales[std::stoi(fila("id"))].leyendaRecibo, "VUELVA PRONTO");
    EXPECT_EQ(gNumSucursales, antes + 1);

    // Delete: No sends nothing; Yes removes the branch, its schema, its cache entry and its row.
    const int filas = lista.grid->GetNumberRows();
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&lista, dlgSucursalGrid::kIdEliminar),
                  prueba::eliminar("Esta Usted Seguro de Eliminar la sucursal", wxID_NO));
    EXPECT_TRUE(sesion.enviadas.empty());
    // No new click is needed: the row chosen before the edits stays chosen after the answer No.
    wxTEST_DIALOG(herramienta(&lista, dlgSucursalGrid::kIdEliminar),
                  prueba::eliminar("Esta Usted Seguro de Eliminar la sucursal", wxID_YES));
    EXPECT_EQ(prueba::queEmpiezan(sesion.enviadas, "SELECT * from dsucursalc(").size(), 1u);
    EXPECT_EQ(fila("count(*)"), "0");
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM pg_namespace WHERE nspname = '" + esquema + "'"), "0");
    EXPECT_EQ(gNumSucursales, antes);
    EXPECT_EQ(lista.grid->GetNumberRows(), filas - 1);
}

TEST_F(SucursalEditorTest, RefusalsOfTheEditorAndTheListSendNothing) {
    prueba::SesionAdmin sesion("SV", {101});
    {
        // One editor serves all the attempts, so what is typed for one refusal is still there for
        // the next. The block destroys it before the list is opened.
        dlgSucursal d(nullptr, -1);
        // Nothing typed: a new branch still hears what it lacks.
        wxTEST_DIALOG(herramienta(&d, dlgSucursal::kIdGuardar), prueba::error("No ha especificado el Estado"));
        llenaTextos(d);
        wxTEST_DIALOG(herramienta(&d, dlgSucursal::kIdGuardar), prueba::error("No ha especificado el Estado"));
        prueba::eligeTexto(d.estado, "MORELOS");
        prueba::eligeTexto(d.municipio, "CUERNAVACA");
        wxTEST_DIALOG(herramienta(&d, dlgSucursal::kIdGuardar), prueba::error("No ha especificado la Colonia"));
        prueba::eligeTexto(d.colonia, "AHUATEPEC");
        // The question appears only once the editor's own checks pass, so reaching it shows that
        // nothing is lacking any more.
        wxTEST_DIALOG(herramienta(&d, dlgSucursal::kIdGuardar), prueba::registrar(wxID_NO));
        d.esquema->ChangeValue("centro");   // the schema of another branch: the server refuses it
        wxTEST_DIALOG(herramienta(&d, dlgSucursal::kIdGuardar), prueba::registrar(),
                      prueba::error(L"La sucursal CENTRO ya usa el esquema \"centro\": elija otro"));
    }
    // The record is not cleared inside the block, so this single insert covers all five attempts:
    // the three refusals and the No sent none, and the last one reached the server.
    EXPECT_TRUE(prueba::queEmpiezan(sesion.escritas(), "select isucursalc(").size() == 1u);
    // The refused insert is undone as the last statement, which is why no row is found below.
    EXPECT_EQ(sesion.enviadas.back(), "ROLLBACK;");
    EXPECT_EQ(fila("count(*)"), "0");

    dlgSucursalGrid lista(nullptr);
    const int filas = lista.grid->GetNumberRows();
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&lista, dlgSucursalGrid::kIdEditar), prueba::error("Seleccione el registro a Editar"));
    herramienta(&lista, dlgSucursalGrid::kIdEliminar);   // no row clicked: nothing at all
    EXPECT_EQ(lista.grid->GetNumberRows(), filas);
    EXPECT_TRUE(sesion.escritas().empty());
}

}  // namespace
