// Borrower groups and their members against the real server: round trips, validation, untraced
// statements, and a group written together with its members in one transaction.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Grupo.h"
#include "Integrante.h"
#include "Sentencias.h"

namespace {

// Writes borrower groups and their members to the server and reads them back, either through a
// second record or through prueba::admin. SetUp creates two clients for the members to point at,
// and TearDown removes the groups by the name prefix of this process and then the clients. Tests
// that save a group with members open an outer transaction, call AddNew on the group to get its
// id, and then save the members with that id. The statements collected in enviadas show how many
// transactions really reached the server and what was sent last.
class GrupoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two clients, because the full group needs a different one for each of its members.
        for (int i = 0; i < 2; ++i)
            clientes.push_back(std::stoi(prueba::admin(
                "INSERT INTO centro.cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, "
                "estatus, nombre, paterno) VALUES (1, 'PRU', 1, 1, 1, 1, 1, 'INTEGRANTE', 'DE PRUEBA') RETURNING id")));
        prueba::conectarUsuario();
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
        // Groups go before clients, since a member row names both.
        prueba::admin("DELETE FROM centro.grupo WHERE nombre LIKE '" + nombre("") + "%'");
        for (int id : clientes) prueba::admin("DELETE FROM centro.cliente WHERE id = " + std::to_string(id));
    }
    // Group names of this process (ctest runs tests in parallel processes).
    std::string nombre(const std::string& resto) { return "PRUEBA " + std::to_string(getpid()) + resto; }
    // Only the setters raise modified, and AddNew depends on it; sucursal and integrantes are
    // plain assignments. The 2 in integrantes is just a stored number, and no member rows have to
    // exist for it.
    Grupo nuevo(const std::string& resto) {
        Grupo g;
        g.sucursal = 1;
        g.SetNombre(nombre(resto));
        g.SetHoraPago("10:30");
        g.integrantes = 2;
        return g;
    }
    // Every member is assigned directly, so modified is raised by hand; otherwise AddNew would
    // have nothing to send.
    Integrante miembro(int cliente, int grupo, int numero, bool activo) {
        Integrante i;
        i.cliente = cliente;
        i.grupo = grupo;
        i.numero = numero;
        i.activo = activo;
        i.modified = true;
        return i;
    }
    // Counts whole statements that match exactly, so the text must include its semicolon, as in
    // "COMMIT;".
    int cuenta(const std::string& texto) {
        return static_cast<int>(std::count(enviadas.begin(), enviadas.end(), texto));
    }

    std::vector<int> clientes;
    std::vector<std::string> enviadas;
};

TEST_F(GrupoTest, AGroupRoundTripsWithoutTraceLines) {
    // Starts capturing before the first write, so that the check at the end covers the output of
    // every group statement in this test.
    prueba::CapturaSalida salida;
    Grupo g = nuevo(l1(" LA MAÑANA"));
    g.AddNew();
    ASSERT_GT(g.id, 0);
    EXPECT_FALSE(g.modified);
    EXPECT_FALSE(g.isNew);

    Grupo leido;
    leido.id = g.id;
    leido.Select();
    EXPECT_FALSE(leido.isNew);
    EXPECT_EQ(leido.sucursal, 1);
    EXPECT_EQ(leido.nombre, nombre(l1(" LA MAÑANA")));
    EXPECT_EQ(leido.integrantes, 2);
    EXPECT_EQ(leido.horaPago, "10:30");

    leido.SetHoraPago("17:00");
    leido.integrantes = 5;
    leido.Update();
    Grupo otra;
    otra.id = g.id;
    otra.Select();
    EXPECT_EQ(otra.horaPago, "17:00");
    EXPECT_EQ(otra.integrantes, 5);

    // No dialog deletes a group: the server refuses it to every user, the group stays.
    EXPECT_THROW(otra.Delete(), ErrorZafre) << "a group deleted by hand";
    // The refused delete leaves a transaction open; it is closed before the row is looked up and
    // removed from outside.
    rollbackTransaction();
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM centro.grupo WHERE id = " + std::to_string(g.id)), "1");

    // A group gone leaves the record as it was.
    prueba::admin("DELETE FROM centro.grupo WHERE id = " + std::to_string(g.id));
    Grupo borrado;
    borrado.id = g.id;
    borrado.nombre = "SIN CAMBIO";
    // Lowered so that the Select below can be seen raising it.
    borrado.isNew = false;
    borrado.Select();
    EXPECT_TRUE(borrado.isNew);
    EXPECT_EQ(borrado.nombre, "SIN CAMBIO");
    EXPECT_EQ(salida.texto(), "") << "group statements are not traced";
    // Statements were observed, so the empty output is not due to nothing having been sent.
    EXPECT_FALSE(enviadas.empty());
}

