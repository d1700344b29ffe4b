// main() of the dialog-test executables: starts the toolkit under the X server scripts/test
// provides, turns toolkit asserts into test failures and guards against unexpected modals.
#include <gtest/gtest.h>

#include <wx/wx.h>
#include <wx/msgdlg.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Idioma.h"
#include "PruebaDialogos.h"

namespace {

std::set<wxDialog*> gPermitidos;

class AppPrueba : public wxApp {
public:
    // The program's language, as the program sets it.
    bool OnInit() override {
        PonerIdiomaEspanol();
        return true;
    }
};

// Answers any modal dialog no test expected: reports it and cancels it.
class GuardiaModal : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dlg) override {
        if (gPermitidos.count(dlg)) return wxID_NONE;
        std::string texto = dlg->GetTitle().utf8_string();
        if (const auto* m = dynamic_cast<wxMessageDialog*>(dlg)) texto += ": " + m->GetMessage().utf8_string();
        ADD_FAILURE() << "Diálogo modal inesperado: " << texto;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Waits until the X server takes a connection: on a loaded machine it may refuse one for a
// moment, and the toolkit would then fail to start for the whole executable.
bool esperarPantalla() {
    for (int intento = 0; intento < 20; ++intento) {
        if (Display* pantalla = XOpenDisplay(nullptr)) {
            XCloseDisplay(pantalla);
            return true;
        }
        usleep(250 * 1000);
    }
    return false;
}

void afirmacion(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wxASSERT en " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " " << msg.utf8_str().data();
}

}  // namespace

PermitirModal::PermitirModal(wxDialog& dlg) : dlg_(&dlg) { gPermitidos.insert(dlg_); }
PermitirModal::~PermitirModal() { gPermitidos.erase(dlg_); }

void procesarEventos(int veces) {
    for (int i = 0; i < veces; ++i) wxYield();
}

int main(int argc, char** argv) {
    const std::vector<char*> original(argv, argv + argc + 1);  // as started, for a fresh start
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();  // discovery needs no display
    // GTK may refuse to start for a moment when several test executables open the display at
    // once. It is tried again a few times; a toolkit that refused once may not start again in the
    // same process, so the executable then starts afresh (at most five times, and only while the
    // display takes connections) before giving up.
    // Why it refused goes to standard error.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    bool iniciado = false, pantalla = false;
    for (int intento = 0; intento < 3 && !iniciado; ++intento) {
        if (intento > 0) usleep(300 * 1000);
        if (!esperarPantalla()) continue;
        pantalla = true;
        wxApp::SetInstance(new AppPrueba);
        iniciado = wxEntryStart(argc, argv);
    }
    if (!iniciado) {
        const char* antes = std::getenv("ZAFRE_REINICIOS_TOOLKIT");
        const int reinicios = antes ? std::atoi(antes) : 0;
        if (pantalla && reinicios < 5) {
            setenv("ZAFRE_REINICIOS_TOOLKIT", std::to_string(reinicios + 1).c_str(), 1);
            usleep(500 * 1000);
            execv("/proc/self/exe", original.data());
        }
        std::fprintf(stderr, "No se pudo iniciar el toolkit (¿falta DISPLAY=%s?)\n", getenv("DISPLAY"));
        return 2;
    }
    wxTheApp->CallOnInit();
    // Log messages go to standard error: a log box left pending would block the exit.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(afirmacion);
    GuardiaModal guardia;
    guardia.Register();
    int rc = RUN_ALL_TESTS();
    guardia.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
