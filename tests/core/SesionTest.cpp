// The session against the real server: the counted bracket, the statement runner and its trace,
// escaping of hostile texts, and failures of the server.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BaseDatosPrueba.h"
#include "SegundaConexion.h"
#include "Sentencias.h"
#include "Sesion.h"
#include "Valores.h"
#include "Valores.h"

namespace {

// Exercises the session layer on a real server: nested transactions, statement tracing, escaping,
// large objects, bytea cells and the wording of errors. This script gives the process a schema
// with a parent and a child table, plus the functions that insert into them; ihijo refuses the
// name 'falla' so that a write can fail halfway. SesionTest connects as an ordinary user and
// records each statement observed in `enviadas`, while prueba::admin checks stored rows from
// outside that session. The later suites connect by themselves, to test refused connections and
// refused functions.
const char* const kFixture = R"SQL(
SET client_min_messages = warning;
DROP SCHEMA IF EXISTS @ESQ@ CASCADE;
CREATE SCHEMA @ESQ@ AUTHORIZATION zafre_owner;
SET ROLE zafre_owner;
CREATE TABLE @ESQ@.padre (id serial PRIMARY KEY, nombre text NOT NULL);
CREATE TABLE @ESQ@.hijo (id serial PRIMARY KEY, padre integer NOT NULL REFERENCES @ESQ@.padre,
                               nombre text NOT NULL);
CREATE FUNCTION @ESQ@.ipadre(p_nombre text) RETURNS integer LANGUAGE sql SECURITY DEFINER AS
  $$ INSERT INTO @ESQ@.padre(nombre) VALUES (p_nombre) RETURNING id $$;
CREATE FUNCTION @ESQ@.ihijo(p_padre integer, p_nombre text) RETURNS integer LANGUAGE plpgsql SECURITY DEFINER AS $$
DECLARE v_id integer;
BEGIN
  IF p_nombre = 'falla' THEN RAISE EXCEPTION 'El hijo no es válido, verifique'; END IF;
  INSERT INTO @ESQ@.hijo(padre, nombre) VALUES (p_padre, p_nombre) RETURNING id INTO v_id;
  RETURN v_id;
END $$;
GRANT USAGE ON SCHEMA @ESQ@ TO zafre_usuarios;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA @ESQ@ TO zafre_usuarios;
)SQL";

// ctest runs every test in a process of its own, in parallel: each process has its own schema.
const std::string& esquema() {
    // Computed once per process, so that setup, tests and teardown agree on one name, such as
    // prueba_core_4242 for process 4242.
    static const std::string e = "prueba_core_" + std::to_string(getpid());
    return e;
}

std::string conEsquema(std::string sql) {
    // Replaces the marker, five characters long, until none is left. The loop ends because the
    // schema name does not contain the marker itself.
    for (size_t p; (p = sql.find("@ESQ@")) != std::string::npos;) sql.replace(p, 5, esquema());
    return sql;
}

class SesionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { prueba::admin(conEsquema(kFixture)); }
    // Runs after the last test's TearDown has disconnected, and works because prueba::admin does
    // not depend on the session under test.
    static void TearDownTestSuite() { prueba::admin(conEsquema("SET client_min_messages = warning; DROP SCHEMA IF EXISTS @ESQ@ CASCADE")); }

    void SetUp() override {
        // Connecting comes before the observer is installed, so a test starts with an empty list
        // and sees only its own statements.
        prueba::conectarUsuario(esquema());
        enviadas.clear();
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        // The observer goes first: `enviadas` dies with this fixture object, and the cleanup
        // rollback below need not be recorded.
        gObservadorSentencias = nullptr;
        // Closes whatever a failed test left open. At level 0 it sends nothing, so it does no harm
        // after a test that closed its own bracket.
        rollbackTransaction();
        desconectar();
    }

    static int cuenta(const std::string& tabla, const std::string& nombre) {
        // Asked through prueba::admin, outside the tested session, so rows that session has not
        // committed are not counted.
        return std::stoi(prueba::admin(conEsquema("SELECT count(*) FROM @ESQ@.") + tabla + " WHERE nombre = '" + nombre + "'"));
    }

    // A parent with its children, written the way a record writes them: one bracket around all.
    static void insertaPadreConHijos(const std::string& padre, const std::vector<std::string>& hijos) {
        // There is no guard here: if a child is refused, the exception leaves the bracket open and
        // the caller has to roll back.
        beginTransaction();
        // The new parent's id comes back as text and goes unquoted into the children's calls as an
        // integer; the names are escaped because they sit inside quotes.
        std::string id = ejecutarEscritura(sqlf("select * from ipadre('%s');", esc(padre).c_str()));
        for (const auto& h : hijos) ejecutarEscritura(sqlf("select * from ihijo(%s, '%s');", id.c_str(), esc(h).c_str()));
        commitTransaction();
    }

    std::vector<std::string> enviadas;
};