TEST_F(GrupoTest, ValidationComesBeforeAnythingIsSent) {
    const struct { int sucursal; const char* nombre; const char* hora; const char* mensaje; } casos[] = {
        {0, "X", "10:00", "No ha especificado la Sucursal"},
        {1, "", "10:00", "No ha especificado el Nombre del Grupo"},
        {1, "X", "", "No ha especificado la Hora de Pago"},
    };
    for (const auto& c : casos) {
        Grupo g;
        g.sucursal = c.sucursal;
        g.nombre = c.nombre;
        g.horaPago = c.hora;
        // Direct assignment does not raise the flag, and an unmodified group would skip validation
        // altogether.
        g.modified = true;
        try {
            g.AddNew();
            ADD_FAILURE() << c.mensaje << " was not thrown";
        } catch (const ErrorZafre& e) {
            EXPECT_STREQ(e.what(), c.mensaje);
        }
    }
    // Delete and Select stop at id 0, and AddNew stops because modified was never raised.
    Grupo sinCambios;
    sinCambios.id = 0;
    sinCambios.Delete();
    sinCambios.Select();
    sinCambios.AddNew();
    EXPECT_TRUE(enviadas.empty());
    EXPECT_EQ(gNivelTransaccion, 0);
}

// The outer beginTransaction makes the ones inside each AddNew nest, so only the outermost pair
// reaches the server: three records are written, yet there is one BEGIN and one COMMIT.
TEST_F(GrupoTest, TheGroupAndItsMembersAreCommittedTogether) {
    beginTransaction();
    Grupo g = nuevo(" COMPLETO");
    g.AddNew();
    // Needs g.id, which the group's AddNew has just filled in; a member built earlier would carry
    // no group.
    Integrante a = miembro(clientes[0], g.id, 1, true);
    Integrante b = miembro(clientes[1], g.id, 2, true);
    a.AddNew();
    b.AddNew();
    EXPECT_EQ(cuenta("COMMIT;"), 0) << "nothing is committed before the whole group is written";
    commitTransaction();
    EXPECT_EQ(cuenta("BEGIN;"), 1);
    EXPECT_EQ(cuenta("COMMIT;"), 1);

    ASSERT_GT(a.id, 0);
    // One client:number:active triple for each member, in number order; clients 501 and 502 would
    // give "501:1:1,502:2:1".
    EXPECT_EQ(prueba::admin("SELECT string_agg(cliente || ':' || numero || ':' || activo, ',' ORDER BY numero) "
                            "FROM centro.integrante WHERE grupo = " + std::to_string(g.id)),
              std::to_string(clientes[0]) + ":1:1," + std::to_string(clientes[1]) + ":2:1");

    // A member is taken out: it keeps its number.
    b.activo = false;
    b.modified = true;
    b.Update();
    EXPECT_EQ(prueba::admin("SELECT activo FROM centro.integrante WHERE id = " + std::to_string(b.id)), "0");
}

// The group and its first member are already written when the second member fails, so the rollback
// has to undo rows that the server had accepted.
TEST_F(GrupoTest, AMemberTheServerRefusesTakesTheWholeGroupBack) {
    beginTransaction();
    Grupo g = nuevo(" FALLIDO");
    g.AddNew();
    Integrante a = miembro(clientes[0], g.id, 1, true);
    a.AddNew();
    Integrante sinCliente = miembro(0, g.id, 2, true);
    try {
        sinCliente.AddNew();
        ADD_FAILURE() << "a member without client was accepted";
    } catch (const ErrorZafre& e) {
        EXPECT_STREQ(e.what(), "No ha especificado el cliente del integrante");
    }
    // Read before the rollback, which would add a statement of its own at the end. The closing 1
    // is activo sent as a number.
    EXPECT_EQ(enviadas.back(), "select iintegrante(0, " + std::to_string(g.id) + ", 2, 1);")
        << "the member is sent unchanged: the server decides";
    rollbackTransaction();
    EXPECT_TRUE(sinCliente.modified);
    // g.id still holds the number it was given, although the row behind it is gone.
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM centro.grupo WHERE id = " + std::to_string(g.id)), "0");
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM centro.integrante WHERE grupo = " + std::to_string(g.id)), "0");
}

// The fifth column must be exactly "1": "11" rules out a test of the first character only, and "t"
// rules out the server's boolean text. The literal 10 in the fourth column must land in numero.
TEST_F(GrupoTest, AMemberIsActiveOnlyWhenTheColumnReadsOne) {
    const struct { const char* texto; bool activo; } casos[] = {{"1", true}, {"0", false}, {"", false}, {"11", false},
                                                                {"t", false}};
    for (const auto& c : casos) {
        ejecutar(std::string("SELECT 7, 8, 9, 10, '") + c.texto + "'");
        Integrante i;
        i.modified = true;
        i.FromRow(0);
        EXPECT_EQ(i.activo, c.activo) << c.texto;
        EXPECT_EQ(i.numero, 10);
        EXPECT_FALSE(i.modified);
        EXPECT_FALSE(i.isNew);
    }
}

}  // namespace
