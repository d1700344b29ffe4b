// The colonia catalogue and editor against the real server: the choice of state and municipality,
// a new colonia in capitals for every branch or only the local one, an edit, the refusals and the
// colonia cache.
#include "PruebaAdmin.h"

#include <unistd.h>

#include <wx/checkbox.h>

#include "dlgColonia.h"
#include "dlgGColonias.h"

namespace {

using prueba::ExpectDialogo;
using prueba::herramienta;

// The tests write real colonias, so every name they save carries marca, and both the lookup and
// the cleanup find rows by it. A new test that saves a colonia must put marca in its name, or the
// row stays in the database.
class ColoniaEditorTest : public ::testing::Test {
protected:
    void TearDown() override {
        prueba::admin("DO $$ DECLARE e text; BEGIN FOR e IN SELECT interno.fesquemassucursal() LOOP "
                      "EXECUTE format('DELETE FROM %I.colonia WHERE nombrecolonia LIKE %L', e, '%" + marca + "%'); "
                      "END LOOP; END $$");
    }
    // The argument is any SQL select expression, such as tipo || ' ' || codigopostal. Callers
    // expect one value, so a test should keep a single marked colonia when it calls this.
    std::string colonia(const std::string& columnas) {
        return prueba::admin("SELECT " + columnas + " FROM centro.colonia WHERE nombrecolonia LIKE '%" + marca + "%'");
    }
    // The catalogue on Cuernavaca, Morelos.
    void eligeCuernavaca(dlgGColonias& cat) {
        // The state goes first because choosing it fills the list of municipalities.
        prueba::eligeTexto(cat.estado, "MORELOS");
        prueba::eligeTexto(cat.municipio, "CUERNAVACA");
    }
    // The process id keeps runs in parallel apart. The letters are already capitals, so the mark
    // survives the editor's change to capitals and still matches LIKE, which is case-sensitive.
    const std::string marca = "COL" + std::to_string(getpid());
    prueba::SesionAdmin sesion{"CO", {106}};
};

TEST_F(ColoniaEditorTest, TheCatalogueListsTheColoniasOfTheChosenMunicipalityByName) {
    dlgGColonias cat(nullptr);
    EXPECT_EQ(cat.GetTitle(), "Catalogo de colonias");
    EXPECT_EQ(cat.grid->GetNumberRows(), 0);
    sesion.enviadas.clear();
    herramienta(&cat, dlgGColonias::kIdActualizar);
    EXPECT_EQ(sesion.enviadas, std::vector<std::string>{"select * from scolonia(0) order by nombrecolonia;"})
        << "F2 before a municipality asks for municipality 0";
    EXPECT_EQ(cat.grid->GetNumberRows(), 0);

    // The refusals come in order: without a state New asks for it, and with a state but no
    // municipality it asks for that. Edit asks for a selected row instead.
    wxTEST_DIALOG(herramienta(&cat, dlgGColonias::kIdNuevo), prueba::error("Seleccione el Estado"));
    prueba::eligeTexto(cat.estado, "MORELOS");
    EXPECT_GT(cat.municipio->GetCount(), 30u);
    wxTEST_DIALOG(herramienta(&cat, dlgGColonias::kIdNuevo), prueba::error("Seleccione el Municipio"));
    wxTEST_DIALOG(herramienta(&cat, dlgGColonias::kIdEditar), prueba::error("Seleccione el Registro"));

    // Temixco: the other tests write colonias of Cuernavaca meanwhile.
    prueba::eligeTexto(cat.municipio, "TEMIXCO");
    // In parentheses, the subquery serves both as a selected value and as the right side of a
    // comparison.
    const std::string temixco = "(SELECT municipioid FROM centro.municipio WHERE nombremunicipio = 'TEMIXCO')";
    EXPECT_EQ(std::to_string(cat.municipioElegido), prueba::admin("SELECT " + temixco));
    // The server does the sorting here too, so the expected order follows its collation; a sort in
    // C++ could place accented letters elsewhere.
    const std::string esperados = prueba::admin("SELECT string_agg(nombrecolonia, '|' ORDER BY nombrecolonia) FROM "
                                                "centro.colonia WHERE municipioid = " + temixco);
    std::string nombres;
    for (const std::string& n : prueba::columna(cat.grid, 1)) nombres += (nombres.empty() ? "" : "|") + n;
    EXPECT_EQ(nombres, esperados) << "its colonias by name";
    const int total = cat.grid->GetNumberRows();
    EXPECT_FALSE(cat.grid->IsEditable());
    EXPECT_EQ(cat.grid->GetColSize(0), 0) << "the id column is hidden";

    // Another state lists its municipalities; the grid keeps the colonias until a municipality is chosen.
    prueba::eligeTexto(cat.estado, "JALISCO");
    // The chosen municipality falls back to 0 while the rows stay, so the grid alone does not tell
    // which municipality is selected.
    EXPECT_EQ(cat.municipioElegido, 0);
    EXPECT_EQ(cat.grid->GetNumberRows(), total);
}

TEST_F(ColoniaEditorTest, ANewColoniaInCapitalsReachesTheServerTheCacheAndTheGrid) {
    dlgGColonias cat(nullptr);
    eligeCuernavaca(cat);
    // Counted once the municipality is chosen, so that the new colonia is the one difference
    // expected afterwards.
    const int antes = gNumColonias;
    sesion.enviadas.clear();
    // The expected dialogs are consumed in order. The save inside the lambda runs while the editor
    // is open, and its question and success message take the second and third expectations.
    wxTEST_DIALOG(herramienta(&cat, dlgGColonias::kIdNuevo), ExpectDialogo<dlgColonia>([&](dlgColonia* d) {
                      EXPECT_EQ(d->GetTitle(), "Colonia");
                      EXPECT_TRUE(d->colonia.isNew);
                      EXPECT_EQ(d->colonia.municipio, 17007);
                      d->nombre->ChangeValue(wxString::FromUTF8("la peña " + marca));
                      d->cp->ChangeValue("62999");
                      herramienta(d, dlgColonia::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    const auto altas = prueba::queEmpiezan(sesion.escritas(), "select icoloniac(");
    ASSERT_EQ(altas.size(), 1u) << "every branch's catalogue";
    EXPECT_EQ(altas[0], l1(("select icoloniac(9, 17007, 'LA PEÑA " + marca + "', 62999);").c_str()));
    // The insert statement carries no id, so the one the server assigned is read back to look up
    // the cache and the grid.
    const int id = std::stoi(colonia("coloniaid"));
    EXPECT_EQ(colonia("tipo || ' ' || codigopostal"), "9 62999");
    EXPECT_EQ(gNumColonias, antes + 1);
    ASSERT_EQ(gMapColonias.count(id), 1u);
    // Found by the id in hidden column 0, since the row's position depends on where the name
    // sorts.
    const int r = prueba::filaCon(cat.grid, 0, wxString::Format("%i", id));
    ASSERT_GE(r, 0) << "the catalogue reads its grid again when the editor closes";
    EXPECT_EQ(cat.grid->GetCellValue(r, 1), wxString::FromUTF8("LA PEÑA " + marca));

    // Edited only in the local catalogue.
    prueba::clic(cat.grid, r);
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&cat, dlgGColonias::kIdEditar), ExpectDialogo<dlgColonia>([&](dlgColonia* d) {
                      EXPECT_FALSE(d->colonia.isNew);
                      EXPECT_EQ(d->nombre->GetValue(), wxString::FromUTF8("LA PEÑA " + marca));
                      EXPECT_EQ(d->cp->GetValue(), "62999");
                      d->cp->ChangeValue("62998");
                      // With this box ticked the save goes through ucolonia, and the centro row
                      // read below changes from 62999 to 62998.
                      d->soloLocal->SetValue(true);
                      herramienta(d, dlgColonia::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    EXPECT_EQ(prueba::queEmpiezan(sesion.escritas(), "select ucolonia(").size(), 1u);
    EXPECT_EQ(colonia("codigopostal"), "62998");
    EXPECT_EQ(gMapColonias[id].cp, 62998) << "the cache entry is replaced";
    EXPECT_EQ(gNumColonias, static_cast<int>(gMapColonias.size()))
        << "the editor read the municipality's colonias again; the edit replaced one";
}

TEST_F(ColoniaEditorTest, TheEditorRefusesWhatTheRecordRefusesAndNoSendsNothing) {
    const int antes = gNumColonias;
    // Opened without the catalogue: -1 starts a new colonia, and the municipality comes straight
    // from the constructor.
    dlgColonia d(nullptr, -1, 17007);
    d.nombre->ChangeValue(wxString::FromUTF8(marca));
    d.cp->ChangeValue("abc");   // pasted: letters cannot be typed in the postal code
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&d, dlgColonia::kIdGuardar), prueba::error(L"Escriba sólo números en este campo"));
    // Each attempt leaves one field wrong and the other filled, so the message can be tied to that
    // field.
    d.cp->ChangeValue("");
    wxTEST_DIALOG(herramienta(&d, dlgColonia::kIdGuardar), prueba::error("No ha especificado el C.P."));
    d.cp->ChangeValue("62000");
    d.nombre->ChangeValue("");
    wxTEST_DIALOG(herramienta(&d, dlgColonia::kIdGuardar), prueba::error("No ha especificado el Nombre de la Colonia"));
    d.nombre->ChangeValue(wxString::FromUTF8(marca));
    d.soloLocal->SetValue(true);
    // The question comes after the validations and before any statement. After No the dialog keeps
    // its values, so the same save is repeated below and answered with Yes.
    wxTEST_DIALOG(herramienta(&d, dlgColonia::kIdGuardar), prueba::registrar(wxID_NO));
    EXPECT_TRUE(sesion.escritas().empty());
    wxTEST_DIALOG(herramienta(&d, dlgColonia::kIdGuardar), prueba::registrar(), prueba::exito());
    // The parenthesis in the prefix matters: it keeps icoloniac, the call for every branch, from
    // matching.
    EXPECT_EQ(prueba::queEmpiezan(sesion.escritas(), "select icolonia(").size(), 1u) << "only the local catalogue";
    EXPECT_EQ(gNumColonias, antes + 1);

    // Municipality 0 stands for none chosen. Name and postal code are filled, so the municipality
    // is what is left to refuse.
    dlgColonia sinMunicipio(nullptr, -1, 0);
    sinMunicipio.nombre->ChangeValue("X");
    sinMunicipio.cp->ChangeValue("1");
    wxTEST_DIALOG(herramienta(&sinMunicipio, dlgColonia::kIdGuardar), prueba::error("No ha especificado el Municipio"));
}

}  // namespace
