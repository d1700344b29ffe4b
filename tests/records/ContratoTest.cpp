// The contract record and its beneficiaries against the real server: the parent and its children
// in one transaction, by their flags, and a failed save that can be repeated whole.
#include "CajaPruebaTest.h"
#include "Contrato.h"
#include "Sentencias.h"
#include "SeriePrueba.h"

namespace {

// Saves contracts and their beneficiaries, then checks both the statements sent and the rows read
// back. The beneficiaries are not passed to the contract: a test puts them in the global
// gMapBeneficiarios, and saving or selecting the contract works on that map. Statements sent are
// collected in enviadas, which a test clears before the step it wants to examine. Since the map
// outlives the fixture, it is emptied before and after a test so that one test's children cannot
// be saved with another's contract.
class ContratoTest : public caja::CajaPrueba {
protected:
    void SetUp() override {
        creaProductos();
        prueba::conectarUsuario();
        gMapBeneficiarios.clear();
        observar();
    }
    void TearDown() override {
        gMapBeneficiarios.clear();
        terminar();
    }

    // A new savings contract as the contract editor fills it.
    Contrato nuevo() {
        Contrato c;
        c.Asigna(c.sucursalid, 1);
        c.SetPromotor("ADM");
        c.SetProducto(ahorro);
        c.Asigna(c.clienteid, static_cast<long>(cliente));
        c.SetUsuario(prueba::serieUsuario());
        c.SetFecha(Fecha(2031, 1, 10));
        c.SetVencimiento(Fecha(2031, 1, 10));
        c.Asigna(c.tasa, 2.0);
        c.Asigna(c.estatus, 1);
        // Deliberately far from the contract date: the insert test can then tell that saving a new
        // contract replaces this value with the date, 2031-01-10.
        c.ultimopagointeres = Fecha(2035, 5, 5);
        return c;
    }

    // Leaves contratoid unset, because the contract's id is not known until its insert has run;
    // saving the contract fills it in.
    static Beneficiario beneficiario(const std::string& nombre, double porcentaje) {
        Beneficiario b;
        b.SetNombre(nombre);
        b.SetPaterno(l1("NÚÑEZ"));
        b.SetParentesco("HIJO");
        b.SetPorcentaje(porcentaje);
        return b;
    }

