// The authorisation record against the real server: granted under the supervisor's own series
// with the key the server makes, never spent without the payment whose rebate it allows.
#include "Autorizacion.h"
#include "CajaPruebaTest.h"
#include "Sentencias.h"

namespace {

class AutorizacionTest : public ::testing::Test {
protected:
    prueba::Operador supervisor{"AUT", {316}};

    void SetUp() override {
        supervisor.conectar();
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
        caja::consulta("DELETE FROM autorizacion WHERE serie = '" + supervisor.serie + "'");
    }

    Autorizacion nueva(const std::string& motivo) {
        Autorizacion a;
        a.SetSerie(supervisor.serie);
        a.SetFecha(Fecha(2031, 3, 15));
        a.Asigna(a.interesnormal, 150.0);
        a.Asigna(a.permiteretiro, 1);
        a.SetMotivo(motivo);
        a.SetClave("");
        return a;
    }

    std::vector<std::string> enviadas;
};

TEST_F(AutorizacionTest, AnAuthorisationIsGrantedUnderANewKeyAndNotSpentWithoutItsPayment) {
    Autorizacion a = nueva("PRONTO PAGO");
    a.AddNew();
    ASSERT_EQ(enviadas.size(), 3u);
    EXPECT_EQ(enviadas[1], "select * from iautorizacion(0, '" + supervisor.serie +
                               "', '15/03/2031', 150.000000, 0.000000, 1, 'PRONTO PAGO', 0);")
        << "the date goes day first";
    EXPECT_GT(a.autorizacionid, 0);
    EXPECT_FALSE(a.isNew);

    Autorizacion leida;
    leida.autorizacionid = a.autorizacionid;
    leida.Select();
    EXPECT_FALSE(leida.isNew);
    EXPECT_EQ(leida.clave.size(), 8u) << "the key the server made: " << leida.clave;
    EXPECT_EQ(leida.fecha, Fecha(2031, 3, 15));
    EXPECT_DOUBLE_EQ(leida.interesnormal, 150.0);
    EXPECT_EQ(leida.permiteretiro, 1);
    EXPECT_EQ(leida.estatus, 0);
    EXPECT_EQ(leida.motivo, "PRONTO PAGO");

    // The supervisor who grants it does not spend it: only the cash desk's registration does, with
    // the payment it rebates (TransaccionTest; the server's refusals of a key spent alone are in
    // its own tests). It stays unused.
    enviadas.clear();
    try {
        leida.UpdateEstatus();
        ADD_FAILURE() << "spent by the supervisor's module";
    } catch (const ErrorZafre& e) {
        EXPECT_EQ(std::string(e.what()), l1("No tiene acceso a la opción !!! (módulo 301, 312)"));
    }
    EXPECT_EQ(enviadas, (std::vector<std::string>{"BEGIN;", "select * from uautorizacionestatus(" +
                                                                  std::to_string(a.autorizacionid) + ", '" + leida.clave +
                                                                  "');"}))
        << "sent with its key although the record was not changed";
    rollbackTransaction();
    leida.Select();
    EXPECT_EQ(leida.estatus, 0);
    // No dialog removes an authorisation: the server refuses the removal to every user.
    EXPECT_THROW(leida.Delete(), ErrorZafre) << "an authorisation was removed";
    rollbackTransaction();
}

TEST_F(AutorizacionTest, AnIncompleteAuthorisationSendsNothing) {
    const struct {
        const char* nombre;
        std::string serie;
        std::string motivo;
        const char* mensaje;
    } casos[] = {{"sin serie", "", "MOTIVO", "No ha especificado la serie"},
                 {"sin motivo", "X", "", "No ha especificado el motivo"}};
    for (const auto& c : casos) {
        Autorizacion a = nueva(c.motivo);
        a.serie = c.serie;
        enviadas.clear();
        try {
            a.AddNew();
            ADD_FAILURE() << c.nombre << ": accepted";
        } catch (const ErrorZafre& e) {
            EXPECT_STREQ(e.what(), c.mensaje) << c.nombre;
        }
        EXPECT_TRUE(enviadas.empty()) << c.nombre;
    }
}

TEST_F(AutorizacionTest, OnlyTheSupervisorsOwnSeriesGrants) {
    prueba::Operador cajero{"AUC", {312}};
    desconectar();
    cajero.conectar();
    Autorizacion a = nueva("ME AUTORIZO");
    a.SetSerie(cajero.serie);
    try {
        a.AddNew();
        ADD_FAILURE() << "a teller without module 316 granted an authorisation";
    } catch (const ErrorZafre& e) {
        EXPECT_STREQ(e.what(), l1("No tiene permiso para otorgar autorizaciones: pida al administrador el acceso a la "
                                  "opción 316").c_str());
    }
    rollbackTransaction();
    // Another supervisor, who may grant under his own series, not under this one's.
    prueba::Operador otro{"AUO", {312, 316}};
    desconectar();
    otro.conectar();
    a.SetSerie(supervisor.serie);
    try {
        a.AddNew();
        ADD_FAILURE() << "a supervisor granted one under another supervisor's series";
    } catch (const ErrorZafre& e) {
        const std::string mensaje =
            "La serie " + supervisor.serie + " no es la suya: no puede otorgar autorizaciones con la serie de otro usuario";
        EXPECT_EQ(e.what(), mensaje);
    }
    rollbackTransaction();
}

// No dialog removes an authorisation: the server refuses it to the supervisor too, and the
// authorisation stays to be spent or left.
TEST_F(AutorizacionTest, NoUserRemovesAnAuthorisation) {
    Autorizacion a = nueva("SE CANCELA");
    a.AddNew();
    try {
        a.Delete();
        ADD_FAILURE() << "the supervisor removed an authorisation";
    } catch (const ErrorZafre& e) {
        EXPECT_NE(std::string(e.what()).find(l1("No tiene acceso a la opción")), std::string::npos) << e.what();
    }
    rollbackTransaction();
    Autorizacion leida;
    leida.autorizacionid = a.autorizacionid;
    leida.Select();
    EXPECT_FALSE(leida.isNew);
    EXPECT_EQ(leida.motivo, "SE CANCELA");
    enviadas.clear();
    Autorizacion vacia;
    vacia.Delete();
    vacia.Select();
    EXPECT_TRUE(enviadas.empty()) << "id 0 sends nothing";
}

}  // namespace
