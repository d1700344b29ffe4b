// The notice board against the real server, with a client of its own: a lookup lists the
// client's notices, a lookup that finds nobody leaves no client and no row to act on, a new
// notice is stored upper-cased under the series of the user who saves it, and an edit keeps it so
// whatever promoter was picked.
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <string>

#include "../admin/PruebaAdmin.h"
#include "../admin/ReportesAdminPrueba.h"
#include "Caches.h"
#include "dlgTablon.h"
#include "dlgTablonGrid.h"

namespace {

// Drives the notice board dialogs through their toolbar tools and then checks two sides: the grid
// the user sees and the rows stored in the table. The fixture inserts one client with one notice
// before each test and keeps that client's id, which avisos uses to read the stored notices back.
// The tests build the list dialog themselves and start with busca, because the new and edit tools
// need a client or a row to act on. The rows are removed both before the insert and after the
// test, and notices go before the client, since they are found through the client's key.
constexpr const char* kQuita = R"SQL(
SET search_path = public, centro;
DELETE FROM tablon WHERE cliente IN (SELECT id FROM cliente WHERE clave = 'TTAB01');
DELETE FROM cliente WHERE clave = 'TTAB01';
)SQL";

class TablonTest : public prueba::ReporteAdminTest {
protected:
    TablonTest() : ReporteAdminTest({802}) {}
    void SetUp() override {
        // Rows left by a run that stopped before TearDown would otherwise give a second client
        // with the same key.
        prueba::admin(kQuita);
        prueba::admin(R"SQL(
SET search_path = public, centro;
INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave, nombre,
                     paterno, calle)
VALUES (1, 'TSP', 1, 1, 1, 1, 2, 'TTAB01', 'CLIENTA', 'DEL TABLON', 'CALLE');
INSERT INTO tablon (sucursal, serie, cliente, fecha, texto, vigencia, fechavigencia)
SELECT 1, 'TSP', id, '2024-03-05', 'PRIMER AVISO', 1, NULL FROM cliente WHERE clave = 'TTAB01';
)SQL");
        ReporteAdminTest::SetUp();
        loadSucursales();
        loadUsuarios();
        cliente = prueba::admin("SELECT id FROM centro.cliente WHERE clave = 'TTAB01'");
    }
    void TearDown() override {
        ReporteAdminTest::TearDown();
        prueba::admin(kQuita);
    }
    // ChangeValue sends no text event, so only the search tool starts the lookup.
    void busca(dlgTablonGrid& dlg, const wxString& clave) {
        dlg.txtClave->ChangeValue(clave);
        prueba::herramienta(static_cast<wxWindow*>(&dlg), dlgTablonGrid::kIdBuscar);
    }
    // The argument is an SQL expression, not a plain column list. string_agg skips a row whose
    // expression is NULL, so nullable columns need coalesce or the notice vanishes from the
    // result.
    std::string avisos(const std::string& columnas) {
        return prueba::admin("SELECT string_agg(" + columnas + ", ';' ORDER BY id) FROM centro.tablon WHERE cliente = " +
                             cliente);
    }
    // Kept as text because it is joined into SQL; comparisons with clienteID convert the number
    // instead.
    std::string cliente;
};