    std::vector<std::string> que(const std::string& inicio) const { return prueba::queEmpiezan(enviadas, inicio, true); }
};

TEST_F(ContratoTest, ANewContractIsWrittenWithItsBeneficiariesInOneTransaction) {
    gMapBeneficiarios[0] = beneficiario("ANA", 50);
    gMapBeneficiarios[1] = beneficiario("LUIS", 20);
    // Marked deleted before it was ever saved, so there is no row to remove and nothing to insert:
    // three entries give two ibeneficiario calls.
    gMapBeneficiarios[1].deleted = true;
    gMapBeneficiarios[2] = beneficiario("EVA", 50);
    Contrato c = nuevo();
    prueba::CapturaSalida salida;
    c.AddNew();
    const std::string traza = salida.texto();

    EXPECT_EQ(secuencia(), (std::vector<std::string>{"BEGIN;", "icontrato", "ibeneficiario", "ibeneficiario", "COMMIT;"}));
    // Index 0 is BEGIN, so index 1 is the contract insert. The whole text is compared, including
    // double spaces and the six decimals that turn 2.0 into 2.000000.
    EXPECT_EQ(enviadas[1], "select icontrato(1, 'ADM', '" + ahorro + "', 0,  " + std::to_string(cliente) +
                               ", '" + prueba::serieUsuario() + "', 0, 0, '2031-01-10', '2031-01-10',  0.000000,  2.000000,  0, '2031-01-10',  0, "
                               "0, 0, 1 );")
        << "a new contract's last interest payment is its date";
    EXPECT_NE(traza.find("Registrando Beneficiarios\n"), std::string::npos) << traza;
    EXPECT_GT(c.contratoid, 0);
    EXPECT_FALSE(c.modified);
    EXPECT_FALSE(c.isNew);
    // The children carry the id that the contract insert returned, which is why the parent has to
    // go first. The sequence check above has already established that there are two of them.
    for (const auto& s : que("select * from ibeneficiario("))
        EXPECT_EQ(s.find("select * from ibeneficiario(" + std::to_string(c.contratoid) + ", "), 0u) << s;
    EXPECT_EQ(gMapBeneficiarios[0].contratoid, c.contratoid);
    EXPECT_GT(gMapBeneficiarios[0].beneficiarioid, 0);
    EXPECT_FALSE(gMapBeneficiarios[0].isNew);
    EXPECT_TRUE(gMapBeneficiarios[1].isNew) << "the removed entry was never written";

    Contrato leido;
    leido.contratoid = c.contratoid;
    // Emptied so that whatever the map holds after Select came from the server and not from the
    // save.
    gMapBeneficiarios.clear();
    leido.Select();
    EXPECT_FALSE(leido.isNew);
    EXPECT_EQ(leido.producto, ahorro);
    EXPECT_EQ(leido.clienteid, cliente);
    EXPECT_EQ(leido.fecha, Fecha(2031, 1, 10));
    EXPECT_EQ(leido.ultimopagointeres, Fecha(2031, 1, 10));
    EXPECT_DOUBLE_EQ(leido.tasa, 2.0);
    EXPECT_EQ(leido.estatus, 1);
    EXPECT_GT(leido.nocontrato, 0);
    // Loaded entries are numbered again from 0 without gaps: EVA was saved under key 2 and comes
    // back under key 1.
    ASSERT_EQ(gMapBeneficiarios.size(), 2u);
    EXPECT_EQ(gMapBeneficiarios[0].nombre, "ANA");
    EXPECT_EQ(gMapBeneficiarios[0].paterno, l1("NÚÑEZ"));
    EXPECT_EQ(gMapBeneficiarios[1].nombre, "EVA");
}

// Covers five states of an entry: unchanged sends nothing, changed sends an update, saved and
// deleted sends a delete, new sends an insert, and new but deleted sends nothing.
TEST_F(ContratoTest, AnUpdateWritesEachBeneficiaryByItsFlags) {
    gMapBeneficiarios[0] = beneficiario("SIN CAMBIO", 10);
    gMapBeneficiarios[1] = beneficiario("CAMBIA", 10);
    gMapBeneficiarios[2] = beneficiario("SE BORRA", 10);
    Contrato c = nuevo();
    c.AddNew();
    // Kept now because the delete statement is checked against this id after the entry has been
    // processed.
    const long borrado = gMapBeneficiarios[2].beneficiarioid;

    gMapBeneficiarios[1].SetPorcentaje(30);
    gMapBeneficiarios[2].deleted = true;
    gMapBeneficiarios[3] = beneficiario("NUEVO", 20);
    gMapBeneficiarios[4] = beneficiario("NUEVO Y BORRADO", 20);
    gMapBeneficiarios[4].deleted = true;
    // Values other than 0 are needed here; with the defaults, the zeros expected in the statement
    // would prove nothing.
    c.columna4 = 77;
    c.columna7 = 88;
    c.SetPromotor("CJ1");
    enviadas.clear();
    c.Update();

    EXPECT_EQ(secuencia(), (std::vector<std::string>{"BEGIN;", "ucontrato", "ubeneficiario", "dbeneficiario",
                                                     "ibeneficiario", "COMMIT;"}));
    // A result of 0 from find means the statement starts with this text. The prefix is long enough
    // to take in the zero after the product and the one after the user.
    EXPECT_EQ(enviadas[1].find("select ucontrato(" + std::to_string(c.contratoid) + ", 1, 'CJ1', '" + ahorro + "', 0,  " +
                               std::to_string(cliente) + ", '" + prueba::serieUsuario() + "', 0, "),
              0u)
        << "columns 4 and 7 go as 0 whatever they hold: " << enviadas[1];
    EXPECT_EQ(que("SELECT * from dbeneficiario(")[0], "SELECT * from dbeneficiario(" + std::to_string(borrado) + ");");

    Contrato leido;
    leido.contratoid = c.contratoid;
    leido.Select();
    EXPECT_EQ(leido.promotor, "CJ1");
    // The map is not cleared before this Select. It held five entries, so a size of 3 shows that
    // loading replaces the old list instead of adding to it.
    ASSERT_EQ(gMapBeneficiarios.size(), 3u);
    EXPECT_EQ(gMapBeneficiarios[0].nombre, "SIN CAMBIO");
    EXPECT_DOUBLE_EQ(gMapBeneficiarios[1].porcentaje, 30.0);
    EXPECT_EQ(gMapBeneficiarios[2].nombre, "NUEVO");
}

TEST_F(ContratoTest, AFailedSaveLeavesTheBeneficiariesToBeWrittenAgain) {
    gMapBeneficiarios[0] = beneficiario("PRIMERO", 50);
    // A share of 0 fails the beneficiary's own validation, which runs after the contract and
    // PRIMERO have already been inserted.
    gMapBeneficiarios[1] = beneficiario("SIN PORCENTAJE", 0);
    Contrato c = nuevo();
    try {
        c.AddNew();
        ADD_FAILURE() << "a beneficiary without share was accepted";
    } catch (const ErrorZafre& e) {
        EXPECT_STREQ(e.what(), "No ha especificado el porcentaje");
    }
    rollbackTransaction();
    EXPECT_TRUE(c.isNew);
    EXPECT_TRUE(c.modified);
    // If the flag had been dropped at the insert, the retry would treat PRIMERO as already stored
    // although the rollback removed its row.
    EXPECT_TRUE(gMapBeneficiarios[0].isNew) << "the first one's insert was undone with the transaction";
    EXPECT_TRUE(gMapBeneficiarios[0].modified);

    gMapBeneficiarios[1].SetPorcentaje(50);
    enviadas.clear();
    c.AddNew();
    EXPECT_EQ(secuencia(), (std::vector<std::string>{"BEGIN;", "icontrato", "ibeneficiario", "ibeneficiario", "COMMIT;"}));
    EXPECT_EQ(caja::consulta("SELECT count(*) FROM beneficiario WHERE contratoid = " + std::to_string(c.contratoid)), "2");
}

TEST_F(ContratoTest, ValidationRaisesTheMaturityAndRefusesAnEarlierInterestPayment) {
    Contrato c = nuevo();
    c.SetVencimiento(Fecha(2030, 12, 31));
    EXPECT_TRUE(c.Validate());
    EXPECT_EQ(c.vencimiento, Fecha(2031, 1, 10)) << "a maturity before the contract date becomes the date";

    // A new contract has its interest date overwritten on saving, so the refusal can be seen only
    // on one that is not new. The date below is one day before the contract's.
    c.isNew = false;
    c.ultimopagointeres = Fecha(2031, 1, 9);
    enviadas.clear();
    try {
        c.Update();
        ADD_FAILURE() << "accepted";
    } catch (const ErrorZafre& e) {
        EXPECT_STREQ(e.what(), "La fecha de ult. pago de interes puede ser menor que la del contrato");
    }
    EXPECT_TRUE(enviadas.empty()) << "nothing is sent";

    // An investment waiting for its deposit moved to a later date starts earning on that date.
    c.Asigna(c.estatus, 4);
    // The interest date is still 2031-01-09 and would be refused under status 1; with status 4,
    // Validate moves it to the new contract date instead.
    c.SetFecha(Fecha(2031, 2, 1));
    EXPECT_TRUE(c.Validate());
    EXPECT_EQ(c.ultimopagointeres, Fecha(2031, 2, 1)) << "its interest starts on its new date";

    Contrato sinId;
    sinId.Select();
    sinId.contratoid = 999999999;
    sinId.Select();
    EXPECT_TRUE(sinId.isNew);
    // The list was last cleared before the refused Update, so this also shows that Validate sent
    // nothing.
    EXPECT_EQ(enviadas, (std::vector<std::string>{"SELECT * FROM scontrato(999999999);"}))
        << "id 0 sends nothing; an id that does not exist is asked and reads new";
}

TEST_F(ContratoTest, ABeneficiaryIsRefusedByTheFirstFieldItLacks) {
    const struct {
        const char* nombre;
        void (*estropea)(Beneficiario&);
        const char* mensaje;
    } casos[] = {
        {"sin contrato", [](Beneficiario& b) { b.contratoid = 0; }, "No ha especificado el contrato"},
        {"sin nombre", [](Beneficiario& b) { b.nombre.clear(); }, "No ha especificado el nombre"},
        {"sin paterno", [](Beneficiario& b) { b.paterno.clear(); }, "No ha especificado apellido  Paterno"},
        {"sin porcentaje", [](Beneficiario& b) { b.porcentaje = 0; }, "No ha especificado el porcentaje"},
        {"sin parentesco", [](Beneficiario& b) { b.parentesco.clear(); }, "No ha especificado el parentesco"},
    };
    for (const auto& c : casos) {
        Beneficiario b = beneficiario("ANA", 10);
        // The helper leaves the contract out, so it is set here; each case then lacks just the
        // field it spoils, and the message can be tied to that field.
        b.contratoid = 1;
        c.estropea(b);
        enviadas.clear();
        try {
            b.AddNew();
            ADD_FAILURE() << c.nombre << ": accepted";
        } catch (const ErrorZafre& e) {
            EXPECT_STREQ(e.what(), c.mensaje) << c.nombre;
        }
        EXPECT_TRUE(enviadas.empty()) << c.nombre;
    }
}

}  // namespace
