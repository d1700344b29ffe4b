#include "Idioma.h"

#include <wx/intl.h>

#include <clocale>
#include <cstdio>

bool PonerIdiomaEspanol() {
    static wxLocale* idioma = nullptr;   // lives as long as the program
    if (idioma) return true;
    if (!wxLocale::IsAvailable(wxLANGUAGE_SPANISH_MEXICAN)) {
        std::printf("No está instalado el idioma es_MX.UTF-8: el programa sigue en el idioma del sistema\n");
        std::fflush(stdout);
        return false;
    }
    auto* locale = new wxLocale;
    if (!locale->Init(wxLANGUAGE_SPANISH_MEXICAN, wxLOCALE_LOAD_DEFAULT)) {
        // Init fails when a catalogue is missing but the locale itself was set: keep it.
        std::printf("No se cargaron todas las traducciones del idioma es_MX\n");
        std::fflush(stdout);
    }
    idioma = locale;
    // Statements and files are written with "%f" and friends: never with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    return true;
}
