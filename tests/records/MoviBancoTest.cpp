// The bank movement against the real server, written with its voucher the way the bank-movement
// editor writes it: the voucher and its lines first, then the movement pointing at the bank line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Chequera.h"
#include "MoviBanco.h"
#include "Poliza.h"
#include "PolizaPrueba.h"
#include "SeriePrueba.h"

namespace {

// Saves a bank movement together with its voucher and follows the effect on the checkbook's
// balance. SetUp creates a checkbook with an opening balance of 10000, from which the expected
// balances are worked out. registrar puts two voucher lines in the global gMapMoviPoliza, saves
// the Poliza that owns them, and then saves the MoviBanco with the id of the bank line, all in one
// transaction. Later tests edit, cancel or reconcile that movement and read the checkbook again,
// because the server keeps the balance.
class MoviBancoTest : public libros::LibrosTest {
protected:
    void SetUp() override {
        // Runs first because the lines below use the fixture's sucursal.
        LibrosTest::SetUp();
        libros::abrirPeriodos(sucursal, 2044, 6, 7);
        libros::cargarCatalogo();
        Chequera c;
        c.isNew = true;
        c.SetSucursal(sucursal);
        c.SetCuenta("1102-01");
        c.SetNoCuenta("MB-" + std::to_string(sucursal));
        c.SetBanco("BANCO");
        c.SetFechaInicio(Fecha(2044, 1, 1));
        c.SetSaldoInicial(10000);
        // The last cheque used, so the first one drawn in a test is 42.
        c.SetNoCheque(41);
        c.AddNew();
        // Copied after AddNew, so the copy carries the id that the movements refer to.
        chequera = c;
        // Drops the statements of the setup, so that counts and indexes start with the test.
        enviadas.clear();
    }

    // Saves a movement and its voucher in one transaction: the bank line first (key 0), then the
    // counterpart; a deposit debits the bank, the other kinds credit it.
    MoviBanco registrar(const std::string& tipo, double importe, const std::string& contrapartida) {
        const bool deposito = tipo == "DE";
        // The map is global and the voucher takes its lines from it, so lines left by an earlier
        // voucher must go first.
        gMapMoviPoliza.clear();
        MoviPoliza banco, otra;
        banco.SetSucursal(gSucursalID);
        banco.SetCuenta(chequera.cuenta);
        otra.SetSucursal(gSucursalID);
        otra.SetCuenta(contrapartida);
        (deposito ? banco : otra).SetCargo(importe);
        (deposito ? otra : banco).SetAbono(importe);
        gMapMoviPoliza[0] = banco;
        gMapMoviPoliza[1] = otra;

        MoviBanco mov;
        // Only a cheque draws a number from the checkbook; other kinds keep an empty document
        // number and get "FICHA" below.
        if (tipo == "CH") mov.NextCheque(chequera.id);
        const Fecha fecha(2044, 6, 12);
        Poliza p;
        p.SetSucursal(gSucursalID);
        p.SetSerie(gSerieUsuario);
        p.NextNumero(deposito ? "I" : "E", fecha.anio(), fecha.mes());
        // Copies the number that NextNumero has just put in the record, so it has to follow that
        // call.
        p.SetNumeroInterno(p.numero);
        p.SetTipoInternoP();
        p.SetTipo(deposito ? "I" : "E");
        p.SetFecha(fecha);
        // Fills p.periodo, which the movement takes over a few lines down.
        p.FindPeriodo(fecha.anio(), fecha.mes());
        p.SetConcepto("MOVIMIENTO " + tipo);
        mov.SetSerie(gSerieUsuario);
        mov.SetFecha(fecha);
        mov.SetPeriodo(p.periodo);
        mov.SetChequera(chequera.id);
        mov.SetBeneficiario("PROVEEDOR");
        mov.SetTipo(tipo);
        mov.SetNoDocumento(mov.noDocumento.empty() ? "FICHA" : mov.noDocumento);

        beginTransaction();
        p.AddNew();
        // Taken from the map and not from the local banco, which is a copy made before saving and
        // has no id.
        const MoviPoliza& lineaBanco = gMapMoviPoliza[0];
        // Exactly one side gets the line's id and the other gets 0. A deposit of 800 has cargo
        // 800, so its id goes to movCargo; a cheque has cargo 0, so its id goes to movAbono.
        mov.SetMovCargo(lineaBanco.cargo > 0 ? lineaBanco.id : 0);
        mov.SetMovAbono(lineaBanco.cargo > 0 ? 0 : lineaBanco.id);
        mov.SetPoliza(p.id);
        mov.AddNew();
        commitTransaction();
        return mov;
    }
    // Reads the checkbook again, because the fixture's copy still holds the balance from setup.
    double saldoActual() {
        Chequera c;
        c.id = chequera.id;
        c.Select();
        return c.saldoActual;
    }

