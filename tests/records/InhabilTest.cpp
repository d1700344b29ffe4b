// The common record shape, shown on the non-working day against the real server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Inhabil.h"
#include "Sentencias.h"

namespace {

// Saves non-working days, reads them back through a second record, and checks when a record sends
// nothing, throws or is refused. The setters decide whether modified is raised, and AddNew and
// Update act only on a modified record, while Delete and Select need an id. Saved ids are kept in
// creados for TearDown, which rolls back whatever a refused write left open before it deletes the
// rows.
class InhabilTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::conectarUsuario();
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        gObservadorSentencias = nullptr;
        // The admin deletes run while the user is still connected, so an open transaction could
        // hold locks that block them.
        rollbackTransaction();
        for (int id : creados) prueba::admin("DELETE FROM public.inhabil WHERE id = " + std::to_string(id));
        desconectar();
    }
    Inhabil nuevo(int sucursal, const Fecha& f, const std::string& concepto) {
        Inhabil d;
        // Raised explicitly, so that the later check that AddNew lowers it does not depend on the
        // default.
        d.isNew = true;
        d.SetSucursal(sucursal);
        d.SetFecha(f);
        d.SetConcepto(concepto);
        return d;
    }
    std::vector<std::string> enviadas;
    std::vector<int> creados;
};

TEST_F(InhabilTest, RoundTripsThroughTheServerWithItsFlags) {
    Inhabil d = nuevo(1, Fecha(2031, 1, 1), l1("AÑO NUEVO"));
    d.AddNew();
    creados.push_back(d.id);
    ASSERT_GT(d.id, 0);
    EXPECT_FALSE(d.modified);
    EXPECT_FALSE(d.isNew);

    Inhabil leido;
    leido.id = d.id;
    leido.Select();
    EXPECT_EQ(leido.sucursal, 1);
    EXPECT_EQ(leido.fecha, Fecha(2031, 1, 1));
    EXPECT_EQ(leido.concepto, l1("AÑO NUEVO"));

    leido.SetConcepto(l1("FIN DE AÑO"));
    leido.Update();
    Inhabil otra;
    otra.id = d.id;
    otra.Select();
    EXPECT_EQ(otra.concepto, l1("FIN DE AÑO"));

    otra.Delete();
    EXPECT_FALSE(otra.isNew) << "delete leaves the flags as they were";
    Inhabil borrado;
    borrado.id = d.id;
    borrado.concepto = "SIN CAMBIO";
    borrado.Select();
    EXPECT_TRUE(borrado.isNew);
    EXPECT_EQ(borrado.concepto, "SIN CAMBIO") << "a select that finds nothing leaves the members";
}

TEST_F(InhabilTest, UnchangedRecordsSendNothing) {
    Inhabil d;
    // These are the values a new record already holds, and a setter raises modified only on a real
    // change; the 2031 date further down does raise it.
    d.SetFecha(Fecha(1900, 1, 1));
    d.SetConcepto("");
    d.SetSucursal(0);
    EXPECT_FALSE(d.modified);
    d.AddNew();
    d.Update();
    d.Delete();   // id 0
    d.Select();   // id 0
    EXPECT_TRUE(enviadas.empty());
    d.SetFecha(Fecha(2031, 5, 1));
    EXPECT_TRUE(d.modified);
}

TEST_F(InhabilTest, ValidationThrowsBeforeAnythingIsSent) {
    const struct { int sucursal; const char* concepto; const char* mensaje; } casos[] = {
        {0, "X", "No ha especificado la Sucursal"},
        {0, "", "No ha especificado la Sucursal"},
        {1, "", "No ha especificado el Concepto"},
    };
    for (const auto& c : casos) {
        Inhabil d;
        d.sucursal = c.sucursal;
        d.concepto = c.concepto;
        d.modified = true;
        try {
            d.AddNew();
            ADD_FAILURE() << c.mensaje << " was not thrown";
        } catch (const ErrorZafre& e) {
            EXPECT_STREQ(e.what(), c.mensaje);
        }
    }
    EXPECT_TRUE(enviadas.empty());
    EXPECT_EQ(gNivelTransaccion, 0);
}

// The date equals the default, yet the record is sent because the branch and concept changed. The
// setter cuts the concept from 40 characters to 30 before the statement is built.
TEST_F(InhabilTest, UntouchedDateGoesAs1900AndLongConceptIsCut) {
    Inhabil d = nuevo(1, Fecha(1900, 1, 1), std::string(40, 'C'));
    EXPECT_EQ(d.concepto.size(), Inhabil::kConcepto);
    d.AddNew();
    creados.push_back(d.id);
    ASSERT_GE(enviadas.size(), 2u);
    EXPECT_EQ(enviadas[1], "select iinhabil(1,'1900-01-01','" + std::string(30, 'C') + "');");
}

TEST_F(InhabilTest, ServerRefusalLeavesFlagsForARetry) {
    Inhabil a = nuevo(1, Fecha(2031, 2, 2), "UNO");
    a.AddNew();
    creados.push_back(a.id);
    // Same branch and date as the day just saved, which the server refuses even though the concept
    // differs.
    Inhabil b = nuevo(1, Fecha(2031, 2, 2), "DOS");
    EXPECT_THROW(b.AddNew(), ErrorZafre);
    rollbackTransaction();
    EXPECT_TRUE(b.modified);
    EXPECT_TRUE(b.isNew);
    // No id was assigned, so there is no second row to add to creados.
    EXPECT_EQ(b.id, 0);
}

}  // namespace
