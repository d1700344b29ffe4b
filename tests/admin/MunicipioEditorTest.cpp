// The municipality catalogue and editor against the real server: the choice of state, a new
// municipality in capitals for every branch or only the local one, an edit, the refusals and the
// municipality cache.
#include "PruebaAdmin.h"

#include <unistd.h>

#include <wx/checkbox.h>

#include "dlgGMunicipios.h"
#include "dlgMunicipio.h"

namespace {

using prueba::ExpectDialogo;
using prueba::herramienta;

// Each test gets a fresh fixture: building `sesion` logs the operator in and loads the caches
// before the body runs, and its destructor logs out after TearDown has removed the test's rows.
class MunicipioEditorTest : public ::testing::Test {
protected:
    void TearDown() override {
        prueba::admin("DO $$ DECLARE e text; BEGIN FOR e IN SELECT interno.fesquemassucursal() LOOP "
                      "EXECUTE format('DELETE FROM %I.municipio WHERE nombremunicipio LIKE %L', e, '%" + marca + "%'); "
                      "END LOOP; END $$");
    }
    std::string municipio(const std::string& columnas) {
        return prueba::admin("SELECT " + columnas + " FROM centro.municipio WHERE nombremunicipio LIKE '%" + marca + "%'");
    }
    // In capitals because LIKE is case-sensitive: the marker must still match once the editor has
    // put the name in capitals. The process id tells apart the rows of runs that share the server.
    const std::string marca = "MUN" + std::to_string(getpid());
    prueba::SesionAdmin sesion{"MU", {107}};
};

TEST_F(MunicipioEditorTest, TheCatalogueListsTheMunicipalitiesOfTheChosenStateByName) {
    dlgGMunicipios cat(nullptr);
    EXPECT_EQ(cat.GetTitle(), "Catalogo de municipios");
    // Drops whatever building the dialog sent, so the exact comparison below sees the refresh
    // alone.
    sesion.enviadas.clear();
    herramienta(&cat, dlgGMunicipios::kIdActualizar);
    // With no state chosen the refresh still queries, with 0 as the state, and gets no rows.
    EXPECT_EQ(sesion.enviadas, std::vector<std::string>{"select * from smunicipio(0) order by nombremunicipio;"});
    EXPECT_EQ(cat.grid->GetNumberRows(), 0);
    wxTEST_DIALOG(herramienta(&cat, dlgGMunicipios::kIdNuevo), prueba::error("Seleccione el Estado"));
    wxTEST_DIALOG(herramienta(&cat, dlgGMunicipios::kIdEditar), prueba::error("Seleccione el Registro"));

    // Jalisco: the other tests write municipalities of Morelos meanwhile.
    prueba::eligeTexto(cat.estado, "JALISCO");
    EXPECT_EQ(cat.estadoElegido, 14);
    // The server sorts and joins the expected names, so the check depends neither on the demo's
    // contents nor on a C++ ordering of accented letters.
    const std::string esperados = prueba::admin(
        "SELECT string_agg(nombremunicipio, '|' ORDER BY nombremunicipio) FROM centro.municipio WHERE estadoid = 14");
    std::string nombres;
    for (const std::string& n : prueba::columna(cat.grid, 1)) nombres += (nombres.empty() ? "" : "|") + n;
    EXPECT_EQ(nombres, esperados) << "its municipalities by name";
    EXPECT_FALSE(cat.grid->IsEditable());
    // Column 0 holds the id at zero width: hidden from the user, yet still there for finding a row
    // by id.
    EXPECT_EQ(cat.grid->GetColSize(0), 0);
}

TEST_F(MunicipioEditorTest, ANewMunicipalityInCapitalsReachesTheServerTheCacheAndTheGrid) {
    dlgGMunicipios cat(nullptr);
    prueba::eligeTexto(cat.estado, "MORELOS");
    const int antes = gNumMunicipios;
    sesion.enviadas.clear();
    // ExpectDialogo answers Cancel even after a save, so the cache and grid checks below hold
    // without the editor returning OK.
    wxTEST_DIALOG(herramienta(&cat, dlgGMunicipios::kIdNuevo), ExpectDialogo<dlgMunicipio>([&](dlgMunicipio* d) {
                      EXPECT_EQ(d->GetTitle(), "Municipio");
                      EXPECT_TRUE(d->municipio.isNew);
                      EXPECT_EQ(d->municipio.estado, 17);
                      // The é makes the capitals check cover a letter outside ASCII: "san josé
                      // MUN4321" must become "SAN JOSÉ MUN4321".
                      d->nombre->ChangeValue(wxString::FromUTF8("san josé " + marca));
                      herramienta(d, dlgMunicipio::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    const auto altas = prueba::queEmpiezan(sesion.escritas(), "select imunicipioc(");
    ASSERT_EQ(altas.size(), 1u);
    EXPECT_EQ(altas[0], l1(("select imunicipioc(17, 'SAN JOSÉ " + marca + "');").c_str()));
    const int id = std::stoi(municipio("municipioid"));
    EXPECT_EQ(gNumMunicipios, antes + 1);
    ASSERT_EQ(gMapMunicipios.count(id), 1u);
    const int r = prueba::filaCon(cat.grid, 0, wxString::Format("%i", id));
    // Stops here on -1, since `r` is used as a row number from now on.
    ASSERT_GE(r, 0);
    EXPECT_EQ(cat.grid->GetCellValue(r, 1), wxString::FromUTF8("SAN JOSÉ " + marca));

    // Saved again unchanged: no statement, the editor still closes; then renamed in the local catalogue.
    prueba::clic(cat.grid, r);
    sesion.enviadas.clear();
    wxTEST_DIALOG(prueba::dobleClic(cat.grid, r), ExpectDialogo<dlgMunicipio>([&](dlgMunicipio* d) {
                      EXPECT_EQ(d->nombre->GetValue(), wxString::FromUTF8("SAN JOSÉ " + marca));
                      herramienta(d, dlgMunicipio::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    // The prefix has no parenthesis, so it rules out umunicipioc( as well as umunicipio(.
    EXPECT_TRUE(prueba::queEmpiezan(sesion.escritas(), "select umunicipio").empty());
    // Finds the row again by id, since the row number may have changed after the save.
    prueba::clic(cat.grid, prueba::filaCon(cat.grid, 0, wxString::Format("%i", id)));
    wxTEST_DIALOG(herramienta(&cat, dlgGMunicipios::kIdEditar), ExpectDialogo<dlgMunicipio>([&](dlgMunicipio* d) {
                      d->nombre->ChangeValue(wxString::FromUTF8("otro " + marca));
                      d->soloLocal->SetValue(true);
                      herramienta(d, dlgMunicipio::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    // `enviadas` was last cleared before the unchanged save, so the single statement counted here
    // belongs to the rename.
    EXPECT_EQ(prueba::queEmpiezan(sesion.escritas(), "select umunicipio(").size(), 1u);
    EXPECT_EQ(municipio("nombremunicipio"), "OTRO " + marca);
    EXPECT_EQ(gMapMunicipios[id].nombre, "OTRO " + marca) << "the cache entry is replaced";
}

TEST_F(MunicipioEditorTest, AnEmptyNameIsRefusedAndNoSendsNothing) {
    dlgMunicipio d(nullptr, -1, 17);
    sesion.enviadas.clear();
    // Only the error box is expected: a "Registrar ?" question here would fail the test, so the
    // name must be checked before asking.
    wxTEST_DIALOG(herramienta(&d, dlgMunicipio::kIdGuardar), prueba::error("No ha especificado el Nombre del Municipio"));
    d.nombre->ChangeValue(wxString::FromUTF8(marca));
    wxTEST_DIALOG(herramienta(&d, dlgMunicipio::kIdGuardar), prueba::registrar(wxID_NO));
    // Covers both attempts, the empty name and the answer No; only writes count, so reads are
    // allowed.
    EXPECT_TRUE(sesion.escritas().empty());
    EXPECT_EQ(municipio("count(*)"), "0");
}

}  // namespace
