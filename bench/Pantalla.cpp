/*
 * Starts wxWidgets for benchmarks that open dialogs and supplies their common main.
 * principalGrande keeps Pantalla alive around the whole measurement, hands `medir` a superuser
 * connection and the branch, and turns exceptions and failed self-checks into the exit code.
 */
#include "Pantalla.h"

#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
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
            // readlink does not add the final null.
            exe[n] = '\0';
            // On success execlp does not return: the program starts again with the DISPLAY that
            // xvfb-run sets and skips this block. The lines after it run just on failure.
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
    // Without a successful start there is nothing to close.
    if (!ok_) return;
    wxTheApp->OnExit();
    wxEntryCleanup();
}

int principalGrande(int argc, char** argv, const char* programa, const MedirGrande& medir) {
    Pantalla pantalla(argc, argv, programa);
    if (!pantalla.ok()) return 1;
    std::vector<Fila> filas;
    int rc = 0;
    try {
        Directo a(true);
        const int sucursal = std::atoi(a.valor("SELECT id FROM public.sucursal WHERE clave = 'GRANDE'").c_str());
        // No matching row gives "", which atoi reads as 0.
        if (sucursal == 0) throw std::runtime_error("no está la sucursal GRANDE: llénela con bench/gen");
        rc = medir(a, sucursal, env("ZAFRE_SUCURSAL", "grande"), filas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", programa, e.what());
        rc = 1;
    }
    // Printed before the self-checks are consulted, so a mismatch still shows its figures and then
    // makes the exit code 1.
    if (rc == 0) informe(filas, env("ZAFRE_BENCH_RESULTADOS", "bench/results"));
    // A report whose rows differ from its own SQL's is wrong however fast it is.
    if (fallas(programa)) rc = 1;
    return rc;
}

}  // namespace bench
