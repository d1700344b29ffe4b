// The guarantor and collateral editors of a loan: each works on a copy of one entry of its list,
// puts it back under its key (a new one under the number of entries) and marks the loan
// modified only when something changed; the guarantor's client key is looked up on the server
// and a key that names no client is reported.
#include "PruebaAdmin.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>

#include "Prestamo.h"
#include "dlgAval.h"
#include "dlgGarantia.h"

namespace {

using prueba::herramienta;

// Drives the guarantor and collateral dialogs inside a server session and compares what they leave
// in the global lists gMapAvales and gMapGarantias with what was typed. The constructor seeds both
// lists with known entries. A test then opens a dialog on a key, or on -1 for a new entry, saves
// it through its tool and answers the message box that follows. The loan's modified flag is the
// second result, so tests that expect it to stay false or to turn true on a change reset it first.
// The lists are global and outlive a test, which is why the destructor empties them again.
class AvalGarantiaTest : public ::testing::Test {
protected:
    AvalGarantiaTest() {
        // The members declared below are built before this body runs, so the session already
        // exists when the catalogues load.
        loadTiposVivienda();
        loadTiposGarantia();
        gMapAvales.clear();
        gMapGarantias.clear();
        Aval a;
        a.empresaid = 1;
        a.tipoviviendaid = 2;
        a.nombre = "ROSA";
        a.paterno = "PÉREZ";
        a.tienetrabajo = 1;
        a.ingreso = 1500;
        a.observaciones = "SIN NOTAS";
        gMapAvales[0] = a;
        // Two equal entries under 0 and 1 make the count 2, so the next new guarantor has to land
        // under key 2.
        gMapAvales[1] = a;
        Garantia g;
        g.isNew = false;
        g.tipo = 8;
        g.nombrePropietario = "EL ACREDITADO";
        g.valorComercial = 350000;
        g.fechaAvaluo = Fecha(2026, 1, 15);
        g.ultimoAvaluo = Fecha(2026, 6, 30);
        gMapGarantias[0] = g;
    }
    ~AvalGarantiaTest() override {
        gMapAvales.clear();
        gMapGarantias.clear();
    }
    Prestamo prestamo;
    prueba::SesionAdmin sesion{"AG", {501}};
};

TEST_F(AvalGarantiaTest, ANewGuarantorGoesUnderTheCountAndMarksTheLoan) {
    prestamo.modified = false;
    dlgAval d(nullptr, prestamo, -1);
    EXPECT_EQ(d.GetTitle(), "Aval");
    // A new guarantor starts with the first company of the catalogue already shown; the test
    // leaves it alone and expects that company's id to be stored.
    EXPECT_EQ(d.empresa->GetValue(), fromLatin1(gMapEmpresas.begin()->second.nombre));
    d.nombre->ChangeValue(L"josé ñandú");
    // Fills the field with 300 characters; exactly Aval::kObservaciones of them must be stored.
    d.observaciones->ChangeValue(wxString('x', 300));
    prueba::elige(d.tipoVivienda, 0);
    // A thousands comma and a third decimal: the comma is dropped and the amount rounded to cents,
    // 1,234.567 giving 1234.57.
    d.ingreso->ChangeValue("1,234.567");
    d.tieneTrabajo->SetValue(true);
    wxTEST_DIALOG(herramienta(&d, dlgAval::kIdGuardar), prueba::registrar());
    ASSERT_EQ(gMapAvales.size(), 3u);
    const Aval& a = gMapAvales[2];
    // The name was typed in lower case and is stored in capitals, accents and Ñ included, and in
    // Latin-1, so the expected text is converted before comparing.
    EXPECT_EQ(a.nombre, toLatin1(L"JOSÉ ÑANDÚ"));
    EXPECT_EQ(a.empresaid, gMapEmpresas.begin()->first) << "the company stored is the one shown";
    EXPECT_EQ(a.tipoviviendaid, gMapTiposVivienda.begin()->first);
    EXPECT_EQ(a.observaciones.size(), Aval::kObservaciones);
    EXPECT_DOUBLE_EQ(a.ingreso, 1234.57);
    EXPECT_EQ(a.tienetrabajo, 1);
    EXPECT_EQ(a.clienteid, 0);
    EXPECT_TRUE(a.modified);
    EXPECT_TRUE(prestamo.modified);
}

TEST_F(AvalGarantiaTest, AnUnchangedGuarantorLeavesTheLoanAsItWas) {
    prestamo.modified = false;
    dlgAval d(nullptr, prestamo, 1);
    EXPECT_EQ(d.nombre->GetValue(), "ROSA");
    EXPECT_EQ(d.ingreso->GetValue(), "1,500.00");
    EXPECT_TRUE(d.tieneTrabajo->GetValue());
    // The seeded guarantor has no client linked, and that shows as an empty key rather than as 0.
    EXPECT_EQ(d.claveCliente->GetValue(), "");
    wxTEST_DIALOG(herramienta(&d, dlgAval::kIdGuardar), prueba::registrar());
    EXPECT_FALSE(prestamo.modified);
    EXPECT_EQ(gMapAvales.size(), 2u);
    EXPECT_EQ(gMapAvales[1].nombre, "ROSA");
    // The entry's own flag has to stay false as well as the loan's.
    EXPECT_FALSE(gMapAvales[1].modified);
}

TEST_F(AvalGarantiaTest, TheClientKeyLinksTheGuarantorAndAnUnknownKeyIsReported) {
    // Both queries order by id and take the first row, so the key and the id belong to the same
    // client.
    const std::string clave = prueba::admin("SELECT clave FROM centro.cliente ORDER BY id LIMIT 1");
    const int id = std::stoi(prueba::admin("SELECT id FROM centro.cliente ORDER BY id LIMIT 1"));
    dlgAval d(nullptr, prestamo, 0);
    d.claveCliente->ChangeValue("ZZ-NO-EXISTE");
    // The error replaces the save question: the key is checked first, and the dialog stays usable
    // for the second attempt below.
    wxTEST_DIALOG(herramienta(&d, dlgAval::kIdGuardar), prueba::error("No existe un cliente con la clave ZZ-NO-EXISTE"));
    EXPECT_EQ(gMapAvales[0].clienteid, 0) << "the list is untouched";

    // Typed in lower case, so finding the client shows that the lookup does not depend on the case
    // typed.
    d.claveCliente->ChangeValue(wxString::FromUTF8(clave).Lower());
    herramienta(&d, dlgAval::kIdBuscaCliente);
    // The seeded surname PÉREZ must have been replaced by the one the server holds for the client
    // found.
    EXPECT_EQ(d.paterno->GetValue(),
              wxString::FromUTF8(prueba::admin("SELECT paterno FROM centro.cliente WHERE id = " + std::to_string(id))));
    wxTEST_DIALOG(herramienta(&d, dlgAval::kIdGuardar), prueba::registrar());
    EXPECT_EQ(gMapAvales[0].clienteid, id);
    EXPECT_TRUE(prestamo.modified);

    // Only the id is kept in the entry, so a second dialog on it has to get the key back from that
    // id.
    dlgAval otra(nullptr, prestamo, 0);
    EXPECT_EQ(otra.claveCliente->GetValue(), wxString::FromUTF8(clave)) << "the key looked up by the client's id";
}

TEST_F(AvalGarantiaTest, CollateralGoesBackUnderItsKey) {
    prestamo.modified = false;
    {
        // The third argument is the client whose contracts are offered, the fourth the key of the
        // entry.
        dlgGarantia d(nullptr, prestamo, 1, 0);
        EXPECT_EQ(d.GetTitle(), "Garantia");
        EXPECT_EQ(d.nombrePropietario->GetValue(), "EL ACREDITADO");
        EXPECT_EQ(d.valorComercial->GetValue(), "350,000.00");
        EXPECT_TRUE(d.fechaAvaluo->GetValue().IsSameDate(wxDateTime(15, wxDateTime::Jan, 2026)));
        wxTEST_DIALOG(herramienta(&d, dlgGarantia::kIdGuardar), prueba::registrar());
        EXPECT_FALSE(prestamo.modified) << "nothing changed";
        EXPECT_EQ(gMapGarantias.size(), 1u);
    }
    // With one entry in the list, the new one made through -1 goes under key 1.
    dlgGarantia d(nullptr, prestamo, 1, -1);
    // Trailing blanks in both texts: the owner's name is stored trimmed, while the car's make
    // keeps its blank.
    d.nombrePropietario->ChangeValue("CASA   ");
    d.marcaAuto->ChangeValue("NISSAN ");
    // posicionDe turns the type's id into its row in the combo box, since the two need not match.
    prueba::elige(d.tipo, posicionDe(gMapTiposGarantia, 7));
    EXPECT_FALSE(d.nombrePropietario->IsEditable()) << "a vehicle: the property is read-only";
    EXPECT_TRUE(d.marcaAuto->IsEditable());
    EXPECT_FALSE(d.contrato->IsEnabled());
    // Text that is not a plain number is read up to where its digits end: 12abc gives 12, and the
    // blank before -3 is skipped.
    d.tipoAuto->ChangeValue("12abc");
    d.modeloAuto->ChangeValue(" -3");
    wxTEST_DIALOG(herramienta(&d, dlgGarantia::kIdGuardar), prueba::registrar());
    ASSERT_EQ(gMapGarantias.size(), 2u);
    const Garantia& g = gMapGarantias[1];
    EXPECT_EQ(g.tipo, 7);
    EXPECT_EQ(g.nombrePropietario, "CASA");
    EXPECT_EQ(g.marcaAuto, "NISSAN ");
    EXPECT_EQ(g.tipoAuto, 12);
    EXPECT_EQ(g.modeloAuto, -3);
    // The appraisal date was not touched, so a new entry keeps the current day it opened with.
    EXPECT_EQ(g.fechaAvaluo.texto(), Fecha::Today().texto());
    EXPECT_TRUE(prestamo.modified);
}

// A collateral tied to a contract keeps the contract of the entry chosen, by its own id.
TEST_F(AvalGarantiaTest, TheContractChosenIsKeptByItsOwnId) {
    // Two contracts are needed because with a single one the row chosen could not be told from a
    // default first row.
    const std::string cliente = prueba::admin(
        "SELECT clienteid FROM centro.contrato GROUP BY clienteid HAVING count(*) >= 2 ORDER BY clienteid LIMIT 1");
    ASSERT_FALSE(cliente.empty()) << "the demo branch has a client with two contracts";
    // OFFSET 1 skips the lowest contract id, so this is the second one, matching row 1 of the
    // combo box chosen below.
    const std::string segundo = prueba::admin("SELECT contratoid FROM centro.contrato WHERE clienteid = " + cliente +
                                              " ORDER BY contratoid OFFSET 1 LIMIT 1");
    dlgGarantia d(nullptr, prestamo, std::stol(cliente), -1);
    ASSERT_GE(d.contrato->GetCount(), 2u);
    prueba::elige(d.tipo, posicionDe(gMapTiposGarantia, 2));
    EXPECT_TRUE(d.contrato->IsEnabled()) << "a liquid guarantee names its contract";
    prueba::elige(d.contrato, 1);
    wxTEST_DIALOG(herramienta(&d, dlgGarantia::kIdGuardar), prueba::registrar());
    ASSERT_EQ(gMapGarantias.size(), 2u);
    // The value stored has to be the contract's id, not the row number 1 under which it was
    // picked.
    EXPECT_EQ(gMapGarantias[1].contrato, std::stoi(segundo));
}

}  // namespace
