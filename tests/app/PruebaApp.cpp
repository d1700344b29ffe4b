/*
 * Gives a test its own settings file and login state by replacing what the whole process shares:
 * the HOME variable, the current wxConfig object and the login globals. HogarTemporal points HOME
 * at a new directory before the configuration is rebuilt, and drops that configuration before the
 * directory goes. `leer` opens the file through a separate wxFileConfig, so a test sees what
 * reached the disk, not what the program holds in memory.
 */
#include "PruebaApp.h"

#include <unistd.h>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <stdexcept>

#include "Sesion.h"
#include "Valores.h"
#include "Zafre.h"

namespace prueba {

HogarTemporal::HogarTemporal() {
    // Has to be a writable array: mkdtemp replaces the six X in place with the name it created.
    char plantilla[] = "/tmp/zafre-hogar-XXXXXX";
    if (!mkdtemp(plantilla)) throw std::runtime_error("mkdtemp");
    ruta_ = plantilla;
    if (const char* h = std::getenv("HOME")) homeAnterior_ = h;
    setenv("HOME", ruta_.c_str(), 1);
    delete wxConfigBase::Set(nullptr);
    PrepararConfiguracion();
}

HogarTemporal::~HogarTemporal() {
    // Goes first because a wxFileConfig writes its pending changes when destroyed, which needs the
    // directory to be there still.
    delete wxConfigBase::Set(nullptr);
    setenv("HOME", homeAnterior_.c_str(), 1);
    wxFileName::Rmdir(wxString::FromUTF8(ruta_), wxPATH_RMDIR_RECURSIVE);
}

bool HogarTemporal::existe() const { return wxFileExists(wxString::FromUTF8(archivo())); }

void HogarTemporal::escribirLogin(const wxString& usuario, const wxString& sucursal, const wxString& bd,
                                  const wxString& servidor, const wxString& puerto) {
    // Dropped before the file is written, so that a late flush of the old object cannot overwrite
    // the new settings.
    delete wxConfigBase::Set(nullptr);
    {
        // The inner block ends this object's life, and so flushes the five keys, before
        // PrepararConfiguracion runs.
        wxFileConfig archivoConfig(wxString(), wxString(), wxString::FromUTF8(archivo()), wxString(),
                                   wxCONFIG_USE_LOCAL_FILE);
        archivoConfig.Write("/Login/Usuario", usuario);
        archivoConfig.Write("/Login/Sucursal", sucursal);
        archivoConfig.Write("/Login/BD", bd);
        archivoConfig.Write("/Login/Servidor", servidor);
        archivoConfig.Write("/Login/Puerto", puerto);
    }
    PrepararConfiguracion();
}

wxString HogarTemporal::leer(const wxString& clave) const {
    wxFileConfig archivoConfig(wxString(), wxString(), wxString::FromUTF8(archivo()), wxString(),
                               wxCONFIG_USE_LOCAL_FILE);
    wxString valor;
    if (!archivoConfig.Read(clave, &valor)) return "<falta>";
    return valor;
}

void limpiarEstado() {
    gConectado = false;
    gAlertaMostrada = false;
    gUsuario.clear();
    gSucursal.clear();
    gBD.clear();
    gServidor.clear();
    gPuerto.clear();
    gSerieUsuario.clear();
    gRazonSocial.clear();
    gNombreSucursal.clear();
    gSucursalID = 0;
}

int gLlamadasLogin = 0;
int gLlamadasReferencias = 0;

bool loginNoCorre(wxWindow*) {
    ++gLlamadasLogin;
    return false;
}

bool loginConecta(wxWindow*) {
    ++gLlamadasLogin;
    gConectado = true;
    gRazonSocial = l1("Caja Popular Peñón");
    return true;
}

void referenciasFalsas() { ++gLlamadasReferencias; }

ExpectMensaje rechazo() { return ExpectMensaje(L"No tiene acceso a la opción !!!", "Error", wxICON_ERROR); }
ExpectMensaje noHabilitada() { return ExpectMensaje(L"Opción no habilitada", "Aviso", wxICON_NONE); }

void elegir(wxWindow* ventana, int id) {
    wxCommandEvent ev(wxEVT_MENU, id);
    ev.SetEventObject(ventana);
    ventana->GetEventHandler()->ProcessEvent(ev);
}

}  // namespace prueba
