// The password change through its dialog against the real server: the program proves the current
// password on a second connection and compares the two new entries; the server gets only the
// verifier of the new one. A change lets the user log in with the new password only; neither the
// statements, the trace nor the server's log ever hold a password.
#include "PruebaAdmin.h"

#include "dlgCambioPassword.h"
#include "Usuario.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace {

using prueba::herramienta;

bool puedeEntrar(const std::string& login, const std::string& password) {
    const char* claves[] = {"host", "port", "dbname", "user", "password", nullptr};
    const std::string host = prueba::env("ZAFRE_PGHOST"), puerto = prueba::env("ZAFRE_PGPORT"), bd = prueba::env("ZAFRE_PGDB");
    const char* valores[] = {host.c_str(), puerto.c_str(), bd.c_str(), login.c_str(), password.c_str(), nullptr};
    PGconn* c = PQconnectdbParams(claves, valores, 0);
    const bool ok = PQstatus(c) == CONNECTION_OK;
    PQfinish(c);
    return ok;
}

class CambioPasswordTest : public ::testing::Test {
protected:
    void llena(dlgCambioPassword& d, const wxString& actual, const wxString& nueva, const wxString& confirmacion) {
        d.actual->ChangeValue(actual);
        d.nueva->ChangeValue(nueva);
        d.confirmacion->ChangeValue(confirmacion);
    }
    prueba::SesionAdmin sesion{"PW", {109}};
};

TEST_F(CambioPasswordTest, TheChangeLetsTheUserLogInWithTheNewPasswordOnlyAndTheTraceHidesThem) {
    const std::string login = sesion.operador.login;
    const std::string vieja = sesion.operador.password;
    // The password the program sends when it logs in: ISO-8859-1, ñ included.
    const std::string nueva = l1("Señal'2024");
    bool cerrado = false;
    std::string traza;
    {
        dlgCambioPassword d(nullptr);
        EXPECT_EQ(d.GetTitle(), L"Cambio de contraseña");
        EXPECT_TRUE(d.actual->HasFlag(wxTE_PASSWORD));
        PermitirModal permitir(d);
        d.CallAfter([&] {
            llena(d, fromLatin1(vieja), fromLatin1(nueva), fromLatin1(nueva));
            prueba::CapturaSalida salida;
            wxTEST_DIALOG(herramienta(&d, dlgCambioPassword::kIdCambiar),
                          prueba::ExpectMensaje("Registrar  ?", "Pregunta", wxICON_QUESTION, wxID_YES), prueba::exito());
            traza = salida.texto();
            cerrado = !d.IsModal();
            if (!cerrado) d.EndModal(wxID_CANCEL);
        });
        d.ShowModal();
    }
    EXPECT_TRUE(cerrado) << "a change closes the dialog";
    ASSERT_EQ(sesion.enviadas.size(), 1u) << "one statement, no transaction";
    EXPECT_EQ(prueba::conVerificadores(sesion.enviadas)[0],
              sqlf("select * from ucambiopassword(%i, '%s', '', '<verificador>', '<verificador>');", gSucursalID,
                   gSerieUsuario.c_str()))
        << "no password in the statement: the verifier of the new one as new password and confirmation";
    EXPECT_EQ(sesion.enviadas[0].find(vieja), std::string::npos);
    EXPECT_EQ(sesion.enviadas[0].find("al'"), std::string::npos);
    EXPECT_NE(traza.find(sqlf("ucambiopassword(%i, '%s', '********', '********', '********');", gSucursalID,
                              gSerieUsuario.c_str())),
              std::string::npos)
        << traza;
    EXPECT_EQ(traza.find(vieja), std::string::npos);
    EXPECT_EQ(traza.find("al'"), std::string::npos);
    EXPECT_TRUE(puedeEntrar(login, nueva)) << "the new password, as the login sends it";
    EXPECT_FALSE(puedeEntrar(login, vieja)) << "the old one no longer";
}

