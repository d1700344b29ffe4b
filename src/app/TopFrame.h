// The main window: menu bar, status line with the connection text and the clock, the commands
// with their permission check, help, About and the exit that saves the settings.
#pragma once

#include <wx/frame.h>
#include <wx/timer.h>

#include <string>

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

// The collection alert, built and shown modally over the main window for a user series; it lives
// in the collections area above this library, and the executable registers it. Null: no alert.
using AbreAlerta = void (*)(wxWindow* padre, const std::string& serie);
extern AbreAlerta gAbrirAlerta;

// Whether the clock's tick at this local time asks the server for pending collections: seconds 0
// and 1 of the minutes 00, 10, … 50, while no alert is on screen and no transaction is open (a
// query of its own would run inside the user's unfinished work), and only then whether the user
// holds module 807 (`permitido` is not asked otherwise).
bool TocaAlerta(int minuto, int segundo, bool alertaMostrada, int nivelTransaccion, bool (*permitido)());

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

    // The tick's collection alert: the count of ralerta for the user and today; above 0, the
    // alert opens. A failed count opens nothing.
    void ConsultaAlerta();

private:
    void CrearMenu();

    wxTimer reloj_;
    bool conexionEscrita_ = false;   // the connection text is written once per run
};
