// The prevention parameters against the real server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "ParametroPLD.h"
#include "Sentencias.h"

namespace {

// Checks that a ParametroPLD written with AddNew and changed with Update reads back from the
// database as expected, and that a record without its claveOrgano is refused before any statement
// goes out. SetUp connects first and only then starts collecting statements in enviadas. The ids a
// test puts in creados are deleted in TearDown through the administrator, after the test's own
// session is closed, so that session can hold no lock on those rows.
class ParametroPLDTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::conectarUsuario();
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        // Detached before the rollback and the disconnect, so neither is reported to enviadas.
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
        for (int id : creados) prueba::admin("DELETE FROM public.parametropld WHERE id = " + std::to_string(id));
    }
    std::vector<std::string> enviadas;
    std::vector<int> creados;
};

TEST_F(ParametroPLDTest, ParametersWithEmptyAgentFieldsRoundTrip) {
    ParametroPLD p;
    EXPECT_FALSE(p.isNew);
    p.SetClaveOrgano("ORG-PRUEBA");
    p.montoUSD = 10000;
    p.AddNew();
    // Noted before the assertions, since a failing ASSERT leaves the test and the row would stay
    // behind.
    creados.push_back(p.id);
    ASSERT_GT(p.id, 0);
    ASSERT_GE(enviadas.size(), 2u);
    EXPECT_EQ(enviadas[1], "select * from iparametropld( 'ORG-PRUEBA', '', '', '', '', '', 10000.000000,  '');");

    p.SetNombreAgente(l1("JOSÉ ÁNGEL DE LA CRUZ Y MONTES DE OCA DEL VALLE"));
    p.SetRfcAgente("CUMJ800101AB1XYZ");
    // The third decimal is there to be rounded: 7500.555 is sent and 7500.56 is read back.
    p.montoUSD = 7500.555;
    p.modified = true;
    p.Update();

    ejecutar(sqlf("select * from sparametropld(%i);", p.id));
    ParametroPLD leido;
    leido.FromRow(0);
    gResultado.clear();
    EXPECT_EQ(leido.id, p.id);
    EXPECT_EQ(leido.claveOrgano, "ORG-PRUEBA");
    EXPECT_EQ(leido.nombreAgente, l1("JOSÉ ÁNGEL DE LA CRUZ Y MONTES DE OCA DEL VALLE"))
        << "the agent's name keeps more than 40 characters";
    EXPECT_EQ(leido.rfcAgente, "CUMJ800101AB1XYZ");
    EXPECT_EQ(leido.montoUSD, 7500.56);
    EXPECT_FALSE(leido.modified);
}

TEST_F(ParametroPLDTest, TheSupervisorsKeyIsRequired) {
    ParametroPLD p;
    p.SetNombreAgente("ALGUIEN");
    // Pass 0 goes through AddNew and pass 1 through Update; both must give the same message.
    for (int intento = 0; intento < 2; ++intento) {
        try {
            intento == 0 ? p.AddNew() : p.Update();
            ADD_FAILURE() << "no key was accepted";
        } catch (const ErrorZafre& e) {
            EXPECT_STREQ(e.what(), "No ha especificado la clave del organismo");
        }
    }
    EXPECT_TRUE(enviadas.empty());

    ParametroPLD inexistente;
    // The key is set here, so the refusal can only come from the id that matches no row.
    inexistente.id = 0;
    inexistente.SetClaveOrgano("X");
    EXPECT_THROW(inexistente.Update(), ErrorZafre) << "updating parameters that do not exist";
}

}  // namespace
