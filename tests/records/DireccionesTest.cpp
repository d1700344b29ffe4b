// The address records against the real server: colonias and municipalities through both families
// of writers, and the cache rows of states, localities and occupations.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Colonia.h"
#include "Estado.h"
#include "Localidad.h"
#include "Municipio.h"
#include "Ocupacion.h"
#include "Sentencias.h"

namespace {

// Both ids have to exist in the server's catalogue: test colonias are inserted under this
// municipality, and the server refuses one it does not know.
constexpr int kMorelos = 17;
constexpr int kCuernavaca = 17007;

// Joins ids for an SQL list: {4, 9} gives "4,9" and an empty vector gives an empty string, so the
// caller has to supply the comma before it.
std::string lista(const std::vector<int>& ids) {
    std::string s;
    for (int id : ids) s += (s.empty() ? "" : ",") + std::to_string(id);
    return s;
}

// Fixture for writing address records and reading them back through the session's branch, while
// administrator queries count the rows in the other branches. The statements sent are gathered in
// enviadas. A test that inserts a row must add its id to colonias or municipios, because TearDown
// deletes by those lists and the rows are committed, so a rollback would not remove them.
class DireccionesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The schema names arrive as one string separated by spaces, and the stream extraction
        // below splits it back into names.
        std::istringstream esquemas(prueba::admin("SELECT string_agg(s, ' ') FROM interno.fesquemassucursal() s"));
        for (std::string e; esquemas >> e;) esquemasInicio.push_back(e);
        prueba::conectarUsuario();
        // Observed from after the connection is made, so a test's first write has BEGIN at index 0
        // and its own statement at index 1.
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        // The observer is global while enviadas dies with the fixture, so it is detached first;
        // the rollback below is then not recorded either.
        gObservadorSentencias = nullptr;
        // A test whose save was refused can leave its transaction open.
        rollbackTransaction();
        desconectar();
        if (colonias.empty() && municipios.empty()) return;
        // Rows of the "c" writers are in every branch.
        prueba::admin("DO $$ DECLARE s text; BEGIN FOR s IN SELECT interno.fesquemassucursal() LOOP "
                      "EXECUTE format('DELETE FROM %I.colonia WHERE coloniaid IN (0" +
                      (colonias.empty() ? "" : "," + lista(colonias)) +
                      ")', s); EXECUTE format('DELETE FROM %I.municipio WHERE municipioid IN (0" +
                      (municipios.empty() ? "" : "," + lista(municipios)) + ")', s); END LOOP; END $$");
    }

    Colonia nuevaColonia(const std::string& nombre, int cp, int municipio = kCuernavaca) {
        Colonia c;
        c.SetTipo(9);
        c.SetMunicipio(municipio);
        c.SetNombre(nombre);
        c.SetCp(cp);
        return c;
    }
    // The colonia of the session's branch as the catalogue reads it; isNew when it is not there.
    Colonia leeColonia(int id, int municipio = kCuernavaca) {
        Colonia c;
        // The function takes a municipality, not a colonia, so the wanted id is searched for among
        // the rows. FromRow reads from the global gResultado, which therefore may be cleared only
        // after the loop.
        ejecutar(sqlf("select * from scolonia(%li) order by coloniaid;", static_cast<long>(municipio)));
        for (int i = 0; i < gResultado.rows(); ++i)
            if (gResultado.intValue(i, 0) == id) c.FromRow(i);
        gResultado.clear();
        return c;
    }
    // Searches only the municipalities of kMorelos; one from another state would come back as a
    // new, empty record.
    Municipio leeMunicipio(int id) {
        Municipio m;
        ejecutar(sqlf("select * from smunicipio(%i) order by municipioid;", kMorelos));
        for (int i = 0; i < gResultado.rows(); ++i)
            if (gResultado.intValue(i, 0) == id) m.FromRow(i);
        gResultado.clear();
        return m;
    }
    // Branch schemas that existed when the test began and still exist: other tests running in
    // parallel create and drop branches of their own, which must not count here.
    std::vector<std::string> ramasVivas() const {
        std::vector<std::string> vivas;
        // to_regclass gives NULL for a table that does not exist instead of raising an error, so a
        // branch dropped in the meantime is simply left out.
        for (const auto& e : esquemasInicio)
            if (prueba::admin("SELECT to_regclass('" + e + ".municipio') IS NOT NULL") == "t") vivas.push_back(e);
        return vivas;
    }
    // In how many of those branch schemas the row is.
    int ramasCon(const std::string& tabla, const std::string& columna, int id) const {
        // Adds up the rows found per branch. With three live branches, an id written once in each
        // gives 3, the same as ramas().
        int n = 0;
        for (const auto& s : ramasVivas())
            n += std::stoi(prueba::admin("SELECT count(*) FROM " + s + "." + tabla + " WHERE " + columna + " = " +
                                         std::to_string(id)));
        return n;
    }
    int ramas() const { return static_cast<int>(ramasVivas().size()); }

    std::vector<std::string> esquemasInicio;
    std::vector<std::string> enviadas;
    std::vector<int> colonias;
    std::vector<int> municipios;
};

