// The user editor against the real server: a user made with the modules the administrator
// ticks logs in and only those commands open; an existing user keeps or changes the password
// its login role has; refusals, the question answered No, the client-key search and the cache.
#include "PruebaAdmin.h"

#include <unistd.h>

#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <set>

#include "Comandos.h"
#include "MyLoginDialog.h"
#include "TopFrame.h"
#include "dlgBusqueda.h"
#include "dlgCambioPassword.h"
#include "dlgInhabilesGrid.h"
#include "dlgUsuario.h"
#include "dlgUsuarioGrid.h"

namespace {

using prueba::ExpectDialogo;
using prueba::herramienta;

// The grid row of a module in the editor's permission pages.
struct Celda {
    // The defaults stand for "not found": a null grid with row -1, which marca tests before it
    // writes to a cell.
    wxGrid* grid = nullptr;
    int fila = -1;
};

// Looks through the permission pages in order for the module number, written as text in column 0,
// and returns the first match. A module that is on no page gives the default Celda, so callers
// must test the grid before using it.
Celda celdaDe(dlgUsuario& dlg, int modulo) {
    for (wxGrid* g : dlg.permisos) {
        int r = prueba::filaCon(g, 0, wxString::Format("%i", modulo));
        if (r >= 0) return {g, r};
    }
    return {};
}

// The modules ticked in the editor's pages.
std::set<int> marcados(dlgUsuario& dlg) {
    std::set<int> s;
    // Column 2 holds "1" for a ticked module; any other text, the empty one included, counts as
    // not ticked. The module number is read back from column 0 of the same row.
    for (wxGrid* g : dlg.permisos)
        for (int r = 0; r < g->GetNumberRows(); ++r)
            if (g->GetCellValue(r, 2) == "1") s.insert(std::atoi(g->GetCellValue(r, 0).utf8_str()));
    return s;
}

// Returns void because ASSERT_NE needs it. A module missing from the pages fails the test here,
// but only this function returns: the calling test goes on with its next line.
void marca(dlgUsuario& dlg, int modulo, bool si) {
    Celda c = celdaDe(dlg, modulo);
    ASSERT_NE(c.grid, nullptr) << modulo;
    c.grid->SetCellValue(c.fila, 2, si ? "1" : "");   // as the check box leaves the cell
}

// Asks the server through the test's own administrator query, not through the editor or its cache,
// so it shows what was really stored. A user with no granted module gives an empty text and so an
// empty set, because string_agg would otherwise yield null.
std::set<int> permitidosEnServidor(const std::string& serie) {
    std::string lista = prueba::admin("SELECT coalesce(string_agg(modulo::text, ',' ORDER BY modulo), '') FROM "
                                      "public.permisomodulo WHERE permitido = 1 AND serie = '" + serie + "'");
    std::set<int> s;
    size_t i = 0;
    // With "104,109" the first pass finds the comma at 3, inserts 104 and moves to 4; the second
    // finds none, takes the end at 7, inserts 109 and leaves i at 8, which ends the loop.
    while (i < lista.size()) {
        size_t j = lista.find(',', i);
        if (j == std::string::npos) j = lista.size();
        s.insert(std::stoi(lista.substr(i, j - i)));
        i = j + 1;
    }
    return s;
}

// Opens a separate libpq connection as the given role, so the session in gConexion is not touched.
// The values go into the connection string without quotes: they must hold no spaces or backslashes
// and must not begin with a quote, though one in the middle is read as it stands.
bool puedeEntrar(const std::string& login, const std::string& password) {
    std::string cadena = "host=" + prueba::env("ZAFRE_PGHOST") + " port=" + prueba::env("ZAFRE_PGPORT") +
                         " dbname=" + prueba::env("ZAFRE_PGDB") + " user=" + login + " password=" + password;
    PGconn* c = PQconnectdb(cadena.c_str());
    const bool ok = PQstatus(c) == CONNECTION_OK;
    // PQfinish is due after a failed connection too, since PQconnectdb still hands over an object
    // to release.
    PQfinish(c);
    return ok;
}

// A home of the test's own, so that the main window's settings go to a file of this test.
class HogarPropio {
public:
    HogarPropio() {
        // A writable array is needed: mkdtemp replaces the final X characters in place and returns
        // the same buffer.
        char plantilla[] = "/tmp/zafre-admin-hogar-XXXXXX";
        ruta_ = mkdtemp(plantilla);
        if (const char* h = std::getenv("HOME")) anterior_ = h;
        setenv("HOME", ruta_.c_str(), 1);
        // Set(nullptr) hands back the current configuration object, which is deleted here. The
        // next use of wxConfigBase::Get creates a new one, and that one takes its path from the
        // HOME just set.
        delete wxConfigBase::Set(nullptr);
    }
    ~HogarPropio() {
        // The configuration goes first because a file configuration writes its pending changes
        // when deleted, and its directory must still exist then. HOME is restored next, and only
        // at the end is the directory removed with its contents.
        delete wxConfigBase::Set(nullptr);
        setenv("HOME", anterior_.c_str(), 1);
        wxFileName::Rmdir(wxString::FromUTF8(ruta_), wxPATH_RMDIR_RECURSIVE);
    }

private:
    std::string ruta_, anterior_;
};

// Fixture for tests that leave real rows and login roles on the server. Each user made is noted in
// creados, and TearDown removes them from there.
class UsuarioEditorTest : public ::testing::Test {
protected:
    // The permission cache is a global shared by the tests, so it is emptied to keep one test's
    // entries from deciding another's.
    void SetUp() override { gMapPermisos.clear(); }
    // Runs also when an ASSERT ends a test early, but only knows the users already in creados. A
    // test should therefore note a user as soon as its series is known, before the next assertion.
    void TearDown() override {
        for (const auto& u : creados) prueba::borraUsuario(u.first, u.second);
    }
    // A user of the system made by the server for a test, with every module, those given granted.
    std::string usuarioDePrueba(const std::string& login, const std::string& password, std::initializer_list<int> modulos) {
        // Joins the modules with commas, so {301, 302} becomes "301,302". With no modules the SQL
        // reads ARRAY[]::int[], which the cast keeps valid, and nothing is granted.
        std::string lista;
        for (int m : modulos) lista += (lista.empty() ? "" : ",") + std::to_string(m);
        // The order matters: the user row must exist before the permission statements read its
        // series from it, and the given modules are granted before the one-argument call deals
        // with the user's permissions as a whole. The last SELECT must stay last, as its value is
        // the series returned. The advisory lock is held until the transaction ends.
        std::string serie = prueba::admin(
            "SELECT pg_advisory_xact_lock(74210); SET search_path = public, centro; "
            "SELECT uusuarioenpostgres(" + prueba::lit(login) + ", interno.fsecretoscram(" + prueba::lit(password) + "), 'zafre', 'centro'); "
            "SELECT iusuario(fseriesiguiente(), 1, 0, 3, '1101', " + prueba::lit(login) + ", 'USUARIO EXISTENTE', 4); "
            "SELECT ipermisomodulo(u.serie, m, 1) FROM usuario u, unnest(ARRAY[" + lista + "]::int[]) m "
            "WHERE u.usuarioid = " + prueba::lit(login) + "; "
            "SELECT ipermisomodulo(serie) FROM usuario WHERE usuarioid = " + prueba::lit(login) + "; "
            "SELECT serie FROM usuario WHERE usuarioid = " + prueba::lit(login));
        creados.emplace_back(serie, login);
        return serie;
    }
    // The position of a series in the user cache.
    static int posicion(const std::string& serie) {
        // Counts entries in the map's own order, the index with which dlgUsuario opens an existing
        // user. Both series are trimmed because the cache pads its keys to three characters. An
        // unknown series gives -1, the same value that opens the editor for a new user. Ask again
        // after the cache changes, since an insertion can shift the positions.
        int i = 0;
        for (const auto& par : gMapUsuarios) {
            if (trimRightCopy(par.first) == trimRightCopy(serie)) return i;
            ++i;
        }
        return -1;
    }
    // Pairs of series and login name, in the order borraUsuario takes them.
    std::vector<std::pair<std::string, std::string>> creados;
};

TEST_F(UsuarioEditorTest, ANewUserWithTheTickedModulesLogsInAndOnlyThoseCommandsOpen) {
    const std::string login = prueba::unico("NUEVO_");
    std::string serie;
    {
        // The administrator's session is confined to this block, so it has ended before the new
        // user connects through the same globals.
        prueba::SesionAdmin sesion("UE", {102});
        prueba::CandadoSeries candado;
        dlgUsuarioGrid lista(nullptr);
        const int antes = gNumUsuarios;
        // The expected dialogs are listed in the order they appear. The save is pressed inside the
        // editor's own callback, so the question about registering comes second, while the editor
        // is still open.
        wxTEST_DIALOG(herramienta(&lista, dlgUsuarioGrid::kIdNuevo),
                      ExpectDialogo<dlgUsuario>([&](dlgUsuario* d) {
                          serie = toLatin1(d->serie->GetValue());
                          EXPECT_EQ(serie.size(), 3u) << "the server presets the series";
                          EXPECT_TRUE(d->usuario.isNew);
                          EXPECT_EQ(d->sucursal->GetValue(), fromLatin1(gNombreSucursal).Upper());
                          EXPECT_EQ(d->usuario.sucursal, gSucursalID);
                          EXPECT_TRUE(marcados(*d).empty()) << "no page is filled before the department";
                          prueba::eligeTexto(d->departamento, "INVERSIONES");
                          EXPECT_EQ(marcados(*d), (std::set<int>{109, 700, 701, 702}))
                              << "the department's modules and those of every department";
                          EXPECT_EQ(d->permisos[0]->GetNumberRows(), 8) << "the first page grows past its 6 rows";
                          // The department ticked 109, 700, 701 and 702. Taking out the last three
                          // and adding 104 leaves {104, 109}, the set looked for on the server
                          // after the save.
                          for (int m : {700, 701, 702}) marca(*d, m, false);
                          marca(*d, 104, true);
                          d->usuarioID->ChangeValue(wxString::FromUTF8(login).Lower());
                          d->password->ChangeValue("Clave-Nueva1");
                          d->nombre->ChangeValue(L"josé peña");
                          prueba::eligeTexto(d->cuenta, L"1101 CAJA");
                          herramienta(d, dlgUsuario::kIdGuardar);
                      }),
                      prueba::registrar());
        creados.emplace_back(serie, login);
        ASSERT_EQ(prueba::admin("SELECT count(*) FROM public.usuario WHERE serie = '" + serie + "'"), "1");
        EXPECT_EQ(gNumUsuarios, antes + 1);
        // Cache keys are padded with spaces on the right to three characters: a series "A1" would
        // be stored as "A1 ". A lookup with the bare text could miss the entry.
        ASSERT_EQ(gMapUsuarios.count(sqlf("%-3s", serie.c_str())), 1u);
        EXPECT_TRUE(gMapUsuarios[sqlf("%-3s", serie.c_str())].password.empty()) << "the cache keeps no password";
        const int r = prueba::filaCon(lista.grid, 0, wxString::FromUTF8(serie));
        ASSERT_GE(r, 0) << "the list shows the new user after the editor closes";
        EXPECT_EQ(lista.grid->GetCellValue(r, 1), wxString::FromUTF8(login));
        EXPECT_EQ(lista.grid->GetCellValue(r, 2), L"JOSÉ PEÑA") << "a name takes its capitals whole";
        EXPECT_EQ(prueba::admin("SELECT departamento || ' ' || cuenta || ' ' || sucursal FROM public.usuario WHERE serie = '" +
                                serie + "'"),
                  "7 1101 " + std::to_string(gSucursalID));
        EXPECT_EQ(prueba::admin("SELECT count(*) FROM public.permisomodulo WHERE serie = '" + serie + "'"),
                  prueba::admin("SELECT count(*) FROM public.modulo"))
            << "every module has its permission, granted or not";
        EXPECT_EQ(permitidosEnServidor(serie), (std::set<int>{104, 109}));
        // The opening parenthesis is part of the prefix, so this matches the function ending in
        // "c" and not iusuarioenpostgres, which the save uses when soloLocal is ticked.
        const auto roles = prueba::queEmpiezan(sesion.enviadas, "select * from iusuarioenpostgresc(");
        ASSERT_EQ(roles.size(), 1u);
        EXPECT_EQ(roles[0].find("Clave-Nueva1"), std::string::npos) << "the password never goes in the statement";
        EXPECT_NE(roles[0].find("', 'SCRAM-SHA-256$4096:"), std::string::npos) << "its verifier does: " << roles[0];
    }

    // The new user logs in; of the main window's commands only those ticked open their dialogs.
    ASSERT_TRUE(puedeEntrar(login, "Clave-Nueva1"));
    HogarPropio hogar;
    const PasosSesion pasos = gPasosSesion;
    // While TopFrame is built, the global session steps are replaced by one that returns false and
    // one that does nothing, so the real steps cannot run. The saved copy is put back right after,
    // for whatever uses them later.
    gPasosSesion = {[](wxWindow*) { return false; }, [] {}};
    wxWeakRef<TopFrame> ventana = new TopFrame;
    gPasosSesion = pasos;
    // From here the test sets up by hand the session state the window relies on: the connection,
    // the schema search path, the branch and the series of the user.
    conectar(prueba::env("ZAFRE_PGHOST"), prueba::env("ZAFRE_PGPORT"), prueba::env("ZAFRE_PGDB"), login, "Clave-Nueva1");
    registrarConexion(gConexion.get());
    ejecutar("SET search_path = public, centro");
    gSucursal = "centro";
    Usuario buscador;
    // Emptied first, so that the comparison below cannot pass on a series left by an earlier
    // session.
    gSerieUsuario.clear();
    buscador.FindSerie(gSerieUsuario, login);
    EXPECT_EQ(gSerieUsuario, serie);
    // ProcessEvent handles the menu event at once, so a dialog the command opens is shown and
    // answered before elegir returns, as wxTEST_DIALOG requires.
    auto elegir = [&](int id) {
        wxCommandEvent ev(wxEVT_MENU, id);
        ventana->GetEventHandler()->ProcessEvent(ev);
    };
    const prueba::ExpectMensaje rechazo(L"No tiene acceso a la opción !!!", "Error", wxICON_ERROR);
    // With 104 and 109 as the only grants, commands 5 and 9 open their dialogs; the five in the
    // loop below get the refusal message instead.
    wxTEST_DIALOG(elegir(5), ExpectDialogo<dlgInhabilesGrid>());
    wxTEST_DIALOG(elegir(9), ExpectDialogo<dlgCambioPassword>());
    for (int id : {2, 3, 6, 7, 12}) {
        SCOPED_TRACE(id);
        wxTEST_DIALOG(elegir(id), rechazo);
    }
    // Destroy only schedules the deletion of a top-level window. The idle pass carries it out
    // while the connection is still open, and desconectar follows.
    ventana->Destroy();
    wxTheApp->ProcessIdle();
    desconectar();
}

// A login name takes its capitals whole, as the name does: typed "peña_…" it is stored, listed
// and made a login role "PEÑA_…"; the login dialog takes the name typed in small letters to the
// same capitals, and the password change proves the current password for that role.
TEST_F(UsuarioEditorTest, ALoginNameWithEnyeIsStoredInItsCapitalsAndLogsInTypedInSmallLetters) {
    // The process number keeps the login name apart from those of other runs; the remainder holds
    // it to five digits, so 1234567 gives 34567.
    const std::string numero = std::to_string(getpid() % 100000);
    const wxString tecleado = L"peña_" + wxString::FromUTF8(numero);
    const std::string guardado = "PEÑA_" + numero;   // UTF-8, as the server answers the test
    std::string serie;
    {
        prueba::SesionAdmin sesion("UN", {102});
        prueba::CandadoSeries candado;
        dlgUsuarioGrid lista(nullptr);
        wxTEST_DIALOG(herramienta(&lista, dlgUsuarioGrid::kIdNuevo),
                      ExpectDialogo<dlgUsuario>([&](dlgUsuario* d) {
                          serie = toLatin1(d->serie->GetValue());
                          prueba::eligeTexto(d->departamento, "INVERSIONES");
                          d->usuarioID->ChangeValue(tecleado);
                          d->password->ChangeValue("Clave-Nueva1");
                          d->nombre->ChangeValue(L"josé peña");
                          prueba::eligeTexto(d->cuenta, L"1101 CAJA");
                          herramienta(d, dlgUsuario::kIdGuardar);
                      }),
                      prueba::registrar());
        creados.emplace_back(serie, guardado);
        EXPECT_EQ(prueba::admin("SELECT usuarioid FROM public.usuario WHERE serie = '" + serie + "'"), guardado);
        EXPECT_EQ(prueba::admin("SELECT count(*) FROM pg_roles WHERE rolname = " + prueba::lit(guardado)), "1")
            << "the login role is the stored name";
        const int r = prueba::filaCon(lista.grid, 0, wxString::FromUTF8(serie));
        ASSERT_GE(r, 0);
        EXPECT_EQ(lista.grid->GetCellValue(r, 1), wxString::FromUTF8(guardado));
    }

    HogarPropio hogar;
    // The login dialog gets its server, port, database and branch from these globals; the test
    // types only the name and the password.
    gServidor = prueba::env("ZAFRE_PGHOST");
    gPuerto = prueba::env("ZAFRE_PGPORT");
    gBD = prueba::env("ZAFRE_PGDB");
    gSucursal = "centro";
    {
        MyLoginDialog dlg(nullptr);
        PermitirModal permitir(dlg);
        // CallAfter queues the work before ShowModal starts the event loop that will run it. After
        // a failed login the dialog is still modal and is closed here, so the test fails at the
        // assertion below instead of waiting forever. After a successful one it may already have
        // closed, hence the IsModal check.
        dlg.CallAfter([&] {
            dlg.usuario->ChangeValue(tecleado);
            dlg.password->ChangeValue("Clave-Nueva1");
            herramienta(&dlg, MyLoginDialog::kIdIniciarSesion);
            if (dlg.IsModal()) dlg.EndModal(wxID_CANCEL);
        });
        dlg.ShowModal();
    }
    ASSERT_TRUE(gConectado) << "the name typed in small letters logs in";
    EXPECT_EQ(gSerieUsuario, serie);
    ejecutar("select session_user");
    // The application's results are in Latin-1, so the expected name is built with l1 here, while
    // guardado, in UTF-8, serves the test's own queries.
    EXPECT_EQ(gResultado.value(0, 0), l1("PEÑA_") + numero);
    gResultado.clear();

    {
        dlgCambioPassword d(nullptr);
        PermitirModal permitir(d);
        d.CallAfter([&] {
            d.actual->ChangeValue("Clave-Nueva1");
            d.nueva->ChangeValue("Clave-Otra2");
            d.confirmacion->ChangeValue("Clave-Otra2");
            wxTEST_DIALOG(herramienta(&d, dlgCambioPassword::kIdCambiar),
                          prueba::ExpectMensaje("Registrar  ?", "Pregunta", wxICON_QUESTION, wxID_YES), prueba::exito());
            if (d.IsModal()) d.EndModal(wxID_CANCEL);
        });
        d.ShowModal();
    }
    EXPECT_TRUE(puedeEntrar(guardado, "Clave-Otra2")) << "the current password was proven for the session's own role";
    desconectar();
}

TEST_F(UsuarioEditorTest, EveryAdministrationCommandHasItsDialog) {
    // These are the commands tried in the main window above, the two that open and the five
    // refused.
    for (int id : {2, 3, 5, 6, 7, 9, 12}) {
        const Comando* c = BuscarComando(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_NE(c->abre, nullptr) << "command " << id << " no longer answers \"Opción no habilitada\"";
    }
}

TEST_F(UsuarioEditorTest, AnExistingUserSavedWithTheFieldEmptyKeepsItsPasswordAndItsChangesAreWritten) {
    const std::string login = prueba::unico("EXISTE_");
    // The user is made before the session opens, because posicion looks for it in the cache
    // straight afterwards.
    const std::string serie = usuarioDePrueba(login, "antigua-1", {301, 302});
    prueba::SesionAdmin sesion("UF", {102});
    const int pos = posicion(serie);
    ASSERT_GE(pos, 0);
    {
        dlgUsuario d(nullptr, pos);
        EXPECT_FALSE(d.usuario.isNew);
        EXPECT_FALSE(d.usuarioID->IsEnabled()) << "the login name of an existing user cannot change";
        EXPECT_EQ(d.usuarioID->GetValue(), wxString::FromUTF8(login));
        EXPECT_TRUE(d.password->GetValue().empty()) << "the server has no password to give";
        // CAJA, 1101 and 4 come from the values 3, '1101' and 4 that usuarioDePrueba gives to
        // iusuario.
        EXPECT_EQ(d.departamento->GetValue(), "CAJA");
        EXPECT_EQ(d.cuenta->GetValue(), "1101 CAJA");
        EXPECT_EQ(d.factura->GetValue(), "4");
        EXPECT_EQ(marcados(d), (std::set<int>{301, 302}));
        // From {301, 302}, 302 is taken away and 303 added while 301 stays. That makes two
        // permission statements, and {301, 303} on the server.
        marca(d, 302, false);
        marca(d, 303, true);
        d.nombre->ChangeValue("nombre cambiado");
        // Drops the statements sent while the session and editor opened, so the counts below cover
        // the save alone.
        sesion.enviadas.clear();
        wxTEST_DIALOG(herramienta(&d, dlgUsuario::kIdGuardar), prueba::registrar());
    }
    const auto escritas = sesion.escritas();
    // Without a parenthesis the prefix matches both forms of the function, the plain one and the
    // one ending in "c".
    EXPECT_TRUE(prueba::queEmpiezan(escritas, "select * from uusuarioenpostgres").empty()) << "no role statement";
    EXPECT_EQ(prueba::queEmpiezan(escritas, "select uusuarioc(").size(), 1u);
    EXPECT_EQ(prueba::queEmpiezan(escritas, "select upermisomodulo(").size(), 2u) << "only the two changed permissions";
    EXPECT_EQ(permitidosEnServidor(serie), (std::set<int>{301, 303}));
    EXPECT_EQ(prueba::admin("SELECT nombre FROM public.usuario WHERE serie = '" + serie + "'"), "NOMBRE CAMBIADO");
    EXPECT_EQ(fromLatin1(gMapUsuarios[sqlf("%-3s", serie.c_str())].nombre), "NOMBRE CAMBIADO") << "the cache entry is replaced";
    EXPECT_TRUE(puedeEntrar(login, "antigua-1")) << "the password is the one it had";
}

TEST_F(UsuarioEditorTest, APasswordTypedForAnExistingUserReplacesItAndNeverReachesTheTrace) {
    const std::string login = prueba::unico("CAMBIA_");
    const std::string serie = usuarioDePrueba(login, "antigua-2", {301});
    prueba::SesionAdmin sesion("UG", {102});
    std::string traza;
    {
        dlgUsuario d(nullptr, posicion(serie));
        d.password->ChangeValue("Nueva'Clave2");
        prueba::CapturaSalida salida;
        wxTEST_DIALOG(herramienta(&d, dlgUsuario::kIdGuardar), prueba::registrar());
        traza = salida.texto();
    }
    EXPECT_EQ(prueba::queEmpiezan(sesion.escritas(), "select * from uusuarioenpostgresc(").size(), 1u);
    // Shows first that the statement did reach the captured output; without it, finding no
    // password there would prove nothing.
    EXPECT_NE(traza.find("uusuarioenpostgresc"), std::string::npos);
    // The pieces on either side of the quote are searched for, "Nueva" here and "Clave2" below.
    // The whole password could go unnoticed if its quote had been doubled as "Nueva''Clave2".
    EXPECT_EQ(traza.find("Nueva"), std::string::npos) << traza;
    for (const std::string& s : sesion.enviadas) EXPECT_EQ(s.find("Clave2"), std::string::npos) << "nor a statement: " << s;
    EXPECT_TRUE(puedeEntrar(login, "Nueva'Clave2"));
    EXPECT_FALSE(puedeEntrar(login, "antigua-2"));
}

TEST_F(UsuarioEditorTest, IncompleteUsersAreRefusedWithTheRecordsMessageAndNothingIsWritten) {
    prueba::SesionAdmin sesion("UH", {102});
    struct Caso {
        const char* mensaje;
        std::function<void(dlgUsuario&)> llena;
    };
    // Each case fills one field more than the case before, so the messages also fix the order of
    // the checks: department, login name, account, name, password.
    const std::vector<Caso> casos = {
        {"No se ha especificado el Departamento", [](dlgUsuario&) {}},
        {"No se ha especificado el UsuarioID",
         [](dlgUsuario& d) { prueba::eligeTexto(d.departamento, "CAJA"); }},
        {"No se ha especificado la cuenta",
         [](dlgUsuario& d) {
             prueba::eligeTexto(d.departamento, "CAJA");
             d.usuarioID->ChangeValue("ALGUIEN");
         }},
        {"No se ha especificado el nombre del Usuario",
         [](dlgUsuario& d) {
             prueba::eligeTexto(d.departamento, "CAJA");
             d.usuarioID->ChangeValue("ALGUIEN");
             prueba::eligeTexto(d.cuenta, L"1101 CAJA");
         }},
        {"No se ha especificado el Password",
         [](dlgUsuario& d) {
             prueba::eligeTexto(d.departamento, "CAJA");
             d.usuarioID->ChangeValue("ALGUIEN");
             prueba::eligeTexto(d.cuenta, L"1101 CAJA");
             d.nombre->ChangeValue("ALGUIEN");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        dlgUsuario d(nullptr, -1);
        c.llena(d);
        sesion.enviadas.clear();
        // Only the error is expected, so the refusal must come before the question about
        // registering.
        wxTEST_DIALOG(herramienta(&d, dlgUsuario::kIdGuardar), prueba::error(c.mensaje));
        EXPECT_TRUE(sesion.escritas().empty());
    }
}

TEST_F(UsuarioEditorTest, AnsweringNoOrAServerRefusalWritesNothingAndLeavesTheCache) {
    prueba::SesionAdmin sesion("UI", {102});
    const int antes = gNumUsuarios;
    dlgUsuario d(nullptr, -1);
    prueba::eligeTexto(d.departamento, "CAJA");
    // The operator's own login is used because its role surely exists, which makes the server
    // refuse the second save.
    d.usuarioID->ChangeValue(wxString::FromUTF8(sesion.operador.login));   // a login role that exists
    d.password->ChangeValue("x");
    d.nombre->ChangeValue("REPETIDO");
    prueba::eligeTexto(d.cuenta, L"1101 CAJA");
    sesion.enviadas.clear();
    // The same filled editor serves both saves: answering No must leave it open to use and send no
    // writing statement.
    wxTEST_DIALOG(herramienta(&d, dlgUsuario::kIdGuardar), prueba::registrar(wxID_NO));
    EXPECT_TRUE(sesion.escritas().empty());

    wxTEST_DIALOG(herramienta(&d, dlgUsuario::kIdGuardar), prueba::registrar(),
                  prueba::error(wxString::Format(L"Ya existe en el servidor un usuario llamado \"%s\": elija otro nombre",
                                                 wxString::FromUTF8(sesion.operador.login))));
    // The refusal comes inside a transaction, and the rollback must be the last statement sent,
    // leaving none open.
    EXPECT_EQ(sesion.enviadas.back(), "ROLLBACK;");
    EXPECT_EQ(gNumUsuarios, antes);
    for (const auto& par : gMapUsuarios) EXPECT_NE(par.second.nombre, "REPETIDO") << "nothing entered the cache";
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM public.usuario WHERE nombre = 'REPETIDO'"), "0");
}

TEST_F(UsuarioEditorTest, OnlyLocalUsesThePlainFunctionsAndTheDepartmentResetsTheTicks) {
    const std::string login = prueba::unico("LOCAL_");
    prueba::SesionAdmin sesion("UJ", {102});
    // Built before the editor, because the series is taken when the editor opens and is written
    // only at the save.
    prueba::CandadoSeries candado;
    dlgUsuario d(nullptr, -1);
    prueba::eligeTexto(d.departamento, "CAJA");
    // 101 belongs to neither expected set, so its absence after choosing COBRANZA shows that a
    // tick made by hand is dropped too.
    marca(d, 101, true);
    prueba::eligeTexto(d.departamento, "COBRANZA");
    EXPECT_EQ(marcados(d), (std::set<int>{109, 800, 801, 802, 803, 804, 805, 806, 807}))
        << "another department replaces the ticks made before";
    d.usuarioID->ChangeValue(wxString::FromUTF8(login));
    d.password->ChangeValue("local-1");
    d.nombre->ChangeValue("LOCAL");
    prueba::eligeTexto(d.cuenta, L"1101 CAJA");
    d.soloLocal->SetValue(true);
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&d, dlgUsuario::kIdGuardar), prueba::registrar());
    // The series saved is the one shown (taken when the editor opened).
    creados.emplace_back(trimRightCopy(d.usuario.serie), login);
    EXPECT_EQ(fromLatin1(d.usuario.serie), d.serie->GetValue());
    const auto escritas = sesion.escritas();
    EXPECT_EQ(prueba::queEmpiezan(escritas, "select * from iusuarioenpostgres(").size(), 1u);
    EXPECT_EQ(prueba::queEmpiezan(escritas, "select iusuario(").size(), 1u);
    // The two prefixes do not overlap: the plain select runs once for each module in gMapModulos,
    // and the "select * from" form once for the whole save.
    EXPECT_EQ(prueba::queEmpiezan(escritas, "select ipermisomodulo('").size(), gMapModulos.size());
    EXPECT_EQ(prueba::queEmpiezan(escritas, "select * from ipermisomodulo('").size(), 1u);
    // A single COMMIT means that the role, the user and all the permissions are saved in one
    // transaction, or not at all.
    EXPECT_EQ(std::count(sesion.enviadas.begin(), sesion.enviadas.end(), std::string("COMMIT;")), 1);
    EXPECT_EQ(permitidosEnServidor(trimRightCopy(d.usuario.serie)), (std::set<int>{109, 800, 801, 802, 803, 804, 805, 806, 807}));
}

TEST_F(UsuarioEditorTest, F3KeepsAKnownKeyOpensTheSearchOtherwiseAndTheSaveLinksTheClient) {
    const std::string login = prueba::unico("CLIENTE_");
    const std::string serie = usuarioDePrueba(login, "cliente-1", {301});
    prueba::SesionAdmin sesion("UK", {102});
    // Takes the first client whose key is not blank, so the test depends on existing data but not
    // on one particular client.
    const std::string clave = prueba::admin("SELECT clave FROM centro.cliente WHERE btrim(clave) <> '' ORDER BY id LIMIT 1");
    const std::string id = prueba::admin("SELECT id FROM centro.cliente WHERE clave = '" + clave + "'");
    dlgUsuario d(nullptr, posicion(serie));
    EXPECT_TRUE(d.clave->GetValue().empty());
    // Typed in small letters, the key is still found, and the search leaves the field as it was
    // typed.
    d.clave->ChangeValue(wxString::FromUTF8(clave).Lower());
    herramienta(&d, dlgUsuario::kIdBuscar);   // no dialog: the server knows the key
    EXPECT_EQ(d.clave->GetValue(), wxString::FromUTF8(clave).Lower());

    d.clave->ChangeValue("NO-EXISTE");
    // No action is given for the search dialog, so it closes without a client being chosen.
    wxTEST_DIALOG(herramienta(&d, dlgUsuario::kIdBuscar), ExpectDialogo<dlgBusqueda>());
    EXPECT_TRUE(d.clave->GetValue().empty()) << "a search closed without a choice leaves no key";

    d.clave->ChangeValue(wxString::FromUTF8(clave));
    wxTEST_DIALOG(herramienta(&d, dlgUsuario::kIdGuardar), prueba::registrar());
    EXPECT_EQ(prueba::admin("SELECT cliente FROM public.usuario WHERE serie = '" + serie + "'"), id);
    // A second editor is opened on the saved user, so the key shown comes from the stored link and
    // not from the text typed in the first.
    dlgUsuario otra(nullptr, posicion(serie));
    EXPECT_EQ(otra.clave->GetValue(), wxString::FromUTF8(clave)) << "the key of the linked client is shown";
}

}  // namespace