TEST_F(CambioPasswordTest, RefusalsAreTheProgramsAndSendNothing) {
    struct Caso {
        const char* nombre;
        wxString actual, nueva, confirmacion;
        wxString mensaje;
    };
    const wxString vieja = fromLatin1(sesion.operador.password);
    const std::vector<Caso> casos = {
        {"wrong current password", "equivocada", "nueva-1", "nueva-1", L"La Contraseña actual no es correcta: escríbala de nuevo"},
        {"empty fields", "", "", "", L"No ha especificado la Contraseña actual"},
        {"the entries differ", vieja, "nueva-1", "nueva-2", L"La Contraseña nueva y su confirmación no coinciden: escríbalas de nuevo"},
        {"no new password", vieja, "", "", L"No ha especificado la Contraseña nueva"},
    };
    dlgCambioPassword d(nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        llena(d, c.actual, c.nueva, c.confirmacion);
        sesion.enviadas.clear();
        wxTEST_DIALOG(herramienta(&d, dlgCambioPassword::kIdCambiar), prueba::error(c.mensaje));
        EXPECT_TRUE(sesion.enviadas.empty()) << "refused before the question: nothing reaches the server";
        EXPECT_EQ(d.confirmacion->GetValue(), c.confirmacion);
    }
    llena(d, vieja, "nueva-1", "nueva-1");
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&d, dlgCambioPassword::kIdCambiar),
                  prueba::ExpectMensaje("Registrar  ?", "Pregunta", wxICON_QUESTION, wxID_NO));
    EXPECT_TRUE(sesion.enviadas.empty()) << "No sends nothing";
    EXPECT_TRUE(puedeEntrar(sesion.operador.login, sesion.operador.password));
}