// The postal code marks each step: 62111 is inserted in all branches, 62112 is written by the
// local update and 62113 by the update for all branches. Reading back after each step shows which
// write took effect.
TEST_F(DireccionesTest, ColoniaRoundTripsThroughBothFamilies) {
    Colonia c = nuevaColonia(l1("LOMAS DE ÑANDÚ"), 62111);
    prueba::CapturaSalida salida;
    c.AddNew();
    std::string traza = salida.texto();
    colonias.push_back(c.id);
    ASSERT_GT(c.id, 0);
    EXPECT_FALSE(c.modified);
    EXPECT_FALSE(c.isNew);
    EXPECT_EQ(enviadas[1], l1("select icoloniac(9, 17007, 'LOMAS DE ÑANDÚ', 62111);"));
    // The trace replaces the letters outside ASCII with underscores, while the statement sent
    // keeps them.
    EXPECT_EQ(traza, "select icoloniac(9, 17007, 'LOMAS DE _AND_', 62111);\n") << "traced without the query prefix";
    EXPECT_EQ(ramasCon("colonia", "coloniaid", c.id),
              ramas())
        << "the c family writes every branch";

    Colonia leida = leeColonia(c.id);
    EXPECT_FALSE(leida.isNew);
    EXPECT_EQ(leida.tipo, 9);
    EXPECT_EQ(leida.municipio, kCuernavaca);
    EXPECT_EQ(leida.nombre, l1("LOMAS DE ÑANDÚ"));
    EXPECT_EQ(leida.cp, 62111);

    leida.SetNombre(l1("LOMAS DE ÑANDÚ II"));
    leida.SetCp(62112);
    // Clearing puts BEGIN back at index 0, so index 1 is again the statement under test.
    enviadas.clear();
    leida.UpdateLocal();
    EXPECT_EQ(enviadas[1], l1("select ucolonia(") + std::to_string(c.id) + l1(",9, 17007, 'LOMAS DE ÑANDÚ II', 62112);"));
    Colonia otra = leeColonia(c.id);
    EXPECT_EQ(otra.nombre, l1("LOMAS DE ÑANDÚ II"));
    EXPECT_EQ(otra.cp, 62112);

    otra.SetCp(62113);
    enviadas.clear();
    otra.Update();
    EXPECT_EQ(enviadas[1], l1("select ucoloniac(") + std::to_string(c.id) + l1(",9, 17007, 'LOMAS DE ÑANDÚ II', 62113);"));
    EXPECT_EQ(leeColonia(c.id).cp, 62113);
}

TEST_F(DireccionesTest, LocalAndEveryBranchInsertsDifferOnlyInTheFunctionName) {
    Colonia todas = nuevaColonia("EL MIRADOR DE PRUEBA", 62114);
    // Copied before either is saved, so both start as new records with equal fields; a copy made
    // after AddNew would already have an id and cleared flags.
    Colonia local = todas;
    todas.AddNew();
    colonias.push_back(todas.id);
    local.AddNewLocal();
    colonias.push_back(local.id);
    // Stops the test here if the count is wrong, since index 4 is read below. The two inserts are
    // at 1 and 4.
    ASSERT_EQ(enviadas.size(), 6u);  // BEGIN, insert, COMMIT twice
    std::string sinNombre = enviadas[1];
    // The 9 is the length of "icoloniac"; once the name is swapped, the two statements must match
    // to the last character.
    sinNombre.replace(sinNombre.find("icoloniac"), 9, "icolonia");
    EXPECT_EQ(sinNombre, enviadas[4]);
    EXPECT_GT(local.id, 0);
    EXPECT_NE(local.id, todas.id);
    EXPECT_EQ(leeColonia(local.id).nombre, "EL MIRADOR DE PRUEBA");
    EXPECT_EQ(ramasCon("colonia", "coloniaid", local.id), 1) << "the plain family writes only the session's branch";
}