    Chequera chequera;
};

TEST_F(MoviBancoTest, AChequeAndItsVoucherAreWrittenTogether) {
    MoviBanco mov = registrar("CH", 1250.40, "5402");
    ASSERT_GT(mov.id, 0);
    EXPECT_EQ(mov.noDocumento, "CH-000042") << "the checkbook's next cheque";
    EXPECT_EQ(std::count(enviadas.begin(), enviadas.end(), "COMMIT;"), 1) << "one transaction";

    MoviBanco leido;
    leido.id = mov.id;
    leido.Select();
    EXPECT_EQ(leido.tipo, "CH");
    EXPECT_EQ(leido.fecha, Fecha(2044, 6, 12));
    EXPECT_EQ(leido.chequera, chequera.id);
    EXPECT_EQ(leido.poliza, mov.poliza);
    EXPECT_EQ(leido.movCargo, 0);
    EXPECT_EQ(leido.movAbono, mov.movAbono);
    EXPECT_EQ(leido.columna12, 1) << "in force";
    EXPECT_EQ(leido.columna14, 42) << "its cheque number";
    EXPECT_EQ(leido.beneficiario, "PROVEEDOR");

    Poliza p;
    // Also reloads the voucher's lines into gMapMoviPoliza, which the checks below rely on.
    p.SelectByMovimiento(mov.id);
    EXPECT_EQ(p.id, mov.poliza);
    EXPECT_EQ(p.tipo, "E");
    ASSERT_EQ(gMapMoviPoliza.size(), 2u);
    EXPECT_EQ(gMapMoviPoliza[0].id, mov.movAbono) << "line 0 is the bank line";
    EXPECT_DOUBLE_EQ(saldoActual(), 10000 - 1250.40);

    MoviBanco otro;
    otro.NextCheque(chequera.id);
    EXPECT_EQ(otro.noDocumento, "CH-000043");
    EXPECT_FALSE(otro.modified) << "fetching the cheque number does not mark the record";
}

TEST_F(MoviBancoTest, EditingAMovementChangesItsVoucherToo) {
    MoviBanco mov = registrar("DE", 800, "2101-01");
    EXPECT_DOUBLE_EQ(saldoActual(), 10800);
    MoviBanco leido;
    leido.id = mov.id;
    leido.Select();
    Poliza p;
    p.SelectByMovimiento(mov.id);
    leido.SetBeneficiario("SOCIO DEPOSITANTE");
    leido.modified = true;
    gMapMoviPoliza[0].SetCargo(950);
    gMapMoviPoliza[1].SetAbono(950);
    // The amounts were changed in the map's lines and not in the voucher itself, so its flag is
    // raised by hand.
    p.modified = true;
    enviadas.clear();
    beginTransaction();
    leido.Update();
    p.Update();
    commitTransaction();
    const std::string inicio = sqlf("select * from umovibanco(%li,", static_cast<long>(mov.id));
    // Index 1, after the BEGIN of the outer transaction; only the start is compared, which ties
    // the update to this movement's id.
    EXPECT_EQ(enviadas[1].compare(0, inicio.size(), inicio), 0) << enviadas[1];
    // 10000 + 950: the new amount replaces the 800 and is not added to it.
    EXPECT_DOUBLE_EQ(saldoActual(), 10950) << "the balance follows the voucher's bank line";
    MoviBanco otra;
    otra.id = mov.id;
    otra.Select();
    EXPECT_EQ(otra.beneficiario, "SOCIO DEPOSITANTE");
}

TEST_F(MoviBancoTest, CancellingAMovementCancelsItsVoucher) {
    MoviBanco mov = registrar("CO", 35, "5301");
    MoviBanco::SetConciliado(mov.id, 1);
    EXPECT_THROW(MoviBanco::Cancel(mov.id), ErrorZafre) << "a reconciled movement stays";
    // Closes the transaction left by the refusal before the mark is taken off and the cancel is
    // tried again.
    rollbackTransaction();
    MoviBanco::SetConciliado(mov.id, 0);
    MoviBanco::Cancel(mov.id);
    EXPECT_EQ(consulta("SELECT estatus FROM poliza WHERE id = " + std::to_string(mov.poliza)), "0");
    // The 35 had been credited to the bank, leaving 9965; cancelling brings it back.
    EXPECT_DOUBLE_EQ(saldoActual(), 10000);
    MoviBanco leido;
    leido.id = mov.id;
    leido.Select();
    EXPECT_EQ(leido.columna12, 0);
}

TEST_F(MoviBancoTest, ReconciliationMarksAMovementOnce) {
    MoviBanco mov = registrar("DE", 120, "2101-01");
    MoviBanco::SetConciliado(mov.id, 1);
    MoviBanco::SetConciliado(mov.id, 1);   // the reconciliation sends ticked rows again
    Chequera c;
    c.id = chequera.id;
    c.Select();
    // 10000 + 120, not 10240: marking the same movement twice counts it once.
    EXPECT_DOUBLE_EQ(c.saldoConciliado, 10120);
}

TEST_F(MoviBancoTest, NothingIsSentWithoutAChangeOrAnId) {
    MoviBanco mov;
    EXPECT_FALSE(mov.isNew);
    prueba::CapturaSalida salida;
    mov.AddNew();
    mov.Update();
    mov.Select();
    mov.NextCheque(0);
    MoviBanco::Cancel(0);
    MoviBanco::SetConciliado(0, 1);
    // The trace line is printed before the modified check, so AddNew leaves it even though no
    // statement follows; the other calls print nothing.
    EXPECT_EQ(salida.texto(), "AddNew movibanco\n");
    EXPECT_TRUE(enviadas.empty());
}

// Only the series, kind and checkbook are set, so the other fields go as 0 or ''. The record does
// not check the date itself: the statement is sent and the refusal comes from the server.
TEST_F(MoviBancoTest, AnUntouchedDateGoesAs1900AndTheServerRefusesIt) {
    MoviBanco mov;
    mov.SetSerie(prueba::serieUsuario());
    mov.SetTipo("DE");
    mov.SetChequera(chequera.id);
    EXPECT_THROW(mov.AddNew(), ErrorZafre);
    rollbackTransaction();
    ASSERT_GE(enviadas.size(), 2u);
    EXPECT_EQ(enviadas[1], prueba::conSerie(sqlf("select * from imovibanco(0,0,0,'TST',0,cast('1900-01-01' as date),0,0,%li,0,0,'','','','DE');",
                                static_cast<long>(chequera.id))));
}

}  // namespace
