// What the tests of the application shell share: a temporary home for the settings, the
// session steps the main window runs at start-up, message-box expectations and menu commands.
#pragma once

#include "PruebaDialogos.h"

#include <wx/msgdlg.h>

#include <string>

namespace prueba {

// A fresh $HOME for one test, so that the settings file ~/.zafre is the test's own; the
// configuration object is created anew over it, as the program does at start-up.
class HogarTemporal {
public:
    HogarTemporal();
    ~HogarTemporal();
    HogarTemporal(const HogarTemporal&) = delete;
    HogarTemporal& operator=(const HogarTemporal&) = delete;

    std::string ruta() const { return ruta_; }
    std::string archivo() const { return ruta_ + "/.zafre"; }
    bool existe() const;
    // Writes the "/Login" settings to the file before the program reads them.
    void escribirLogin(const wxString& usuario, const wxString& sucursal, const wxString& bd,
                       const wxString& servidor, const wxString& puerto);
    // A setting as it stands in the file now; "<falta>" when the key is not there.
    wxString leer(const wxString& clave) const;

private:
    std::string ruta_;
    std::string homeAnterior_;
};

// Empties the login state the main window and the dialogs read.
void limpiarEstado();

// Session steps for the main window: a login that does not run (as now), and one that "connects"
// by setting gConectado and the branch's legal name. Both count their calls.
extern int gLlamadasLogin;
extern int gLlamadasReferencias;
bool loginNoCorre(wxWindow*);
bool loginConecta(wxWindow*);
void referenciasFalsas();

// Checks a message box's text, caption and icon, then answers OK.
class ExpectMensaje : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectMensaje(const wxString& texto, const wxString& titulo, long icono)
        : texto_(texto), titulo_(titulo), icono_(icono) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_EQ(dlg->GetMessage(), texto_);
        EXPECT_EQ(dlg->GetTitle(), titulo_);
        EXPECT_EQ(dlg->GetMessageDialogStyle() & wxICON_MASK, icono_) << "icono de " << texto_.utf8_string();
        return wxID_OK;
    }

private:
    wxString texto_, titulo_;
    long icono_;
};

// Answers a modal dialog of class T with OK, once it was shown.
template <class T>
class ExpectCerrar : public wxExpectModalBase<T> {
protected:
    int OnInvoked(T*) const override { return wxID_OK; }
};

ExpectMensaje rechazo();   // "No tiene acceso a la opción !!!" under "Error", stop icon
ExpectMensaje noHabilitada();   // "Opción no habilitada" under "Aviso", no icon

// Sends a menu command to a window, as choosing the menu item does.
void elegir(wxWindow* ventana, int id);

}  // namespace prueba
