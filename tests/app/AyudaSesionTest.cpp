// The help sections of the login and the two searches, and F1 of the account search.
#include "PruebaApp.h"

#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include <map>

#include "Ayuda.h"
#include "MyLoginDialog.h"
#include "dlgBusqueda.h"
#include "dlgBusquedaCuenta.h"

namespace {

// Each test works on the loaded help book and checks the title of the page its window has open.
// SetUp saves the working directory and moves to ZAFRE_APP_DIR before initHelp; TearDown closes
// the help and lets idle work run before it goes back.
class AyudaSesionTest : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = wxGetCwd();
        ASSERT_TRUE(wxSetWorkingDirectory(ZAFRE_APP_DIR));
        ASSERT_TRUE(initHelp());
    }
    void TearDown() override {
        cerrarAyuda();
        // Windows given up with Destroy are deleted in idle processing, so a help frame does not
        // linger into the next test.
        wxTheApp->ProcessIdle();
        wxSetWorkingDirectory(anterior);
    }
    wxString paginaAbierta() { return gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle(); }
    wxString anterior;
};

TEST_F(AyudaSesionTest, TheLoginAndBothSearchesHaveTheirSections) {
    const std::map<int, wxString> secciones = {
        {kAyudaInicioSesion, L"Inicio de sesión"},
        {kAyudaBusquedaCliente, L"Búsqueda de clientes"},
        {kAyudaBusquedaCuenta, L"Búsqueda de cuentas"},
    };
    for (const auto& s : secciones) {
        ASSERT_TRUE(gAyuda->DisplaySection(s.first)) << s.first;
        EXPECT_EQ(paginaAbierta(), s.second);
    }
}

TEST_F(AyudaSesionTest, F1InTheAccountSearchOpensItsSection) {
    dlgBusquedaCuenta dlg(nullptr);
    wxCommandEvent f1(wxEVT_MENU, dlgBusquedaCuenta::kIdAyuda);
    // The menu command goes straight to the dialog, so this covers its handler, not the key
    // itself.
    dlg.ProcessWindowEvent(f1);
    ASSERT_NE(gAyuda->GetFrame(), nullptr);
    EXPECT_EQ(paginaAbierta(), L"Búsqueda de cuentas");
}

}  // namespace
