// The user record with its permission list, and the permission check, against the real server:
// the login role a user gets, the child-list writes, the trace that never shows a password.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Modulo.h"
#include "SegundaConexion.h"
#include "Sentencias.h"
#include "Usuario.h"

namespace {

// Exercises saving, reading and checking users over a live connection and compares three views of
// each call: the statements sent, the trace printed and the rows an administrator reads
// afterwards. A test usually builds a record with nuevo, fills the global gMapPermisos that
// Usuario saves and loads its permissions through, and calls the record's methods. The connection,
// the permission map and the statement observer are process-wide, so the fixture resets the map
// before each test and detaches the observer and disconnects after it. Each user built is noted in
// creados and deleted at the end, whether it was saved or not.
class UsuarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        op.conectar();
        gMapPermisos.clear();
        // Recording starts after the login, so enviadas holds only what the test itself sends and
        // its exact comparisons can begin at BEGIN.
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        // The observer writes into enviadas, a member of this fixture, so it is detached before
        // the fixture goes away and before the clean-up sends anything.
        gObservadorSentencias = nullptr;
        rollbackTransaction();
        desconectar();
        // Runs after the rollback and the disconnect, so no transaction left open by a failed test
        // still holds the rows being deleted.
        for (const auto& u : creados) prueba::borraUsuario(u.first, u.second);
    }
    // A new user as the editor leaves it before saving.
    Usuario nuevo(const std::string& serie, const std::string& password) {
        Usuario u;
        // isNew and modified are both raised because a record with both flags down sends nothing
        // when saved, as the cleared user in the validation test shows.
        u.isNew = true;
        u.SetSerie(serie);
        u.sucursal = 1;
        u.departamento = 3;
        u.SetCuenta("1101");
        // The login becomes a role of the whole server, not of one database, so it needs a name no
        // other run is using.
        u.SetUsuarioID(prueba::unico("U" + serie + "_"));
        u.SetNombre(l1("JOSÉ PEÑA"));
        u.SetPassword(password);
        u.modified = true;
        // Notes the series given here, not the one the record may carry later: the refused-write
        // test switches its record to the operator's series, and cleaning up by that one would aim
        // at the operator's own row.
        creados.emplace_back(serie, u.usuarioID);
        return u;
    }
    // Leaves the id and the flags at their defaults, which count as a new entry: module 304 in the
    // update test goes out as an insert without any flag being set.
    static PermisoModulo permiso(int modulo, int permitido) {
        PermisoModulo p;
        p.modulo = modulo;
        p.permitido = permitido;
        return p;
    }
    // Tells three states apart: 1 is granted, 0 is a row that denies, and -1 is no row at all,
    // which the outer coalesce supplies when the inner select finds nothing.
    int permitidoEnServidor(const std::string& serie, int modulo) {
        return std::stoi(prueba::admin("SELECT coalesce((SELECT permitido FROM public.permisomodulo WHERE serie = '" + serie +
                                       "' AND modulo = " + std::to_string(modulo) + "), -1)"));
    }
    // The statements sent, without the traced reads of the fixture.
    std::vector<std::string> enviadas;
    // Pairs of series and login, in the order TearDown hands them to borraUsuario.
    std::vector<std::pair<std::string, std::string>> creados;
    prueba::Operador op{"U", {102}};
};

