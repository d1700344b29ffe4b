// The ledger account against the real server: the twins, the padded arguments, the flags.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Catalogo.h"
#include "Sentencias.h"

namespace {

// Runs the ledger account record against a live server, on accounts whose numbers start with a
// root taken from the process id. SetUp clears what that root may have left behind, connects and
// starts recording the statements sent; TearDown stops the recording before it rolls back and
// disconnects, then deletes the accounts as administrator. The tests fill records through
// cuenta(), save them, and compare either a fresh record read back or the recorded text. The
// refusal tests look at what is left afterwards: nothing sent, or a transaction still open.
class CatalogoTest : public ::testing::Test {
protected:
    void SetUp() override {
        raiz = "Z" + std::to_string(getpid());
        borrar();
        prueba::conectarUsuario();
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
        borrar();
    }
    // Subaccounts such as Z123-01 go in the first statement and the root Z123 in the second,
    // children before their parent. The hyphen in the pattern keeps the root Z12 from matching the
    // accounts of Z123.
    void borrar() {
        prueba::admin("DELETE FROM centro.catalogo WHERE cuenta LIKE '" + raiz + "-%';"
                      "DELETE FROM centro.catalogo WHERE cuenta = '" + raiz + "'");
    }
    // Members are filled directly, so modified has to be set by hand: without it AddNew and Update
    // return without sending anything. isNew keeps the true it gets on construction.
    Catalogo cuenta(const std::string& numero, const std::string& padre, int afectable) {
        Catalogo c;
        c.cuenta = numero;
        c.cuentaPadre = padre;
        c.nombre = "CUENTA " + numero;
        c.rubro = 0;
        c.naturaleza = 0;
        c.afectable = afectable;
        c.modified = true;
        return c;
    }
    std::string raiz;
    std::vector<std::string> enviadas;
};

TEST_F(CatalogoTest, RoundTripsThroughEveryBranchWithItsFlags) {
    Catalogo padre = cuenta(raiz, Catalogo::kNinguna, 0);
    padre.AddNew();
    EXPECT_FALSE(padre.modified);
    EXPECT_FALSE(padre.isNew);
    Catalogo hija = cuenta(raiz + "-01", raiz, 1);
    hija.nombre = l1("CAJA DE AHORRO ÑANDÚ");
    hija.AddNewLocal();

    Catalogo leida;
    leida.cuenta = raiz + "-01";
    leida.Select();
    EXPECT_FALSE(leida.isNew);
    EXPECT_EQ(leida.cuenta, sqlf("%-40s", (raiz + "-01").c_str())) << "the key comes back blank-padded";
    EXPECT_EQ(trimRightCopy(leida.cuentaPadre), raiz);
    EXPECT_EQ(leida.nombre, l1("CAJA DE AHORRO ÑANDÚ"));
    EXPECT_EQ(leida.afectable, 1);
    EXPECT_EQ(leida.columna6, 2) << "column 6 is the account's level in the tree";
    EXPECT_EQ(leida.columna7, 1);

    Catalogo raizLeida;
    raizLeida.cuenta = raiz;
    raizLeida.Select();
    EXPECT_EQ(trimRightCopy(raizLeida.cuentaPadre), Catalogo::kNinguna);

    leida.nombre = "RENOMBRADA";
    leida.modified = true;
    // Set by hand to a value that a record just read does not have, so the check after Update can
    // tell whether it writes isNew.
    leida.isNew = true;
    leida.Update();
    EXPECT_FALSE(leida.modified);
    EXPECT_TRUE(leida.isNew) << "an update leaves isNew as it was";
    leida.isNew = false;
    leida.nombre = "SOLO LOCAL";
    leida.modified = true;
    leida.UpdateLocal();
    Catalogo otra;
    otra.cuenta = raiz + "-01";
    otra.Select();
    EXPECT_EQ(otra.nombre, "SOLO LOCAL");

    EXPECT_THROW(padre.Delete(raiz), ErrorZafre) << "an account with subaccounts is not deleted";
    // The refused deletion leaves its transaction open, so it is rolled back before the next
    // writes. Then the child goes first and its parent after it; the child's key is passed as
    // Select returned it, padded to 40 characters.
    rollbackTransaction();
    otra.Delete(otra.cuenta);
    padre.Delete(raiz);
    Catalogo borrada;
    borrada.cuenta = raiz;
    borrada.nombre = "SIN CAMBIO";
    borrada.Select();
    EXPECT_TRUE(borrada.isNew);
    EXPECT_EQ(borrada.nombre, "SIN CAMBIO");
}

TEST_F(CatalogoTest, WritersSendTextsPaddedOrCutToTheirWidthAndNeverBreakTheLiteral) {
    Catalogo c = cuenta(raiz, Catalogo::kNinguna, 1);
    // A quote on the 100th character: cutting after escaping would split its doubled form.
    c.nombre = std::string(99, 'N') + "'" + "MAS ALLA DEL CORTE";
    c.AddNew();
    // The insert is the second statement recorded, after the one that opens the transaction.
    ASSERT_GE(enviadas.size(), 2u);
    // Both account numbers are filled with blanks to 40 characters: <NINGUNA> has 9, so 31 follow.
    // The name is cut to 99 letters and the quote, 100 characters, and only then is the quote
    // doubled, which makes 101 inside the literal.
    const std::string esperada = "select * from icatalogoc('" + raiz + std::string(40 - raiz.size(), ' ') +
                                 "','<NINGUNA>" + std::string(31, ' ') + "','" + std::string(99, 'N') +
                                 "'''," + "0,0,1,0,1,CURRENT_DATE);";
    EXPECT_EQ(enviadas[1], esperada);
    Catalogo leida;
    leida.cuenta = raiz;
    leida.Select();
    EXPECT_EQ(leida.nombre, std::string(99, 'N') + "'") << "the name is stored cut to 100 characters";
}

TEST_F(CatalogoTest, ValidationThrowsInOrderBeforeAnythingIsSent) {
    // The first row leaves all five fields unset and expects the account to be named, which shows
    // it is checked first. Each later row leaves one field unset: an empty text, or -1 for a
    // number.
    const struct { const char* cuenta; const char* nombre; int rubro, naturaleza, afectable; const char* mensaje; } casos[] = {
        {"", "", -1, -1, -1, "No ha especificado la cuenta."},
        {"9", "", 0, 0, 0, "No ha especificado el nombre de la cuenta"},
        {"9", "N", -1, 0, 0, "No ha especificado el rubro de la cuenta"},
        {"9", "N", 0, -1, 0, "No ha especificado la naturaleza de la cuenta"},
        {"9", "N", 0, 0, -1, "No ha especificado si es afectable, acumulable .."},
    };
    for (const auto& k : casos) {
        Catalogo c;
        c.cuenta = k.cuenta;
        c.nombre = k.nombre;
        c.rubro = k.rubro;
        c.naturaleza = k.naturaleza;
        c.afectable = k.afectable;
        c.modified = true;
        try {
            c.AddNew();
            ADD_FAILURE() << k.mensaje << " was not thrown";
        } catch (const ErrorZafre& e) {
            EXPECT_STREQ(e.what(), k.mensaje);
        }
    }
    Catalogo ceros = cuenta("9", "", 0);
    EXPECT_TRUE(ceros.Validate()) << "0 is a valid rubro, naturaleza and afectable";
    EXPECT_TRUE(enviadas.empty());
    EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(CatalogoTest, UnchangedRecordsAndEmptyKeysSendNothing) {
    // A record just built is new but not modified, and that is enough for AddNew to send nothing.
    Catalogo c;
    EXPECT_EQ(c.cuentaPadre, Catalogo::kNinguna);
    EXPECT_TRUE(c.isNew);
    c.AddNew();
    c.Update();
    c.Delete("");
    c.Select();   // empty account
    EXPECT_TRUE(enviadas.empty());
}

TEST_F(CatalogoTest, ServerRefusalReachesTheCallerWithTheTransactionOpen) {
    Catalogo c = cuenta(raiz, "1101-01", 1);   // a posting account cannot accumulate others
    try {
        c.AddNew();
        ADD_FAILURE() << "a posting parent was accepted";
    } catch (const ErrorZafre& e) {
        EXPECT_NE(std::string(e.what()).find("1101-01 es afectable"), std::string::npos) << e.what();
    }
    EXPECT_EQ(gNivelTransaccion, 1) << "the caller rolls back";
    rollbackTransaction();
    // A refusal leaves both flags as they were, so the record still counts as unsaved after the
    // rollback.
    EXPECT_TRUE(c.modified);
    EXPECT_TRUE(c.isNew);
}

}  // namespace
