// The loan record with its guarantors and collateral against the real server.
#include "PrestamoPruebaTest.h"

namespace {

using prueba::PrestamoPrueba;
using Secuencia = std::vector<std::string>;

// Drives loan records through saving, reading, numbering and deletion and checks both the stored
// rows and the exact statements sent. A test builds a loan with nuevoPrestamo and puts its
// guarantors and collateral in the global maps gMapAvales and gMapGarantias; AddNew and Update
// write from those maps, and a Select that finds the loan refills them. The fixture's observer
// collects the traffic in enviadas, so a test clears that list just before the call it wants to
// examine. After a refused save the test rolls back before it uses the connection again.
class PrestamoTest : public PrestamoPrueba {};

TEST_F(PrestamoTest, NewLoanIsWrittenWithItsChildrenInOneTransaction) {
    creaProducto();
    // The offset keeps the loans of different tests apart within the hundred numbers reserved for
    // a process. With process id 1234 the base is 700123400, so this loan takes 700123401.
    Prestamo p = nuevoPrestamo(1, solicitudBase + 1);
    p.SetArticulo(l1("MÁQUINA DE COSER"));
    p.Asigna(p.expedienteCompleto, true);
    gMapAvales[0] = nuevoAval(l1("JOSÉ"));
    gMapAvales[1] = nuevoAval("QUITADO");
    // An entry that is both new and deleted has no row on the server to remove, so the save must
    // pass over it. That is why a single iaval is expected below.
    gMapAvales[1].deleted = true;
    Garantia g = nuevaGarantia(7);
    // The two integers get different values so that exchanging their columns on the way out or
    // back would show.
    g.Asigna(g.columna10, 5);
    g.Asigna(g.columna4, 9);
    g.SetNoMotor("MOTOR-1");
    g.SetFechaAvaluo(Fecha(2030, 5, 1));
    gMapGarantias[0] = g;

    // The capture has to exist before AddNew runs, because the progress messages are written
    // during the save.
    prueba::CapturaSalida salida;
    p.AddNew();
    const std::string traza = salida.texto();

    // secuencia cuts each statement down to the name before its first parenthesis and keeps
    // "BEGIN;" whole. The loan goes first because its children carry the id it receives.
    EXPECT_EQ(secuencia(), (Secuencia{"BEGIN;", "iprestamo", "iaval", "igarantia", "COMMIT;"}));
    EXPECT_NE(traza.find("Registrando Avales\n"), std::string::npos);
    EXPECT_LT(traza.find("Registrando Avales"), traza.find("Registrando Garantias"));
    ASSERT_GT(p.prestamoid, 0);
    EXPECT_FALSE(p.modified);
    EXPECT_FALSE(p.isNew);
    EXPECT_GT(gMapAvales[0].avalid, 0) << "the list holds the new ids";
    EXPECT_EQ(gMapAvales[0].prestamoid, p.prestamoid);
    EXPECT_FALSE(gMapAvales[0].modified);
    EXPECT_EQ(gMapAvales[1].avalid, 0) << "a removed entry is not written";
    EXPECT_GT(gMapGarantias[0].garantiaid, 0);

    // Emptying the lists ensures that the entries checked below were filled by Select and are not
    // left over from the save.
    gMapAvales.clear();
    gMapGarantias.clear();
    Prestamo leido;
    leido.prestamoid = p.prestamoid;
    leido.Select();
    EXPECT_FALSE(leido.isNew);
    EXPECT_EQ(leido.producto, producto);
    EXPECT_EQ(leido.sucursalid, 1) << "the client's branch";
    EXPECT_EQ(leido.cliente, 1);
    EXPECT_EQ(leido.estatus, 1);
    EXPECT_EQ(leido.clasificacion, 1) << "the product's classification";
    EXPECT_EQ(leido.noSolicitud, solicitudBase + 1);
    EXPECT_DOUBLE_EQ(leido.monto, 10000.0);
    EXPECT_DOUBLE_EQ(leido.tasaNormal, 36.0);
    EXPECT_DOUBLE_EQ(leido.calificacionScoring, 650.0);
    // The builder sets no balance, yet the stored loan starts with one equal to its amount.
    EXPECT_DOUBLE_EQ(leido.saldoCapital, 10000.0);
    EXPECT_EQ(leido.fechaEntrega, Fecha(2031, 3, 3));
    EXPECT_EQ(leido.fechaPrimerPago, Fecha(2031, 3, 17));
    // Twelve periods of 14 days are 168 days, which counted from 3 March 2031 end on 18 August.
    EXPECT_EQ(leido.fechaVencimiento, Fecha(2031, 8, 18)) << "the last due date";
    // The builder leaves this date alone, and a date without a value reads back as 1 January 1900.
    EXPECT_EQ(leido.fechaDispersion, Fecha(1900, 1, 1));
    EXPECT_TRUE(leido.expedienteCompleto);
    EXPECT_FALSE(leido.quincenal);
    EXPECT_EQ(leido.articulo, l1("MÁQUINA DE COSER"));
    // The size is asserted first because indexing a map with a missing key would add an empty
    // entry instead of failing.
    ASSERT_EQ(gMapAvales.size(), 1u);
    EXPECT_EQ(gMapAvales[0].nombre, l1("JOSÉ"));
    EXPECT_EQ(gMapAvales[0].prestamoid, p.prestamoid);
    ASSERT_EQ(gMapGarantias.size(), 1u);
    const Garantia& gl = gMapGarantias[0];
    EXPECT_EQ(gl.tipo, 7);
    EXPECT_EQ(gl.columna10, 5) << "read back where it was sent from";
    EXPECT_EQ(gl.columna4, 9);
    EXPECT_EQ(gl.noMotor, "MOTOR-1");
    EXPECT_EQ(gl.marcaAuto, "NISSAN");
    EXPECT_EQ(gl.fechaAvaluo, Fecha(2030, 5, 1));
    EXPECT_EQ(gl.ultimoAvaluo, Fecha(1900, 1, 1));
}

TEST_F(PrestamoTest, UpdateWritesEachChildByItsFlags) {
    creaProducto();
    Prestamo p = nuevoPrestamo(1, solicitudBase + 2);
    gMapAvales[0] = nuevoAval("GUARDADO");
    gMapAvales[1] = nuevoAval("SIN CAMBIO");
    p.AddNew();
    // Reading the loan back gives the list the state of saved guarantors, with ids and clean
    // flags, before the flags are varied.
    p.Select();
    ASSERT_EQ(gMapAvales.size(), 2u);
    // The id is kept now because the exact text of the delete statement is compared after the
    // update.
    const int guardado = gMapAvales[0].avalid;

    gMapAvales[0].deleted = true;                  // saved, then removed: deleted
    gMapAvales[2] = nuevoAval("EFIMERO");          // added and removed: nothing
    gMapAvales[2].deleted = true;
    gMapAvales[3] = nuevoAval("NUEVO");            // added: inserted
    Aval sinId = nuevoAval("SIN ID");              // not marked new but without id: inserted
    sinId.isNew = false;
    gMapAvales[4] = sinId;
    // The new amount gives the loan itself a change to write, hence the uprestamo ahead of the
    // children.
    p.Asigna(p.monto, 12000.0);
    enviadas.clear();
    p.Update();

    // Entry 0 gives the daval and entries 3 and 4 the two iaval. Entry 1 is unchanged and entry 2
    // was never stored, so neither sends a statement.
    EXPECT_EQ(secuencia(), (Secuencia{"BEGIN;", "uprestamo", "daval", "iaval", "iaval", "COMMIT;"}));
    EXPECT_EQ(enviadas[2], "SELECT * from daval(" + std::to_string(guardado) + ");");
    p.Select();
    // The map is walked in key order, so this checks the order in which the guarantors come back
    // as well as their names.
    std::vector<std::string> nombres;
    for (const auto& par : gMapAvales) nombres.push_back(par.second.nombre);
    EXPECT_EQ(nombres, (std::vector<std::string>{"SIN CAMBIO", "NUEVO", "SIN ID"}));
    EXPECT_DOUBLE_EQ(p.monto, 12000.0);
}

// Changes one text of a stored collateral and checks that the fields nobody touched survive the
// rewrite, above all columna10 and columna4, which must go back to the columns they were read
// from.
TEST_F(PrestamoTest, ACollateralWrittenBackKeepsItsUnlabelledIntegers) {
    creaProducto();
    Prestamo p = nuevoPrestamo(1, solicitudBase + 14);
    Garantia g = nuevaGarantia(8);
    g.Asigna(g.columna10, 3);
    g.Asigna(g.columna4, 1);
    gMapGarantias[0] = g;
    p.AddNew();
    p.Select();
    ASSERT_EQ(gMapGarantias.size(), 1u);
    // The setter marks an entry that already has an id, so the save must choose ugarantia and not
    // igarantia.
    gMapGarantias[0].SetUbicacion("LOTE 7");
    p.Asigna(p.ciclo, 2);
    enviadas.clear();
    p.Update();
    EXPECT_EQ(secuencia(), (Secuencia{"BEGIN;", "uprestamo", "ugarantia", "COMMIT;"}));
    p.Select();
    EXPECT_EQ(gMapGarantias[0].ubicacion, "LOTE 7");
    EXPECT_EQ(gMapGarantias[0].columna10, 3);
    EXPECT_EQ(gMapGarantias[0].columna4, 1);
    EXPECT_EQ(gMapGarantias[0].marcaAuto, "NISSAN");
}

TEST_F(PrestamoTest, AFailingChildUndoesTheWholeLoan) {
    creaProducto();
    Prestamo p = nuevoPrestamo(1, solicitudBase + 3);
    gMapAvales[0] = nuevoAval("BUENO");
    // The entry with company 0 comes second, so the loan and a valid guarantor stand ahead of it
    // in the save.
    gMapAvales[1] = nuevoAval("SIN EMPRESA", 0);
    try {
        p.AddNew();
        FAIL() << "the guarantor without a company was accepted";
    } catch (const ErrorZafre& e) {
        EXPECT_STREQ(e.what(), "No ha especificado la empresa");
    }
    // PostgreSQL refuses further commands in a failed transaction until it is rolled back, and the
    // nesting level must return to zero before the retry.
    rollbackTransaction();
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_TRUE(p.modified) << "the record keeps its flags for a second try";
    EXPECT_TRUE(p.isNew);
    // The loan is sent before its children, so a count of zero shows that its insert was undone
    // along with theirs.
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM " + prueba::env("ZAFRE_SUCURSAL") +
                            ".prestamo WHERE nosolicitud = " + std::to_string(solicitudBase + 3)),
              "0");

    // Only the faulty entry is corrected. The valid one must still count as new after the
    // rollback, or the second save would leave it out and the count would be 1.
    gMapAvales[1].Asigna(gMapAvales[1].empresaid, 2);
    p.AddNew();
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM " + prueba::env("ZAFRE_SUCURSAL") + ".aval WHERE prestamoid = " +
                            std::to_string(p.prestamoid)),
              "2")
        << "the corrected save writes the loan and both guarantors";
}

