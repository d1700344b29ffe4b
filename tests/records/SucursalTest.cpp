// The branch record against the real server: its row, its schema, what a delete refuses and the
// folios of the cash desk.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BaseDatosPrueba.h"
#include "SegundaConexion.h"
#include "Sentencias.h"
#include "Sucursal.h"

namespace {

// A raw connection of its own, as a second workstation would have; a workstation of the branch whose
// books are `esquema` when one is named (a branch's folios are drawn only in its own sessions).
struct OtraConexion : prueba::SegundaConexion {
    // Logs in as `op` and copies the connection pointer from the base, which C++ builds before
    // `c`. When a schema is named it joins the search path after public, so the functions called
    // here find that branch's books; with an empty name the path stays as the server gives it.
    explicit OtraConexion(const prueba::Operador& op, const std::string& esquema = "")
        : SegundaConexion(comoUsuario(op.login, op.password)), c(get()) {
        if (!esquema.empty()) valor("SET search_path = public, " + esquema);
    }
    // Returns row 0, column 0 of the answer. PQexec hands back only the last result of a string
    // with several statements. Statements without rows, such as BEGIN, go through here too and
    // their callers ignore what comes back. A refusal becomes a std::runtime_error, not the
    // ErrorZafre the records throw.
    std::string valor(const std::string& sql) {
        Resultado r(PQexec(c, sql.c_str()));
        if (r.fallo()) throw std::runtime_error(r.errorText());
        return r.value(0, 0);
    }
    // The same pointer the base's get() gives, kept for the libpq calls a test makes directly.
    PGconn* c;
};

// Each test works on branches of its own, built by `nueva` and removed by TearDown through the
// administrator. The records use the global session opened for `op`, and what that session sends
// is collected in `enviadas`.
class SucursalTest : public ::testing::Test {
protected:
    // The observer is set after connecting, so the statements of the login are not counted in
    // `enviadas`.
    void SetUp() override {
        op.conectar();
        prueba::observarSentencias(enviadas);
    }
    // The observer goes first because it writes into a member of this fixture. The open
    // transaction is then rolled back and the session closed before the administrator deletes,
    // since a lock still held here would make that other session wait.
    void TearDown() override {
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
        for (const auto& e : esquemas) {
            // The branch's non-working days go before the branch itself. The row is found by its
            // key, the schema name in capitals. CASCADE is needed because a test may leave a table
            // in the schema, and IF EXISTS because many of these branches are never saved.
            prueba::admin("SET client_min_messages = warning; DELETE FROM public.inhabil WHERE sucursal IN (SELECT id FROM public.sucursal WHERE clave = upper('" +
                          e + "')); DELETE FROM public.sucursal WHERE clave = upper('" + e + "'); DROP SCHEMA IF EXISTS " + e +
                          " CASCADE");
        }
    }
    // A complete new branch, as the editor leaves it before saving.
    Sucursal nueva(const std::string& etiqueta) {
        // The name is noted for cleaning up before anything is saved, so a test that stops halfway
        // still leaves nothing behind.
        std::string esquema = prueba::unico("ts" + etiqueta + "_");
        esquemas.push_back(esquema);
        Sucursal s;
        s.isNew = true;
        // The round trip expects these numbers, 17, 17007, 65 and 2, in this order in the update
        // it reads back; change both together.
        s.estado = 17;
        s.municipio = 17007;
        s.colonia = 65;
        s.region = 2;
        s.SetNombre(l1("SUCURSAL O'HIGGINS ÑUÑOA"));
        s.SetHost("localhost");
        s.SetBaseDatos("zafre");
        s.SetEsquema(esquema);
        s.SetCalle(l1("AV. JUÁREZ"));
        s.SetNoExterior("10");
        s.SetNoInterior("B");
        s.cp = 6000;
        s.SetRazonSocial("CAJA DE PRUEBA, S.C.");
        s.SetRfc("CPR010101AAA");
        s.SetGerente("GERENTE");
        s.SetContador("CONTADOR");
        // Differs between processes and between tests: process 1234567 with the label "rt" gives
        // "34567rt".
        s.SetHomoclave(std::to_string(getpid() % 100000) + etiqueta.substr(0, 2));
        s.nivelOperaciones = 1;
        s.nivelPrudencial = 2;
        s.tasaISR = 0.15;
        s.tasaIVA = 16;
        s.tasaIDE = 3;
        // Three decimals on purpose: the amount has to come back from the server as 12500.46.
        s.exentoISR = 12500.456;
        s.exentoIDE = 15000;
        s.parteSocial = 500;
        s.SetLeyendaRecibo("GRACIAS");
        s.retiroMaximo = 20000;
        return s;
    }
    // Asks the server's own catalogue through the administrator, so the answer does not depend on
    // what the session under test may see. The comparison is exact, capitals included.
    bool existeEsquema(const std::string& e) {
        return prueba::admin("SELECT count(*) FROM pg_namespace WHERE nspname = '" + e + "'") == "1";
    }
    // 301: the cash desk draws the folios; 104: a writer to call after it; 200: the client files,
    // whose users import the photos as their role.
    prueba::Operador op{"S", {101, 104, 200, 301}};
    // Grows with each statement the observed session sends. A test clears it just before the step
    // whose statements it counts.
    std::vector<std::string> enviadas;
    // The schemas TearDown has to drop, whether or not their branch was ever saved.
    std::vector<std::string> esquemas;
};

// One branch goes through insert, read by id, read by key, update and delete. A fresh record is
// used for each read, so that no value can be left over from the record that wrote it.
TEST_F(SucursalTest, RoundTripsThroughTheServerWithItsSchema) {
    Sucursal s = nueva("rt");
    s.AddNew();
    ASSERT_GT(s.id, 0) << "the new id comes back from row 0, column 0";
    EXPECT_FALSE(s.modified);
    EXPECT_FALSE(s.isNew);
    EXPECT_TRUE(existeEsquema(s.esquema)) << "inserting a branch builds its schema";

    Sucursal leida;
    leida.id = s.id;
    leida.Select();
    EXPECT_EQ(leida.nombre, l1("SUCURSAL O'HIGGINS ÑUÑOA"));
    EXPECT_EQ(leida.esquema, s.esquema);
    EXPECT_EQ(leida.calle, l1("AV. JUÁREZ"));
    EXPECT_EQ(leida.cp, 6000);
    EXPECT_EQ(leida.nivelPrudencial, 2);
    EXPECT_DOUBLE_EQ(leida.tasaISR, 0.15);
    EXPECT_DOUBLE_EQ(leida.tasaIVA, 16.0);
    // Saved as 12500.456: amounts come back rounded to cents, while the rate 0.15 above keeps its
    // value.
    EXPECT_DOUBLE_EQ(leida.exentoISR, 12500.46);
    EXPECT_DOUBLE_EQ(leida.retiroMaximo, 20000.0);
    EXPECT_FALSE(leida.isNew);

    Sucursal porClave;
    std::string clave = s.esquema;
    // The stored key is the schema name in capitals, so the lower-case name is converted before
    // the search.
    std::transform(clave.begin(), clave.end(), clave.begin(), ::toupper);
    porClave.SelectByClave(clave);
    EXPECT_EQ(porClave.id, s.id) << "the login finds the branch by its setting in capitals";

    leida.SetLeyendaRecibo("OTRA LEYENDA");
    enviadas.clear();
    leida.Update();
    // The call travels as the second of three statements, which is why index 1 is looked at.
    // `rfind(text, 0) == 0` tests that the statement starts with the text, and the doubled quote
    // in O''HIGGINS shows the name was escaped.
    ASSERT_EQ(enviadas.size(), 3u);
    EXPECT_EQ(enviadas[1].rfind("select * from usucursalc(" + std::to_string(s.id) + ", 17, 17007, 65, 2, 'SUCURSAL O''HIGGINS", 0), 0u)
        << enviadas[1];
    Sucursal otra;
    otra.id = s.id;
    otra.Select();
    EXPECT_EQ(otra.leyendaRecibo, "OTRA LEYENDA");

    otra.Delete();
    EXPECT_FALSE(existeEsquema(s.esquema)) << "a branch without data goes with its schema";
    Sucursal borrada;
    borrada.id = s.id;
    // Assigned so that it can be seen surviving: the id no longer exists, so Select marks the
    // record new and touches nothing else.
    borrada.nombre = "SIN CAMBIO";
    borrada.Select();
    EXPECT_TRUE(borrada.isNew);
    EXPECT_EQ(borrada.nombre, "SIN CAMBIO") << "a select that finds nothing leaves the members";
}

TEST_F(SucursalTest, RowColumnsAreReadByPositionRatesWholeAndAmountsToCents) {
    // Columns count from 0: the 60 letters are column 5, the rates 20 to 22, 'CLAVE' 25, '1,000'
    // 26 and '20,000.005' 31. The values in skipped columns differ from the expected ones, so a
    // reading shifted by one place fails.
    std::string cols = "7, 1, 2, 3, 4, '" + std::string(60, 'N') + "', 'h', 'd', 'e', 'c', 'x', 'i', 6000, 'r', 'f', 'g', "
                       "'k', 'HOM', 5, 6, '16', '10', '0', '12,500.456', '0.004', 'CLAVE', '1,000', 'LEY', 1, 99, "
                       "'2020-01-01', '20,000.005'";
    ejecutar("SELECT " + cols);
    Sucursal s;
    // Both flags start true, so finding them false below proves that FromRow lowered them.
    s.modified = s.isNew = true;
    s.FromRow(0);
    EXPECT_EQ(s.id, 7);
    EXPECT_EQ(s.region, 4);
    EXPECT_EQ(s.nombre, std::string(Sucursal::kNombre, 'N')) << "a text is cut to its member";
    EXPECT_EQ(s.cp, 6000);
    EXPECT_EQ(s.homoclave, "HOM");
    EXPECT_EQ(s.nivelPrudencial, 6);
    EXPECT_DOUBLE_EQ(s.tasaISR, 16.0);
    EXPECT_DOUBLE_EQ(s.tasaIVA, 10.0);
    EXPECT_DOUBLE_EQ(s.tasaIDE, 0.0);
    EXPECT_DOUBLE_EQ(s.exentoISR, 12500.46);
    // '0.004' is less than half a cent and becomes 0, while '12,500.456' above loses its thousands
    // comma and rounds up to 12500.46.
    EXPECT_DOUBLE_EQ(s.exentoIDE, 0.0);
    EXPECT_DOUBLE_EQ(s.parteSocial, 1000.0) << "column 25 is skipped";
    EXPECT_EQ(s.leyendaRecibo, "LEY");
    EXPECT_DOUBLE_EQ(s.retiroMaximo, 20000.01) << "columns 28 to 30 are skipped";
    EXPECT_FALSE(s.modified);
    EXPECT_FALSE(s.isNew);
}

TEST_F(SucursalTest, ClearCopyAndSettersFollowTheirRules) {
    Sucursal s = nueva("cl");
    s.ultimaTransaccion = 41;
    Sucursal copia;
    // Different from the 41 of the source, so that an assignment that copied the folio would show.
    copia.ultimaTransaccion = 5;
    copia = s;
    EXPECT_EQ(copia.nombre, s.nombre);
    EXPECT_TRUE(copia.modified && copia.isNew) << "flags are copied";
    EXPECT_EQ(copia.ultimaTransaccion, 5) << "the scratch folio is not copied";
    copia.Clear();
    EXPECT_FALSE(copia.isNew) << "a cleared branch is not new";
    EXPECT_EQ(copia.ultimaTransaccion, 5);
    // After Clear the name is already empty, so this assigns an equal text and the record must
    // stay unmodified.
    copia.SetNombre("");
    EXPECT_FALSE(copia.modified) << "the same text is no change";
    copia.SetLeyendaRecibo(std::string(300, 'L'));
    EXPECT_EQ(copia.leyendaRecibo.size(), Sucursal::kLeyendaRecibo);
    EXPECT_TRUE(enviadas.empty());
}

// Each case blanks a field of a complete branch and expects its own message. The two cases that
// blank two fields fix the order: the state is tested before the name, and the name before the
// host. A municipality of -1 shows that a negative id counts as missing.
TEST_F(SucursalTest, ValidationRefusesTheFirstMissingFieldBeforeSending) {
    struct Caso { void (*quita)(Sucursal&); const char* mensaje; };
    const Caso casos[] = {
        {[](Sucursal& s) { s.estado = 0; s.nombre.clear(); }, "No ha especificado el Estado"},
        {[](Sucursal& s) { s.municipio = -1; }, "No ha especificado el Municipio"},
        {[](Sucursal& s) { s.colonia = 0; }, "No ha especificado la Colonia"},
        {[](Sucursal& s) { s.nombre.clear(); s.host.clear(); }, "No ha especificado el nombre del Sucursal"},
        {[](Sucursal& s) { s.host.clear(); }, "No ha especificado el Host"},
        {[](Sucursal& s) { s.baseDatos.clear(); }, "No ha especificado el nombre de la Base de Datos"},
        {[](Sucursal& s) { s.esquema.clear(); }, "No ha especificado el Esquema"},
        {[](Sucursal& s) { s.calle.clear(); }, "No ha especificado la Calle"},
        {[](Sucursal& s) { s.noExterior.clear(); }, "No ha especificado el No. Exterior"},
        {[](Sucursal& s) { s.razonSocial.clear(); }, "No ha especificado la Razon Social"},
        {[](Sucursal& s) { s.rfc.clear(); }, "No ha especificado el RFC"},
        {[](Sucursal& s) { s.gerente.clear(); }, "No ha especificado el Nombre del Gerente"},
        {[](Sucursal& s) { s.contador.clear(); }, "No ha especificado el Nombre del Contador"},
        {[](Sucursal& s) { s.homoclave.clear(); }, "No ha especificado la Homoclave"},
    };
    Sucursal base = nueva("va");
    for (const auto& c : casos) {
        // A fresh copy for each case, so the fields blanked by earlier cases are whole again.
        Sucursal s = base;
        c.quita(s);
        try {
            s.AddNew();
            // ADD_FAILURE records the failure without throwing, so the loop goes on with the
            // remaining cases.
            ADD_FAILURE() << c.mensaje << " was not thrown";
        } catch (const ErrorZafre& e) {
            EXPECT_STREQ(e.what(), c.mensaje);
        }
    }
    Sucursal s = base;
    s.noInterior.clear();
    s.region = 0;
    s.leyendaRecibo.clear();
    EXPECT_TRUE(s.Validate()) << "region, interior number and legend are optional";
    EXPECT_TRUE(enviadas.empty());
    // The refusals came before any transaction was opened, so there is nothing to roll back.
    EXPECT_EQ(gNivelTransaccion, 0);
}

// A key that finds nothing leaves `isNew` false, unlike Select by id, which marks the record new.
// With id 0, Select sends nothing at all and the count stays at 1.
TEST_F(SucursalTest, SelectByAnUnknownKeyLeavesAClearedRecordCleared) {
    Sucursal s;
    s.SelectByClave("NO_EXISTE_NUNCA");
    ASSERT_EQ(enviadas.size(), 1u);
    EXPECT_EQ(enviadas[0], "SELECT * FROM ssucursal('NO_EXISTE_NUNCA');");
    EXPECT_EQ(s.id, 0);
    EXPECT_FALSE(s.isNew);
    s.Select();   // id 0
    EXPECT_EQ(enviadas.size(), 1u);
}

// Called on its own, the draw opens and commits its own transaction. Called inside an open one, it
// belongs to that transaction and is undone with it.
TEST_F(SucursalTest, NextTransaccionCommitsItsFolioInABracketOfItsOwn) {
    Sucursal s = nueva("nt");
    s.AddNew();
    ejecutar("SET search_path = public, " + s.esquema);   // a session of the new branch
    enviadas.clear();
    prueba::CapturaSalida salida;
    EXPECT_EQ(s.NextTransaccion(), 1);
    EXPECT_EQ(s.NextTransaccion(), 2);
    const std::string select = "SELECT * FROM utransaccionid(" + std::to_string(s.id) + ");";
    EXPECT_EQ(enviadas, (std::vector<std::string>{"BEGIN;", select, "COMMIT;", "BEGIN;", select, "COMMIT;"}));
    EXPECT_NE(salida.texto().find("query " + select), std::string::npos);

    enviadas.clear();
    // Two nested brackets send a single BEGIN, and the draw adds no BEGIN or COMMIT of its own.
    // One rollback then closes both levels with a single ROLLBACK.
    beginTransaction();
    beginTransaction();
    EXPECT_EQ(s.NextTransaccion(), 3);
    EXPECT_EQ(gNivelTransaccion, 2) << "inside an open bracket it only counts";
    rollbackTransaction();
    EXPECT_EQ(enviadas, (std::vector<std::string>{"BEGIN;", select, "ROLLBACK;"}));
    EXPECT_EQ(s.NextTransaccion(), 3) << "a rolled-back folio is handed out again: no gaps";

    // A record without an id answers 0 without asking the server.
    Sucursal sinId;
    enviadas.clear();
    EXPECT_EQ(sinId.NextTransaccion(), 0);
    EXPECT_TRUE(enviadas.empty());
}

// An id that has no counter must throw, since a caller could take a returned 0 for a folio. The
// failed draw leaves its transaction to the caller, who rolls back and finds the level at 0.
TEST_F(SucursalTest, AFolioThatCannotBeDrawnIsAnErrorNotFolioZero) {
    Sucursal s;
    s.id = 999999;
    EXPECT_THROW(s.NextTransaccion(), ErrorZafre);
    EXPECT_EQ(s.ultimaTransaccion, 0);
    rollbackTransaction();
    EXPECT_EQ(gNivelTransaccion, 0);
}

// First the lock is watched directly with two sessions, then two threads draw 100 folios each at
// full speed.
TEST_F(SucursalTest, TwoTellersNeverShareAFolio) {
    Sucursal s = nueva("cc");
    s.AddNew();
    const std::string sql = "SELECT utransaccionid(" + std::to_string(s.id) + ")";
    {
        OtraConexion a(op, s.esquema), b(op, s.esquema);
        ASSERT_EQ(PQstatus(a.c), CONNECTION_OK);
        a.valor("BEGIN");
        EXPECT_EQ(a.valor(sql), "1");
        // Sent without waiting for the answer, because a blocking call would hang here: `a` cannot
        // commit until this thread goes on.
        ASSERT_EQ(PQsendQuery(b.c, sql.c_str()), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // PQisBusy looks only at what has already been read, so the input has to be consumed
        // first. A 1 then means the answer has not arrived.
        PQconsumeInput(b.c);
        EXPECT_EQ(PQisBusy(b.c), 1) << "the second teller waits for the first one's folio";
        a.valor("COMMIT");
        // Waits for the answer that the commit has released. The loop below reads on until null,
        // which libpq requires before the connection takes another command.
        Resultado r(PQgetResult(b.c));
        EXPECT_EQ(r.value(0, 0), "2");
        while (PGresult* resto = PQgetResult(b.c)) PQclear(resto);
    }
    // Two tellers drawing side by side: every folio once, none skipped.
    std::vector<std::string> folios[2];
    std::vector<std::thread> cajeros;
    for (auto& lista : folios) {
        // A connection must not be used by two threads at once, so each thread opens its own. Each
        // one also fills its own list, and the lists are read only after the joins.
        cajeros.emplace_back([&lista, &sql, &s, this] {
            OtraConexion c(op, s.esquema);
            for (int i = 0; i < 100; ++i) lista.push_back(c.valor(sql));
        });
    }
    for (auto& t : cajeros) t.join();
    std::set<int> todos;
    for (const auto& lista : folios)
        for (const auto& f : lista) todos.insert(std::stoi(f));
    // Folios 1 and 2 were drawn above, so 200 more run from 3 to 202. With 200 different values
    // between those ends, none can be missing.
    ASSERT_EQ(todos.size(), 200u) << "no folio was handed out twice";
    EXPECT_EQ(*todos.begin(), 3);
    EXPECT_EQ(*todos.rbegin(), 202);
}

// The folio's own transaction does not wait for the disk at its commit (every other teller waits
// for its lock until then); a transaction that wrote anything else, before the draw or after it
// (a cart that draws its folio inside it, a large object written as the photos' role, which
// calls no function of ours), keeps its commit as it was. The decision is taken at the commit;
// SET CONSTRAINTS ALL IMMEDIATE takes it where the test can see it.
TEST_F(SucursalTest, OnlyTheFoliosOwnTransactionCommitsWithoutWaitingForTheDisk) {
    Sucursal s = nueva("sc");
    s.AddNew();
    const std::string folio = "SELECT utransaccionid(" + std::to_string(s.id) + ")";
    // Setting the name to itself still writes a new version of the row, which is all the case
    // needs. RETURNING gives the statement an answer to read.
    const std::string escribe = "UPDATE public.sucursal SET nombre = nombre WHERE id = " + std::to_string(s.id) + " RETURNING 1";
    // A user writes only through the functions: one called after the draw, a writer or a reader.
    const std::string inhabil = "SELECT iinhabil(" + std::to_string(s.id) + ", '0#/01/2031', 'DIA DE PRUEBA')";
    const std::string lee = "SELECT count(*) FROM sinhabil(NULL)";
    // A picture imported and not yet linked is the photos' role's: its importer may write it.
    const std::string foto = prueba::admin("SET ROLE zafre_fotos; SELECT lo_from_bytea(0, 'JPG')");
    std::vector<std::string> objetos{foto};
    struct Caso {
        bool administrador;  // the cluster's superuser, who may write a row by hand
        std::string antes;   // what the transaction does before drawing the folio
        std::string despues; // and after it
        // The value synchronous_commit must have once the deferred check has run: "off" when only
        // folios were drawn, "on" when the transaction may have written anything else.
        const char* alConfirmar;
        bool creaObjeto = false;  // `despues` answers a large object it made
    } casos[] = {
        {false, "SELECT 1", "SELECT 1", "off"},
        {false, "SELECT 1", folio, "off"},
        {false, "SELECT pg_current_xact_id()", "SELECT 1", "on"},   // it may have written: it keeps its wait
        {true, escribe, "SELECT 1", "on"},
        {true, "SELECT 1", escribe, "on"},
        {false, "SELECT 1", inhabil, "on"},
        {false, "SELECT 1", lee, "off"},
        // What the draw noted for its commit lives in settings the user may set: set by hand, before
        // the draw or after it, it counts for nothing.
        {false, "SELECT 1",
         "SELECT iinhabil(" + std::to_string(s.id) + ", '1#/01/2031', 'DIA DE PRUEBA'); "
         "SELECT set_config('zafre.filascontador', '1000000000', true)",
         "on"},
        {false, "SELECT set_config('zafre.filascontador', '1000000000', true)",
         "SELECT iinhabil(" + std::to_string(s.id) + ", '2#/01/2031', 'DIA DE PRUEBA')", "on"},
        {false, "SELECT 1", "SET LOCAL ROLE zafre_fotos; SELECT lo_from_bytea(0, 'JPG')", "on", true},
        {false, "SELECT 1", "SET LOCAL ROLE zafre_fotos; SELECT lo_create(0)", "on", true},
        {false, "SELECT 1", "SET LOCAL ROLE zafre_fotos; SELECT lo_put(" + foto + ", 3, 'X')", "on"},
    };
    // Counts the committed draws: twelve cases run twice make 24, and the case that draws a second
    // folio adds one in each run, 26 in all. The next folio must therefore be 27.
    int folios = 0;
    for (const auto& k : casos) {
        // New sessions for each case, so a setting left by one case cannot reach the next.
        OtraConexion a(op, s.esquema);
        prueba::SegundaConexion admin(prueba::SegundaConexion::comoAdministrador());
        PGconn* c = k.administrador ? admin.get() : a.c;
        auto valor = [c](const std::string& sql) {
            Resultado r(PQexec(c, sql.c_str()));
            if (r.fallo()) throw std::runtime_error(r.errorText());
            return r.rows() > 0 ? r.value(0, 0) : std::string();
        };
        const std::string caso = k.antes + " / " + k.despues;
        valor("SET synchronous_commit = on");  // the test cluster's own default is off
        valor("SET search_path = public, " + s.esquema);
        for (int vez = 0; vez < 2; ++vez) {     // the second time, after a commit the server has not reported yet
            valor("BEGIN");
            valor(k.antes);
            valor(folio);
            std::string despues = k.despues;
            // The # becomes 1 or 2, so '0#/01/2031' is the 1st and then the 2nd, '1#' the 11th and
            // 12th, '2#' the 21st and 22nd. No day is registered twice for the branch.
            if (despues.find('#') != std::string::npos) despues.replace(despues.find('#'), 1, std::to_string(vez + 1));
            const std::string hecho = valor(despues);
            if (k.creaObjeto) objetos.push_back(hecho);
            valor("SET CONSTRAINTS ALL IMMEDIATE");
            EXPECT_EQ(valor("SHOW synchronous_commit"), k.alConfirmar) << caso << ", vez " << vez;
            valor("COMMIT");
            folios += k.despues == folio ? 2 : 1;
            // The draw may change the setting for its own transaction only; afterwards the session
            // must show the "on" set above.
            EXPECT_EQ(valor("SHOW synchronous_commit"), "on") << "the session keeps its setting after " << caso;
        }
    }
    OtraConexion a(op, s.esquema);
    EXPECT_EQ(a.valor(folio), std::to_string(folios + 1)) << "every folio was committed";
    // Large objects live outside the branch's schema, so TearDown would not remove them.
    for (const auto& o : objetos) prueba::admin("SELECT lo_unlink(" + o + ")");
}

// A table with a single row, made by the owner role, is enough for the refusal, and the message
// must name that table. After the rollback the schema, the row and the branch are all still there.
TEST_F(SucursalTest, DeleteIsRefusedWhileTheSchemaHoldsData) {
    Sucursal s = nueva("de");
    s.AddNew();
    prueba::admin("SET ROLE zafre_owner; CREATE TABLE " + s.esquema + ".datos_prueba (id integer); INSERT INTO " + s.esquema +
                  ".datos_prueba VALUES (1)");
    try {
        s.Delete();
        ADD_FAILURE() << "the delete was not refused";
    } catch (const ErrorZafre& e) {
        EXPECT_NE(std::string(e.what()).find(l1("todavía tiene datos (datos_prueba)")), std::string::npos) << e.what();
    }
    rollbackTransaction();
    EXPECT_TRUE(existeEsquema(s.esquema));
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM " + s.esquema + ".datos_prueba"), "1") << "nothing is lost";
    Sucursal sigue;
    sigue.id = s.id;
    sigue.Select();
    EXPECT_FALSE(sigue.isNew);
}

TEST_F(SucursalTest, OnlyAUserGrantedTheBranchCatalogueMayWriteBranches) {
    // Only fills the record and notes its schema; nothing is sent until AddNew, which runs in the
    // teller's session.
    Sucursal s = nueva("sp");
    desconectar();
    prueba::Operador cajero("C", {301});
    cajero.conectar();
    try {
        s.AddNew();
        ADD_FAILURE() << "a teller registered a branch";
    } catch (const ErrorZafre& e) {
        EXPECT_EQ(std::string(e.what()).rfind("No tiene permiso para dar de alta sucursales", 0), 0u) << e.what();
    }
    rollbackTransaction();
    EXPECT_FALSE(existeEsquema(s.esquema));
    // `cajero` is destroyed when this body ends, before TearDown runs, so its session is closed
    // here.
    desconectar();
}

}  // namespace