TEST_F(SesionTest, BracketCountsWritersAndCommitsOnlyAtTheOutermostLevel) {
    // `profundidad` is how many brackets are open beforehand, `envia` what the closing call must
    // send, and `queda` the level that must remain.
    struct Caso { const char* nombre; int profundidad; bool commit; std::vector<std::string> envia; int queda; };
    const std::vector<Caso> casos = {
        {"depth 3, commit", 3, true, {}, 2},
        {"depth 1, commit", 1, true, {"COMMIT;"}, 0},
        {"depth 0, commit", 0, true, {"COMMIT;"}, 0},
        {"depth 0, rollback", 0, false, {}, 0},
        {"depth 2, rollback", 2, false, {"ROLLBACK;"}, 0},
    };
    for (const auto& c : casos) {
        for (int i = 0; i < c.profundidad; ++i) beginTransaction();
        // Drops the BEGIN of the setup, leaving only what the closing call sends.
        enviadas.clear();
        // A commit at depth 3 only lowers the level to 2 and sends nothing, while a rollback at
        // depth 2 sends a single ROLLBACK and goes straight to 0.
        c.commit ? commitTransaction() : rollbackTransaction();
        EXPECT_EQ(enviadas, c.envia) << c.nombre;
        EXPECT_EQ(gNivelTransaccion, c.queda) << c.nombre;
        // The first case ends at level 2; without this the next one would start from there.
        rollbackTransaction();
    }
}

TEST_F(SesionTest, ParentWithChildrenGoesOutInOneTransactionAndIsTraced) {
    prueba::CapturaSalida salida;
    insertaPadreConHijos("padre-uno", {"hijo-a", "hijo-b"});
    const std::string traza = salida.texto();
    // BEGIN, one parent, two children and COMMIT. Inner brackets add nothing to the list.
    ASSERT_EQ(enviadas.size(), 5u);
    EXPECT_EQ(enviadas.front(), "BEGIN;");
    EXPECT_EQ(enviadas[1], "select * from ipadre('padre-uno');");
    EXPECT_EQ(enviadas.back(), "COMMIT;");
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_NE(traza.find("query select * from ipadre('padre-uno');\n"), std::string::npos) << traza;
    // The observer sees the bracket's statements, but the printed trace leaves them out.
    EXPECT_EQ(traza.find("BEGIN"), std::string::npos) << traza;
    EXPECT_EQ(traza.find("COMMIT"), std::string::npos) << traza;
    EXPECT_EQ(cuenta("padre", "padre-uno"), 1);
    EXPECT_EQ(cuenta("hijo", "hijo-b"), 1);
}

TEST_F(SesionTest, FailingChildRollsBackTheParentsInsert) {
    try {
        insertaPadreConHijos("padre-dos", {"hijo-c", "falla"});
        FAIL() << "the server's refusal did not reach the caller";
    } catch (const ErrorZafre& e) {
        // The text reaches the program in ISO-8859-1, where á is the single byte E1.
        EXPECT_NE(std::string(e.what()).find("El hijo no es v\xE1lido, verifique"), std::string::npos) << e.what();
        // Two levels are still open: the one from insertaPadreConHijos and the one the refused
        // write opened for itself.
        EXPECT_EQ(gNivelTransaccion, 2);
        enviadas.clear();
        rollbackTransaction();
    }
    EXPECT_EQ(enviadas, std::vector<std::string>{"ROLLBACK;"});
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(cuenta("padre", "padre-dos"), 0);
    // hijo-c had been accepted before the failure, so its absence shows that the rollback undid
    // earlier work too.
    EXPECT_EQ(cuenta("hijo", "hijo-c"), 0);
}

