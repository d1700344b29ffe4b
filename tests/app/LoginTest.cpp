// The login dialog against the real server: a login that fills the login state and registers the
// session once, the main window that logs in and loads the caches, the errors shown under
// "Conexión" with the dialog left open, the three refusals that end the process with status 0
// (also for real, in a child process), a repeated login and the leftover-file clean-up.
#include "PruebaApp.h"

#include <gtest/gtest-death-test.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/ffile.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SegundaConexion.h"
#include "AperturaSesion.h"
#include "BaseDatosPrueba.h"
#include "Caches.h"
#include "MyLoginDialog.h"
#include "Sentencias.h"
#include "Sesion.h"
#include "TopFrame.h"
#include "Valores.h"

namespace {

// Sends the toolbar event a click would send. A command event climbs from the toolbar to its
// parents, so the dialog's own handler can take it. ProcessEvent is synchronous: when this
// returns, the login attempt is over, message boxes included, and the caller can check the result
// at once.
void herramienta(wxWindow* dlg, int id) {
    wxCommandEvent ev(wxEVT_TOOL, id);
    wxWindow* barra = dlg->FindWindow("toolbar");
    ev.SetEventObject(barra);
    barra->GetEventHandler()->ProcessEvent(ev);
}

void iniciar(MyLoginDialog& dlg) { herramienta(&dlg, MyLoginDialog::kIdIniciarSesion); }

// The same synchronous path for the Enter key: the event starts at the password field and carries
// that field's id, so a handler bound to the id sees it as typed there.
void enterEnPassword(MyLoginDialog& dlg) {
    wxCommandEvent ev(wxEVT_TEXT_ENTER, MyLoginDialog::kIdPassword);
    ev.SetEventObject(dlg.password);
    dlg.password->GetEventHandler()->ProcessEvent(ev);
}

// A message box whose text holds `parte`, with its caption and the error icon.
class ExpectMensajeCon : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectMensajeCon(const wxString& parte, const wxString& titulo) : parte_(parte), titulo_(titulo) {}

protected:
    // Runs in place of showing the box, and its return value is what ShowModal gives the program.
    // The text is searched for a part, not compared whole, so a case can leave out what varies,
    // such as the server's address.
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_NE(dlg->GetMessage().Find(parte_), wxNOT_FOUND) << dlg->GetMessage().utf8_string();
        // libpq's wording never reaches the clerk.
        EXPECT_EQ(dlg->GetMessage().Find("FATAL"), wxNOT_FOUND) << dlg->GetMessage().utf8_string();
        EXPECT_EQ(dlg->GetMessage().Find("failed"), wxNOT_FOUND) << dlg->GetMessage().utf8_string();
        EXPECT_FALSE(dlg->GetMessage().EndsWith("\n")) << "sin salto de línea final";
        EXPECT_EQ(dlg->GetTitle(), titulo_);
        EXPECT_EQ(dlg->GetMessageDialogStyle() & wxICON_MASK, wxICON_ERROR);
        return wxID_OK;
    }

private:
    wxString parte_, titulo_;
};

// A time zone in which the server's date is not the workstation's: of UTC+14 and UTC-12, whose
// dates are always a day or two apart, the one that differs from today here.
std::string zonaDeOtraFecha() {
    // The server's today is the institution's whatever zone a session sets: the workstation's clock
    // goes to a zone where the date is another one.
    const std::string hoy = prueba::admin("SELECT to_char(current_date, 'YYYY-MM-DD')");
    // The signs of these zone names are reversed: Etc/GMT-14 is UTC+14 and Etc/GMT+12 is UTC-12.
    // At 11:00 UTC on the 10th they read the 11th and the 9th. If the server's today is the 11th,
    // the first one is equal and the second is taken; if it is the 10th, the first one serves.
    return prueba::admin("SELECT to_char(now() AT TIME ZONE 'Etc/GMT-14', 'YYYY-MM-DD')") != hoy ? "Etc/GMT-14"
                                                                                                  : "Etc/GMT+12";
}

// The workstation's clock in a zone (empty: back to its own).
void relojEn(const std::string& zona) {
    // Removing the variable is not the same as emptying it: an empty TZ would mean UTC.
    if (zona.empty()) unsetenv("TZ");
    else setenv("TZ", zona.c_str(), 1);
    // Makes the C library read TZ again; setenv alone changes only the environment.
    tzset();
}

