// The password change through its dialog against the real server: the server judges the current
// password and the two new entries; a change lets the user log in with the new password only;
// the trace never shows a password.
#include "PruebaAdmin.h"

#include "dlgCambioPassword.h"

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
    EXPECT_EQ(sesion.enviadas[0], sqlf("select * from ucambiopassword(%i, '%s', '%s', 'Se\xf1" "al''2024', 'Se\xf1" "al''2024');",
                                       gSucursalID, gSerieUsuario.c_str(), vieja.c_str()));
    EXPECT_NE(traza.find(sqlf("ucambiopassword(%i, '%s', '********', '********', '********');", gSucursalID,
                              gSerieUsuario.c_str())),
              std::string::npos)
        << traza;
    EXPECT_EQ(traza.find(vieja), std::string::npos);
    EXPECT_EQ(traza.find("al'"), std::string::npos);
    EXPECT_TRUE(puedeEntrar(login, nueva)) << "the new password, as the login sends it";
    EXPECT_FALSE(puedeEntrar(login, vieja)) << "the old one no longer";
}

TEST_F(CambioPasswordTest, RefusalsShowTheServersTextAndKeepTheFields) {
    struct Caso {
        const char* nombre;
        wxString actual, nueva, confirmacion;
        wxString mensaje;
    };
    const wxString vieja = fromLatin1(sesion.operador.password);
    const std::vector<Caso> casos = {
        {"wrong current password", "equivocada", "nueva-1", "nueva-1", L"La Contraseña actual no es correcta: escríbala de nuevo"},
        {"empty fields are sent too", "", "", "", L"No ha especificado la Contraseña actual"},
        {"the entries differ", vieja, "nueva-1", "nueva-2", L"La Contraseña nueva y su confirmación no coinciden: escríbalas de nuevo"},
        {"no new password", vieja, "", "", L"No ha especificado la Contraseña nueva"},
    };
    dlgCambioPassword d(nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        llena(d, c.actual, c.nueva, c.confirmacion);
        sesion.enviadas.clear();
        wxTEST_DIALOG(herramienta(&d, dlgCambioPassword::kIdCambiar),
                      prueba::ExpectMensaje("Registrar  ?", "Pregunta", wxICON_QUESTION, wxID_YES), prueba::error(c.mensaje));
        EXPECT_EQ(sesion.enviadas.size(), 1u) << "no rollback: no transaction was opened";
        EXPECT_EQ(d.confirmacion->GetValue(), c.confirmacion);
    }
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&d, dlgCambioPassword::kIdCambiar),
                  prueba::ExpectMensaje("Registrar  ?", "Pregunta", wxICON_QUESTION, wxID_NO));
    EXPECT_TRUE(sesion.enviadas.empty()) << "No sends nothing";
    EXPECT_TRUE(puedeEntrar(sesion.operador.login, sesion.operador.password));
}

}  // namespace
