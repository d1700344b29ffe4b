// The notice board against the real server: a notice's round trip, its validation order, its
// untouched validity date, and the current notices the cash desk shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Sentencias.h"
#include "Tablon.h"
#include "SeriePrueba.h"

namespace {

// Each test writes notices for a client of its own. The administrator creates that client and
// later removes it, while the notices go through the session of an ordinary user.
class TablonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The client comes first, because every notice built by `aviso` carries its id.
        cliente = std::stoi(prueba::admin(
            "INSERT INTO centro.cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, "
            "estatus, nombre, paterno) VALUES (1, 'PRU', 1, 1, 1, 1, 1, 'AVISADO', 'DE PRUEBA') RETURNING id"));
        prueba::conectarUsuario();
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
        const std::string n = std::to_string(cliente);
        // Notices go before the client they belong to.
        prueba::admin("DELETE FROM centro.tablon WHERE cliente = " + n + "; DELETE FROM centro.cliente WHERE id = " + n);
    }
    Tablon aviso(const std::string& texto, int vigencia, const Fecha& desde, const Fecha& hasta) {
        Tablon t;
        t.sucursal = 1;
        t.SetSerie(prueba::serieUsuario());
        t.cliente = cliente;
        t.SetFecha(desde);
        t.SetTexto(texto);
        t.vigencia = vigencia;
        t.SetFechaVigencia(hasta);
        return t;
    }
    // The texts the server holds current for the client: in force and not past their expiry today.
    // The global result is emptied once copied, so no later read finds these rows.
    std::vector<std::string> avisosVigentes() {
        ejecutar(sqlf("select texto from ftablon(%li) where vigente='VIGENTE' AND FECHAVENCIMIENTO>=CURRENT_DATE;",
                      static_cast<long>(cliente)));
        std::vector<std::string> textos;
        for (int i = 0; i < gResultado.rows(); ++i) textos.push_back(gResultado.value(i, 0));
        gResultado.clear();
        return textos;
    }

    int cliente = 0;
    std::vector<std::string> enviadas;
};

TEST_F(TablonTest, ANoticeRoundTripsAndIsShownUntilItsValidityDate) {
    const Fecha hoy = Fecha::Today();
    Tablon t = aviso(l1("PRESENTAR COMPROBANTE DE DOMICILIO, SEÑORA"), 1, hoy, hoy.AddDays(10));
    EXPECT_TRUE(t.isNew);
    t.AddNew();
    ASSERT_GT(t.id, 0);
    EXPECT_FALSE(t.isNew);

    Tablon leido;
    leido.id = t.id;
    leido.Select();
    EXPECT_EQ(leido.sucursal, 1);
    EXPECT_EQ(leido.serie, prueba::serieUsuario());
    EXPECT_EQ(leido.cliente, cliente);
    EXPECT_EQ(leido.fecha, hoy);
    EXPECT_EQ(leido.texto, l1("PRESENTAR COMPROBANTE DE DOMICILIO, SEÑORA"));
    EXPECT_EQ(leido.vigencia, 1);
    EXPECT_EQ(leido.fechaVigencia, hoy.AddDays(10));
    EXPECT_EQ(avisosVigentes(), std::vector<std::string>{leido.texto});

    // Past its validity date, the notice is no longer shown.
    leido.SetFecha(hoy.SubtractDays(9));
    // Yesterday is the nearest date that must hide the notice. Its start moves back too, to nine
    // days ago, so the period still runs forwards.
    leido.SetFechaVigencia(hoy.SubtractDays(1));
    leido.Update();
    EXPECT_TRUE(avisosVigentes().empty());

    // Nor once it is taken out of force.
    leido.SetFechaVigencia(hoy.AddDays(3));
    leido.vigencia = 0;
    // The line above assigns the member directly, without a setter, so the change has to be marked
    // by hand. The validity date is three days ahead again, which leaves the 0 as the only reason
    // for hiding the notice.
    leido.modified = true;
    leido.Update();
    EXPECT_TRUE(avisosVigentes().empty());
}

TEST_F(TablonTest, TheSeriesIsTestedFirstAndNothingIsSent) {
    // Every case leaves the later fields missing as well, so the message shows which test comes
    // first: branch, then series, then client.
    const struct { int sucursal; const char* serie; int cliente; const char* mensaje; } casos[] = {
        {0, "", 0, "No ha especificado la sucursal"},
        {1, "", 0, "No ha especificado la serie"},
        {1, "PRU", 0, "No ha especificado el cliente"},
    };
    for (const auto& c : casos) {
        Tablon t;
        t.sucursal = c.sucursal;
        t.serie = c.serie;
        t.cliente = c.cliente;
        t.modified = true;
        try {
            t.AddNew();
            ADD_FAILURE() << c.mensaje << " was not thrown";
        } catch (const ErrorZafre& e) {
            EXPECT_STREQ(e.what(), c.mensaje);
        }
    }
    EXPECT_TRUE(enviadas.empty());
}

TEST_F(TablonTest, AnUntouchedValidityDateGoesAs1900) {
    Tablon t = aviso("SIN VIGENCIA", 0, Fecha::Today(), Fecha(1900, 1, 1));
    t.AddNew();
    ASSERT_GE(enviadas.size(), 2u);
    // Index 0 opens the transaction, so the insert is the second statement.
    const std::string& sql = enviadas[1];
    const std::string final = ", 0, '1900-01-01');";
    // Compares only the end of the statement, where the 0 for not in force and the date stand as
    // the last two arguments.
    EXPECT_EQ(sql.substr(sql.size() - final.size()), final) << sql;
    Tablon leido;
    leido.id = t.id;
    leido.Select();
    EXPECT_EQ(leido.fechaVigencia, Fecha(1900, 1, 1));
}

}  // namespace
