// The accounting period: opening and closing go to the server, which keeps them in order.
#include <gtest/gtest.h>

#include <string>

#include "Periodo.h"
#include "PolizaPrueba.h"
#include "SeriePrueba.h"

namespace {

// Drives Periodo through Open and Close on a branch of the test's own, and compares the statements
// sent, the estatus stored and the object's modified flag. The object comes from periodo(), while
// estatus() reads the row through the administrator, outside the test's connection, so it sees
// only what was committed. Periods depend on one another, so the order of the calls in each test
// matters.
class PeriodoTest : public libros::LibrosTest {
protected:
    Periodo periodo(int anio, int mes) {
        Periodo p;
        p.sucursal = sucursal;
        p.ejercicio = anio;
        p.periodo = mes;
        p.SetUsuario(gSerieUsuario);
        return p;
    }
    std::string estatus(int anio, int mes) {
        return consulta(sqlf("SELECT estatus FROM periodo WHERE sucursal = %i AND ejercicio = %i AND periodo = %i",
                             sucursal, anio, mes));
    }
};

TEST_F(PeriodoTest, OpenAndCloseEachCommitTheirCall) {
    // The branch has no periods yet, so March can be the first one opened, with no January or
    // February before it.
    Periodo p = periodo(2042, 3);
    EXPECT_TRUE(p.modified);
    prueba::CapturaSalida salida;
    p.Open();
    const std::string traza = salida.texto();
    ASSERT_EQ(enviadas.size(), 3u);
    EXPECT_EQ(enviadas[0], "BEGIN;");
    EXPECT_EQ(enviadas[1], prueba::conSerie(sqlf("select * from pabreperiodo(%i, 2042, 3, 'TST');", sucursal)));
    EXPECT_EQ(enviadas[2], "COMMIT;");
    EXPECT_EQ(traza, enviadas[1] + "\n") << "traced without a prefix";
    EXPECT_FALSE(p.modified);
    EXPECT_EQ(estatus(2042, 3), "1");

    p.Close();
    // Open left entries 0 to 2 and the BEGIN of Close is entry 3, so its call is entry 4.
    EXPECT_EQ(enviadas[4], prueba::conSerie(sqlf("select * from pcierraperiodo(%i, 2042, 3, 'TST');", sucursal)));
    EXPECT_EQ(estatus(2042, 3), "0");
    p.Open();
    EXPECT_EQ(estatus(2042, 3), "1") << "the last closed period opens again";
}

TEST_F(PeriodoTest, RefusalsComeBackAsTheServerWordsThem) {
    Periodo marzo = periodo(2042, 3);
    marzo.Open();
    // With only March open, 5 skips April, 3 is already open, 4 was never opened and 13 is no
    // month. The bytes \xe1 are the letter á in Latin-1.
    const struct { int anio, mes; bool abrir; const char* mensaje; } casos[] = {
        {2042, 5, true, "Los periodos se abren en orden: el siguiente periodo a abrir es 4/2042"},
        {2042, 3, true, "El periodo 3/2042 ya est\xe1 abierto"},
        {2042, 4, false, "El periodo 4/2042 no ha sido abierto"},
        {2042, 13, true, "El periodo 13 no es v\xe1lido: los periodos son los meses, de 1 a 12"},
    };
    for (const auto& k : casos) {
        Periodo p = periodo(k.anio, k.mes);
        try {
            k.abrir ? p.Open() : p.Close();
            ADD_FAILURE() << k.mensaje << " was not refused";
        } catch (const ErrorZafre& e) {
            EXPECT_STREQ(e.what(), k.mensaje);
        }
        EXPECT_EQ(gNivelTransaccion, 1) << "the caller rolls back";
        // Without this the next case would run inside the transaction that the refused call left
        // open.
        rollbackTransaction();
        EXPECT_TRUE(p.modified) << "a refused call keeps the flags";
    }
    Periodo abril = periodo(2042, 4);
    // April may be opened while March is still open; only closing has to wait for the earlier
    // month.
    abril.Open();
    try {
        abril.Close();
        ADD_FAILURE() << "April closed before March";
    } catch (const ErrorZafre& e) {
        EXPECT_STREQ(e.what(), "Los periodos se cierran en orden: cierre antes el periodo 3/2042");
    }
}

TEST_F(PeriodoTest, ClearedPeriodIsNotNew) {
    Periodo p;
    EXPECT_FALSE(p.isNew);
    EXPECT_FALSE(p.modified);
    EXPECT_EQ(p.fechaInicio, Fecha(1900, 1, 1));
    p.SetUsuario("");
    EXPECT_FALSE(p.modified);
    p.SetUsuario("ABCD");
    EXPECT_EQ(p.usuario, "ABC") << "the series holds three characters";
}

}  // namespace
