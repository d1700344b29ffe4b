// The savings product record against the real server: the statements it sends, what it reads
// back, and the server's refusals.
#include "CajaPruebaTest.h"
#include "CatalogosAhorro.h"
#include "Productop.h"

namespace {

// Checks the savings product record against the server: the text of its statements, the values
// that return and what a refusal leaves behind. Each test works on one key, deleted before and
// after it, with its own user connection and an observer that fills enviadas. nuevo builds an
// unsaved product whose key is in lower case, so a save also shows how the server changes it. The
// remaining tests run a query, convert its rows with FromRow and then clear the shared gResultado.
class ProductopTest : public caja::CajaPrueba {
protected:
    const std::string clave = "P" + suf;

    void SetUp() override {
        // A run cut short may have left the product behind, and the insert would then be refused
        // as a repeated key.
        caja::consulta("DELETE FROM productop WHERE clave = '" + clave + "'");
        prueba::conectarUsuario();
        observar();
    }
    void TearDown() override {
        // The observer is detached first so that the clean-up is not recorded. The rollback and
        // disconnection come before the delete, since a transaction left open could hold a lock on
        // the row.
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
        caja::consulta("DELETE FROM productop WHERE clave = '" + clave + "'");
    }

    // A product as the product editor fills it; the key typed in lower case.
    Productop nuevo() {
        Productop p;
        std::string minusculas = clave;
        // The cast to unsigned char matters because tolower is undefined for negative values other
        // than EOF, which a plain char can hold.
        for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        p.SetClave(minusculas);
        p.SetDescripcion(l1("AHORRO NIÑOS"));
        p.SetCtaPasivo("2101-01");
        p.SetCtaIntDevengado("2101-02");
        p.Asigna(p.clasificacion, 1L);
        p.Asigna(p.manejaSaldo, true);
        p.Asigna(p.aceptaDepositos, true);
        // The third decimal is deliberate: it is sent in full but does not survive storage, which
        // the reading test relies on.
        p.Asigna(p.tasaInteres, 3.456);
        p.Asigna(p.plazoDefault, 30);
        p.Asigna(p.montoInicial, 50.0);
        return p;
    }
};

TEST_F(ProductopTest, TheInsertTakesTheKeyAsTheServerStoredIt) {
    Productop p = nuevo();
    p.AddNew();
    ASSERT_EQ(enviadas.size(), 3u);
    EXPECT_EQ(enviadas[0], "BEGIN;");
    std::string minusculas = clave;
    for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The whole statement is compared, spacing included. Ñ travels as the single byte D1; the
    // hexadecimal escape ends by itself there because the following O is not a hexadecimal digit.
    EXPECT_EQ(enviadas[1], "select iproductopc('" + minusculas + "', '2101-01', '', '', '', '', '', 1, '', 'AHORRO NI\xD1OS', "
                           "1, 1, 0, 0, 0, 0, 3.456000, 0, 0, 50.000000, 0.000000, 30, 0,'2101-02','');");
    EXPECT_EQ(enviadas[2], "COMMIT;");
    EXPECT_EQ(p.clave, clave) << "the key comes back in capitals, not as typed";
    EXPECT_FALSE(p.modified);
    EXPECT_FALSE(p.isNew);

    Productop leido;
    // The lookup uses the key in capitals, the form in which it was stored.
    leido.SetClave(clave);
    leido.Select();
    EXPECT_FALSE(leido.isNew);
    EXPECT_FALSE(leido.modified);
    EXPECT_EQ(leido.descripcion, l1("AHORRO NIÑOS"));
    EXPECT_EQ(leido.ctaPasivo, "2101-01");
    EXPECT_EQ(leido.ctaIntDevengado, "2101-02");
    EXPECT_EQ(leido.clasificacion, 1);
    EXPECT_TRUE(leido.manejaSaldo);
    EXPECT_TRUE(leido.aceptaDepositos);
    EXPECT_FALSE(leido.aceptaRetiros);
    EXPECT_DOUBLE_EQ(leido.tasaInteres, 3.46) << "a rate of 3.456 is held with two decimals";
    EXPECT_DOUBLE_EQ(leido.montoInicial, 50.0);
    EXPECT_EQ(leido.plazoDefault, 30);
}

TEST_F(ProductopTest, UpdateSendsOnlyChangesDeleteRemovesAndAMissingKeyReadsNew) {
    Productop p = nuevo();
    p.AddNew();
    enviadas.clear();
    p.SetDescripcion(l1("AHORRO NIÑOS"));
    // This works because p still holds the 3.456 it was given. A record read back from the server
    // would hold 3.46, and the same call would mark it as changed.
    p.Asigna(p.tasaInteres, 3.456);
    p.Update();
    EXPECT_TRUE(enviadas.empty()) << "unchanged values send nothing";

    p.Asigna(p.aceptaRetiros, true);
    p.Update();
    ASSERT_EQ(enviadas.size(), 3u);
    // The opening text has 20 characters, the key 4 and the closing quote 1, which makes the 25
    // compared here; a key of another length would need another count.
    EXPECT_EQ(enviadas[1].substr(0, 25), "select uproductopc('" + clave + "'");
    EXPECT_NE(enviadas[1].find(", 30 ,0,'2101-02','');"), std::string::npos) << "the update's own spacing: " << enviadas[1];
    Productop leido;
    leido.SetClave(clave);
    leido.Select();
    EXPECT_TRUE(leido.aceptaRetiros);

    enviadas.clear();
    Productop vacio;
    vacio.Delete();
    vacio.Select();
    EXPECT_TRUE(enviadas.empty()) << "an empty key sends nothing";

    leido.Delete();
    EXPECT_EQ(enviadas, (std::vector<std::string>{"BEGIN;", "SELECT * from dproductopc('" + clave + "');", "COMMIT;"}));
    Productop borrado;
    borrado.SetClave(clave);
    borrado.Select();
    EXPECT_TRUE(borrado.isNew);
}

TEST_F(ProductopTest, YesNoColumnsAreTrueOnlyForTheTextOne) {
    // "11" shows that the whole text must equal "1", not just its first character, and the empty
    // text counts as no.
    const struct {
        const char* texto;
        bool si;
    } casos[] = {{"1", true}, {"0", false}, {"t", false}, {"", false}, {"11", false}};
    for (const auto& c : casos) {
        // The same text fills two neighbouring columns, so both flags are tested in one pass.
        ejecutar(sqlf("SELECT 'ZZ', '', '', '', '', '', '', '2', '', 'X', '%s', '%s', '0', '0', '0', '0', '3.456', '0', '0', "
                      "'1,250.505', '0', '0', '0', '', ''",
                      c.texto, c.texto));
        Productop p;
        p.FromRow(0);
        gResultado.clear();
        EXPECT_EQ(p.manejaSaldo, c.si) << "\"" << c.texto << "\"";
        EXPECT_EQ(p.aceptaDepositos, c.si) << "\"" << c.texto << "\"";
        EXPECT_EQ(p.clasificacion, 2);
        // The parser drops the thousands comma and rounds to two decimals, so '1,250.505' becomes
        // 1250.51.
        EXPECT_DOUBLE_EQ(p.montoInicial, 1250.51);
    }
}

TEST_F(ProductopTest, ARefusedInsertLeavesTheRecordToSaveAgain) {
    Productop p = nuevo();
    p.SetDescripcion("");   // the record checks nothing: the server does
    try {
        p.AddNew();
        ADD_FAILURE() << "accepted without description";
    } catch (const ErrorZafre& e) {
        EXPECT_STREQ(e.what(), l1("No ha especificado la descripción del producto").c_str());
    }
    // The failed transaction has to be closed before the same record can be saved again.
    rollbackTransaction();
    EXPECT_TRUE(p.modified);
    EXPECT_TRUE(p.isNew);
    p.SetDescripcion("OTRA");
    // Only the description was corrected; the insert succeeds because the refusal left the other
    // fields and the flags in place.
    p.AddNew();
    EXPECT_FALSE(p.isNew);
}

TEST_F(ProductopTest, TheSavingsCataloguesReadAsCacheEntries) {
    ejecutar("select * from sestatuscontrato(null);");
    // The vector is sized from the row count, and every entry is filled before gResultado is
    // cleared.
    std::vector<EstatusContrato> estatus(static_cast<size_t>(gResultado.rows()));
    for (int i = 0; i < gResultado.rows(); ++i) estatus[static_cast<size_t>(i)].FromRow(i);
    gResultado.clear();
    // Exactly four rows are required, which also makes index 3 valid below.
    ASSERT_EQ(estatus.size(), 4u);
    EXPECT_EQ(estatus[3].id, 4);
    EXPECT_EQ(estatus[3].descripcion, "PENDIENTE DE DEPOSITO");

    // The explicit order makes row 1, the second one, predictable as the entry with id 2.
    ejecutar("select * from sclasificacionproducto(null) order by clasificacionproductoid;");
    ASSERT_GE(gResultado.rows(), 2);
    ClasificacionProducto c;
    c.FromRow(1);
    gResultado.clear();
    EXPECT_EQ(c.id, 2);
    EXPECT_EQ(c.descripcion, "INVERSION A PLAZO FIJO");
    EXPECT_FALSE(c.isNew);
}

}  // namespace
