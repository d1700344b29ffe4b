#include "Pantalla.h"

#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

namespace {
class AppBench : public wxApp {
public:
    bool OnInit() override { return true; }
};
}  // namespace

Pantalla::Pantalla(int argc, char** argv, const char* programa) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        char exe[4096];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0) {
            exe[n] = '\0';
            execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", exe, static_cast<char*>(nullptr));
        }
        std::perror((std::string(programa) + ": xvfb-run").c_str());
        std::exit(1);
    }
    wxApp::SetInstance(new AppBench);
    ok_ = wxEntryStart(argc, argv);
    if (ok_) wxTheApp->CallOnInit();
}

Pantalla::~Pantalla() {
    if (!ok_) return;
    wxTheApp->OnExit();
    wxEntryCleanup();
}

}  // namespace bench