TEST_F(DireccionesTest, MunicipioRoundTripsThroughBothFamilies) {
    Municipio m;
    m.SetEstado(kMorelos);
    m.SetNombre(l1("SAN JOSÉ DE PRUEBA"));
    m.AddNewLocal();
    municipios.push_back(m.id);
    ASSERT_GT(m.id, 0);
    EXPECT_EQ(enviadas[1], l1("select imunicipio(17, 'SAN JOSÉ DE PRUEBA');"));
    EXPECT_EQ(ramasCon("municipio", "municipioid", m.id), 1);

    Municipio leido = leeMunicipio(m.id);
    EXPECT_FALSE(leido.isNew);
    EXPECT_EQ(leido.estado, kMorelos);
    EXPECT_EQ(leido.nombre, l1("SAN JOSÉ DE PRUEBA"));

    enviadas.clear();
    // Reading the row left modified false, and Update returns on that before opening a
    // transaction.
    leido.Update();
    EXPECT_TRUE(enviadas.empty()) << "an unchanged municipality sends nothing, not even BEGIN";

    leido.SetNombre(l1("SAN JOSÉ DE LA PRUEBA"));
    leido.Update();
    EXPECT_EQ(enviadas[1], "select umunicipioc(" + std::to_string(m.id) + l1(",17,'SAN JOSÉ DE LA PRUEBA');"));
    EXPECT_EQ(leeMunicipio(m.id).nombre, l1("SAN JOSÉ DE LA PRUEBA"));

    // The reverse pairing of the first municipality: inserted in all branches, then updated in the
    // session's branch, which is the one leeMunicipio reads.
    Municipio otro;
    otro.SetEstado(kMorelos);
    otro.SetNombre("OTRO DE PRUEBA");
    otro.AddNew();
    municipios.push_back(otro.id);
    EXPECT_EQ(ramasCon("municipio", "municipioid", otro.id),
              ramas());
    otro.SetNombre("OTRO DE PRUEBA II");
    otro.UpdateLocal();
    EXPECT_EQ(enviadas.back(), "COMMIT;");
    EXPECT_EQ(leeMunicipio(otro.id).nombre, "OTRO DE PRUEBA II");
}