// A user of the system and a branch of the test with its own session parameters. A child process
// of a death test takes the parent's from the environment instead of making its own.
class LoginServidor : public ::testing::Test {
public:
    // Builds the state in an order that matters: globals first, then the working directory, and
    // last the rows on the server. A death-test child leaves halfway with the parent's identity,
    // so it neither creates the user and branch again nor owns them.
    void SetUp() override {
        prueba::limpiarEstado();
        gServidor = prueba::env("ZAFRE_PGHOST");
        gPuerto = prueba::env("ZAFRE_PGPORT");
        gBD = prueba::env("ZAFRE_PGDB");
        gSucursal = prueba::env("ZAFRE_SUCURSAL");
        anterior = wxGetCwd();
        carpeta = wxFileName::CreateTempFileName("zafre-login");
        wxRemoveFile(carpeta);
        wxMkdir(carpeta);
        wxSetWorkingDirectory(carpeta);
        // The death tests below run their child as a new process that passes through here again.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The parent packs four fields separated by bars, for example
        // "L7|abc|S01|prueba_login_77". The widths 63 and 7 leave room for the closing zero in
        // each buffer. A scan set needs at least one character, so an empty field gives a count
        // under 4 and stops the setup.
        if (::testing::internal::InDeathTestChild()) {
            char login[64], password[64], serie[8], esquema[64];
            ASSERT_EQ(std::sscanf(prueba::env("ZAFRE_PRUEBA_LOGIN").c_str(), "%63[^|]|%63[^|]|%7[^|]|%63[^|]", login,
                                  password, serie, esquema),
                      4);
            usuario = login, clave = password, serieUsuario = serie, esquemaPrueba = esquema;
            return;
        }
        op = std::make_unique<prueba::Operador>("L", std::initializer_list<int>{});
        usuario = op->login, clave = op->password, serieUsuario = op->serie;
        // The process id goes into the schema name and, in hexadecimal, into the homoclave, so
        // that two runs at the same time do not meet: process 4660 gets 'L1234'.
        esquemaPrueba = "prueba_login_" + std::to_string(getpid());
        sucursalPrueba = prueba::admin(
            "INSERT INTO public.sucursal (estado, municipio, colonia, region, nombre, esquema, homoclave, razonsocial) "
            "VALUES (17, 17007, 65, 1, 'PRUEBA LOGIN', '" + esquemaPrueba + "', 'L' || upper(to_hex(" +
            std::to_string(getpid()) + ")), 'CAJA DE PRUEBA') RETURNING id");
        // The branch starts with version 1.2.2 and three sessions, which sucursalDePrueba later
        // changes for the refusals. The row hangs on the branch's id, so the INSERT above has to
        // come first.
        prueba::admin("INSERT INTO public.parametrosesion VALUES (" + sucursalPrueba + ", '1.2.2', 3)");
        // A child process inherits the environment, which is how the death test hands it this user
        // and branch.
        setenv("ZAFRE_PRUEBA_LOGIN", (usuario + "|" + clave + "|" + serieUsuario + "|" + esquemaPrueba).c_str(), 1);
    }
    // Puts back the global hooks and the clock first, then closes both connections, and only then
    // deletes the rows, the ones that point to the branch before the branch itself. The user held
    // by op lives until the fixture is destroyed, after this method.
    void TearDown() override {
        gObservadorSentencias = nullptr;
        gTerminarProceso = terminarAnterior;
        relojEn("");
        desconectar();
        otra.reset();
        wxSetWorkingDirectory(anterior);
        wxFileName::Rmdir(carpeta, wxPATH_RMDIR_RECURSIVE);
        // Without op the identity came from the environment, and the rows belong to the parent,
        // which still needs them.
        if (!op) return;
        prueba::admin("DELETE FROM public.logacceso WHERE serie = '" + serieUsuario + "'");
        prueba::admin("DELETE FROM public.parametrosesion WHERE sucursal = " + sucursalPrueba);
        prueba::admin("DELETE FROM public.sucursal WHERE id = " + sucursalPrueba);
        unsetenv("ZAFRE_PRUEBA_LOGIN");
    }

