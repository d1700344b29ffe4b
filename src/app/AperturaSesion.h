// The login's statements, from the connection to the registered session, without any window: the
// login dialog shows what comes of them.
#pragma once

#include <wx/string.h>

#include <string>

enum class AperturaSesion {
    Conectado,          // the login state is filled and the session registered
    VersionRechazada,   // the server does not accept this client's version
    FechaRechazada,     // the workstation's date is not the server's
    SesionRechazada,    // the user holds too many sessions
};

// Opens the session of `usuario` (ISO-8859-1, as typed) with the settings of the login state:
// closes the connection of an earlier login, connects, sets the search path to "public, <branch>"
// inside its own BEGIN/COMMIT, loads the branch (looked up in capitals) and the user's series
// into the login state, sets gConectado, then has the server check the version, the date and the
// session (twice). A refusal is returned as soon as the server answers 0. A connection or
// statement that fails throws ErrorZafre with the server's text.
AperturaSesion AbrirSesion(const std::string& usuario, const std::string& password);

// The message box of a refusal.
struct MensajeRechazo {
    wxString texto;
    wxString titulo;
};
MensajeRechazo MensajeDeRechazo(AperturaSesion rechazo);

