// The checkbook against the real server: its balances come from its movements.
#include <gtest/gtest.h>

#include <string>

#include "Chequera.h"
#include "PolizaPrueba.h"

namespace {

// Checks the checkbook record against the server, on top of a base fixture that supplies the
// branch and the recorded statements. nueva() builds a filled, unsaved checkbook whose bank
// account number carries the branch number. One test saves it, reads it back by id into a fresh
// record, renames the bank and tries to register the same number twice; the others make sure that
// incomplete or untouched records send nothing.
class ChequeraTest : public libros::LibrosTest {
protected:
    Chequera nueva(const std::string& noCuenta) {
        Chequera c;
        // A cleared checkbook has isNew false, so it is set here for AddNew to turn off once the
        // record is saved.
        c.isNew = true;
        c.SetSucursal(sucursal);
        c.SetCuenta("1102-01");
        c.SetNoCuenta(noCuenta);
        c.SetBanco(l1("BANCO DEL AÑO"));
        c.SetFechaInicio(Fecha(2043, 1, 1));
        c.SetSaldoInicial(2500.75);
        c.SetNoCheque(100);
        return c;
    }
    std::string noCuenta() const { return "CHQ-" + std::to_string(sucursal); }
};

TEST_F(ChequeraTest, RoundTripsThroughTheServer) {
    Chequera c = nueva(noCuenta());
    c.SetSaldoActual(99);   // typed, but the server computes it
    c.AddNew();
    ASSERT_GT(c.id, 0);
    EXPECT_FALSE(c.modified);
    EXPECT_FALSE(c.isNew);
    // The typed 99 does travel in the insert; the read below gets 2500.75 instead, because the
    // server works the balance out. \xd1 is Ñ in Latin-1, and the escape ends there because O is
    // not a hexadecimal digit.
    EXPECT_EQ(enviadas[1], sqlf("select ichequera(%i, '1102-01', '%s', 'BANCO DEL A\xd1O', '2043-01-01', 2500.750000, "
                                "99.000000, 100, 0.000000);", sucursal, noCuenta().c_str()));

    Chequera leida;
    leida.id = c.id;
    leida.Select();
    EXPECT_EQ(leida.sucursal, sucursal);
    EXPECT_EQ(trimRightCopy(leida.cuenta), "1102-01");
    EXPECT_EQ(leida.noCuenta, noCuenta());
    EXPECT_EQ(leida.banco, l1("BANCO DEL AÑO"));
    EXPECT_EQ(leida.fechaInicio, Fecha(2043, 1, 1));
    EXPECT_DOUBLE_EQ(leida.saldoInicial, 2500.75);
    EXPECT_DOUBLE_EQ(leida.saldoActual, 2500.75) << "no movements yet: the opening balance";
    EXPECT_DOUBLE_EQ(leida.saldoConciliado, 2500.75);
    EXPECT_EQ(leida.noCheque, 100);

    leida.SetBanco("BANCO RENOMBRADO");
    leida.Update();
    EXPECT_EQ(enviadas.back(), "COMMIT;");
    Chequera otra;
    otra.id = c.id;
    otra.Select();
    EXPECT_EQ(otra.banco, "BANCO RENOMBRADO");

    Chequera repetida = nueva(noCuenta());
    EXPECT_THROW(repetida.AddNew(), ErrorZafre) << "a bank account number is registered once";
    rollbackTransaction();
}

TEST_F(ChequeraTest, ValidationThrowsInOrder) {
    const struct { int sucursal; const char *cuenta, *noCuenta, *banco, *mensaje; } casos[] = {
        {0, "", "", "", "No ha especificado la sucursal"},
        {1, "", "X", "X", "No ha especificado la cuenta"},
        {1, "1102-01", "", "X", "No ha especificado la NoCuenta"},
        {1, "1102-01", "X", "", "No ha especificado el nombre del banco"},
    };
    for (const auto& k : casos) {
        Chequera c;
        // Direct writes do not mark the record, so modified is set by hand below; an unmodified
        // record would leave AddNew before any check.
        c.sucursal = k.sucursal;
        c.cuenta = k.cuenta;
        c.noCuenta = k.noCuenta;
        c.banco = k.banco;
        c.modified = true;
        try {
            c.AddNew();
            ADD_FAILURE() << k.mensaje << " was not thrown";
        } catch (const ErrorZafre& e) {
            EXPECT_STREQ(e.what(), k.mensaje);
        }
    }
    EXPECT_TRUE(enviadas.empty());
}

TEST_F(ChequeraTest, ClearedCheckbookIsNotNewAndSendsNothing) {
    Chequera c;
    EXPECT_FALSE(c.isNew);
    // These setters receive the values a cleared record already holds, and a value that changes
    // nothing does not mark it as modified.
    c.SetFechaInicio(Fecha(1900, 1, 1));
    c.SetBanco("");
    EXPECT_FALSE(c.modified);
    c.AddNew();
    c.Update();
    c.Select();   // id 0
    EXPECT_TRUE(enviadas.empty());
    // 35 digits are more than the column takes, so the setter cuts them to kNoCuenta.
    c.SetNoCuenta(std::string(35, '9'));
    EXPECT_EQ(c.noCuenta.size(), Chequera::kNoCuenta);
}

}  // namespace