    // The session parameters of the test branch, which the login then uses.
    void sucursalDePrueba(const std::string& version, int sesiones) {
        // The login reads gSucursal, so from here on it enters the test's branch instead of the
        // configured one. The limits can then be changed without touching the parameters of a
        // branch that others use.
        gSucursal = esquemaPrueba;
        prueba::admin("UPDATE public.parametrosesion SET versionminima = '" + version +
                      "', sesionesmaximas = " + std::to_string(sesiones) + " WHERE sucursal = (SELECT id FROM "
                      "public.sucursal WHERE esquema = '" + esquemaPrueba + "')");
    }
    // Another session of the user, as another workstation would hold it.
    void otraSesion() {
        std::string cadena = "host=" + gServidor + " port=" + gPuerto + " dbname=" + gBD + " user=" + usuario +
                             " password=" + clave + " application_name=zafre";
        // The connection stays open in otra until it is reset, and that is what makes it count as
        // a session. With a maximum of 1, this is the first session and the login under test
        // becomes the second.
        otra.reset(PQconnectdb(cadena.c_str()));
        ASSERT_EQ(PQstatus(otra.get()), CONNECTION_OK) << PQerrorMessage(otra.get());
    }
    void llenar(MyLoginDialog& dlg, const std::string& password) {
        // ChangeValue sets the text without sending a text event, so filling the fields does not
        // start any handler.
        dlg.usuario->ChangeValue(fromLatin1(usuario));
        dlg.password->ChangeValue(fromLatin1(password));
    }
    std::string accesos(const char* condicion = "true") {
        // The condition is appended as SQL, and the filter by series keeps the rows of other users
        // out. The count comes back as text, which is why the tests compare it with "1" and not
        // with a number.
        return prueba::admin("SELECT count(*) FROM public.logacceso WHERE serie = '" + serieUsuario + "' AND " + condicion);
    }

    prueba::HogarTemporal hogar;
    std::unique_ptr<prueba::Operador> op;
    std::string usuario, clave, serieUsuario, esquemaPrueba, sucursalPrueba;
    Conexion otra;
    wxString anterior, carpeta;
    // Taken when the fixture is constructed, before SetUp or a test can replace the hook, so
    // TearDown has the original to put back.
    void (*terminarAnterior)(int) = gTerminarProceso;
};

using LoginTest = LoginServidor;

TEST_F(LoginTest, ASuccessfulLoginFillsTheLoginStateAndRegistersTheSessionOnce) {
    std::vector<std::string> enviadas;
    prueba::observarSentencias(enviadas);
    prueba::CapturaSalida salida;
    MyLoginDialog dlg(nullptr);
    PermitirModal permitir(dlg);
    // Queued before ShowModal, which blocks; the function runs once the dialog's event loop is
    // turning. It does not close the dialog itself, so ShowModal returns because the login
    // succeeded.
    dlg.CallAfter([&] {
        llenar(dlg, clave);
        iniciar(dlg);
    });
    dlg.ShowModal();
    const std::string traza = salida.texto();
    gObservadorSentencias = nullptr;

    EXPECT_TRUE(gConectado);
    EXPECT_EQ(gUsuario, usuario);
    EXPECT_EQ(gSerieUsuario, serieUsuario);
    EXPECT_EQ(gSucursalID, 1);
    EXPECT_EQ(gNombreSucursal, "CENTRO");
    EXPECT_EQ(gHomoclave, "CEN");
    EXPECT_EQ(gRazonSocial, "CAJA POPULAR ZAFRE, S.C. DE A.P. DE R.L. DE C.V.");
    // The BEGIN and COMMIT sent during the login have to balance: a level other than zero would
    // leave later statements inside an open transaction.
    EXPECT_EQ(gNivelTransaccion, 0);

    // The order is part of the check: path, branch, user, version, date and session. The runs of
    // 39 and 48 spaces are compared character by character, so a change to the layout of that
    // statement needs the same change here. The session statement goes out twice, yet further down
    // the access log holds a single row.
    const std::vector<std::string> esperadas = {
        "BEGIN;",
        "select set_config(cast('search_path' as varchar)," + std::string(39, ' ') + "cast('public, centro' as varchar)," +
            std::string(48, ' ') + "cast('f' as bool));",
        "COMMIT;",
        "SELECT * FROM ssucursal('CENTRO');",
        "SELECT * FROM fbuscaserie('" + usuario + "');",
        "select * from fversionvalida(1,'1.2.2');",
        "select serverdate('" + Fecha::Today().textoBD() + "');",
        "select * from flogin(1, '" + serieUsuario + "');",
        "select * from flogin(1, '" + serieUsuario + "');",
    };
    EXPECT_EQ(enviadas, esperadas);
    // Traced: the branch (with its prefix), the series and both session statements; nothing else.
    EXPECT_EQ(traza, "query " + esperadas[3] + "\n" + esperadas[4] + "\n" + esperadas[7] + "\n" + esperadas[8] + "\n");

    // The path was set inside a transaction with 'f' as the last argument of set_config, which
    // makes it outlast the COMMIT. This reads it back from the session to prove it.
    ejecutar("SHOW search_path");
    EXPECT_EQ(gResultado.value(0, 0), "public, centro");
    gResultado.clear();
    EXPECT_EQ(accesos(), "1") << "one access-log row per session";
    EXPECT_EQ(accesos("acceso = 1 AND modulo = 0 AND sucursal = 1 AND sesiones = 1 AND equipo = '127.0.0.1'"), "1");
}