TEST_F(TablonTest, ALookupThatFindsNobodyLeavesNothingToActOn) {
    dlgTablonGrid dlg(nullptr);
    EXPECT_EQ(dlg.GetTitle(), wxString(L"Tablón de Avisos"));
    busca(dlg, "ttab01");
    // The lookup is searched for among the statements sent, so others around it do not matter.
    EXPECT_NE(std::find(enviadas.begin(), enviadas.end(), "SELECT * from fclientexclave('TTAB01');"), enviadas.end())
        << "the key is looked up in upper case";
    EXPECT_EQ(dlg.txtClave->GetValue(), "ttab01") << "the field keeps what was typed";
    EXPECT_EQ(dlg.txtNombre->GetValue(), "DEL TABLON CLIENTA");
    EXPECT_EQ(std::to_string(dlg.clienteID), cliente);
    ASSERT_EQ(dlg.grid->GetNumberRows(), 1);
    EXPECT_EQ(prueba::celdas(dlg.grid)[0][2], "05/03/2024");
    EXPECT_EQ(prueba::celdas(dlg.grid)[0][4], " ") << "an empty validity date shows one blank";
    // The fixture stored vigencia 1, which the list words as VENCIDO and the editor shows as a
    // ticked box.
    EXPECT_EQ(prueba::celdas(dlg.grid)[0][5], "VENCIDO");

    // A row is chosen first, so that the refusal to edit below proves the failed lookup dropped
    // the choice.
    prueba::clic(dlg.grid, 0);
    busca(dlg, "NOEXISTE");
    EXPECT_EQ(dlg.txtNombre->GetValue(), "NO ENCONTRADO");
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0);
    EXPECT_EQ(dlg.clienteID, 0);
    wxTEST_DIALOG(prueba::herramienta(static_cast<wxWindow*>(&dlg), dlgTablonGrid::kIdNuevo),
                  prueba::error("Debe seleccionar primeramente al cliente !!!"));
    wxTEST_DIALOG(prueba::herramienta(static_cast<wxWindow*>(&dlg), dlgTablonGrid::kIdEditar),
                  prueba::error("Seleccione el registro a Editar"));

    // After a refill the row chosen before is forgotten as well.
    busca(dlg, "TTAB01");
    prueba::clic(dlg.grid, 0);
    busca(dlg, "TTAB01");
    wxTEST_DIALOG(prueba::herramienta(static_cast<wxWindow*>(&dlg), dlgTablonGrid::kIdEditar),
                  prueba::error("Seleccione el registro a Editar"));
}

TEST_F(TablonTest, ANoticeIsSavedUpperCasedUnderTheSaversSeries) {
    dlgTablonGrid dlg(nullptr);
    busca(dlg, "TTAB01");
    enviadas.clear();
    // Expectations are used up in order: the editor, whose lambda fills it in and saves, then the
    // two messages of the save.
    wxTEST_DIALOG(prueba::herramienta(static_cast<wxWindow*>(&dlg), dlgTablonGrid::kIdNuevo),
                  prueba::ExpectDialogo<dlgTablon>([&](dlgTablon* d) {
                      EXPECT_TRUE(d->tablon.isNew);
                      EXPECT_EQ(d->tablonID, 0) << "a new notice passes id 0";
                      EXPECT_EQ(d->cmbSucursal->GetValue(), "CENTRO");
                      // Typed in lower case with an ñ, so the check covers upper-casing beyond
                      // ASCII.
                      d->txtTexto->ChangeValue(wxString::FromUTF8("visitar mañana"));
                      d->dpFechaVigencia->SetValue(wxDateTime(31, wxDateTime::Dec, 2030));
                      prueba::herramienta(static_cast<wxWindow*>(d), dlgTablon::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    // The first notice has no validity date; without coalesce its whole text would be NULL and
    // only the new notice would be listed.
    EXPECT_EQ(avisos("serie || '|' || texto || '|' || vigencia || '|' || coalesce(fechavigencia::text, '')"),
              "TSP|PRIMER AVISO|1|;" + op->serie + "|VISITAR MA\xC3\x91" "ANA|0|2030-12-31");
    ASSERT_EQ(dlg.grid->GetNumberRows(), 2) << "the list is read again";

    // Edited with another promoter picked and made current: the saver's series stays.
    const int r = prueba::filaCon(dlg.grid, 3, wxString::FromUTF8("PRIMER AVISO"));
    ASSERT_GE(r, 0);
    prueba::clic(dlg.grid, r);
    wxTEST_DIALOG(prueba::dobleClic(dlg.grid, r), prueba::ExpectDialogo<dlgTablon>([&](dlgTablon* d) {
                      EXPECT_FALSE(d->tablon.isNew);
                      EXPECT_EQ(d->txtTexto->GetValue(), "PRIMER AVISO");
                      EXPECT_TRUE(d->chkVigencia->GetValue());
                      if (d->cmbPromotor->GetCount() > 0) prueba::elige(d->cmbPromotor, 0);
                      d->chkVigencia->SetValue(false);
                      prueba::herramienta(static_cast<wxWindow*>(d), dlgTablon::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    // The first notice goes from TSP to the user's series and from 1 to 0; the second already had
    // both values.
    EXPECT_EQ(avisos("serie || '|' || vigencia"), op->serie + "|0;" + op->serie + "|0");
}

}  // namespace
