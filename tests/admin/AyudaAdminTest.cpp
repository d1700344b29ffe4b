// F1 in every dialog of the administration opens its own section of the built help book.
#include "PruebaAdmin.h"

#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include <memory>

#include "Ayuda.h"
#include "dlgCambioPassword.h"
#include "dlgColonia.h"
#include "dlgEmpresa.h"
#include "dlgEmpresasGrid.h"
#include "dlgGColonias.h"
#include "dlgGMunicipios.h"
#include "dlgInhabil.h"
#include "dlgInhabilesGrid.h"
#include "dlgMunicipio.h"
#include "dlgSucursal.h"
#include "dlgSucursalGrid.h"
#include "dlgUsuario.h"
#include "dlgUsuarioGrid.h"

namespace {

// The working directory belongs to the whole process, so the fixture borrows it: SetUp moves to
// the application folder before initHelp, and TearDown closes the help before moving back. The
// session is a member, so it exists before SetUp and outlives TearDown.
class AyudaAdminTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the first assertion, because googletest still calls TearDown when SetUp
        // fails and the way back must be known by then.
        anterior = wxGetCwd();
        ASSERT_TRUE(wxSetWorkingDirectory(ZAFRE_APP_DIR));
        ASSERT_TRUE(initHelp());
    }
    void TearDown() override {
        cerrarAyuda();
        wxTheApp->ProcessIdle();
        wxSetWorkingDirectory(anterior);
    }
    wxString anterior;
    prueba::SesionAdmin sesion{"AY", {102}};  // the user editor draws the next free series
};

TEST_F(AyudaAdminTest, F1OpensTheSectionOfEachDialog) {
    // Section 41 serves the non-working days, the colonia and municipality editors and the
    // password change; section 42 the colonia and municipality catalogues.
    const wxString kCatalogos = L"Días inhábiles, colonias, municipios y contraseña";
    const wxString kColoniasMunicipios = L"Colonias y municipios";
    struct Caso {
        // A factory rather than a dialog, so that filling the table creates no window and the loop
        // builds one dialog at a time.
        std::function<wxDialog*()> crea;
        int idAyuda;
        wxString pagina;
    };
    const std::vector<Caso> casos = {
        {[] { return new dlgSucursalGrid(nullptr); }, dlgSucursalGrid::kIdAyuda, "Sucursales"},
        {[] { return new dlgSucursal(nullptr, -1); }, dlgSucursal::kIdAyuda, "Sucursales"},
        {[] { return new dlgUsuarioGrid(nullptr); }, dlgUsuarioGrid::kIdAyuda, L"Usuarios y permisos"},
        {[] { return new dlgUsuario(nullptr, -1); }, dlgUsuario::kIdAyuda, L"Usuarios y permisos"},
        {[] { return new dlgCambioPassword(nullptr); }, dlgCambioPassword::kIdAyuda, kCatalogos},
        {[] { return new dlgEmpresasGrid(nullptr); }, dlgEmpresasGrid::kIdAyuda, "Empresas"},
        {[] { return new dlgEmpresa(nullptr, -1); }, dlgEmpresa::kIdAyuda, "Empresas"},
        {[] { return new dlgGColonias(nullptr); }, dlgGColonias::kIdAyuda, kColoniasMunicipios},
        {[] { return new dlgColonia(nullptr, -1, 0); }, dlgColonia::kIdAyuda, kCatalogos},
        {[] { return new dlgGMunicipios(nullptr); }, dlgGMunicipios::kIdAyuda, kColoniasMunicipios},
        {[] { return new dlgMunicipio(nullptr, -1, 0); }, dlgMunicipio::kIdAyuda, kCatalogos},
        {[] { return new dlgInhabilesGrid(nullptr); }, dlgInhabilesGrid::kIdAyuda, kCatalogos},
        {[] { return new dlgInhabil(nullptr, -1); }, dlgInhabil::kIdAyuda, kCatalogos},
    };
    for (const Caso& c : casos) {
        wxDialog* dlg = c.crea();
        SCOPED_TRACE(dlg->GetTitle().utf8_string());
        // The menu command carrying the dialog's help id goes straight to its handlers, so neither
        // a key press nor the focus is needed.
        wxCommandEvent f1(wxEVT_MENU, c.idAyuda);
        dlg->ProcessWindowEvent(f1);
        // Fatal, because the next check goes through the help window. The frame may remain from an
        // earlier case, so the page title is what tells the sections apart.
        ASSERT_NE(gAyuda->GetFrame(), nullptr);
        EXPECT_EQ(gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle(), c.pagina);
        dlg->Destroy();
    }
    // Destroy on a top-level window queues it for deletion; this idle pass deletes the queued
    // dialogs while the session still exists.
    wxTheApp->ProcessIdle();
}

}  // namespace
