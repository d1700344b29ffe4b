// The select that may find nothing, shared by the records, against the real server; and every
// header of the records in one translation unit (a type defined twice stops the build here).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Registro.h"
#include "TodosLosRegistros.h"

namespace {

class RegistroTest : public ::testing::Test {
protected:
    void SetUp() override { prueba::conectarUsuario(); }
    void TearDown() override {
        rollbackTransaction();
        desconectar();
    }
};

// A record with one column and a child list, as small as it gets.
struct Nota : Registro {
    std::string texto = "antes";
    int hijosLeidos = 0;
};

TEST_F(RegistroTest, ASelectThatMayFindNothingLoadsARowOrMarksTheRecordNew) {
    struct Caso {
        const char* nombre;
        std::string sql;
        bool sinError;        // read through leerSinError: a refused statement finds nothing
        bool sinFilaEsNuevo;  // nothing found marks the record new
        bool encuentra;
        const char* texto;
        bool nuevo;
    };
    const std::vector<Caso> casos = {
        {"a row", "select * from concat('leida');", false, true, true, "leida", false},
        {"no row", "select * from concat('x') where false;", false, true, false, "antes", true},
        {"no row, flags kept", "select * from concat('x') where false;", false, false, false, "antes", false},
        {"refused, read without error", "select * from no_existe_esta_funcion();", true, true, false, "antes", true},
    };
    for (const auto& c : casos) {
        Nota n;
        n.modified = true;
        n.isNew = false;
        const bool hay = seleccionarSiHay(
            n, [&] { c.sinError ? (void)leerSinError(c.sql) : (void)ejecutar(c.sql); },
            [&](int fila) { n.texto = LectorFila(fila).texto(20); }, [&] { ++n.hijosLeidos; }, c.sinFilaEsNuevo);
        EXPECT_EQ(hay, c.encuentra) << c.nombre;
        EXPECT_EQ(n.texto, c.texto) << c.nombre << ": the members stay as they were when nothing is found";
        EXPECT_EQ(n.isNew, c.nuevo) << c.nombre;
        EXPECT_EQ(n.modified, !c.encuentra) << c.nombre << ": a loaded record is what the server holds";
        EXPECT_EQ(n.hijosLeidos, c.encuentra ? 1 : 0) << c.nombre;
        EXPECT_FALSE(gResultado) << c.nombre << ": the result is not kept";
    }
}

TEST_F(RegistroTest, ASelectThatMayFindNothingStillThrowsWhatTheReadThrows) {
    Nota n;
    EXPECT_THROW(seleccionarSiHay(n, [] { ejecutar("select * from no_existe_esta_funcion();"); },
                                  [&](int) { n.texto = "cargada"; }),
                 ErrorZafre);
    EXPECT_EQ(n.texto, "antes");
}

}  // namespace
