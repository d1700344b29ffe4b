// The company editor, opened from the company list, against the real server: a new company in
// capitals with the postal code of its colonia, an edit, refusals of the record and of the
// server, the question answered No, and the cache.
#include "../PruebaAdmin.h"

#include <unistd.h>

#include "dlgEmpresa.h"
#include "dlgEmpresasGrid.h"

namespace {

using prueba::ExpectDialogo;
using prueba::herramienta;

// Drives the company editor through its tools and, after a save, compares the empresa table, the
// cache (gNumEmpresas, gMapEmpresas) and the list's grid. Companies made here carry a mark with
// the process id in their name, and both lookups and cleanup select by it. The session records
// what is sent to the server, and a test clears that record before an action so that what remains
// belongs to the action. Expected dialogs are listed in the order they open: first the editor,
// then the boxes its save raises.
class EmpresaEditorTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a company saved halfway through a test does not stay
    // on the server.
    void TearDown() override {
        prueba::admin("SET search_path = public, centro; DELETE FROM empresa WHERE nombreempresa LIKE '%" + marca + "%'");
    }
    // Name and address of a company of Cuernavaca, typed in small letters.
    void llena(dlgEmpresa& d) {
        d.nombre->ChangeValue(wxString::FromUTF8("panadería peña " + marca));
        d.calle->ChangeValue("av. morelos");
        d.noExterior->ChangeValue("10-a");
        d.noInterior->ChangeValue("3");
        // State, municipality, colonia, in that order: choosing a state empties the colonias, so a
        // colonia picked earlier would be lost.
        prueba::eligeTexto(d.estado, "MORELOS");
        prueba::eligeTexto(d.municipio, "CUERNAVACA");
        prueba::eligeTexto(d.colonia, "AHUATEPEC");
        d.entreCalles->ChangeValue(wxString::FromUTF8("juárez y hidalgo"));
        d.referencia->ChangeValue("frente al parque");
    }
    std::string empresa(const std::string& columnas) {
        return prueba::admin("SET search_path = public, centro; SELECT " + columnas + " FROM empresa WHERE nombreempresa LIKE '%" +
                             marca + "%'");
    }
    // Capitals and digits, for example EMP4321 for process 4321: LIKE tells case apart, and the
    // mark must still match once the editor has put the name in capitals.
    const std::string marca = "EMP" + std::to_string(getpid());
    prueba::SesionAdmin sesion{"EM", {202}};
};

