/*
 * Starts the application and moves the login settings between the configuration store and the
 * global login state. OnInit prepares language and configuration before it creates the main
 * window, because that window's constructor already reads the settings and runs the login. Saving
 * is a separate step, called when the user leaves through the menu.
 */
#include "Zafre.h"

#include <wx/image.h>
#include <wx/splash.h>

#include "Ayuda.h"
#include "Idioma.h"
#include "Imagenes.h"
#include "Sesion.h"
#include "TopFrame.h"
#include "Valores.h"

wxConfigBase* PrepararConfiguracion() {
    wxTheApp->SetVendorName("ZAFRE");
    wxTheApp->SetAppName("zafre");
    wxConfigBase* config = wxConfigBase::Get(true);
    config->SetRecordDefaults(true);
    return config;
}

void LeerConfiguracionLogin() {
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath("/Login");
    gUsuario = toLatin1(config->Read("Usuario", wxString()));
    gSucursal = toLatin1(config->Read("Sucursal", wxString()));
    gBD = toLatin1(config->Read("BD", wxString()));
    gServidor = toLatin1(config->Read("Servidor", wxString()));
    gPuerto = toLatin1(config->Read("Puerto", wxString()));
    // The configuration object is shared, so the path goes back to the root; otherwise later
    // relative keys would resolve under "/Login".
    config->SetPath("/");
    config->Flush();   // the defaults recorded for missing keys
}

void GuardarConfiguracionLogin() {
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("/Login/Usuario", fromLatin1(gUsuario));
    config->Write("/Login/Sucursal", fromLatin1(gSucursal));
    config->Write("/Login/BD", fromLatin1(gBD));
    config->Write("/Login/Servidor", fromLatin1(gServidor));
    config->Write("/Login/Puerto", fromLatin1(gPuerto));
    config->Flush();
}

Zafre::~Zafre() = default;

bool Zafre::OnInit() {
    wxInitAllImageHandlers();
    PonerIdiomaEspanol();
    PrepararConfiguracion();
    // Needed before the window exists, since its constructor tests this flag.
    gConectado = false;

    // The login runs inside the window's constructor; a login that does not connect ends the
    // process there.
    auto* ventana = new TopFrame;
    SetTopWindow(ventana);   // the program ends with it, whatever other windows (help) are open

    initHelp();
    // No pointer is kept: the splash window destroys itself after its 3000 milliseconds.
    new wxSplashScreen(ImagenSplash(), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 3000, ventana, wxID_ANY,
                       wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER | wxSTAY_ON_TOP);
    ventana->Show();
    return true;
}