TEST_F(UsuarioTest, InsertSendsRoleUserPermissionsAndClosingUnderOneCommit) {
    Usuario u = nuevo("UA1", "secreta'1");
    // The three entries cover a new grant, a new entry removed before saving and a new denial;
    // only the first and the last may be sent.
    gMapPermisos[301] = permiso(301, 1);
    gMapPermisos[302] = permiso(302, 1);
    gMapPermisos[302].deleted = true;
    gMapPermisos[303] = permiso(303, 0);
    // The capture opens just before AddNew and is read right after it, so the trace checked below
    // is that of the save alone.
    prueba::CapturaSalida salida;
    u.AddNew();
    std::string traza = salida.texto();

    const std::string login = u.usuarioID;
    // The role's statement carries the verifier computed here, never the password.
    EXPECT_EQ(prueba::conVerificadores(enviadas), (std::vector<std::string>{
        "BEGIN;",
        "select * from iusuarioenpostgresc('" + login + "', '<verificador>', 'zafre', 'centro');",
        "select iusuarioc('UA1', 1, 0, 3, '1101', '" + login + "', '" + l1("JOSÉ PEÑA") + "', 0);",
        "select ipermisomodulo('UA1', 301, 1);",
        "select ipermisomodulo('UA1', 303, 0);",
        "select * from ipermisomoduloc('UA1');",
        "COMMIT;"}));
    // Searches for the part of the password before its quote, so a leak is found however the quote
    // was escaped.
    for (const std::string& s : enviadas) EXPECT_EQ(s.find("secreta"), std::string::npos) << s;
    EXPECT_EQ(traza.find("secreta"), std::string::npos) << "the password never reaches the trace:\n" << traza;
    EXPECT_EQ(traza.find("SCRAM"), std::string::npos) << "nor its verifier:\n" << traza;
    EXPECT_NE(traza.find("select * from iusuarioenpostgresc('" + login + "', '********', 'zafre', 'centro');\n"),
              std::string::npos) << traza;
    EXPECT_NE(traza.find("UsuarioID" + login + "\n"), std::string::npos);
    EXPECT_EQ(traza.find("query "), std::string::npos) << "this record traces without the prefix";

    EXPECT_GT(gMapPermisos[301].id, 0) << "the list holds the new ids";
    EXPECT_GT(gMapPermisos[303].id, 0);
    EXPECT_EQ(gMapPermisos[302].id, 0) << "a removed entry is skipped";
    EXPECT_FALSE(gMapPermisos[301].isNew || gMapPermisos[301].modified);
    EXPECT_EQ(permitidoEnServidor("UA1", 301), 1);
    EXPECT_EQ(permitidoEnServidor("UA1", 303), 0);
    // Module 302 was never inserted by its own statement, yet a row exists: ipermisomoduloc adds
    // it with 0. Without that row the helper would return -1.
    EXPECT_EQ(permitidoEnServidor("UA1", 302), 0) << "the closing statement lists every other module, denied";
    EXPECT_FALSE(u.modified || u.isNew);
}

TEST_F(UsuarioTest, UpdateWritesEachPermissionByItsFlagsUnderOneCommit) {
    Usuario u = nuevo("UA2", "clave");
    u.AddNew();
    // AddNew's closing statement has already given the user a denied row for 304. Deleting it
    // makes the module truly absent, so the update below has something to insert.
    prueba::admin("DELETE FROM public.permisomodulo WHERE serie = 'UA2' AND modulo = 304");

    // A second record reads the user back, so the comparisons test what the server stored and not
    // what u still holds. Select also fills gMapPermisos, which was empty until now.
    Usuario leido;
    leido.SetSerie("UA2");
    leido.Select();
    ASSERT_FALSE(leido.isNew);
    EXPECT_EQ(leido.usuarioID, u.usuarioID);
    EXPECT_EQ(leido.nombre, l1("JOSÉ PEÑA"));
    ASSERT_EQ(gMapPermisos.count(304), 0u);
    ASSERT_EQ(gMapPermisos.count(302), 1u);
    // The ids are kept before the update because the delete and the update statements address a
    // permission by id, while the insert uses series and module.
    const int id302 = gMapPermisos[302].id, id303 = gMapPermisos[303].id;
    gMapPermisos[302].deleted = true;                       // removed
    gMapPermisos[303].permitido = 1;                        // changed
    gMapPermisos[303].modified = true;
    gMapPermisos[304] = permiso(304, 1);                    // new
    PermisoModulo nuevoYQuitado = permiso(305, 1);          // new and removed: never written
    nuevoYQuitado.deleted = true;
    gMapPermisos[305] = nuevoYQuitado;
    // The update's role statement carries a verifier too, so the record gets its password before
    // it is saved.
    leido.SetPassword("clave");
    leido.modified = true;
    enviadas.clear();
    leido.Update();

    const std::string login = u.usuarioID;
    // Permissions go out in module order, 302, 303, 304, and before the user's row; the insert
    // sends them after it, once the user exists.
    EXPECT_EQ(prueba::conVerificadores(enviadas), (std::vector<std::string>{
        "BEGIN;",
        "select * from uusuarioenpostgresc('" + login + "', '<verificador>', 'zafre', 'centro');",
        "SELECT * from dpermisomodulo(" + std::to_string(id302) + ");",
        "select upermisomodulo( " + std::to_string(id303) + ", 1 );",
        "select ipermisomodulo('UA2', 304, 1);",
        "select uusuarioc('UA2', 1, 0, 3, '1101', '" + login + "', '" + l1("JOSÉ PEÑA") + "', 0);",
        "COMMIT;"}));
    EXPECT_EQ(permitidoEnServidor("UA2", 302), -1);
    EXPECT_EQ(permitidoEnServidor("UA2", 303), 1);
    EXPECT_EQ(permitidoEnServidor("UA2", 304), 1);
    EXPECT_EQ(permitidoEnServidor("UA2", 305), 0) << "left as the insert's closing statement made it";
    EXPECT_FALSE(gMapPermisos[303].modified) << "an updated entry is written back";

    enviadas.clear();
    // Drops the entries that were removed, added or skipped. What remains is unchanged, 303
    // included, since its modified flag went down when it was written.
    gMapPermisos.erase(302);
    gMapPermisos.erase(304);
    gMapPermisos.erase(305);
    leido.modified = true;
    leido.Update();
    // The four are BEGIN, the role, the user's row and COMMIT.
    EXPECT_EQ(enviadas.size(), 4u) << "unchanged entries send nothing: role, user and the commit";
}

