// The permission check of the menu commands against a real server: a throwaway fpermisomodulo
// in a schema of the test, first on the search path, answers from a table of the test.
#include "PruebaApp.h"

#include <unistd.h>

#include <wx/weakref.h>

#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Comandos.h"
#include "Sentencias.h"
#include "Sesion.h"
#include "TopFrame.h"
#include "Valores.h"
#include "wxZafreAbout.h"

namespace {

// Connects a real user, puts the test's fpermisomodulo ahead of the others and opens a main window
// on that connection. Tests add rows with permitir, choose commands, and check the box shown and
// the statements recorded in enviadas.
class PermisosTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::limpiarEstado();
        esquema = "prueba_permiso_" + std::to_string(getpid());
        // The first DROP clears what an interrupted run with the same process id may have left.
        // SECURITY DEFINER lets the function read the table with its owner's rights, so the user
        // needs no grant on it.
        prueba::admin("DROP SCHEMA IF EXISTS " + esquema + " CASCADE; CREATE SCHEMA " + esquema + ";" +
                      "GRANT USAGE ON SCHEMA " + esquema + " TO zafre_usuarios;" +
                      "CREATE TABLE " + esquema + ".permiso (serie text, modulo integer, permitido integer);" +
                      "CREATE FUNCTION " + esquema + ".fpermisomodulo(p_serie text, p_modulo integer) " +
                      "RETURNS SETOF integer LANGUAGE sql SECURITY DEFINER AS $$ SELECT permitido FROM " + esquema +
                      ".permiso WHERE serie = p_serie AND modulo = p_modulo $$;" +
                      "GRANT EXECUTE ON FUNCTION " + esquema + ".fpermisomodulo(text, integer) TO zafre_usuarios;");
        prueba::conectarUsuario();
        // The path belongs to this connection, so it is set after connecting; the test's schema
        // comes first, and an unqualified fpermisomodulo finds the function there.
        Resultado r(PQexec(gConexion.get(), ("SET search_path = " + esquema + ", public, centro").c_str()));
        ASSERT_FALSE(r.fallo()) << r.errorText();
        // Set before the window is built, so that TopFrame does not run the real login and
        // loading.
        gPasosSesion = {prueba::loginConecta, prueba::referenciasFalsas};
        ventana = new TopFrame;
        gSerieUsuario = "T01";
        // Recording starts last, so that enviadas does not hold the statements of the setup.
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        gObservadorSentencias = nullptr;
        if (ventana) ventana->Destroy();
        wxTheApp->ProcessIdle();
        gPasosSesion = {IniciarSesion, CargarReferencias};
        // The user's session is closed before its schema is dropped.
        desconectar();
        prueba::admin("DROP SCHEMA IF EXISTS " + esquema + " CASCADE");
    }
    void permitir(const std::string& serie, int modulo, int permitido) {
        // The series goes into the SQL as it is, so a caller with a quote in it has to double it.
        prueba::admin("INSERT INTO " + esquema + ".permiso VALUES ('" + serie + "', " + std::to_string(modulo) + ", " +
                      std::to_string(permitido) + ")");
    }

    prueba::HogarTemporal hogar;
    std::string esquema;
    wxWeakRef<TopFrame> ventana;
    std::vector<std::string> enviadas;
};