// The login dialog the main window shows: shows the saved user; the password is typed and the
// session started.
class ExpectLogin : public wxExpectModalBase<MyLoginDialog> {
public:
    ExpectLogin(const std::string& usuario, const std::string& clave) : usuario_(usuario), clave_(clave) {}

protected:
    // The login runs to its end inside this call, while the main window waits for its dialog. The
    // value returned is wxID_CANCEL even after a good login, so the test also holds the main
    // window to the login state and not to the dialog's answer.
    int OnInvoked(MyLoginDialog* dlg) const override {
        EXPECT_EQ(dlg->usuario->GetValue(), fromLatin1(usuario_)) << "the saved user";
        dlg->password->ChangeValue(fromLatin1(clave_));
        iniciar(*dlg);
        return wxID_CANCEL;
    }

private:
    std::string usuario_, clave_;
};

TEST_F(LoginTest, TheMainWindowLogsInSetsItsTitleAndLoadsTheCaches) {
    hogar.escribirLogin(fromLatin1(usuario), "centro", fromLatin1(gBD), fromLatin1(gServidor), fromLatin1(gPuerto));
    // The weak reference turns null if the window is destroyed, so the ASSERT after the login
    // notices a main window that closed itself.
    wxWeakRef<TopFrame> ventana;
    // No table has -1 rows, so the comparisons below cannot pass on counts left by an earlier
    // test.
    gNumModulos = gNumRegiones = -1;
    wxTEST_DIALOG(ventana = new TopFrame, ExpectLogin(usuario, clave));
    ASSERT_TRUE(ventana);
    EXPECT_TRUE(gConectado);
    // The title shows the branch as the saved settings spell it, "centro", while the name that
    // came from the server is "CENTRO".
    EXPECT_EQ(ventana->GetTitle(), "centro - ZAFRE ( CAJA POPULAR ZAFRE, S.C. DE A.P. DE R.L. DE C.V. )");
    // The caches are full: a few of them against their tables.
    auto filas = [](const char* funcion) {
        // The path travels in the same string as the query so that the unqualified function names
        // are found whatever path the administrator's session has. The answer has to be that of
        // the last statement, the count.
        return std::stoi(prueba::admin(std::string("SET search_path = public, centro; SELECT count(*) FROM ") + funcion));
    };
    EXPECT_EQ(gNumModulos, filas("smodulo(null)"));
    EXPECT_EQ(gNumRegiones, filas("sregion(null)"));
    EXPECT_EQ(gNumDepartamentos, filas("sdepartamento(null)"));
    EXPECT_EQ(gNumEstados, filas("sestado(null)"));
    EXPECT_EQ(gNumTiposAsentamiento, filas("stipoasentamiento(null)"));
    EXPECT_EQ(gNumCalificacionesBuro, filas("scalificacionburo(null)"));
    EXPECT_EQ(gNumEstatusCliente, filas("sestatuscliente(null)"));
    EXPECT_EQ(gMapUsuarios.count(serieUsuario), 1u);
    EXPECT_EQ(gMapSucursales.at(1).nombre, "CENTRO");
    ventana->Destroy();
    // Destroy only marks a top-level window for deletion; the idle pass deletes it now, while the
    // connection and the fixture still exist.
    wxTheApp->ProcessIdle();
}

