// The main window: menu bar, status line with the connection text and the clock, the commands
// with their permission check, help, About and the exit that saves the settings.
#pragma once

#include <wx/frame.h>
#include <wx/timer.h>

#include "Comandos.h"

// The session steps of start-up, in one place; "Conectar" runs the login step again.
//  - login(padre): shows the login dialog modally over the main window and returns true; its
//    outcome is gConectado. IniciarSesion is the login step of the program.
//  - referencias(): loads the reference caches after a successful first login (CargarReferencias).
// Tests put steps of their own here.
struct PasosSesion {
    bool (*login)(wxWindow* padre);
    void (*referencias)();
};
extern PasosSesion gPasosSesion;

// The login dialog (MyLoginDialog), modal over the main window.
bool IniciarSesion(wxWindow* padre);
// LoadReferenceData.
void CargarReferencias();

class TopFrame : public wxFrame {
public:
    enum {
        kIdConectar = 1,
        kIdAyuda = 81,
        kIdAcerca = 82,
        kIdReloj = 83,
        kIdSalir = 5006,
    };

    // Builds the window, reads the "/Login" settings and runs the login step. When a login ran
    // and did not connect, the process ends here with status 1.
    TopFrame();
    ~TopFrame() override;

    // Clock into field 2; the connection text into field 1 at the first tick that finds the
    // program connected.
    void RefreshStatus();

    // "Servidor: <server>\\<database>  Usuario: <user>  Sucursal: <branch>" from the login state.
    static wxString TextoConexion();

    // The permission check of every command: true exactly when the server answers 1 for the
    // user's series and the module.
    static bool Permitido(int modulo);

    // A permission-checked command: refused → "No tiene acceso a la opción !!!"; granted → its
    // dialog, or "Opción no habilitada" when it has none.
    void EjecutarComando(int modulo, AbreDialogo abre);

    void OnTimer(wxTimerEvent& event);
    void OnComando(wxCommandEvent& event);
    void OnConectar(wxCommandEvent& event);
    void OnSalir(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);
    void OnAcerca(wxCommandEvent& event);

private:
    void CrearMenu();

    wxTimer reloj_;
    bool conexionEscrita_ = false;   // the connection text is written once per run
};
