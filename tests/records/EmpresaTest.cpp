// The company record against the real server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Empresa.h"
#include "Sentencias.h"

namespace {

// Saves company records through AddNew, Update and Delete and compares them with what a freshly
// built Empresa reads back through Select or FromRow. The observer collects the SQL sent on the
// user's connection in enviadas, so a test can check a statement's exact text or that nothing was
// sent. Records stop at id 0, at a lowered modified flag or at failed validation, and the later
// tests check each of these stops. Saved ids go into creadas, and TearDown deletes those rows
// through prueba::admin after the user has disconnected.
class EmpresaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // min() gives one id even if several colonias share the name; stoi throws when the answer
        // is not a number, so the setup fails before a test runs.
        colonia = std::stoi(prueba::admin(
            "SELECT min(coloniaid) FROM centro.colonia WHERE municipioid = 17007 AND nombrecolonia = 'CENTRO'"));
        prueba::conectarUsuario();
        // Attached after connecting, so the indexes into enviadas count only what the test itself
        // sends.
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        // Detached first: the pointer is global, while enviadas ends with the fixture.
        gObservadorSentencias = nullptr;
        // A refused write leaves its transaction open, so it is rolled back before the rows are
        // deleted from outside this connection.
        rollbackTransaction();
        desconectar();
        for (int id : creadas) prueba::admin("DELETE FROM centro.empresa WHERE empresaid = " + std::to_string(id));
    }
    // An unsaved company that passes validation. It is filled through the setters, which raise
    // modified; without that flag AddNew would send nothing.
    Empresa nueva() {
        Empresa e;
        e.SetEstado(17);
        e.SetMunicipio(17007);
        e.SetColonia(colonia);
        e.SetCp(62000);
        e.SetNombre(l1("CARPINTERÍA EL ROBLE"));
        e.SetCalle(l1("CALLE HIDALGO"));
        e.SetNoExterior("14");
        e.SetNoInterior("B");
        e.SetEntreCalles(l1("GALEANA Y NO REELECCIÓN"));
        e.SetReferencia(l1("PORTÓN CAFÉ"));
        return e;
    }
    int colonia = 0;
    std::vector<std::string> enviadas;
    // Filled right after AddNew and before the assertions, so a failed ASSERT still leaves the row
    // to be deleted.
    std::vector<int> creadas;
};

TEST_F(EmpresaTest, RoundTripsThroughTheServerWithItsFlags) {
    Empresa e = nueva();
    e.AddNew();
    creadas.push_back(e.id);
    ASSERT_GT(e.id, 0);
    EXPECT_FALSE(e.modified);
    EXPECT_FALSE(e.isNew);
    const std::string c = std::to_string(colonia);
    // Index 1, because one statement goes out ahead of the insert.
    EXPECT_EQ(enviadas[1], l1("select iempresa(17, 17007, ") + c +
                               l1(", 'CARPINTERÍA EL ROBLE', 'CALLE HIDALGO', '14', 'B', 'GALEANA Y NO REELECCIÓN', "
                                  "'PORTÓN CAFÉ', 62000);"));

    Empresa leida;
    leida.id = e.id;
    leida.Select();
    EXPECT_FALSE(leida.isNew);
    EXPECT_EQ(leida.estado, 17);
    EXPECT_EQ(leida.municipio, 17007);
    EXPECT_EQ(leida.colonia, colonia);
    EXPECT_EQ(leida.nombre, l1("CARPINTERÍA EL ROBLE"));
    EXPECT_EQ(leida.calle, "CALLE HIDALGO");
    EXPECT_EQ(leida.noExterior, "14");
    EXPECT_EQ(leida.noInterior, "B");
    EXPECT_EQ(leida.entreCalles, l1("GALEANA Y NO REELECCIÓN"));
    EXPECT_EQ(leida.referencia, l1("PORTÓN CAFÉ"));
    EXPECT_EQ(leida.cp, 62000);

    enviadas.clear();
    leida.SetNoInterior("");
    leida.SetReferencia(l1("JUNTO A LA FARMACIA"));
    leida.Update();
    // Compared character by character: the update has two spaces before the postal code where the
    // insert has one, and the emptied interior number goes as ''.
    EXPECT_EQ(enviadas[1], "select uempresa(" + std::to_string(e.id) + ", 17, 17007, " + c +
                               l1(", 'CARPINTERÍA EL ROBLE', 'CALLE HIDALGO', '14', '', 'GALEANA Y NO REELECCIÓN', "
                                  "'JUNTO A LA FARMACIA',  62000);"));
    Empresa otra;
    otra.id = e.id;
    otra.Select();
    EXPECT_EQ(otra.noInterior, "");
    EXPECT_EQ(otra.referencia, "JUNTO A LA FARMACIA");

    otra.Delete();
    EXPECT_FALSE(otra.isNew) << "a delete leaves the flags as they were";
    Empresa borrada;
    borrada.id = e.id;
    borrada.nombre = "SIN CAMBIO";
    // Lowered by hand so that Select can be seen raising it when the row is gone.
    borrada.isNew = false;
    borrada.Select();
    EXPECT_TRUE(borrada.isNew);
    EXPECT_EQ(borrada.nombre, "SIN CAMBIO") << "a select that finds nothing leaves the members";
}

