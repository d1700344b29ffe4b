// The legal person's file against the real server: only person type 2 offered, the activity by
// its id, the one telephone in telefonoCasa, the address of birth copied from the address, a new
// state that leaves municipality and colonia to be chosen again, the key rules, and reopening.
#include "PruebaClientes.h"

#include "ReglasCliente.h"
#include "dlgClienteMoral.h"

namespace {

using prueba::elige;
using prueba::eligeTexto;
using prueba::herramienta;

// Each test gets a fixture of its own, so the list of sent statements and the mark start afresh
// with the session.
class ExpedienteMoralTest : public ::testing::Test {
protected:
    void llena(dlgClienteMoral& d) { prueba::llenaMoral(d, sesion.marca); }

    prueba::SesionClientes sesion;
};

TEST_F(ExpedienteMoralTest, ANewLegalPersonIsSavedAndReopened) {
    // The id lives outside the block because the first dialog is gone before the second one opens
    // the same client.
    int id = 0;
    {
        dlgClienteMoral d(nullptr, -1);
        EXPECT_EQ(d.GetTitle(), "Expediente Persona Moral");
        ASSERT_EQ(d.tipoPersona->GetCount(), 1u) << "only the legal person";
        EXPECT_EQ(d.tipoPersona->GetString(0), "MORAL");
        EXPECT_TRUE(d.tipoPersona->GetValue().empty()) << "not preset";
        // Building the dialog is what draws the application number, and it may do so just once.
        EXPECT_EQ(prueba::queEmpiezan(sesion.enviadas, "select fnosolicitudsiguiente(").size(), 1u);
        EXPECT_EQ(d.noSolicitud->GetValue(), wxString::Format("%i", d.cliente.noSolicitud));
        llena(d);
        wxTEST_DIALOG(herramienta(&d, dlgClienteMoral::kIdGuardar), prueba::registrar());
        id = d.cliente.id;
    }
    ASSERT_GT(id, 0);
    const int actividad = std::next(gMapOcupaciones.begin(), 2)->first;
    // The columns are joined into one string, and in SQL a NULL in any of them makes the whole
    // result NULL, so a column left unset fails the comparison. State 17 and municipality 17007
    // are read from the birth columns although they belong to the address.
    EXPECT_EQ(sesion.columna(id, "tipopersona || ' ' || ocupacion || ' ' || estadonacimiento || ' ' || "
                                 "municipionacimiento || ' ' || telefonocasa || ' ' || fechanacimiento"),
              "2 " + std::to_string(actividad) + " 17 17007 7773000000 1990-01-01");
    EXPECT_EQ(sesion.columna(id, "razonsocial || '|' || paterno || '|' || materno || '|' || nombre"),
              "PANADERÍA LA ESPIGA, S.A. DE C.V. " + sesion.marca + "|MUÑOZ|O'NEIL|INÉS");

    dlgClienteMoral r(nullptr, prueba::posicionDeCliente(id));
    EXPECT_FALSE(r.sucursal->IsEnabled());
    EXPECT_EQ(r.razonSocial->GetValue(), wxString::FromUTF8("PANADERÍA LA ESPIGA, S.A. DE C.V. ") + sesion.marca);
    EXPECT_EQ(r.actividad->GetValue(), nombreDe(gMapOcupaciones, actividad));
    EXPECT_EQ(r.telefonoCasa->GetValue(), "7773000000");
    EXPECT_EQ(r.colonia->GetValue(), "AHUATEPEC");
    EXPECT_EQ(r.tipoPersona->GetValue(), "MORAL");
    // A saved application can go to status 2 or 4, hence two choices.
    EXPECT_EQ(r.estatus->GetCount(), 2u);

    // Activated: one new key, stored as shown.
    sesion.enviadas.clear();
    // Choosing the status draws the key, before any save; the save must then store that same key
    // and not draw another.
    eligeTexto(r.estatus, descripcionDe(gMapEstatusCliente, 2));
    EXPECT_EQ(prueba::queEmpiezan(sesion.enviadas, "select fclaveclientesiguiente(").size(), 1u);
    const wxString clave = r.clave->GetValue();
    wxTEST_DIALOG(herramienta(&r, dlgClienteMoral::kIdGuardar), prueba::registrar());
    EXPECT_EQ(sesion.columna(id, "clave || ' ' || estatus"), clave.utf8_string() + " 2");
}

TEST_F(ExpedienteMoralTest, ANewStateLeavesMunicipalityAndColoniaToBeChosenAgain) {
    dlgClienteMoral d(nullptr, -1);
    llena(d);
    // The dialog was complete before this choice, so the zeros and empty controls below come from
    // the change of state. Zero in the record means not chosen.
    eligeTexto(d.estado, wxString::FromUTF8("CIUDAD DE MÉXICO"));
    EXPECT_EQ(d.cliente.municipio, 0);
    EXPECT_EQ(d.cliente.colonia, 0);
    EXPECT_EQ(d.cliente.cp, 0);
    EXPECT_TRUE(d.municipio->GetValue().empty());
    EXPECT_TRUE(d.cp->GetValue().empty());
    sesion.enviadas.clear();
    // The address also serves as the place of birth here, so the emptied municipality is reported
    // as the missing municipality of birth.
    wxTEST_DIALOG(herramienta(&d, dlgClienteMoral::kIdGuardar), prueba::error("No ha especificado el Municipio de Nacimiento"));
    EXPECT_TRUE(prueba::escrituras(sesion.enviadas).empty()) << "no address of another state is stored";
    // The id stays 0 until a save succeeds.
    EXPECT_EQ(d.cliente.id, 0);
}

TEST_F(ExpedienteMoralTest, WithoutPersonTypeTheSaveIsRefused) {
    dlgClienteMoral d(nullptr, -1);
    // The promoter is given first so that the person type is the next thing the validation misses.
    eligeTexto(d.promotor, wxString::FromUTF8("ANA LAURA RAMÍREZ OCHOA"));
    wxTEST_DIALOG(herramienta(&d, dlgClienteMoral::kIdGuardar), prueba::error("No ha especificado el Tipo de Persona"));
    eligeTexto(d.estatus, descripcionDe(gMapEstatusCliente, 1));
    // The blank key is a single space and not an empty string, so code that asks whether there is
    // a key has to trim it first.
    EXPECT_EQ(d.clave->GetValue(), " ") << "status 1 blanks the key";
}

}  // namespace
