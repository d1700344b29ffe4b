// F1 in every savings dialog that has help opens its section of the built help book.
#include "PruebaAhorro.h"

#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include <functional>

#include "Ayuda.h"
#include "dlgApertura.h"
#include "dlgParteSocialGrid.h"
#include "dlgRInversiones.h"
#include "dlgRSaldosInversiones.h"
#include "dlgSaldosClientesGrid.h"
#include "dlgContrato.h"
#include "dlgProductop.h"
#include "dlgProductopGrid.h"

namespace {

TEST(AyudaAhorroTest, F1OpensTheSectionOfEachDialog) {
    prueba::SesionAhorro sesion("AY", {204, 300});
    // The working directory belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const wxString anterior = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(ZAFRE_APP_DIR));
    ASSERT_TRUE(initHelp());
    struct Caso {
        // A function instead of a finished dialog, so each window is created only when its turn
        // comes.
        std::function<wxDialog*()> crea;
        int idAyuda;
        wxString pagina;
    };
    const wxString kProductos = wxString::FromUTF8("Productos de captación");
    const std::vector<Caso> casos = {
        {[] { return new dlgProductopGrid(nullptr); }, dlgProductopGrid::kIdAyuda, kProductos},
        {[] { return new dlgProductop(nullptr, -1); }, dlgProductop::kIdAyuda, kProductos},
        {[] { return new dlgApertura(nullptr); }, dlgApertura::kIdAyuda, "Apertura de cuentas"},
        {[] {
             // An empty contract with client 0 is enough, because only the help command of this
             // editor is used.
             Contrato c;
             c.Clear();
             return new dlgContrato(nullptr, 0, 0, c);
         },
         dlgContrato::kIdAyuda, "Apertura de cuentas"},
        {[] { return new dlgParteSocialGrid(nullptr); }, dlgParteSocialGrid::kIdAyuda, "Parte social"},
        {[] { return new dlgSaldosClientesGrid(nullptr); }, dlgSaldosClientesGrid::kIdAyuda, "Reportes"},
        {[] { return new dlgRSaldosInversiones(nullptr); }, dlgRSaldosInversiones::kIdAyuda, "Reportes"},
        {[] { return new dlgRInversiones(nullptr); }, dlgRInversiones::kIdAyuda, "Reportes"},
    };
    for (const Caso& c : casos) {
        wxDialog* dlg = c.crea();
        SCOPED_TRACE(dlg->GetTitle().utf8_string());
        // The menu command is sent straight to the dialog and handled before ProcessWindowEvent
        // returns, so no key press or event loop is needed.
        wxCommandEvent f1(wxEVT_MENU, c.idAyuda);
        dlg->ProcessWindowEvent(f1);
        // Stops the test before the help window is used through a frame that was not created.
        ASSERT_NE(gAyuda->GetFrame(), nullptr);
        EXPECT_EQ(gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle(), c.pagina);
        dlg->Destroy();
    }
    cerrarAyuda();
    // Destroy only schedules a top-level window for deletion; idle processing is what frees the
    // dialogs.
    wxTheApp->ProcessIdle();
    wxSetWorkingDirectory(anterior);
}

}  // namespace