// Every statement the server runs is written to its log while alive (log_statement = all), and
// so are the errors of the sessions opened meanwhile, which the database keeps out of its log
// (log_min_messages): a password in a refusal would show. The settings the cluster and the
// database had come back at the end.
class TodoAlLog {
public:
    TodoAlLog() {
        base_ = prueba::admin("SELECT current_database()");
        nivel_ = prueba::admin("SELECT coalesce((SELECT substr(c, length('log_min_messages=') + 1) "
                               "FROM pg_db_role_setting s JOIN pg_database d ON d.oid = s.setdatabase "
                               "AND d.datname = current_database() CROSS JOIN LATERAL unnest(s.setconfig) c "
                               "WHERE s.setrole = 0 AND c LIKE 'log\\_min\\_messages=%'), '')");
        prueba::admin("ALTER DATABASE \"" + base_ + "\" SET log_min_messages = 'warning'");
        prueba::admin("ALTER SYSTEM SET log_statement = 'all'");
        prueba::admin("SELECT pg_reload_conf()");
        for (int i = 0; i < 100 && prueba::admin("SHOW log_statement") != "all"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~TodoAlLog() {
        prueba::admin("ALTER SYSTEM RESET log_statement");
        prueba::admin("SELECT pg_reload_conf()");
        prueba::admin("ALTER DATABASE \"" + base_ + "\" " +
                      (nivel_.empty() ? std::string("RESET log_min_messages") : "SET log_min_messages = '" + nivel_ + "'"));
    }
    TodoAlLog(const TodoAlLog&) = delete;
    TodoAlLog& operator=(const TodoAlLog&) = delete;

private:
    std::string base_, nivel_;
};

// The server's log: the files scripts/db has the server write in the cluster's log folder (one
// for each minute of the hour), with the size each has now.
std::map<std::string, std::streamoff> tamanosLog() {
    std::map<std::string, std::streamoff> tamanos;
    for (const auto& f : std::filesystem::directory_iterator(prueba::env("ZAFRE_PGDIR") + "/log"))
        tamanos[f.path().string()] = static_cast<std::streamoff>(f.file_size());
    return tamanos;
}

// What the log holds beyond the sizes read before: a file emptied since to be written again is
// read whole.
std::string logDesde(const std::map<std::string, std::streamoff>& antes) {
    std::string texto;
    for (const auto& [ruta, tamano] : tamanosLog()) {
        const auto a = antes.find(ruta);
        std::ifstream f(ruta, std::ios::binary);
        f.seekg(a == antes.end() || a->second > tamano ? 0 : a->second);
        std::stringstream s;
        s << f.rdbuf();
        texto += s.str();
    }
    return texto;
}

TEST(PasswordsEnElLog, NoPasswordReachesTheServersLogOrTheProgramsOutput) {
    const std::string marca = std::to_string(getpid());
    // Each password is unique to this run, so what other tests write cannot hide or fake one.
    const std::string primera = "Alta-" + marca + "-uno", segunda = "Reset-" + marca + "-dos",
                      tercera = "Cambio-" + marca + "-tres", distinta = "Otra-" + marca + "-cuatro",
                      rechazada = "Rechazo-" + marca + "-cinco";
    const auto inicio = tamanosLog();
    TodoAlLog todo;
    std::string login, serie, salidaPrograma;
    {
        prueba::SesionAdmin sesion("PL", {102});
        prueba::CapturaSalida salida;
        {
            prueba::CandadoSeries candado;
            Usuario u;
            serie = u.NextSerie().substr(0, 3);
            u.isNew = true;
            u.SetSerie(serie);
            u.sucursal = 1;
            u.departamento = 3;
            u.SetCuenta("1101");
            u.SetUsuarioID(prueba::unico("PWLOG_"));
            u.SetNombre("USUARIO DEL LOG");
            u.SetPassword(primera);
            u.modified = true;
            login = u.usuarioID;
            gMapPermisos.clear();
            u.AddNew();                       // the user is created
            u.SetPassword(segunda);
            u.modified = true;
            u.Update();                       // its password is reset
            Usuario otra = u;                 // a creation the server refuses: the name exists
            otra.isNew = true;
            otra.SetPassword(rechazada);
            otra.modified = true;
            EXPECT_THROW(otra.AddNew(), ErrorZafre);
            rollbackTransaction();
        }
        // The user changes its own password (module 109): once with two entries that differ, then right.
        prueba::admin("INSERT INTO public.permisomodulo (serie, modulo, permitido) VALUES ('" + serie + "', 109, 1) "
                      "ON CONFLICT (serie, modulo) DO UPDATE SET permitido = 1");
        desconectar();
        conectar(prueba::env("ZAFRE_PGHOST"), prueba::env("ZAFRE_PGPORT"), prueba::env("ZAFRE_PGDB"), login, segunda);
        registrarConexion(gConexion.get());
        gUsuario = login;
        gSerieUsuario = serie;
        dlgCambioPassword d(nullptr);
        d.actual->ChangeValue(segunda);
        d.nueva->ChangeValue(tercera);
        d.confirmacion->ChangeValue(distinta);
        wxTEST_DIALOG(herramienta(&d, dlgCambioPassword::kIdCambiar),
                      prueba::error(L"La Contraseña nueva y su confirmación no coinciden: escríbalas de nuevo"));
        d.confirmacion->ChangeValue(tercera);
        bool cerrado = false;
        {
            PermitirModal permitir(d);
            d.CallAfter([&] {
                wxTEST_DIALOG(herramienta(&d, dlgCambioPassword::kIdCambiar),
                              prueba::ExpectMensaje("Registrar  ?", "Pregunta", wxICON_QUESTION, wxID_YES), prueba::exito());
                cerrado = !d.IsModal();
                if (!cerrado) d.EndModal(wxID_CANCEL);
            });
            d.ShowModal();
        }
        EXPECT_TRUE(cerrado) << "the change was made";
        salidaPrograma = salida.texto();
    }
    const std::string log = logDesde(inicio);
    EXPECT_NE(log.find("iusuarioenpostgresc('" + login + "'"), std::string::npos) << "the log holds the statements";
    EXPECT_NE(log.find("ucambiopassword("), std::string::npos);
    EXPECT_NE(log.find("Ya existe en el servidor un usuario llamado"), std::string::npos) << "and the refused one";
    for (const std::string& p : {primera, segunda, tercera, distinta, rechazada}) {
        EXPECT_EQ(log.find(p), std::string::npos) << p << " is in the server's log";
        EXPECT_EQ(salidaPrograma.find(p), std::string::npos) << p << " is in the program's output";
    }
    EXPECT_TRUE(puedeEntrar(login, tercera)) << "the new password logs in";
    EXPECT_FALSE(puedeEntrar(login, segunda)) << "the old one does not";
    EXPECT_FALSE(puedeEntrar(login, primera));
    prueba::borraUsuario(serie, login);
}

}  // namespace
