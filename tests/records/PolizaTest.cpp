// The journal voucher with its lines against the real server: one transaction that survives only
// balanced, the lines written by their flags, numbering, periods, cancellation and copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Poliza.h"
#include "PolizaPrueba.h"
#include "SeriePrueba.h"

namespace {

// Tests a voucher as the editor handles it: the header in a Poliza and its lines in the global
// gMapMoviPoliza, which AddNew and Update write and Select reloads. The map must therefore be
// filled before a save, and a Select replaces what it held. nueva() prepares an unsaved header,
// and guardada() saves a balanced voucher and loads it again, so its lines carry ids and clean
// flags. Tests clear enviadas just before the call they check, which makes entry 0 its BEGIN.
// consulta() reads outside the test's connection and so sees only committed rows.
class PolizaTest : public libros::LibrosTest {
protected:
    void SetUp() override {
        // The base comes first: it sets sucursal, which the periods need, and opens the connection
        // that loads the account cache.
        LibrosTest::SetUp();
        libros::abrirPeriodos(sucursal, 2040, 1, 2);
        libros::cargarCatalogo();
        gMapMoviPoliza.clear();
        // Last, because loading the account cache sends a statement of its own.
        enviadas.clear();
    }
    // Filled through the setters, not the fields, so that the flags that decide what a save writes
    // are raised.
    static MoviPoliza linea(const std::string& cuenta, double cargo, double abono) {
        MoviPoliza m;
        m.SetSucursal(gSucursalID);
        m.SetCuenta(cuenta);
        m.SetCargo(cargo);
        m.SetAbono(abono);
        m.SetConcepto("PARTIDA");
        return m;
    }
    // A new voucher filled the way the voucher editor fills it before saving.
    Poliza nueva(const std::string& tipo, const Fecha& fecha) {
        Poliza p;
        p.SetSucursal(gSucursalID);
        p.SetSerie(gSerieUsuario);
        // NextNumero has to run before SetNumeroInterno, which copies the number it leaves in p.
        // FindPeriodo throws when the month has no period, so fecha must fall in January or
        // February 2040.
        p.NextNumero(tipo, fecha.anio(), fecha.mes());
        p.SetNumeroInterno(p.numero);
        p.SetTipoInternoP();
        p.SetTipo(tipo);
        p.SetFecha(fecha);
        p.FindPeriodo(fecha.anio(), fecha.mes());
        p.SetConcepto("APORTACION DE SOCIOS");
        return p;
    }
    // A saved voucher of two lines, loaded again with its lines.
    Poliza guardada(double importe) {
        // The same amount goes to the debit of one account and the credit of the other, so the
        // voucher balances for any importe.
        gMapMoviPoliza.clear();
        gMapMoviPoliza[0] = linea("1101-01", importe, 0);
        gMapMoviPoliza[1] = linea("3101", 0, importe);
        Poliza p = nueva("D", Fecha(2040, 1, 15));
        p.AddNew();
        Poliza leida;
        leida.id = p.id;
        // Select also reloads the map, so the lines now hold their saved ids, under keys 0 and 1.
        leida.Select();
        enviadas.clear();
        return leida;
    }
    int polizasDeLaSucursal() { return std::stoi(consulta("SELECT count(*) FROM poliza WHERE sucursal = " + std::to_string(sucursal))); }
};

TEST_F(PolizaTest, NewVoucherAndItsLinesAreOneTransaction) {
    gMapMoviPoliza[0] = linea("1101-01", 1500.50, 0);
    gMapMoviPoliza[1] = linea("5402", 99, 0);
    // With id 0 there is no row to delete, so a save skips this line. If its 99 were written, the
    // voucher would not balance.
    gMapMoviPoliza[1].deleted = true;   // removed in the editor before saving
    gMapMoviPoliza[2] = linea("3101", 0, 1500.50);
    Poliza p = nueva("D", Fecha(2040, 1, 15));
    EXPECT_EQ(p.numero, 1);
    enviadas.clear();
    p.AddNew();

    // BEGIN, the header, two lines, the balance check and COMMIT. The removed line adds nothing,
    // so entry 3 is the line kept under key 2.
    ASSERT_EQ(enviadas.size(), 6u);
    EXPECT_EQ(enviadas[0], "BEGIN;");
    EXPECT_EQ(enviadas[1], prueba::conSerie(sqlf("select ipoliza(%i, 'TST', %i, '2040-01-15', 'D', 1, 1, 'P', 'APORTACION DE SOCIOS');",
                                                 sucursal, p.periodo)));
    EXPECT_EQ(enviadas[2], sqlf("select imovipoliza(%i, %i,  %li, '1101-01', 1500.500000, 0.000000, '', 'PARTIDA', 0 );",
                                sucursal, p.periodo, static_cast<long>(p.id)));
    EXPECT_EQ(enviadas[4], sqlf("SELECT * FROM fcuadrada(%li);", static_cast<long>(p.id)));
    EXPECT_EQ(enviadas[5], "COMMIT;");
    EXPECT_FALSE(p.modified);
    EXPECT_FALSE(p.isNew);
    EXPECT_GT(gMapMoviPoliza[0].id, 0) << "the map holds the new line ids";
    EXPECT_FALSE(gMapMoviPoliza[0].modified);
    EXPECT_EQ(gMapMoviPoliza[1].id, 0) << "a removed line is not written";

    Poliza leida;
    leida.id = p.id;
    leida.Select();
    EXPECT_EQ(leida.numero, 1);
    EXPECT_EQ(leida.tipo, "D");
    EXPECT_EQ(leida.fecha, Fecha(2040, 1, 15));
    EXPECT_EQ(leida.numeroInterno, 1);
    EXPECT_EQ(leida.tipoInterno, "P");
    // Keys are given anew from 0: the credit to 3101 was under key 2 when saved and is now under
    // key 1.
    ASSERT_EQ(gMapMoviPoliza.size(), 2u) << "the select reloads the lines";
    EXPECT_EQ(trimRightCopy(gMapMoviPoliza[1].cuenta), "3101");
    EXPECT_DOUBLE_EQ(gMapMoviPoliza[1].abono, 1500.50);
    EXPECT_EQ(gMapMoviPoliza[1].poliza, p.id);
    EXPECT_EQ(gMapMoviPoliza[1].periodo, p.periodo);
}

TEST_F(PolizaTest, UnbalancedVoucherLeavesNothingAndCanBeSavedAgain) {
    gMapMoviPoliza[0] = linea("1101-01", 100, 0);
    gMapMoviPoliza[1] = linea("3101", 0, 90);
    Poliza p = nueva("I", Fecha(2040, 2, 3));
    try {
        p.AddNew();
        ADD_FAILURE() << "an unbalanced voucher was kept";
    } catch (const ErrorZafre& e) {
        EXPECT_STREQ(e.what(), "No puede registrarse una poliza descuadrada, Verifique !!!");
    }
    // AddNew rolls back by itself when the voucher does not balance, so the caller has no
    // transaction left to end.
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(enviadas.back(), "ROLLBACK;");
    EXPECT_EQ(polizasDeLaSucursal(), 0);
    EXPECT_TRUE(p.modified);
    EXPECT_TRUE(p.isNew);
    // Had the flag been cleared, the second AddNew would not insert this line again, though the
    // rollback removed its row.
    EXPECT_TRUE(gMapMoviPoliza[1].isNew) << "the lines are as they were before the save";

    gMapMoviPoliza[1].SetAbono(100);
    p.AddNew();
    EXPECT_EQ(polizasDeLaSucursal(), 1);
    EXPECT_EQ(consulta("SELECT numero FROM poliza WHERE id = " + std::to_string(p.id)), "1")
        << "the rolled-back attempt left no gap in the numbers";
    EXPECT_EQ(consulta("SELECT count(*) FROM movipoliza WHERE poliza = " + std::to_string(p.id)), "2");
}

TEST_F(PolizaTest, UpdateWritesEachLineByItsFlags) {
    Poliza p = guardada(500);                                 // 0: 1101-01 debit, 1: 3101 credit
    // The new amounts balance as 700 against 500 + 200. The removed line's debit of 1 would break
    // that if it were sent.
    gMapMoviPoliza[0].SetCargo(700);                          // changed
    gMapMoviPoliza[2] = linea("2101-01", 0, 200);             // added
    gMapMoviPoliza[3] = linea("5402", 1, 0);                  // added and removed: never written
    gMapMoviPoliza[3].deleted = true;
    p.SetConcepto("APORTACION CORREGIDA");
    enviadas.clear();
    p.Update();
    ASSERT_EQ(enviadas.size(), 6u);
    EXPECT_EQ(enviadas[1].compare(0, 15, "select upoliza("), 0);
    EXPECT_NE(enviadas[1].find(prueba::conSerie("'APORTACION CORREGIDA', 'TST');")), std::string::npos) << enviadas[1];
    EXPECT_EQ(enviadas[2].compare(0, 18, "select umovipoliza"), 0) << "the changed line";
    EXPECT_EQ(enviadas[3].compare(0, 18, "select imovipoliza"), 0) << "the added line; nothing for the unchanged one";
    EXPECT_EQ(enviadas[4].compare(0, 20, "SELECT * FROM fcuadr"), 0);
    EXPECT_EQ(enviadas[5], "COMMIT;");
    EXPECT_FALSE(p.modified);

    // Removing the credit of 200 and lowering the debit from 700 to 500 keeps the voucher balanced
    // at 500 on each side.
    gMapMoviPoliza[2].deleted = true;                          // a saved line removed
    gMapMoviPoliza[0].SetCargo(500);
    p.SetConcepto("OTRA VEZ");
    enviadas.clear();
    p.Update();
    // The id is read from the map after the save, so the removed line must still have its entry
    // there.
    EXPECT_TRUE(seEnvio(sqlf("SELECT * from dmovipoliza(%li);", static_cast<long>(gMapMoviPoliza[2].id))));
    EXPECT_EQ(consulta("SELECT count(*) || ' ' || sum(cargo) FROM movipoliza WHERE poliza = " + std::to_string(p.id)),
              "2 500.00");
}

TEST_F(PolizaTest, FailedUpdateKeepsEveryEditForTheNextSave) {
    Poliza p = guardada(300);
    gMapMoviPoliza[0].SetCargo(350);   // unbalanced until the other line follows
    p.SetConcepto("PRIMER INTENTO");
    EXPECT_THROW(p.Update(), ErrorZafre);
    EXPECT_EQ(gNivelTransaccion, 0);
    // If the failed save had cleared this flag, the next one would send only the credit of 350
    // against the stored debit of 300 and be refused again.
    EXPECT_TRUE(gMapMoviPoliza[0].modified) << "the edit is still there to be sent";
    gMapMoviPoliza[1].SetAbono(350);
    p.Update();
    EXPECT_EQ(consulta("SELECT sum(cargo) || '/' || sum(abono) FROM movipoliza WHERE poliza = " + std::to_string(p.id)),
              "350.00/350.00");
    // The copy takes over the flags Update has just cleared; with none raised, not even a BEGIN is
    // sent.
    Poliza sinCambios = p;
    enviadas.clear();
    sinCambios.Update();
    EXPECT_TRUE(enviadas.empty()) << "an unchanged voucher sends nothing";
}

TEST_F(PolizaTest, LineValidationChecksTheAccountCache) {
    // A null message means the line must pass. The account is trimmed before the lookup, so 1101
    // with blanks around it is refused like 1101 itself. A negative amount passes, and so does an
    // account missing from the cache, which is left for the server to judge. The byte \xf3 is ó in
    // Latin-1.
    const struct { int sucursal; const char* cuenta; double cargo, abono; const char* mensaje; } casos[] = {
        {0, "1101-01", 1, 0, "No ha especificado la sucursal !"},
        {1, "", 1, 0, "No ha especificado la cuenta"},
        {1, "1101-01", 50, 50, "No puede registrar cargo y abono en un solo movimiento"},
        {1, "1101-01", 0, 0, "No ha especificado la cantidad del cargo \xf3 abono"},
        {1, "1101", 10, 0, "La cuenta no es afectable.\nDebe seleccionar una cuenta afectable."},
        {1, "  1101  ", 10, 0, "La cuenta no es afectable.\nDebe seleccionar una cuenta afectable."},
        {1, "1101-01", -10, 0, nullptr},
        {1, "NO-EN-CACHE", 10, 0, nullptr},
    };
    for (const auto& k : casos) {
        MoviPoliza m;
        // The fields are assigned directly, so each value reaches Validate exactly as the table
        // gives it.
        m.sucursal = k.sucursal;
        m.cuenta = k.cuenta;
        m.cargo = k.cargo;
        m.abono = k.abono;
        try {
            m.Validate();
            EXPECT_EQ(k.mensaje, nullptr) << k.cuenta << " passed";
        } catch (const ErrorZafre& e) {
            ASSERT_NE(k.mensaje, nullptr) << e.what();
            EXPECT_STREQ(e.what(), k.mensaje) << k.cuenta;
        }
    }
}

TEST_F(PolizaTest, NumbersAndPeriodsComeFromTheServer) {
    Poliza p;
    EXPECT_EQ(p.NextNumero("E", 2040, 1), 1);
    EXPECT_FALSE(p.modified) << "the proposed number does not mark the record";
    // Saves voucher 1 of type D in January, which makes 2 the next proposal for that type.
    guardada(10);
    Poliza q;
    EXPECT_EQ(q.NextNumero("D", 2040, 1), 2);
    // A 7 could not come from this branch's count, so finding it afterwards shows that the refused
    // call did not touch the field.
    q.numero = 7;
    EXPECT_EQ(q.NextNumero("X", 2040, 1), 7) << "a refused proposal leaves the number";
    EXPECT_EQ(gNivelTransaccion, 0);
    q.FindPeriodo(2040, 2);
    EXPECT_EQ(std::to_string(q.periodo),
              consulta("SELECT id FROM periodo WHERE ejercicio = 2040 AND periodo = 2 AND sucursal = " + std::to_string(sucursal)));
    EXPECT_FALSE(q.modified);
    try {
        // Only January and February were opened, so May has no period.
        q.FindPeriodo(2040, 5);
        ADD_FAILURE() << "a month without period was found";
    } catch (const ErrorZafre& e) {
        EXPECT_STREQ(e.what(), "No se encontro el periodo para la fecha especificada, Verifique !!!");
    }
}

TEST_F(PolizaTest, CancelAndCopyRunInTheirOwnTransaction) {
    Poliza p = guardada(75);
    EXPECT_TRUE(Poliza::Cancel(p.id, gSerieUsuario));
    EXPECT_EQ(enviadas.back(), "COMMIT;");
    EXPECT_EQ(consulta("SELECT estatus FROM poliza WHERE id = " + std::to_string(p.id)), "0");
    EXPECT_THROW(Poliza::Cancel(p.id, gSerieUsuario), ErrorZafre) << "a cancelled voucher is cancelled once";
    // The refused Cancel is rolled back by its caller, before Duplicate starts a transaction of
    // its own.
    rollbackTransaction();

    Poliza copia;
    EXPECT_TRUE(copia.Duplicate(p.id, Fecha(2040, 2, 20), gSerieUsuario));
    ASSERT_GT(copia.id, 0);
    // The test relies on Duplicate only for the new id; the other fields and the lines are loaded
    // here.
    copia.Select();
    EXPECT_EQ(copia.serie, gSerieUsuario);
    EXPECT_EQ(copia.fecha, Fecha(2040, 2, 20));
    // January already has voucher 1 of this type, but February has none, so the copy starts again
    // at 1.
    EXPECT_EQ(copia.numero, 1) << "numbered in the date's month";
    EXPECT_EQ(gMapMoviPoliza.size(), 2u);
    EXPECT_DOUBLE_EQ(gMapMoviPoliza[0].cargo, 75);

    Poliza otra;
    EXPECT_THROW(otra.Duplicate(p.id, Fecha(2040, 6, 1), gSerieUsuario), ErrorZafre) << "no period in June";
    // Unlike a failed AddNew, a refused Duplicate leaves its transaction open for the caller to
    // roll back.
    EXPECT_EQ(gNivelTransaccion, 1);
    rollbackTransaction();
    EXPECT_EQ(otra.id, 0);
}

TEST_F(PolizaTest, SavingInAClosedPeriodIsRefused) {
    Poliza p = guardada(40);
    // The closing runs on the administrator's connection. It finds the voucher already committed,
    // so nothing holds the period.
    consulta(sqlf("SELECT pcierraperiodo(%i, 2040, 1, 'TST')", sucursal));
    p.SetConcepto("TARDE");
    try {
        p.Update();
        ADD_FAILURE() << "a voucher of a closed period was changed";
    } catch (const ErrorZafre& e) {
        EXPECT_EQ(std::string(e.what()), l1("El periodo 1/2040 está cerrado: no se pueden registrar ni modificar pólizas en él"));
    }
    rollbackTransaction();
    // Still the concept that nueva() wrote: the refused change to TARDE never reached the table.
    EXPECT_EQ(consulta("SELECT concepto FROM poliza WHERE id = " + std::to_string(p.id)), "APORTACION DE SOCIOS");
}

}  // namespace