TEST_F(EmpresaEditorTest, ANewCompanyIsSavedInCapitalsWithItsColoniasPostalCodeAndThenEdited) {
    dlgEmpresasGrid lista(nullptr);
    EXPECT_EQ(lista.GetTitle(), "Empresas");
    const int antes = gNumEmpresas;
    wxTEST_DIALOG(herramienta(&lista, dlgEmpresasGrid::kIdNuevo), ExpectDialogo<dlgEmpresa>([&](dlgEmpresa* d) {
                      EXPECT_EQ(d->GetTitle(), "Empresa");
                      EXPECT_TRUE(d->empresa.isNew);
                      llena(*d);
                      EXPECT_EQ(d->cp->GetValue(), "62140") << "the colonia's postal code";
                      EXPECT_FALSE(d->cp->IsEditable()) << "a postal code is not typed: it would not be kept";
                      herramienta(d, dlgEmpresa::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    // Stops here when the row is missing, because std::stoi below would throw on a text without a
    // number.
    ASSERT_EQ(empresa("count(*)"), "1");
    EXPECT_EQ(empresa("nombreempresa || '|' || calle || '|' || noexterior || '|' || entrecalles || '|' || referencia"),
              "PANADERÍA PEÑA " + marca + "|AV. MORELOS|10-A|JUÁREZ Y HIDALGO|FRENTE AL PARQUE");
    // The ids behind the chosen texts: MORELOS is 17, CUERNAVACA 17007 and AHUATEPEC 67, whose
    // postal code is 62140.
    EXPECT_EQ(empresa("estadoid || ' ' || municipioid || ' ' || coloniaid || ' ' || codigopostal"), "17 17007 67 62140");
    const int id = std::stoi(empresa("empresaid"));
    EXPECT_EQ(gNumEmpresas, antes + 1);
    ASSERT_EQ(gMapEmpresas.count(id), 1u);
    const int r = prueba::filaCon(lista.grid, 0, wxString::Format("%i", id));
    ASSERT_GE(r, 0) << "the list shows it after the editor";
    EXPECT_EQ(lista.grid->GetCellValue(r, 1), wxString::FromUTF8("PANADERÍA PEÑA " + marca));

    prueba::clic(lista.grid, r);
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&lista, dlgEmpresasGrid::kIdEditar), ExpectDialogo<dlgEmpresa>([&](dlgEmpresa* d) {
                      EXPECT_FALSE(d->empresa.isNew);
                      EXPECT_EQ(d->estado->GetValue(), "MORELOS");
                      EXPECT_EQ(d->municipio->GetValue(), "CUERNAVACA");
                      EXPECT_EQ(d->colonia->GetValue(), "AHUATEPEC");
                      EXPECT_EQ(d->cp->GetValue(), "62140");
                      d->calle->ChangeValue("calle nueva");
                      herramienta(d, dlgEmpresa::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    // One uempresa call shows that the save took the update path for the existing id.
    EXPECT_EQ(prueba::queEmpiezan(sesion.escritas(), "select uempresa(").size(), 1u);
    EXPECT_EQ(empresa("calle"), "CALLE NUEVA");
    EXPECT_EQ(gMapEmpresas[id].calle, "CALLE NUEVA") << "the cache entry is replaced";
    // The list reloads the cache from the server, where tests running alongside add companies of
    // their own: the edit itself must not have added one.
    EXPECT_EQ(empresa("count(*)"), "1");
}

TEST_F(EmpresaEditorTest, RefusalsAndNoLeaveTheServerAndTheCacheAsTheyWere) {
    const int antes = gNumEmpresas;
    dlgEmpresa d(nullptr, -1);
    struct Caso {
        const char* mensaje;
        std::function<void()> prepara;
    };
    // The cases share one dialog and build on each other: the first lacks state and colonia and
    // hears about the state, the second adds state and municipality, the third fills the rest and
    // empties the name. Reordering them would change which message comes first.
    const std::vector<Caso> casos = {
        {"No ha especificado el Estado", [&] { d.nombre->ChangeValue("x"); }},
        {"No ha especificado la Colonia",
         [&] {
             prueba::eligeTexto(d.estado, "MORELOS");
             prueba::eligeTexto(d.municipio, "CUERNAVACA");
         }},
        {"No ha especificado el nombre del Empresa",
         [&] {
             llena(d);
             d.nombre->ChangeValue("");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        c.prepara();
        sesion.enviadas.clear();
        wxTEST_DIALOG(herramienta(&d, dlgEmpresa::kIdGuardar), prueba::error(c.mensaje));
        EXPECT_TRUE(sesion.escritas().empty());
    }
    llena(d);
    wxTEST_DIALOG(herramienta(&d, dlgEmpresa::kIdGuardar), prueba::registrar(wxID_NO));
    EXPECT_TRUE(sesion.escritas().empty());

    // Another state after the colonia: the old municipality and colonia go with the new state, and
    // the server refuses them.
    prueba::eligeTexto(d.estado, "JALISCO");
    EXPECT_EQ(d.colonia->GetCount(), 0u) << "the colonias are emptied";
    // The record still holds CUERNAVACA (17007) although the state is now JALISCO. That mismatched
    // pair passes the editor's own checks, so the question appears and the refusal comes from the
    // server.
    EXPECT_EQ(d.empresa.municipio, 17007);
    wxTEST_DIALOG(herramienta(&d, dlgEmpresa::kIdGuardar), prueba::registrar(),
                  prueba::error(L"El municipio no pertenece al estado elegido: elija de nuevo el municipio y la colonia"));
    EXPECT_EQ(sesion.enviadas.back(), "ROLLBACK;");
    EXPECT_EQ(empresa("count(*)"), "0");
    EXPECT_EQ(gNumEmpresas, antes);
}

}  // namespace