TEST_F(LoginTest, ANameTypedInSmallLettersLogsInAsTheCapitalsTheUserEditorStores) {
    wxString minusculas = fromLatin1(usuario).Lower();
    MyLoginDialog dlg(nullptr);
    PermitirModal permitir(dlg);
    dlg.CallAfter([&] {
        llenar(dlg, clave);
        // Replaces the name that llenar has just typed; the password stays.
        dlg.usuario->ChangeValue(minusculas);
        iniciar(dlg);
    });
    dlg.ShowModal();
    EXPECT_TRUE(gConectado);
    EXPECT_EQ(gSerieUsuario, serieUsuario);
    EXPECT_EQ(fromLatin1(gUsuario), minusculas) << "the setting keeps what was typed";
}

TEST_F(LoginTest, AWrongPasswordShowsTheServerTextUnderConexionAndEnterTriesAgain) {
    // A name that no field holds, so a failed attempt that wrote to the setting would show.
    gUsuario = "ANTERIOR";
    const std::string antes = gUsuario;
    MyLoginDialog dlg(nullptr);
    PermitirModal permitir(dlg);
    bool abierto = false;
    dlg.CallAfter([&] {
        llenar(dlg, "equivocada");
        wxTEST_DIALOG(iniciar(dlg), ExpectMensajeCon(L"El usuario o la contraseña no son correctos", L"Conexión"));
        // Read inside the event loop, because after ShowModal returns the dialog is no longer
        // modal whatever happened before.
        abierto = dlg.IsModal();
        EXPECT_FALSE(gConectado);
        EXPECT_EQ(gUsuario, antes) << "a failed attempt leaves the setting as it was";
        EXPECT_EQ(dlg.usuario->GetValue(), fromLatin1(usuario));
        dlg.password->ChangeValue(fromLatin1(clave));
        // The second attempt has the right password, and its success is what ends the ShowModal
        // below.
        enterEnPassword(dlg);
    });
    dlg.ShowModal();
    EXPECT_TRUE(abierto) << "the dialog stays open after the error";
    EXPECT_EQ(gUsuario, usuario) << "the login that succeeds keeps the name typed";
    EXPECT_TRUE(gConectado) << "Enter in the password field tries again";
}