TEST_F(SesionTest, HostileTextsTravelVerbatimAndNeverEndTheirLiteral) {
    // Covers quotes, a lone backslash, attempts to close the literal and start another statement,
    // a text of 10001 characters, accented letters as ISO-8859-1 bytes, and control characters.
    const std::vector<std::string> textos = {
        "O'Brien", "a''b", "\\", conEsquema("fin\\' ; DROP TABLE @ESQ@.padre; --"), "');select 1;--",
        std::string(10000, 'x') + "'", "\xF1\xD1\xE1\xE9\xED\xF3\xFA\xBF\xA1", "tab\tsalto\nfin",
    };
    for (const auto& t : textos) {
        ejecutar(sqlf("select * from concat('%s');", esc(t).c_str()));
        EXPECT_EQ(gResultado.value(0, 0), t) << t.substr(0, 40);
        ejecutar(sqlf("select * from length('%s');", esc(t).c_str()));
        // One character is one byte in ISO-8859-1, so the server's length must equal size(): the
        // nine accented letters count as 9.
        EXPECT_EQ(gResultado.intValue(0, 0), static_cast<int>(t.size())) << "characters, not bytes: " << t.substr(0, 40);
    }
    // Written through a function and read back by the administrator as UTF-8.
    ejecutarEscritura(sqlf("select * from ipadre('%s');", esc("A\xF1o '\\;").c_str()));
    // The expected text is spelled with a Unicode escape and compared as UTF-8 bytes inside the
    // server, so the check does not rest on the encoding of either connection.
    EXPECT_EQ(prueba::admin(conEsquema("SELECT convert_to(nombre, 'UTF8') = convert_to(E'A\\u00F1o ''\\\\;', 'UTF8') "
                                       "FROM @ESQ@.padre WHERE nombre LIKE 'A%'")), "t");
    // padre and hijo are both still there: the DROP TABLE in the list above stayed plain text.
    EXPECT_EQ(prueba::admin(conEsquema("SELECT count(*) FROM pg_tables WHERE schemaname = '@ESQ@'")), "2");
}

// A session that compiled one statement keeps the compiler loaded, and every parallel worker it
// starts afterwards loads it again: the program's sessions never compile, however dear a
// statement looks to the planner.
TEST_F(SesionTest, TheProgramsSessionNeverCompilesAStatement) {
    // With a threshold of 0 the planner would compile even this small query if compiling were
    // enabled, so the absence of a JIT section means something.
    ejecutarSinTraza("SET jit_above_cost = 0");
    ejecutarSinTraza("EXPLAIN (ANALYZE) SELECT sum(x) FROM generate_series(1, 1000) x");
    // An empty plan would let the loop below pass without checking a line.
    ASSERT_GT(gResultado.rows(), 0);
    // rfind with position 0 only tests the start of the line, where EXPLAIN puts its JIT heading.
    for (int i = 0; i < gResultado.rows(); ++i) EXPECT_EQ(gResultado.value(i, 0).rfind("JIT", 0), std::string::npos);
}

TEST_F(SesionTest, ServerErrorsAndALostConnectionThrowTheirText) {
    EXPECT_THROW(ejecutar("select * from no_existe_esta_funcion();"), ErrorZafre);
    // A failed statement leaves an empty result, so a caller cannot mistake the previous rows for
    // its own.
    EXPECT_EQ(gResultado.rows(), 0);
    // The administrator ends this session's backend, as a server stop would.
    ejecutar("select * from pg_backend_pid();");
    // Read before the connection is cut, since the administrator needs this number to end exactly
    // this backend.
    const std::string pid = gResultado.value(0, 0);
    prueba::admin("SELECT pg_terminate_backend(" + pid + ")");
    try {
        ejecutar("select * from concat('hola');");
        FAIL() << "a statement on a dead connection reported success";
    } catch (const ErrorZafre& e) {
        // The byte F3 is ó in ISO-8859-1. The loss comes to light here, on the first statement
        // sent after the backend ended.
        EXPECT_NE(std::string(e.what()).find("conexi\xF3n"), std::string::npos) << e.what();
    }
}