TEST_F(UsuarioTest, AUserMadeHereLogsInAndMayCallFunctionsButNotTouchTables) {
    Usuario u = nuevo("UA3", "primera");
    gMapPermisos[301] = permiso(301, 1);
    u.AddNew();
    // AddNew lowered the modified flag and nobody raises it here, so the login below succeeds only
    // if SetPassword marks the record as changed by itself.
    u.SetPassword("segunda'clave");
    u.Update();
    desconectar();

    EXPECT_THROW(conectar(prueba::env("ZAFRE_PGHOST"), prueba::env("ZAFRE_PGPORT"), prueba::env("ZAFRE_PGDB"),
                         u.usuarioID, "primera"),
                 ErrorZafre)
        << "the password was changed";
    conectar(prueba::env("ZAFRE_PGHOST"), prueba::env("ZAFRE_PGPORT"), prueba::env("ZAFRE_PGDB"), u.usuarioID,
             "segunda'clave");
    // This session is opened with conectar directly and not through an operator, so the test
    // registers it and sets the search path itself.
    registrarConexion(gConexion.get());
    ejecutar("SET search_path = public, centro");
    Usuario sesion;
    std::string serie;
    EXPECT_EQ(sesion.FindSerie(serie, u.usuarioID), "UA3");
    // 301 was granted in the map; 302 was never mentioned, so its 0 comes from the row the
    // insert's closing statement made.
    EXPECT_EQ(gPermisoModulo.Check("UA3", 301), 1);
    EXPECT_EQ(gPermisoModulo.Check("UA3", 302), 0);
    for (const char* sql : {"SELECT * FROM public.usuario", "SELECT * FROM public.sucursal",
                            "UPDATE public.permisomodulo SET permitido = 1", "SELECT * FROM centro.version_esquema",
                            "CREATE TEMP TABLE t (x int)", "CREATE TABLE public.t (x int)"}) {
        EXPECT_THROW(ejecutar(sql), ErrorZafre) << sql;
    }
    try {
        ejecutar("select ipermisomodulo('UA3', 102, 1);");
        ADD_FAILURE() << "a user without the users' catalogue granted himself a module";
    } catch (const ErrorZafre& e) {
        // rfind with position 0 can only match at the start, so this checks the message's prefix
        // and leaves the rest free.
        EXPECT_EQ(std::string(e.what()).rfind("No tiene permiso", 0), 0u) << e.what();
    }
    // TearDown will call rollbackTransaction and desconectar once more, so both have to accept a
    // connection that is already closed.
    desconectar();
}

TEST_F(UsuarioTest, ARefusedWriteUndoesTheWholeSetRoleIncluded) {
    Usuario u = nuevo("UA4", "clave");
    // Only the series collides. The login stays unique, so the role's statement goes through first
    // and the refusal comes from the user's row, which leaves a role to undo.
    u.SetSerie(op.serie);   // a series already taken
    gMapPermisos[301] = permiso(301, 1);
    try {
        u.AddNew();
        ADD_FAILURE() << "a series twice was accepted";
    } catch (const ErrorZafre& e) {
        EXPECT_EQ(std::string(e.what()), "La serie " + op.serie + l1(" ya está asignada al usuario ") + op.login);
    }
    // PostgreSQL creates roles inside the transaction, so the count is taken after the rollback to
    // see whether the role went with it.
    rollbackTransaction();
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM pg_roles WHERE rolname = '" + u.usuarioID + "'"), "0")
        << "the login role is undone with the user row";
    EXPECT_TRUE(u.modified && u.isNew) << "the flags stay for a retry";
    // The user's row is sent before the permissions, so the refusal came before module 301 was
    // reached and it got no id.
    EXPECT_EQ(gMapPermisos[301].id, 0);
}