// Any value other than 1 refuses, and so does a missing row. Command 5 asks for module 104, finds
// 2 and is refused; command 3 asks for 102, finds 1 and passes.
TEST_F(PermisosTest, OnlyTheAnswerOneLetsACommandThrough) {
    permitir("T01", 101, 0);
    permitir("T01", 102, 1);
    permitir("T01", 104, 2);
    permitir("T01", 106, -1);
    permitir("T01", 612, 1);
    permitir("T01", 803, 1);
    permitir("T01", 801, 0);
    permitir("T01", 316, 1);
    permitir("T01", 317, 0);
    permitir("T02", 107, 1);   // another user's grant
    struct Caso {
        int id;
        bool concedido;
        const char* por_que;
    };
    const Caso casos[] = {
        {2, false, "respuesta 0"},
        {3, true, "respuesta 1, diálogo aún no construido"},
        {4, false, "sin fila"},
        {5, false, "respuesta 2"},
        {6, false, "respuesta -1"},
        {7, false, "el permiso es de otro usuario"},
        {48, true, "\"Cambios en el capital\" nunca abre diálogo"},
        {68, true, "la segunda \"Gestión de cobranza\" nunca abre diálogo"},
        {66, false, "la primera \"Gestión de cobranza\" tiene su propio módulo"},
        {19, true, "\"Autorizaciones\" de Caja: módulo 316"},
        {27, false, "\"Autorizaciones\" de los reportes: módulo 317"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.por_que);
        enviadas.clear();
        if (c.concedido) {
            wxTEST_DIALOG(prueba::elegir(ventana, c.id), prueba::noHabilitada());
        } else {
            wxTEST_DIALOG(prueba::elegir(ventana, c.id), prueba::rechazo());
        }
        // One statement per choice: a second query, or an answer given without asking, fails here.
        ASSERT_EQ(enviadas.size(), 1u);
        EXPECT_EQ(enviadas[0], sqlf("select * from fpermisomodulo('T01',%i);", BuscarComando(c.id)->modulo));
    }
}

TEST_F(PermisosTest, EveryCommandAsksForItsOwnModuleOnce) {
    // The permission table is empty in this test, so each command is refused after asking and the
    // loop can go through them without opening a dialog.
    for (const Comando& c : Comandos()) {
        enviadas.clear();
        wxTEST_DIALOG(prueba::elegir(ventana, c.id), prueba::rechazo());
        ASSERT_EQ(enviadas.size(), 1u) << "id " << c.id;
        EXPECT_EQ(enviadas[0], sqlf("select * from fpermisomodulo('T01',%i);", c.modulo)) << "id " << c.id;
    }
}

TEST_F(PermisosTest, ConectarSalirAyudaAndAcercaAskNothing) {
    prueba::elegir(ventana, TopFrame::kIdConectar);
    prueba::elegir(ventana, TopFrame::kIdAyuda);   // no help book was opened in this test
    wxTEST_DIALOG(prueba::elegir(ventana, TopFrame::kIdAcerca), prueba::ExpectCerrar<wxZafreAbout>());
    // Chosen last, because leaving may close the window the other choices need.
    prueba::elegir(ventana, TopFrame::kIdSalir);
    EXPECT_TRUE(enviadas.empty());
}

TEST_F(PermisosTest, AGrantedCommandOpensItsDialogOverTheMainWindow) {
    permitir("T01", 500, 1);
    static wxWindow* padre = nullptr;
    static int abiertos = 0;
    // Static variables keep their values when the tests are repeated in one process, so they are
    // set again here.
    padre = nullptr;
    abiertos = 0;
    ventana->EjecutarComando(500, [](wxWindow* p) {
        padre = p;
        ++abiertos;
    });
    EXPECT_EQ(abiertos, 1);
    EXPECT_EQ(padre, ventana.get());

    wxTEST_DIALOG(ventana->EjecutarComando(501, [](wxWindow*) { ++abiertos; }), prueba::rechazo());
    EXPECT_EQ(abiertos, 1) << "un comando rechazado no abre su diálogo";
}

TEST_F(PermisosTest, ASeriesWithAQuoteTravelsEscaped) {
    // The doubled quote is stored as O'B. The check finds that row only if the program escapes the
    // series; sent as it is, the quote would break the statement and the command would be refused.
    permitir("O''B", 102, 1);
    gSerieUsuario = "O'B";
    wxTEST_DIALOG(prueba::elegir(ventana, 3), prueba::noHabilitada());
}

TEST_F(PermisosTest, ACheckTheServerCannotAnswerRefuses) {
    permitir("T01", 102, 1);
    // The grant stays in the table, so the refusal comes from the failed query and not from a
    // missing permission.
    prueba::admin("DROP FUNCTION " + esquema + ".fpermisomodulo(text, integer)");
    wxTEST_DIALOG(prueba::elegir(ventana, 3), prueba::rechazo());
    // The second half repeats the choice with no connection at all.
    desconectar();
    wxTEST_DIALOG(prueba::elegir(ventana, 3), prueba::rechazo());
}

}  // namespace