TEST_F(SesionTest, UntracedStatementsAreObservedNotPrintedAndThrowLikeTracedOnes) {
    prueba::CapturaSalida salida;
    EXPECT_EQ(ejecutarSinTraza("select * from concat('sin traza');").value(0, 0), "sin traza");
    EXPECT_THROW(ejecutarSinTraza("select * from no_existe_esta_funcion();"), ErrorZafre);
    EXPECT_EQ(salida.texto(), "");
    // The failing statement is in the list as well: being observed does not depend on success.
    EXPECT_EQ(enviadas, (std::vector<std::string>{"select * from concat('sin traza');",
                                                   "select * from no_existe_esta_funcion();"}));
}

// The scope guard of the bracket: what it sends and what stays written, for a scope that commits,
// one left by a throw and one left without committing, at the outermost level and nested.
TEST_F(SesionTest, TransactionScopeCommitsOrRollsBackEverythingWhenLeftUncommitted) {
    enum class Salida { Commit, Excepcion, SinCommit };
    struct Caso { const char* nombre; bool anidado; Salida salida; std::vector<std::string> envia; int filas; };
    const std::vector<Caso> casos = {
        {"outermost, commit", false, Salida::Commit, {"BEGIN;", "@INS@", "COMMIT;"}, 1},
        {"outermost, throw", false, Salida::Excepcion, {"BEGIN;", "@INS@", "ROLLBACK;"}, 0},
        {"outermost, left uncommitted", false, Salida::SinCommit, {"BEGIN;", "@INS@", "ROLLBACK;"}, 0},
        {"nested, commit", true, Salida::Commit, {"BEGIN;", "@INS@", "COMMIT;"}, 1},
        {"nested, throw undoes the outer work too", true, Salida::Excepcion, {"BEGIN;", "@INS@", "ROLLBACK;"}, 0},
    };
    int n = 0;
    for (const auto& c : casos) {
        // Each case has its own name, from bloque-1 on, so a row kept by one case cannot alter the
        // count of another.
        const std::string nombre = "bloque-" + std::to_string(++n);
        const std::string insert = sqlf("select * from ipadre('%s');", nombre.c_str());
        enviadas.clear();
        try {
            BloqueTransaccion exterior;
            {
                // Held by pointer so that the inner guard exists only in the nested cases; it is
                // destroyed at the end of this block, before `exterior`.
                std::unique_ptr<BloqueTransaccion> interior;
                if (c.anidado) interior = std::make_unique<BloqueTransaccion>();
                ejecutar(insert);
                // Unwinding destroys the inner guard and then the outer one, yet the expected list
                // holds only one ROLLBACK for both.
                if (c.salida == Salida::Excepcion) throw ErrorZafre("falla a media escritura");
                if (c.anidado) {
                    interior->commit();
                    // The inner commit only steps down one level; the COMMIT itself is sent by the
                    // outer guard.
                    EXPECT_EQ(gNivelTransaccion, 1) << c.nombre;
                }
            }
            // For SinCommit nothing is called, and leaving the scope has to roll back by itself.
            if (c.salida == Salida::Commit) exterior.commit();
        } catch (const ErrorZafre& e) {
            EXPECT_EQ(c.salida, Salida::Excepcion) << c.nombre << ": " << e.what();
        }
        std::vector<std::string> esperadas = c.envia;
        // The table holds a placeholder because the insert carries a name that is only known
        // inside the loop.
        for (auto& s : esperadas)
            if (s == "@INS@") s = insert;
        EXPECT_EQ(enviadas, esperadas) << c.nombre;
        EXPECT_EQ(gNivelTransaccion, 0) << c.nombre;
        EXPECT_EQ(cuenta("padre", nombre), c.filas) << c.nombre;
    }
}