TEST_F(EmpresaTest, TheCacheLoaderReadsEveryCompany) {
    Empresa e = nueva();
    e.AddNew();
    creadas.push_back(e.id);
    ejecutar("select * from sempresa(null);");
    Empresa encontrada;
    for (int i = 0; i < gResultado.rows(); ++i) {
        Empresa r;
        // Raised so that FromRow has something to reset.
        r.modified = true;
        r.FromRow(i);
        EXPECT_FALSE(r.modified);
        EXPECT_FALSE(r.isNew);
        if (r.id == e.id) encontrada = r;
    }
    gResultado.clear();
    // If the loop never met the id, encontrada is still a default record and this comparison
    // fails.
    EXPECT_EQ(encontrada.nombre, e.nombre);
    EXPECT_EQ(encontrada.cp, 62000);
}

TEST_F(EmpresaTest, ValidationThrowsBeforeAnythingIsSent) {
    // Each case lacks exactly one value, so the message shows which check fired.
    const struct { int estado, municipio, colonia; const char *nombre, *calle, *noExterior, *mensaje; } casos[] = {
        {0, 17007, 1, "X", "X", "1", "No ha especificado el Estado"},
        {17, 0, 1, "X", "X", "1", "No ha especificado el Municipio"},
        {17, 17007, 0, "X", "X", "1", "No ha especificado la Colonia"},
        {17, 17007, 1, "", "X", "1", "No ha especificado el nombre del Empresa"},
        {17, 17007, 1, "X", "", "1", "No ha especificado la Calle"},
        {17, 17007, 1, "X", "X", "", "No ha especificado el No. Exterior"},
    };
    for (const auto& c : casos) {
        Empresa e;
        e.estado = c.estado;
        e.municipio = c.municipio;
        e.colonia = c.colonia;
        e.nombre = c.nombre;
        e.calle = c.calle;
        e.noExterior = c.noExterior;
        // The members are assigned directly, which leaves modified alone; unless it is raised
        // here, both writes would return before validating.
        e.modified = true;
        for (auto escribe : {&Empresa::AddNew, &Empresa::Update}) {
            try {
                (e.*escribe)();
                ADD_FAILURE() << c.mensaje << " was not thrown";
            } catch (const ErrorZafre& error) {
                EXPECT_STREQ(error.what(), c.mensaje);
            }
        }
    }
    EXPECT_TRUE(enviadas.empty());
    // Level 0 shows that validation throws before a transaction is opened.
    EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(EmpresaTest, UnsavedOrUnchangedCompaniesSendNothing) {
    Empresa e;
    e.modified = true;
    e.Delete();   // id 0
    e.Select();   // id 0
    EXPECT_TRUE(e.modified) << "a delete does not touch the flags";
    Empresa sinCambios = nueva();
    // The setters in nueva raised the flag, so it is lowered to make a complete record count as
    // unchanged.
    sinCambios.modified = false;
    sinCambios.AddNew();
    sinCambios.Update();
    EXPECT_TRUE(enviadas.empty());
}

// The setters cut the text before it is sent: 150 characters become 100, 90 become 80, and the
// eleven digits lose their last one.
TEST_F(EmpresaTest, LongTextsAreCutAtTheirWidths) {
    Empresa e = nueva();
    e.SetNombre(std::string(150, 'N'));
    e.SetCalle(std::string(90, 'C'));
    e.SetNoExterior("12345678901");
    e.SetReferencia(std::string(81, 'R'));
    EXPECT_EQ(e.nombre.size(), Empresa::kNombre);
    EXPECT_EQ(e.calle.size(), Empresa::kCalle);
    EXPECT_EQ(e.noExterior, "1234567890");
    EXPECT_EQ(e.referencia.size(), Empresa::kReferencia);
    e.AddNew();
    creadas.push_back(e.id);
    Empresa leida;
    leida.id = e.id;
    leida.Select();
    EXPECT_EQ(leida.nombre, std::string(100, 'N'));
    EXPECT_EQ(leida.calle, std::string(80, 'C'));
    EXPECT_EQ(leida.noExterior, "1234567890");
}

TEST_F(EmpresaTest, ServerRefusesAnAddressThatDoesNotHoldTogether) {
    Empresa e = nueva();
    // SetEstado leaves the municipality and colonia in place, so state 15 is sent with
    // municipality 17007, which belongs to state 17.
    e.SetEstado(15);  // another state chosen after the municipality and colonia
    try {
        e.AddNew();
        ADD_FAILURE() << "a municipality of another state was accepted";
    } catch (const ErrorZafre& error) {
        EXPECT_EQ(std::string(error.what()),
                  "El municipio no pertenece al estado elegido: elija de nuevo el municipio y la colonia");
    }
    rollbackTransaction();
    // The flags and the id are unchanged after the refusal, so the same record can be corrected
    // and saved again.
    EXPECT_TRUE(e.modified);
    EXPECT_TRUE(e.isNew);
    EXPECT_EQ(e.id, 0);
}

}  // namespace
