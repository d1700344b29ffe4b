// A client's risk level against the real server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "ClientePLD.h"
#include "Sentencias.h"

namespace {

// Checks that a client's risk level can be saved, read and updated, and that incomplete records
// are stopped before reaching the server. SetUp inserts a client of the test's own as
// administrator, since the level must belong to one, then connects as the user and records the
// statements sent. TearDown stops the recording, closes the session and removes the risk level
// before the client it refers to.
class ClientePLDTest : public ::testing::Test {
protected:
    void SetUp() override {
        cliente = std::stoi(prueba::admin(
            "INSERT INTO centro.cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, "
            "estatus, nombre, paterno) VALUES (1, 'PRU', 1, 1, 1, 1, 1, 'RIESGO', 'DE PRUEBA') RETURNING id"));
        prueba::conectarUsuario();
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
        const std::string n = std::to_string(cliente);
        prueba::admin("DELETE FROM centro.clientepld WHERE cliente = " + n + "; DELETE FROM centro.cliente WHERE id = " + n);
    }
    int cliente = 0;
    std::vector<std::string> enviadas;
};

TEST_F(ClientePLDTest, ARiskLevelRoundTripsTracedWithoutPrefix) {
    // Output is captured from here on, before the first save, so the text examined later holds the
    // trace of the insert, the selects and the update.
    prueba::CapturaSalida salida;
    ClientePLD p;
    p.cliente = cliente;
    p.nivelRiesgo = 2;
    p.modified = true;
    p.AddNew();
    ASSERT_GT(p.id, 0);
    EXPECT_FALSE(p.isNew);

    ClientePLD leido;
    leido.id = p.id;
    leido.Select();
    EXPECT_EQ(leido.cliente, cliente);
    EXPECT_EQ(leido.nivelRiesgo, 2);
    EXPECT_FALSE(leido.isNew);

    leido.nivelRiesgo = 3;
    leido.modified = true;
    leido.Update();
    ClientePLD otra;
    otra.id = p.id;
    otra.Select();
    EXPECT_EQ(otra.nivelRiesgo, 3);

    const std::string traza = salida.texto();
    // The line break before select shows that the statement starts its line, with nothing in front
    // of it.
    EXPECT_NE(traza.find("\nselect uclientepld("), std::string::npos) << traza;
    EXPECT_EQ(traza.find("query "), std::string::npos) << traza;

    ClientePLD segundo;
    segundo.cliente = cliente;
    segundo.nivelRiesgo = 1;
    segundo.modified = true;
    EXPECT_THROW(segundo.AddNew(), ErrorZafre) << "one level per client";
    rollbackTransaction();
    EXPECT_TRUE(segundo.isNew);
}

TEST_F(ClientePLDTest, TheClientIsCheckedFirstAndNothingIsSent) {
    // The first row lacks both values and expects the message about the client, which fixes the
    // order of the checks.
    const struct { int cliente; int nivel; const char* mensaje; } casos[] = {
        {0, 0, "No ha especificado la clave"},
        {5, 0, "No ha especificado el nivel de riesgo"},
    };
    for (const auto& c : casos) {
        ClientePLD p;
        p.cliente = c.cliente;
        p.nivelRiesgo = c.nivel;
        p.modified = true;
        // The same record goes through AddNew and then Update, as both must refuse it with the
        // same message.
        for (int intento = 0; intento < 2; ++intento) {
            try {
                intento == 0 ? p.AddNew() : p.Update();
                ADD_FAILURE() << c.mensaje << " was not thrown";
            } catch (const ErrorZafre& e) {
                EXPECT_STREQ(e.what(), c.mensaje);
            }
        }
    }
    ClientePLD sinId;
    sinId.Select();
    EXPECT_TRUE(enviadas.empty());

    ClientePLD inexistente;
    // This select does reach the server, unlike the one with id 0 above. Finding no row marks the
    // record as new and leaves its client at 7.
    inexistente.id = 999999999;
    inexistente.cliente = 7;
    inexistente.Select();
    EXPECT_TRUE(inexistente.isNew);
    EXPECT_EQ(inexistente.cliente, 7);
}

}  // namespace