// Large objects go through core: made, read back into a file and removed, each in a bracket of
// its own; inside the caller's transaction a refused call spoils nothing of the caller's work.
TEST_F(SesionTest, LargeObjectsRoundTripAndARefusalInsideATransactionKeepsItsWork) {
    const std::string dir = prueba::env("ZAFRE_TMP");
    // The schema name contains the process id, which keeps parallel runs from sharing a file.
    const std::string origen = dir + "/objeto-" + esquema() + ".bin";
    const std::string copia = origen + ".copia";
    // The length is given because the text holds a NUL, at which a plain C string would stop: 4
    // letters, the NUL, 2 high bytes and 17 more characters make 24.
    const std::string bytes("JPEG\0\xFF\xD8 datos de la foto", 24);
    FILE* f = std::fopen(origen.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    const unsigned int objeto = importarObjetoGrande(origen);
    ASSERT_NE(objeto, 0u);
    EXPECT_EQ(enviadas, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(gNivelTransaccion, 0);
    ASSERT_TRUE(exportarObjetoGrande(objeto, copia));
    // Larger than the 24 bytes expected, so extra bytes in the copy would show up; the resize
    // below cuts it to what was read.
    std::string leido(64, '\0');
    f = std::fopen(copia.c_str(), "rb");
    ASSERT_TRUE(f);
    leido.resize(std::fread(&leido[0], 1, leido.size(), f));
    std::fclose(f);
    EXPECT_EQ(leido, bytes);
    EXPECT_TRUE(borrarObjetoGrande(objeto));
    EXPECT_FALSE(exportarObjetoGrande(objeto, copia)) << "the object was removed";
    EXPECT_EQ(importarObjetoGrande(dir + "/no-existe-este-archivo"), 0u);

    beginTransaction();
    ejecutar("select * from ipadre('con-objeto');");
    enviadas.clear();
    // The object is already gone, so the server refuses. In PostgreSQL an error spoils the whole
    // transaction unless it is rolled back to a savepoint.
    EXPECT_FALSE(borrarObjetoGrande(objeto));
    EXPECT_EQ(enviadas, (std::vector<std::string>{"SAVEPOINT objeto_grande", "ROLLBACK TO SAVEPOINT objeto_grande",
                                                   "RELEASE SAVEPOINT objeto_grande"}));
    EXPECT_EQ(gNivelTransaccion, 1);
    commitTransaction();
    // The row inserted before the refusal was committed, so the savepoint confined the damage.
    EXPECT_EQ(cuenta("padre", "con-objeto"), 1);
    std::remove(origen.c_str());
    std::remove(copia.c_str());
}

// A bytea cell comes back as its bytes, NUL and high bytes included, in either text form the
// server may send it; NULL and a cell out of range give nothing.
TEST_F(SesionTest, ByteaCellsComeBackAsTheirBytes) {
    std::string barrasYNulos;   // a backslash and a NUL, both escaped in the escape form, many times
    // The explicit length 2 keeps the NUL. The loop gives 80000 bytes, matching the 40000 repeats
    // of 5c00 decoded by the server below.
    for (int i = 0; i < 40000; ++i) barrasYNulos += std::string("\\\0", 2);
    struct Caso { const char* salida; const char* valor; std::string bytes; };
    // The same four bytes travel as \x00ff41d9 in hex form and as \000\377A\331 in escape form;
    // both must decode to 00 FF 41 D9.
    const std::vector<Caso> casos = {
        {"hex", "'\\x00ff41d9'::bytea", std::string("\0\xFF\x41\xD9", 4)},
        {"escape", "'\\x00ff41d9'::bytea", std::string("\0\xFF\x41\xD9", 4)},
        {"hex", "''::bytea", ""},
        {"hex", "decode(repeat('5c00', 40000), 'hex')", barrasYNulos},
        {"escape", "decode(repeat('5c00', 40000), 'hex')", barrasYNulos},
        {"hex", "NULL::bytea", ""},
    };
    for (const auto& c : casos) {
        ejecutar(sqlf("SET bytea_output = %s", c.salida));
        ejecutar(sqlf("select %s", c.valor));
        EXPECT_EQ(gResultado.bytesValue(0, 0), c.bytes) << c.salida << " " << c.valor;
        // The query returns one row, so row 1 lies just past the end.
        EXPECT_EQ(gResultado.bytesValue(1, 0), "") << "a row out of range";
    }
}

TEST(SesionSinServidor, UnreachableServerGivesAClearErrorAndNoConnection) {
    // Port 1 on the local machine is expected to have no server, so the attempt fails without
    // needing one.
    EXPECT_THROW(conectar("127.0.0.1", "1", "zafre", "nadie", "x"), ErrorZafre);
    EXPECT_FALSE(gConexion);
    EXPECT_THROW(ejecutar("select 1;"), ErrorZafre);
    // Escaping needs the connection too, and reports its absence with the same exception.
    EXPECT_THROW(esc("x"), ErrorZafre);
}

TEST(SesionSinServidor, WrongPasswordIsRefusedInOneSentenceThatNamesUserAndPassword) {
    try {
        // Host, port, database and user are the real ones, which leaves the password as the only
        // cause of the refusal.
        conectar(prueba::env("ZAFRE_PGHOST"), prueba::env("ZAFRE_PGPORT"), prueba::env("ZAFRE_PGDB"),
                 prueba::env("ZAFRE_TEST_USUARIO"), "no-es-la-clave");
        FAIL() << "a wrong password connected";
    } catch (const ErrorZafre& e) {
        EXPECT_EQ(std::string(e.what()), l1("El usuario o la contraseña no son correctos")) << e.what();
    }
}

// A function the user may not execute: the server refuses it in its own words, and the program
// says which modules open it (and the action, where the permission table names one).
TEST(SesionPermisos, ARefusedFunctionIsWordedFromThePermissionTable) {
    // A new function that the permission table has no row for; the process id keeps parallel runs
    // apart.
    const std::string sinFila = "prueba_sinfila_" + std::to_string(getpid());
    prueba::admin("SET ROLE zafre_owner; CREATE FUNCTION public." + sinFila + "() RETURNS integer LANGUAGE sql AS 'SELECT 1'");
    // Read from the table and joined with ", " as the message does, so the expected text follows
    // the table's contents.
    const std::string modulos =
        prueba::admin("SELECT array_to_string(modulos, ', ') FROM interno.funcionmodulo WHERE funcion = 'sautorizacion'");
    {
        // An operator with no modules, so all three calls below must be refused.
        prueba::Operador nadie{"SNM", {}};
        nadie.conectar();
        // Three wordings: the modules that open the function, the action with its option, and a
        // function without a module.
        const struct {
            std::string sql;
            std::string mensaje;
        } casos[] = {
            {"select * from sautorizacion(1::bigint);", l1("No tiene acceso a la opción !!! (módulo ") + modulos + ")"},
            {"select * from ipermisomodulo('ZPR', 102, 1);",
             l1("No tiene permiso para cambiar permisos de usuarios: pida al administrador el acceso a la opción 102")},
            {"select * from " + sinFila + "();", l1("No tiene acceso a la opción !!! (") + sinFila + l1(" no tiene módulo asignado)")},
        };
        for (const auto& c : casos) {
            try {
                ejecutar(c.sql);
                // Records the failure without leaving the test, so the remaining cases still run
                // and the function is dropped at the end.
                ADD_FAILURE() << c.sql << ": a user with no module executed it";
            } catch (const ErrorZafre& e) {
                EXPECT_EQ(e.what(), c.mensaje) << c.sql;
            }
        }
        // Another failure keeps the server's own text.
        EXPECT_THROW(ejecutar("select * from no_existe_esta_funcion();"), ErrorZafre);
        desconectar();
    }
    prueba::admin("DROP FUNCTION public." + sinFila + "()");
}

}  // namespace