TEST_F(DireccionesTest, ValidationThrowsBeforeAnythingIsSent) {
    const struct { int municipio; int cp; const char* nombre; const char* mensaje; } colonias_[] = {
        {0, 62000, "X", "No ha especificado el Municipio"},
        {kCuernavaca, 0, "X", "No ha especificado el C.P."},
        {kCuernavaca, 62000, "", "No ha especificado el Nombre de la Colonia"},
    };
    for (const auto& c : colonias_) {
        Colonia r;
        r.municipio = c.municipio;
        r.cp = c.cp;
        r.nombre = c.nombre;
        // Set by hand because the fields are assigned directly. An Update on an unmodified record
        // may send nothing and return, and the expected exception would not come.
        r.modified = true;
        // The four writers share one signature, so a member pointer runs the same incomplete
        // record through each of them; all must give the same message.
        for (auto escribe : {&Colonia::AddNew, &Colonia::AddNewLocal, &Colonia::Update, &Colonia::UpdateLocal}) {
            try {
                (r.*escribe)();
                ADD_FAILURE() << c.mensaje << " was not thrown";
            } catch (const ErrorZafre& e) {
                EXPECT_STREQ(e.what(), c.mensaje);
            }
        }
    }
    const struct { int estado; const char* nombre; const char* mensaje; } municipios_[] = {
        {0, "X", "No ha especificado el Estado"},
        {kMorelos, "", "No ha especificado el Nombre del Municipio"},
    };
    for (const auto& c : municipios_) {
        Municipio r;
        r.estado = c.estado;
        r.nombre = c.nombre;
        r.modified = true;
        try {
            r.AddNew();
            ADD_FAILURE() << c.mensaje << " was not thrown";
        } catch (const ErrorZafre& e) {
            EXPECT_STREQ(e.what(), c.mensaje);
        }
    }
    EXPECT_TRUE(enviadas.empty());
    // With no BEGIN sent and the level at 0, validation is shown to run before the transaction
    // opens, so these failures need no rollback.
    EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(DireccionesTest, LongNameIsCutAtTheMembersWidth) {
    Colonia c = nuevaColonia(std::string(100, 'N'), 62115);
    // The setter does the cutting, so the member is already at its width before anything is saved:
    // 100 letters become 80, and the statement carries those 80.
    EXPECT_EQ(c.nombre, std::string(Colonia::kNombre, 'N'));
    c.AddNewLocal();
    colonias.push_back(c.id);
    EXPECT_EQ(enviadas[1], "select icolonia(9, 17007, '" + std::string(80, 'N') + "', 62115);");
    EXPECT_EQ(leeColonia(c.id).nombre, std::string(80, 'N'));

    Municipio m;
    m.SetEstado(kMorelos);
    // One character more than the 80 used above. This record is not saved, so it has no id to add
    // for the cleanup.
    m.SetNombre(std::string(81, 'M'));
    EXPECT_EQ(m.nombre.size(), Municipio::kNombre);
}

TEST_F(DireccionesTest, ServerRefusalLeavesFlagsForARetry) {
    // 17999 is not zero, so it passes the local validation and the refusal has to come from the
    // server, after BEGIN.
    Colonia c = nuevaColonia("SIN MUNICIPIO", 62116, 17999);
    try {
        c.AddNew();
        ADD_FAILURE() << "a colonia of a municipality that does not exist was accepted";
    } catch (const ErrorZafre& e) {
        EXPECT_EQ(std::string(e.what()), l1("El municipio 17999 no existe en el catálogo de la sucursal"));
    }
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back.
    rollbackTransaction();
    // With both flags kept and the id still 0, the same object can be corrected and inserted
    // again. No id is added for the cleanup because no row remains.
    EXPECT_TRUE(c.modified);
    EXPECT_TRUE(c.isNew);
    EXPECT_EQ(c.id, 0);
}

TEST_F(DireccionesTest, CacheRowsReadStatesLocalitiesAndOccupations) {
    ejecutar("select * from sestado(null);");
    ASSERT_EQ(gResultado.rows(), 32);
    Estado e;
    // Set to true so that the check below can show that FromRow clears it.
    e.modified = true;
    // Rows count from 0, so row 8 is the ninth state; expecting id 9 there relies on the server
    // returning them in id order.
    e.FromRow(8);
    EXPECT_EQ(e.id, 9);
    EXPECT_EQ(e.clave, "CDMX");
    EXPECT_EQ(e.nombre, l1("CIUDAD DE MÉXICO"));
    EXPECT_FALSE(e.modified);
    EXPECT_FALSE(e.isNew);

    ejecutar("select * from slocalidad(null);");
    Localidad cuernavaca;
    for (int i = 0; i < gResultado.rows(); ++i) {
        Localidad l;
        l.FromRow(i);
        // If no row matches, the record keeps its initial values and the checks below fail; if
        // several match, the last one is kept.
        if (l.nombre == "CUERNAVACA") cuernavaca = l;
    }
    EXPECT_GT(cuernavaca.id, 0);
    EXPECT_EQ(cuernavaca.estado, kMorelos);
    EXPECT_EQ(cuernavaca.municipio, kCuernavaca);
    EXPECT_EQ(cuernavaca.clave, "0001");
    EXPECT_EQ(cuernavaca.ambito, 1);
    EXPECT_FALSE(cuernavaca.isNew);

    ejecutar("select * from socupacion(null);");
    Ocupacion servidor;
    for (int i = 0; i < gResultado.rows(); ++i)
        if (gResultado.intValue(i, 0) == 12) servidor.FromRow(i);
    EXPECT_EQ(servidor.id, 12);
    EXPECT_EQ(servidor.persona, 1);
    EXPECT_EQ(servidor.nombre, l1("SERVIDOR PÚBLICO"));
    // gResultado is shared by the whole program, so the last result is released instead of being
    // left for the next test.
    gResultado.clear();
}

}  // namespace
