// The application object: start-up from the settings to the shown main window.
#pragma once

#include <wx/app.h>
#include <wx/config.h>

class Zafre : public wxApp {
public:
    ~Zafre() override;
    bool OnInit() override;
};

wxDECLARE_APP(Zafre);

// Sets the vendor and application names ("zafre") that place the settings (on Linux the file
// ~/.zafre), creates the configuration object when there is none and switches its recording of
// defaults on, so that a setting missing when read is written back with its default.
wxConfigBase* PrepararConfiguracion();

// The five "/Login" settings and the login state: reading fills gUsuario, gSucursal, gBD,
// gServidor and gPuerto (a missing key is written back empty); saving writes them and flushes.
void LeerConfiguracionLogin();
void GuardarConfiguracionLogin();
