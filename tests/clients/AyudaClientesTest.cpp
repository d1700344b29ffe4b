// F1 in both client files opens section 21 of the built help book.
#include "PruebaClientes.h"

#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include "Ayuda.h"
#include "dlgCliente.h"
#include "dlgClienteMoral.h"

namespace {

TEST(AyudaClientes, F1OpensTheSectionOfTheClientFiles) {
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const wxString anterior = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(ZAFRE_APP_DIR));
    ASSERT_TRUE(initHelp());
    {
        prueba::SesionClientes sesion;
        std::vector<std::pair<wxDialog*, int>> dialogos = {{new dlgCliente(nullptr, -1), dlgCliente::kIdAyuda},
                                                           {new dlgClienteMoral(nullptr, -1), dlgClienteMoral::kIdAyuda}};
        for (auto& [dlg, id] : dialogos) {
            SCOPED_TRACE(dlg->GetTitle().utf8_string());
            // The menu event goes straight to the dialog, so this checks the command's handler and
            // not the binding of the key.
            wxCommandEvent f1(wxEVT_MENU, id);
            dlg->ProcessWindowEvent(f1);
            ASSERT_NE(gAyuda->GetFrame(), nullptr);
            EXPECT_EQ(gAyuda->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle(), "Expedientes de clientes");
            // Destroy on a top-level window only queues its deletion; the idle processing after
            // the loop carries it out.
            dlg->Destroy();
        }
    }
    cerrarAyuda();
    wxTheApp->ProcessIdle();
    wxSetWorkingDirectory(anterior);
}

}  // namespace