TEST_F(UsuarioTest, ValidationAndSettersKeepWithinTheirRules) {
    struct Caso { void (*cambia)(Usuario&); const char* mensaje; };
    // Each case spoils one valid record. The first clears branch and department together and
    // expects the branch's message, which fixes the order of those two checks. The series appears
    // twice because the setter pads: an empty one becomes three blanks, and that must be refused
    // like a cleared one.
    const Caso casos[] = {
        {[](Usuario& u) { u.sucursal = 0; u.departamento = 0; }, "No se ha especificado la Sucursal"},
        {[](Usuario& u) { u.departamento = -1; }, "No se ha especificado el Departamento"},
        {[](Usuario& u) { u.usuarioID.clear(); }, "No se ha especificado el UsuarioID"},
        {[](Usuario& u) { u.cuenta.clear(); }, "No se ha especificado la cuenta"},
        {[](Usuario& u) { u.nombre.clear(); }, "No se ha especificado el nombre del Usuario"},
        {[](Usuario& u) { u.folio = -1; }, "No se ha especificado el Folio"},
        {[](Usuario& u) { u.serie.clear(); }, "No se ha especificado la Serie"},
        {[](Usuario& u) { u.SetSerie(""); }, "No se ha especificado la Serie"},
        {[](Usuario& u) { u.password.clear(); }, "No se ha especificado el Password"},
    };
    Usuario base = nuevo("UA5", "clave");
    for (const auto& c : casos) {
        // Works on a fresh copy, so the field spoiled by one case does not decide the message of
        // the next.
        Usuario u = base;
        c.cambia(u);
        try {
            u.AddNew();
            ADD_FAILURE() << c.mensaje << " was not thrown";
        } catch (const ErrorZafre& e) {
            EXPECT_STREQ(e.what(), c.mensaje);
        }
    }
    EXPECT_TRUE(base.Validate()) << "folio 0 is accepted";
    // Validation comes before BEGIN: nine refused saves and not one statement.
    EXPECT_TRUE(enviadas.empty());

    Usuario u;
    u.SetSerie("AB");
    EXPECT_EQ(u.serie, "AB ") << "stored with %-3s";
    u.SetSerie("ABCDEFGHIJ");
    EXPECT_EQ(u.serie, "ABC") << "never past its three characters";
    u.SetPassword(std::string(36, 'p'));
    EXPECT_EQ(u.password.size(), Usuario::kPassword) << "the editor's 36th character is cut";
    PermisoModulo p;
    p.SetSerie("AB");
    // The permission's setter does not pad, unlike the user's, which turns the same text into
    // three characters.
    EXPECT_EQ(p.serie, "AB");

    u.serieSiguiente = "X01";
    Usuario copia;
    // Declared first and assigned afterwards, so that the assignment operator runs and not the
    // copy constructor.
    copia = u;
    EXPECT_EQ(copia.password, u.password) << "the password is copied";
    EXPECT_TRUE(copia.serieSiguiente.empty()) << "the scratch series is not";
    u.Clear();
    EXPECT_FALSE(u.isNew || u.modified);
    EXPECT_EQ(u.password.size(), Usuario::kPassword) << "Clear keeps the password";
    u.AddNew();
    u.Update();
    EXPECT_TRUE(enviadas.empty()) << "a cleared user sends nothing";
}