// No product is created here, since none of these saves may get as far as the server.
TEST_F(PrestamoTest, ValidationThrowsTheFirstMissingFieldBeforeSending) {
    // Each row names a field, a function that empties it by writing the member directly, and the
    // message expected. The status is emptied with -1, the other numbers with 0.
    const struct {
        const char* campo;
        void (*vacia)(Prestamo&);
        const char* mensaje;
    } casos[] = {
        {"grupo", [](Prestamo& p) { p.grupo = 0; }, "No ha especificado el Grupo"},
        {"producto", [](Prestamo& p) { p.producto.clear(); }, "No ha especificado el Producto"},
        {"estatus", [](Prestamo& p) { p.estatus = -1; }, "No ha especificado el Estatus"},
        {"promotor", [](Prestamo& p) { p.promotor.clear(); }, "No ha especificado el Promotor"},
        {"gestor", [](Prestamo& p) { p.gestor.clear(); }, "No ha especificado el Gestor"},
        {"finalidad", [](Prestamo& p) { p.finalidad = 0; }, "No ha especificado la Finalidad"},
        {"condicion", [](Prestamo& p) { p.condicionPago = 0; }, "No ha especificado la Condicion de Pago"},
    };
    for (const auto& c : casos) {
        // A fresh loan for each row leaves just one field missing, so the message can come from
        // that field alone.
        Prestamo p = nuevoPrestamo(1, solicitudBase + 4);
        c.vacia(p);
        // Pointers to members run the same check through both ways of saving. The first refusal
        // must leave the record fit for the second attempt.
        for (auto escribe : {&Prestamo::AddNew, &Prestamo::Update}) {
            try {
                (p.*escribe)();
                // ADD_FAILURE records the problem and lets the remaining rows run, whereas FAIL
                // would leave the test.
                ADD_FAILURE() << c.campo << ": nothing thrown";
            } catch (const ErrorZafre& e) {
                EXPECT_STREQ(e.what(), c.mensaje) << c.campo;
            }
        }
    }
    // Not even a BEGIN was sent, which is why this test needs no rollback.
    EXPECT_TRUE(enviadas.empty());
    EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(PrestamoTest, ServerRefusalsReachTheCallerAsTheirText) {
    creaProducto();
    Prestamo sinCliente = nuevoPrestamo(1, solicitudBase + 5);
    sinCliente.Asigna(sinCliente.cliente, 0);
    try {
        sinCliente.AddNew();
        FAIL() << "a loan without a client was accepted";
    } catch (const ErrorZafre& e) {
        EXPECT_STREQ(e.what(), "No ha especificado el cliente");
    }
    rollbackTransaction();

    Prestamo a = nuevoPrestamo(1, solicitudBase + 6);
    a.AddNew();
    Prestamo b = nuevoPrestamo(1, solicitudBase + 6);
    // Another client is used so that the repeated application number, and not a repeated client,
    // is what the refusal is about.
    b.Asigna(b.cliente, 2);
    try {
        b.AddNew();
        FAIL() << "two applications with one number";
    } catch (const ErrorZafre& e) {
        EXPECT_EQ(std::string(e.what()),
                  l1("El No. de Solicitud ") + std::to_string(solicitudBase + 6) +
                      l1(" ya pertenece a otra solicitud; guarde nuevamente para tomar otro número"));
    }
    rollbackTransaction();
}

TEST_F(PrestamoTest, NumbersComeFromTheServer) {
    creaProducto();
    Prestamo p = nuevoPrestamo(2, solicitudBase + 7);
    p.sucursalid = 1;
    const std::string primera = p.NextClave();
    // Keys are nine characters: the product, zeros, then the number. The four-character product
    // leaves 9 - 4 - 1 = 4 zeros, so product Z0AB gives Z0AB00001.
    EXPECT_EQ(primera, producto + std::string(9 - producto.size() - 1, '0') + "1");
    EXPECT_EQ(p.claveSiguiente, primera);
    EXPECT_EQ(p.NextClave(), primera) << "drawing a key to show it consumes nothing";
    p.SetClave(primera);
    p.AddNew();
    // Saving a loan under the key is what uses it up; from then on a different one is offered.
    EXPECT_NE(p.NextClave(), primera);
    const int siguiente = p.NextNoSolicitud();
    EXPECT_GT(siguiente, solicitudBase + 7);
    EXPECT_EQ(p.noSolicitudSiguiente, siguiente);

    Prestamo copia(p);
    EXPECT_TRUE(copia.claveSiguiente.empty()) << "the scratch numbers are not copied";
    EXPECT_EQ(copia.noSolicitudSiguiente, 0);
    EXPECT_EQ(copia.prestamoid, p.prestamoid);
    Prestamo asignada;
    // Assignment differs from copy construction here: the target keeps the scratch key it already
    // had, neither taking the source's nor losing its own.
    asignada.claveSiguiente = "PROPIA";
    asignada = p;
    EXPECT_EQ(asignada.claveSiguiente, "PROPIA");
    EXPECT_EQ(asignada.clave, primera);
}

TEST_F(PrestamoTest, SelectsByIdAndKeyAndWhatTheyLeaveAlone) {
    creaProducto();
    Prestamo p = nuevoPrestamo(2, solicitudBase + 8);
    p.sucursalid = 1;
    p.SetClave(p.NextClave());
    gMapAvales[0] = nuevoAval("UNO");
    p.AddNew();

    Prestamo porClave;
    // This record knows only the key, so the id it ends up with must have come from the row found.
    porClave.SetClave(p.clave);
    porClave.SelectByClave();
    EXPECT_EQ(porClave.prestamoid, p.prestamoid);
    EXPECT_EQ(gMapAvales.size(), 1u);

    enviadas.clear();
    // With id 0 and an empty key, all four calls must return before opening a transaction.
    Prestamo vacio;
    vacio.Select();
    vacio.SelectByClave();
    vacio.LoadAmortizaciones();
    vacio.Delete();
    EXPECT_TRUE(enviadas.empty()) << "no id and no key send nothing";

    Prestamo inexistente;
    // A very high id that still fits in an int stands for a loan that is not there.
    inexistente.prestamoid = 2000000000;
    inexistente.SetPromotor("XYZ");
    inexistente.Select();
    EXPECT_TRUE(inexistente.isNew);
    // When no row is found, the values already in the record stay as they were.
    EXPECT_EQ(inexistente.promotor, "XYZ");
    EXPECT_EQ(gMapAvales.size(), 1u) << "the lists are left as they were";
}

TEST_F(PrestamoTest, SavingAnUnchangedLoanSendsNothing) {
    creaProducto();
    Prestamo p = nuevoPrestamo(1, solicitudBase + 9);
    p.AddNew();
    Prestamo leido;
    leido.prestamoid = p.prestamoid;
    leido.Select();
    // The setters and Asigna compare before they mark, so giving a field the value it holds must
    // leave modified false.
    leido.SetProducto(producto);
    leido.SetFechaEntrega(Fecha(2031, 3, 3));
    leido.SetFecha(Fecha(2031, 3, 1));
    // Formatting an amount and parsing it again must return the same number, or merely passing it
    // through text would count as a change.
    leido.Asigna(leido.monto, parseMoney(formatMoney(leido.monto)));
    leido.Asigna(leido.tasaNormal, parseMoney(formatMoney(leido.tasaNormal)));
    leido.Asigna(leido.calificacionScoring, 650.0);
    EXPECT_FALSE(leido.modified);
    enviadas.clear();
    leido.Update();
    EXPECT_TRUE(enviadas.empty());
}

TEST_F(PrestamoTest, StatusMovesOnlyAlongTheRules) {
    creaProducto();
    Prestamo p = nuevoPrestamo(1, solicitudBase + 10);
    p.sucursalid = 1;
    p.AddNew();
    p.Asigna(p.estatus, 2);
    // The key is drawn and set together with the new status, so one update carries both.
    p.SetClave(p.NextClave());
    p.Update();
    p.Select();
    EXPECT_EQ(p.estatus, 2);
    EXPECT_NE(p.fechaAutorizacion, Fecha(1900, 1, 1));

    p.Asigna(p.estatus, 1);
    try {
        p.Update();
        FAIL() << "an approved loan went back to application";
    } catch (const ErrorZafre& e) {
        EXPECT_STREQ(e.what(), l1("El estatus del préstamo no puede pasar de AUTORIZADO a SOLICITUD").c_str());
    }
    // The refused update leaves status 2 on the server although the record now holds 1, so the
    // cancellation below is a move from 2 to 5.
    rollbackTransaction();

    // Cancelled before anything rests on it, the loan gives its key up; the key is never drawn
    // again.
    const std::string clave = p.clave;
    p.Asigna(p.estatus, 5);
    p.SetClave("");
    p.Update();
    p.Select();
    EXPECT_EQ(p.estatus, 5);
    EXPECT_EQ(p.clave, "");
    // Comparing the keys as text follows their numbers because both have the same product prefix
    // and zero padding: Z0AB00002 sorts after Z0AB00001.
    EXPECT_GT(p.NextClave(), clave);
}

TEST_F(PrestamoTest, DeleteRemovesALoanInProcessWithItsChildrenOnly) {
    creaProducto();
    Prestamo p = nuevoPrestamo(1, solicitudBase + 11);
    gMapAvales[0] = nuevoAval("UNO");
    gMapGarantias[0] = nuevaGarantia(8);
    p.AddNew();
    const std::string id = std::to_string(p.prestamoid);
    enviadas.clear();
    p.Delete();
    // One server call takes the loan and its children; no daval or separate collateral delete is
    // sent.
    EXPECT_EQ(enviadas, (std::vector<std::string>{"BEGIN;", "SELECT * from dprestamo(" + id + ");", "COMMIT;"}));
    const std::string s = prueba::env("ZAFRE_SUCURSAL");
    // Counts cannot be negative, so a sum of zero means that each of the four tables has no row
    // for this loan.
    EXPECT_EQ(prueba::admin("SELECT (SELECT count(*) FROM " + s + ".prestamo WHERE prestamoid = " + id +
                            ") + (SELECT count(*) FROM " + s + ".aval WHERE prestamoid = " + id + ") + (SELECT count(*) FROM " +
                            s + ".garantia WHERE prestamoid = " + id + ") + (SELECT count(*) FROM " + s +
                            ".amortizacion WHERE prestamoid = " + id + ")"),
              "0");

    Prestamo vigente = nuevoPrestamo(1, solicitudBase + 12);
    vigente.AddNew();
    // The status is changed behind the record's back. The object still holds 1, so the refusal has
    // to rest on the stored status.
    prueba::admin("UPDATE " + s + ".prestamo SET estatus = 3 WHERE prestamoid = " + std::to_string(vigente.prestamoid));
    EXPECT_THROW(vigente.Delete(), ErrorZafre);
    rollbackTransaction();
}

TEST_F(PrestamoTest, OnlyOneReadsTrueInYesNoColumns) {
    creaProducto();
    Prestamo p = nuevoPrestamo(1, solicitudBase + 13);
    p.Asigna(p.expedienteCompleto, true);
    p.Asigna(p.quincenal, true);
    p.AddNew();
    // The loan's own row with its yes/no column 27 read as "t".
    ejecutar(sqlf("SELECT * FROM sprestamo(%i);", p.prestamoid));
    std::string columnas;
    // Rebuilds the select list from the column names of the first result, putting the literal in
    // place of column 27, counted from zero, so every other column keeps its position. The list
    // must be complete before the next ejecutar replaces gResultado.
    for (int c = 0; c < gResultado.cols(); ++c) {
        if (c) columnas += ", ";
        columnas += c == 27 ? std::string("'t'") : std::string("s.") + PQfname(gResultado.get(), c);
    }
    ejecutar("SELECT " + columnas + sqlf(" FROM sprestamo(%i) s;", p.prestamoid));
    Prestamo leido;
    leido.FromRow(0);
    gResultado.clear();
    // Both flags were saved as true, so only the replaced text can account for the difference
    // between them.
    EXPECT_FALSE(leido.expedienteCompleto);
    EXPECT_TRUE(leido.quincenal);
    EXPECT_EQ(leido.prestamoid, p.prestamoid);
}

}  // namespace
