// The login dialog: user and password; the other connection settings come from the preferences,
// which its " Preferencias" tool edits. Its outcome is gConectado, not the modal return code.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class MyLoginDialog : public wxDialog {
public:
    // Builds the dialog with the user field preset to gUsuario and deletes the leftover export
    // files of the working directory.
    explicit MyLoginDialog(wxWindow* parent);
    ~MyLoginDialog() override;

    // The tool " Iniciar Sesión" and Enter in the password field: opens the session. A refusal of
    // the version, the date or the session shows its message and ends the process with status 0;
    // an error shows the server's text under "Conexión" and leaves the dialog open.
    void OnIniciarSesion(wxCommandEvent& event);
    // The tool " Preferencias": the connection preferences, modal.
    void OnPreferencias(wxCommandEvent& event);

    enum {
        kIdUsuario = 10001,
        kIdEtiqueta = 10004,
        kIdPassword = 10005,
        kIdIniciarSesion = 10005,
        kIdPreferencias = 10006,
    };

    wxTextCtrl* usuario;
    wxTextCtrl* password;
};

// The leftover export files of earlier runs, deleted from the working directory by pattern, in
// this order: "*.csv", "cc0*.pdf", "ci0*.pdf", "pi0*.pdf", "si0*.pdf", "ta0*.pdf". Plain files only,
// not hidden ones, without descending; each deleted path is traced. A file that cannot be deleted
// stops the clean-up there, silently.
void deleteLeftoverFiles();

// How the process ends after a refusal (standard output flushed, then exit with the status).
// Tests put their own here.
extern void (*gTerminarProceso)(int estado);