TEST_F(UsuarioTest, LookupsAnswerFromTheServer) {
    Usuario u;
    std::string serie;
    EXPECT_EQ(u.FindSerie(serie, "NADIE_SE_LLAMA_ASI"), "") << "a login without user row leaves the buffer";
    EXPECT_EQ(u.FindSerie(serie, op.login), op.serie);

    // Other tests add and remove users meanwhile: the series must be free before or after the call.
    const auto tomadas = [] { return prueba::admin("SELECT '|' || string_agg(serie, '|') || '|' FROM public.usuario"); };
    const std::string antes = tomadas();
    const std::string siguiente = u.NextSerie();
    const std::string despues = tomadas();
    EXPECT_EQ(siguiente.size(), 3u);
    // One free reading is enough. If another test takes the series after the call, the list read
    // before still lacks it; if another had given it up just before the call, the list read after
    // lacks it. The bars around each series make the search match whole ones.
    EXPECT_TRUE(antes.find("|" + siguiente + "|") == std::string::npos ||
                despues.find("|" + siguiente + "|") == std::string::npos)
        << "a series no user had";

    Usuario desconocido;
    desconocido.SetSerie("ZZZ");
    desconocido.nombre = "SIN CAMBIO";
    // A marker entry: it must survive the Select of an unknown user and be gone after LoadPermisos
    // below.
    gMapPermisos[1] = permiso(1, 1);
    desconocido.Select();
    EXPECT_TRUE(desconocido.isNew);
    EXPECT_EQ(desconocido.nombre, "SIN CAMBIO");
    EXPECT_EQ(gMapPermisos.size(), 1u) << "an unknown user leaves the list";

    u.SetSerie(op.serie);
    u.LoadPermisos();
    // A size of one shows that loading replaces the list: the marker for module 1 has gone and
    // only the operator's own module is left.
    ASSERT_EQ(gMapPermisos.size(), 1u);
    EXPECT_EQ(gMapPermisos.begin()->first, 102) << "the list is keyed by module";
    EXPECT_EQ(gMapPermisos.begin()->second.permitido, 1);

    // ejecutar leaves its rows in the global gResultado and FromRow reads row 0 from there, so the
    // result is cleared only after the read.
    ejecutar("SELECT * FROM smodulo(301)");
    Modulo m;
    m.FromRow(0);
    gResultado.clear();
    EXPECT_EQ(m.id, 301);
    EXPECT_EQ(m.menu, 3);
    EXPECT_EQ(m.departamento, 3);
    EXPECT_FALSE(m.nombre.empty());
}

// Invoice numbers are drawn by the cash desk's registration: a teller draws those of his own
// series, one after the other; the users' editor draws none.
TEST_F(UsuarioTest, InvoiceNumbersAreDrawnByTheCashDesk) {
    Usuario u;
    EXPECT_THROW(u.NextFactura(op.serie), ErrorZafre) << "the users' module draws an invoice";
    prueba::Operador cajero{"UF", {301, 312}};
    // The operator's session is closed first because the connection is global: from here on the
    // teller's permissions are the ones that count.
    desconectar();
    cajero.conectar();
    EXPECT_EQ(u.NextFactura(cajero.serie), 1);
    EXPECT_EQ(u.NextFactura(cajero.serie), 2);
    // A fresh record, because u already carries number 2: a call that leaves the number alone can
    // only be recognised by its 0 here.
    Usuario otro;
    EXPECT_EQ(otro.NextFactura("ZZZ"), 0) << "a series without user leaves the number";
    EXPECT_EQ(otro.NextFactura(op.serie), 0) << "nor does another user's";
    EXPECT_EQ(prueba::admin("SELECT folio FROM public.usuario WHERE serie = '" + op.serie + "'"), "0");
}

TEST_F(UsuarioTest, CheckAnswersOneOnlyForAGrantedModuleAndNeverThrows) {
    EXPECT_EQ(gPermisoModulo.Check(op.serie, 102), 1);
    EXPECT_EQ(gPermisoModulo.Check(op.serie, 101), 0);
    EXPECT_EQ(gPermisoModulo.Check(op.serie, 99999), 0) << "a module the server does not know";
    // Check keeps the series and module last asked for in the global object, even when the answer
    // is a refusal.
    EXPECT_EQ(gPermisoModulo.serie, op.serie);
    EXPECT_EQ(gPermisoModulo.modulo, 99999);
    EXPECT_EQ(enviadas.back(), "select * from fpermisomodulo('" + op.serie + "',99999);");
    desconectar();
    EXPECT_EQ(gPermisoModulo.Check(op.serie, 102), 0) << "without a connection: refused, nothing thrown";
    // The module is stored before the server is asked, so it changes from 99999 to 102 although
    // there is no connection.
    EXPECT_EQ(gPermisoModulo.modulo, 102);
}

}  // namespace