TEST_F(LoginTest, ServerErrorsAreShownUnderConexionWithTheDialogOpen) {
    struct Caso {
        const char* nombre;
        std::function<void(LoginServidor&)> preparar;
        wxString mensaje;
        std::string usuario = "", password = "-";   // "-": the test user's own
    };
    const Caso casos[] = {
        {"a user the server does not know", [](LoginServidor&) {}, L"El usuario o la contraseña no son correctos",
         "NADIE_SE_LLAMA_ASI"},
        {"no password typed", [](LoginServidor&) {}, L"Escriba la contraseña", "", ""},
        {"a branch the server does not know", [](LoginServidor&) { gSucursal = "noexiste"; },
         L"No existe la sucursal indicada en las Preferencias: verifique la clave de la sucursal"},
        {"a database that does not exist", [](LoginServidor&) { gBD = "no_hay_tal"; },
         L"No existe la base de datos \"no_hay_tal\" en el servidor: verifique la Base de Datos de las Preferencias"},
        {"a port where no server listens", [](LoginServidor&) { gPuerto = "1"; },
         L", puerto 1: verifique que esté encendido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case may spoil one of these globals. The copies are put back at the end of the
        // round, so the next case starts from good settings and fails only for its own reason.
        const std::string bd = gBD, puerto = gPuerto, sucursal = gSucursal;
        c.preparar(*this);
        MyLoginDialog dlg(nullptr);
        PermitirModal permitir(dlg);
        bool abierto = false;
        dlg.CallAfter([&] {
            llenar(dlg, c.password == "-" ? clave : c.password);
            // An empty name in the case means the test user's own, already typed by llenar. The
            // password needs the separate mark "-" because an empty password is itself one of the
            // cases.
            if (!c.usuario.empty()) dlg.usuario->ChangeValue(c.usuario);
            wxTEST_DIALOG(iniciar(dlg), ExpectMensajeCon(c.mensaje, L"Conexión"));
            abierto = dlg.IsModal();
            // A failed login leaves the dialog open, so the test has to close it to end ShowModal.
            dlg.Close();
        });
        dlg.ShowModal();
        EXPECT_TRUE(abierto);
        EXPECT_FALSE(gConectado);
        gBD = bd, gPuerto = puerto, gSucursal = sucursal;
        desconectar();
    }
    EXPECT_EQ(accesos(), "0") << "no session was registered";
}

// The refusals: their condition on the server, their message, and whether the connection is
// closed before the end.
struct Rechazo {
    const char* nombre;
    AperturaSesion resultado;
    std::function<void(LoginServidor&)> preparar;
    bool cierraConexion;
};

TEST_F(LoginTest, EachRefusalShowsItsMessageAndEndsTheProcessWithStatusZero) {
    const Rechazo casos[] = {
        {"version", AperturaSesion::VersionRechazada, [](LoginServidor& f) { f.sucursalDePrueba("9.9.9", 3); },
         false},
        {"fecha", AperturaSesion::FechaRechazada, [](LoginServidor&) { relojEn(zonaDeOtraFecha()); },
         true},
        {"sesion", AperturaSesion::SesionRechazada,
         [](LoginServidor& f) {
             f.sucursalDePrueba("1.2.2", 1);
             f.otraSesion();
         },
         false},
    };
    // The hook is a plain function pointer, which a lambda with captures cannot become; a static
    // variable is reachable without capturing.
    static int estado;
    // With the hook replaced, a refusal records its status and comes back to the test instead of
    // ending it.
    gTerminarProceso = [](int e) { estado = e; };
    for (const Rechazo& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Tells a hook that was not called, which leaves -1, from one called with status 0.
        estado = -1;
        // The version case leaves gSucursal on the test branch, which by then demands 9.9.9. The
        // date case has to get past the version check, so each round starts from the configured
        // branch.
        gSucursal = prueba::env("ZAFRE_SUCURSAL");
        c.preparar(*this);
        const MensajeRechazo m = MensajeDeRechazo(c.resultado);
        MyLoginDialog dlg(nullptr);
        llenar(dlg, clave);
        wxTEST_DIALOG(iniciar(dlg), prueba::ExpectMensaje(m.texto, m.titulo, wxICON_ERROR));
        EXPECT_EQ(estado, 0);
        // Expected to be closed in the date case alone; the other two end with the connection
        // still open.
        EXPECT_EQ(gConexion == nullptr, c.cierraConexion);
        // Undo the clock and the second session before the next case, or its refusal could come
        // from the wrong condition.
        relojEn("");
        otra.reset();
        desconectar();
    }
    EXPECT_EQ(MensajeDeRechazo(AperturaSesion::VersionRechazada).titulo, "ERROR EN VERSION");
    EXPECT_EQ(MensajeDeRechazo(AperturaSesion::FechaRechazada).texto,
              "La fecha de TU computadora NO COINCIDE con la del SERVIDOR");
    EXPECT_EQ(MensajeDeRechazo(AperturaSesion::SesionRechazada).texto,
              "\nDEMASIADAS SESIONES EN LA BASE DE DATOS,\n\n VERIFIQUE !!!");
    // Comes from the last case: the maximum is 1, otra is the first session and the refused login
    // the second, so its row has acceso 0 and sesiones 2.
    EXPECT_EQ(accesos("acceso = 0 AND sesiones = 2"), "1") << "the refused session is logged";
    EXPECT_EQ(accesos("acceso = 1"), "0");
}

TEST_F(LoginTest, TheDemoUsersLogInWithTheirPasswords) {
    // Marks where the log stood; an empty table gives 0. If it was 40, the clean-up below removes
    // rows from 41 on, and only those of the two demo series, so older entries of these shared
    // users stay.
    const std::string ultimo = prueba::admin("SELECT coalesce(max(id), 0) FROM public.logacceso");
    struct Demo {
        const char* usuario;
        const char* password;
        const char* serie;
    };
    for (const Demo& d : {Demo{"ADMIN", "zafre-admin", "ADM"}, Demo{"CAJERO", "zafre-cajero", "CJ1"}}) {
        MyLoginDialog dlg(nullptr);
        dlg.usuario->ChangeValue(d.usuario);
        dlg.password->ChangeValue(d.password);
        iniciar(dlg);
        EXPECT_TRUE(gConectado) << d.usuario;
        EXPECT_EQ(gSerieUsuario, d.serie);
        desconectar();
    }
    prueba::admin("DELETE FROM public.logacceso WHERE id > " + ultimo + " AND serie IN ('ADM', 'CJ1')");
}

TEST_F(LoginTest, ConectarWhileConnectedClosesTheOldConnectionFirst) {
    {
        MyLoginDialog dlg(nullptr);
        llenar(dlg, clave);
        iniciar(dlg);
    }
    ASSERT_TRUE(gConectado);
    // Noted while the connection is alive, since it cannot be asked once it is closed.
    const int pid = PQbackendPID(gConexion.get());
    MyLoginDialog dlg(nullptr);
    llenar(dlg, "equivocada");
    wxTEST_DIALOG(iniciar(dlg), ExpectMensajeCon(L"El usuario o la contraseña no son correctos", L"Conexión"));
    // The second attempt fails on purpose: had the old connection been kept, the program would
    // still count as connected.
    EXPECT_FALSE(gConectado);
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM pg_stat_activity WHERE pid = " + std::to_string(pid)), "0")
        << "the old connection is gone";
}

TEST_F(LoginTest, BuildingTheDialogDeletesTheLeftoverExportFiles) {
    // The temporary wxFFile closes at the end of the statement, so each file is complete on disk
    // before the dialog is built.
    auto crear = [](const wxString& nombre) { wxFFile(nombre, "w").Write("x"); };
    const std::vector<wxString> borrar = {"a.csv", "z.csv", "cc01.pdf", "ci0.pdf", "pi099.pdf", "si01.pdf", "ta0x.pdf"};
    // Near misses of the deleted names: cc1.pdf lacks the 0 after the two letters, c01.pdf has one
    // letter, ta0.txt has another extension and .oculto.csv is hidden.
    const std::vector<wxString> quedan = {"a.CSV.txt", "cc1.pdf", "c01.pdf", "ta0.txt", "informe.pdf", ".oculto.csv"};
    for (const wxString& n : borrar) crear(n);
    for (const wxString& n : quedan) crear(n);
    // The directory's own name ends in .csv, to show that it is neither deleted nor entered; sub
    // shows the same for a plain name.
    wxMkdir("carpeta.csv");
    crear("carpeta.csv/b.csv");
    wxMkdir("sub");
    crear("sub/c.csv");

    prueba::CapturaSalida salida;
    { MyLoginDialog dlg(nullptr); }
    const std::string traza = salida.texto();
    for (const wxString& n : borrar) {
        EXPECT_FALSE(wxFileExists(n)) << n;
        // Each deleted file is also printed with its full path on a line of its own; the line
        // break in the search keeps a longer name from matching.
        EXPECT_NE(traza.find(toLatin1(wxFileName(carpeta, n).GetFullPath()) + "\n"), std::string::npos) << n;
    }
    for (const wxString& n : quedan) EXPECT_TRUE(wxFileExists(n)) << n;
    EXPECT_TRUE(wxFileExists("carpeta.csv/b.csv"));
    EXPECT_TRUE(wxFileExists("sub/c.csv"));
}

// The box shows whole, its lower border too: once shown, the dialog's client area holds what its
// sizer needs, and every window in it (the toolbar, the frame around the fields, the fields) lies
// inside the client area.
TEST_F(LoginTest, TheWholeBoxShowsInsideTheDialog) {
    MyLoginDialog dlg(nullptr);
    dlg.Show();
    // Waits for the window to appear, but gives up after 20 rounds so that the test ends in any
    // case.
    for (int i = 0; i < 20 && !dlg.IsShownOnScreen(); ++i) procesarEventos();
    procesarEventos(20);
    const wxSize cliente = dlg.GetClientSize();
    const wxSize minimo = dlg.GetSizer()->GetMinSize();
    EXPECT_GE(cliente.GetWidth(), minimo.GetWidth());
    EXPECT_GE(cliente.GetHeight(), minimo.GetHeight());
    // Where the toolkit puts each window on the screen, not where the sizer meant to.
    const wxRect area(dlg.ClientToScreen(wxPoint(0, 0)), cliente);
    wxStaticBox* caja = nullptr;
    // A std::function and not auto, because the lambda calls itself to go down into the children.
    std::function<void(wxWindow*)> dentro = [&](wxWindow* padre) {
        for (wxWindow* w : padre->GetChildren()) {
            // Top-level children have a place of their own on the screen, and hidden ones take
            // none; the children of a skipped window are skipped too.
            if (w->IsTopLevel() || !w->IsShown()) continue;
            if (auto* b = wxDynamicCast(w, wxStaticBox)) caja = b;
            const wxRect r = w->GetScreenRect();
            // A window that starts at 300 and is 40 high ends at 340, so it fails in a client area
            // 320 high, and the message shows these three numbers.
            EXPECT_TRUE(area.Contains(r)) << wxString(w->GetClassInfo()->GetClassName()).utf8_string() << " \""
                                          << w->GetLabel().utf8_string() << "\" at " << r.y - area.y << ", "
                                          << r.height << " high, in a client area " << area.height << " high";
            dentro(w);
        }
    };
    dentro(&dlg);
    // The frame goes round both fields, its lower border below the password.
    ASSERT_NE(caja, nullptr);
    // Compares places on the screen, so it holds whether the fields are children of the frame or
    // its siblings.
    for (wxTextCtrl* campo : {dlg.usuario, dlg.password})
        EXPECT_TRUE(caja->GetScreenRect().Contains(campo->GetScreenRect())) << campo->GetName().utf8_string();
    dlg.Hide();
}

// The real end of the process, in a child process that runs this test again up to the refusal.
class ExpectMensajeHijo : public wxExpectModalBase<wxMessageDialog> {
public:
    explicit ExpectMensajeHijo(AperturaSesion r) : m_(MensajeDeRechazo(r)) {}

protected:
    // Runs in the child process, where the parent sees only the exit status and the error output.
    // So the result is printed rather than checked with EXPECT: "mensaje: " before the title when
    // text, title and icon agree, and "mensaje distinto: " when they do not, which the parent's
    // pattern does not match.
    int OnInvoked(wxMessageDialog* dlg) const override {
        const bool igual = dlg->GetMessage() == m_.texto && dlg->GetTitle() == m_.titulo &&
                           (dlg->GetMessageDialogStyle() & wxICON_MASK) == wxICON_ERROR;
        std::fprintf(stderr, "%s: %s\n", igual ? "mensaje" : "mensaje distinto", m_.titulo.utf8_str().data());
        return wxID_OK;
    }

private:
    MensajeRechazo m_;
};

TEST_F(LoginTest, ARefusalEndsTheRealProcessWithStatusZero) {
    const Rechazo casos[] = {
        {"version", AperturaSesion::VersionRechazada, [](LoginServidor& f) { f.sucursalDePrueba("9.9.9", 3); },
         false},
        {"fecha", AperturaSesion::FechaRechazada, [](LoginServidor&) { relojEn(zonaDeOtraFecha()); },
         true},
        {"sesion", AperturaSesion::SesionRechazada,
         [](LoginServidor& f) {
             f.sucursalDePrueba("1.2.2", 1);
             f.otraSesion();
         },
         false},
    };
    for (const Rechazo& c : casos) {
        SCOPED_TRACE(c.nombre);
        gSucursal = prueba::env("ZAFRE_SUCURSAL");
        // The threadsafe style starts a new process that runs this test from the top, so this
        // preparation happens in the parent and again in the child. Here gTerminarProceso keeps
        // its real function, and the refusal truly ends the child.
        c.preparar(*this);
        // EXPECT_EXIT looks for this as a regular expression anywhere in the child's error output,
        // so other lines printed there do no harm.
        const std::string marca = std::string("mensaje: ") + MensajeDeRechazo(c.resultado).titulo.utf8_string();
        EXPECT_EXIT(
            {
                // The child ends without its fixture's teardown: its temporary folders go at exit.
                static std::string temporales[2];
                temporales[0] = hogar.ruta();
                temporales[1] = carpeta.utf8_string();
                std::atexit([] {
                    // atexit takes a function without captures, which is why the paths are kept in
                    // a static array.
                    for (const std::string& t : temporales) std::filesystem::remove_all(t);
                });
                MyLoginDialog dlg(nullptr);
                llenar(dlg, clave);
                wxTEST_DIALOG(iniciar(dlg), ExpectMensajeHijo(c.resultado));
                std::fprintf(stderr, "el proceso siguió\n");
                std::exit(3);
            },
            ::testing::ExitedWithCode(0), marca);
        // The parent undoes its own copy of the preparation; what the child changed in its own
        // process ended with it.
        relojEn("");
        otra.reset();
    }
}

}  // namespace
