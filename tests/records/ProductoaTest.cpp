// The loan product record and the formulas cache row against the real server.
#include "Formula.h"
#include "CatalogosPrestamo.h"
#include "PrestamoPruebaTest.h"

namespace {

// Checks how loan products are written, read back and refused, and how rows of formulas and small
// catalogues are turned into records. It takes the connection, the product key and the statement
// list from the loan fixture, whose TearDown deletes the product. nuevoProducto builds a complete
// product that is not yet saved, and the tests then alter, save or reread it. Tests that run a
// query themselves pass its rows to FromRow through the shared gResultado and clear it afterwards.
class ProductoaTest : public prueba::PrestamoPrueba {
protected:
    Productoa nuevoProducto() {
        Productoa p;
        p.SetClave(producto);
        p.SetDescripcion(l1("PRÉSTAMO ÁGIL"));
        p.SetCuentaReciprocidad("AA");
        // cuenta gives access to the account fields by index, so all kCuentas of them can be
        // blanked without naming each one.
        for (int i = 0; i < Productoa::kCuentas; ++i) *p.cuenta(i) = "";
        p.Asigna(p.formulaInteres, 5);
        p.Asigna(p.formulaMoratorio, 3);
        p.Asigna(p.finalidad, 1);
        p.Asigna(p.tipoTablaAmortizacion, 2);
        p.Asigna(p.clasificacion, 1);
        p.Asigna(p.tasaNormal, 36.5);
        p.Asigna(p.tasaMoratoria, 73.0);
        p.Asigna(p.aplicaIVA, true);
        p.Asigna(p.noAvales, 2);
        p.Asigna(p.montoInicial, 1500.0);
        p.Asigna(p.montoFinal, 1500.5);
        p.Asigna(p.plazoMaximo, 12);
        p.Asigna(p.activo, true);
        return p;
    }
};

TEST_F(ProductoaTest, AProductRoundTripsWithItsKeyAsTyped) {
    Productoa p = nuevoProducto();
    p.SetCtaActivoVigente("");
    p.AddNew();
    // The three statements are BEGIN, the insert and COMMIT. The assertion protects the indexing
    // on the next line.
    ASSERT_EQ(enviadas.size(), 3u);
    const std::string& insercion = enviadas[1];
    const std::string inicio = "select * from iproductoac('" + producto + "', ";
    // Comparing only as many characters as inicio has makes this a test of how the statement
    // begins.
    EXPECT_EQ(insercion.compare(0, inicio.size(), inicio), 0) << insercion;
    EXPECT_NE(insercion.find("'', 0,  0, 3, 5, 1, 'AA', 2, '"), std::string::npos) << "two blanks after the first id";
    // Pins the tail of the statement to the letter: rates and amounts go out with six decimals,
    // 36.5 as 36.500000, and yes/no values as 1 or 0.
    EXPECT_NE(insercion.find(", 36.500000, 73.000000, 0, 0, 1, 0, 0, 0.000000, 2, 1500.000000, 1500.500000, 12, 0, 1, 1 );"),
              std::string::npos)
        << insercion;
    EXPECT_EQ(p.clave, producto);
    EXPECT_FALSE(p.modified);
    EXPECT_FALSE(p.isNew);

    // A second record that knows only the key shows what the server stored, not what the first one
    // still has in memory.
    Productoa leido;
    leido.SetClave(producto);
    leido.Select();
    EXPECT_FALSE(leido.isNew);
    EXPECT_FALSE(leido.modified);
    EXPECT_EQ(leido.descripcion, l1("PRÉSTAMO ÁGIL"));
    EXPECT_EQ(leido.cuentaReciprocidad, "AA");
    EXPECT_EQ(leido.formulaInteres, 5);
    EXPECT_EQ(leido.tipoTablaAmortizacion, 2);
    EXPECT_DOUBLE_EQ(leido.tasaNormal, 36.5);
    EXPECT_DOUBLE_EQ(leido.montoFinal, 1500.5);
    EXPECT_TRUE(leido.aplicaIVA);
    EXPECT_FALSE(leido.aplicaSeguro);
    EXPECT_TRUE(leido.activo);
    EXPECT_EQ(leido.noAvales, 2);
    EXPECT_TRUE(leido.ctaActivoVigente.empty());
}

TEST_F(ProductoaTest, UpdateWritesOnlyWhatChangedAndDeleteRemovesIt) {
    Productoa p = nuevoProducto();
    p.AddNew();
    enviadas.clear();
    // These are the values just saved, so neither call may mark the record, and Update must then
    // return without opening a transaction.
    p.SetDescripcion(l1("PRÉSTAMO ÁGIL"));
    p.Asigna(p.tasaNormal, 36.5);
    p.Update();
    EXPECT_TRUE(enviadas.empty()) << "unchanged values send nothing";

    p.Asigna(p.activo, false);
    p.SetDescripcion("OTRA");
    p.Update();
    Productoa leido;
    leido.SetClave(producto);
    leido.Select();
    EXPECT_FALSE(leido.activo);
    EXPECT_EQ(leido.descripcion, "OTRA");

    enviadas.clear();
    // An empty key identifies no product, so both calls stop before reaching the server.
    Productoa sinClave;
    sinClave.Delete();
    sinClave.Select();
    EXPECT_TRUE(enviadas.empty()) << "an empty key sends nothing";

    leido.Delete();
    EXPECT_EQ(enviadas, (std::vector<std::string>{"BEGIN;", "SELECT * from dproductoac('" + producto + "');", "COMMIT;"}));
    Productoa borrado;
    borrado.SetClave(producto);
    // The deleted key finds no row, so the record keeps the isNew it was created with.
    borrado.Select();
    EXPECT_TRUE(borrado.isNew);
}

TEST_F(ProductoaTest, ServerRefusalsLeaveTheRecordForASecondTry) {
    // Each row spoils one field by direct assignment and gives the server's message. Number 999
    // stands for a formula that is not registered, and the refusal names both it and its use.
    const struct {
        const char* nombre;
        void (*estropea)(Productoa&);
        const char* mensaje;
    } casos[] = {
        {"sin tipo de tabla", [](Productoa& p) { p.tipoTablaAmortizacion = 0; },
         "No ha especificado el tipo de tabla de amortización"},
        {"sin descripcion", [](Productoa& p) { p.descripcion.clear(); }, "No ha especificado la descripción del producto"},
        {"formula desconocida", [](Productoa& p) { p.formulaSeguro = 999; }, "La fórmula 999 (Seguro) no existe"},
    };
    for (const auto& c : casos) {
        // The cases can share one product key because each refused insert is rolled back and
        // stores nothing.
        Productoa p = nuevoProducto();
        c.estropea(p);
        try {
            p.AddNew();
            ADD_FAILURE() << c.nombre << ": accepted";
        } catch (const ErrorZafre& e) {
            // The messages in the table go through l1 so that their accented letters have the same
            // encoding as the server's text.
            EXPECT_STREQ(e.what(), l1(c.mensaje).c_str()) << c.nombre;
        }
        rollbackTransaction();
        // With both flags still set, the same object can be corrected and saved again as an
        // insert.
        EXPECT_TRUE(p.isNew) << c.nombre;
        EXPECT_TRUE(p.modified) << c.nombre;
    }
    Productoa p = nuevoProducto();
    p.AddNew();
    Productoa otro = nuevoProducto();
    EXPECT_THROW(otro.AddNew(), ErrorZafre) << "a key is registered once";
    rollbackTransaction();
}

TEST_F(ProductoaTest, RowsAreReadWithTheirOwnRules) {
    // Yes/no columns are true only for "1"; rates go through the money parser; formula values do not.
    std::string sql = "SELECT 'ZZ'";
    // Each account gets its own position as its value, so a reader that is off by one column is
    // noticed: position 21 must arrive as C21.
    for (int i = 0; i < Productoa::kCuentas; ++i) sql += ", 'C" + std::to_string(i) + "'";
    sql += ", 1, 2, 3, 4, 5, 'AA', 2, 'D', 0.125, 1.5, 3, 4, 't', '1', '0', 1.5, 2, 1000, 2000, 12, '1', 1, 't';";
    ejecutar(sql);
    Productoa p;
    // The flag is set beforehand to prove that FromRow clears it.
    p.modified = true;
    p.FromRow(0);
    gResultado.clear();
    EXPECT_EQ(*p.cuenta(0), "C0");
    EXPECT_EQ(p.ctaOrdenDeudorMora, "C21");
    EXPECT_EQ(p.formulaGastoCobranza, 1);
    EXPECT_EQ(p.finalidad, 5);
    // The money parser keeps two decimals, so 0.125 becomes 0.13 while 1.5 is unchanged.
    EXPECT_DOUBLE_EQ(p.tasaNormal, 0.13);
    EXPECT_DOUBLE_EQ(p.tasaMoratoria, 1.5);
    // The three flags in a row were given 't', '1' and '0', and only the middle one may read as
    // true.
    EXPECT_FALSE(p.aplicaIVA);
    EXPECT_TRUE(p.aplicaSeguro);
    EXPECT_FALSE(p.aplicaIDE);
    EXPECT_TRUE(p.cobAmortizacionCompleta);
    EXPECT_FALSE(p.activo);
    EXPECT_EQ(p.clasificacion, 1);
    EXPECT_FALSE(p.modified);
    EXPECT_FALSE(p.isNew);

    ejecutar("SELECT 7, 'INTERES', 'SALDO * TASA', 0.125, 360, 0, 0, 0, 4;");
    Formula f;
    f.FromRow(0);
    gResultado.clear();
    // The same 0.125 that was rounded as a product rate must keep its third decimal here, since
    // rounding would alter what a formula calculates.
    EXPECT_DOUBLE_EQ(f.valores[0], 0.125);
    EXPECT_DOUBLE_EQ(f.valores[1], 360.0);
    EXPECT_EQ(f.tipo, 4);
    EXPECT_FALSE(f.isNew);
}

TEST_F(ProductoaTest, TheLoadersSelectsAnswerWithNull) {
    ejecutar("select * from sformula(null);");
    // FromRow(0) needs a row to read, so an empty answer ends the test here.
    ASSERT_GT(gResultado.rows(), 0);
    Formula f;
    f.FromRow(0);
    EXPECT_EQ(f.id, 1);
    EXPECT_FALSE(f.nombre.empty());
    gResultado.clear();

    // The minimum counts are lower bounds, so a catalogue may grow without breaking the test.
    const struct {
        const char* sentencia;
        int minimo;
    } catalogos[] = {
        {"select * from sestatusprestamo(null);", 7},     {"select * from sfinalidad(null);", 1},
        {"select * from scondicionpago(null);", 1},       {"select * from sclasificacioncredito(null);", 2},
        {"select * from stipogarantia(null);", 8},        {"select * from stipotablaamortizacion(null);", 3},
    };
    for (const auto& c : catalogos) {
        ejecutar(c.sentencia);
        EXPECT_GE(gResultado.rows(), c.minimo) << c.sentencia;
        EXPECT_EQ(gResultado.cols(), 2) << c.sentencia;
        // One record type can read all six catalogues because each answers with two columns, an id
        // and a description, and begins with id 1.
        EstatusPrestamo e;
        e.FromRow(0);
        EXPECT_EQ(e.id, 1) << c.sentencia;
        EXPECT_FALSE(e.descripcion.empty()) << c.sentencia;
        gResultado.clear();
    }
    ejecutar("SELECT * from sproductoa(NULL);");
    // This test creates no product, so the loop may run zero times; it checks whatever products
    // are there.
    for (int i = 0; i < gResultado.rows(); ++i) {
        Productoa p;
        p.FromRow(i);
        EXPECT_FALSE(p.clave.empty());
    }
    gResultado.clear();
}

}  // namespace
