// The user list: the users of the user cache, reloaded from the server when the list opens, in
// series order; the doors to the user editor and to a user's access log.
#pragma once

#include "DialogoLista.h"

// Opens the access log of one user (its series) over a parent; null while the access log is not
// part of the program, and then "Log Accesos" does nothing.
using AbreLogAccesos = void (*)(wxWindow* padre, const wxString& serie);
extern AbreLogAccesos gAbrirLogAccesos;

class dlgUsuarioGrid : public DialogoLista {
public:
    explicit dlgUsuarioGrid(wxWindow* parent);

    // The access log of the user of the remembered row; nothing without one.
    void OnLogAccesos(wxCommandEvent& event);

    enum { kIdNuevo = 0, kIdEditar = 1, kIdLogAccesos = 3, kIdAyuda = 4 };

protected:
    // Writes the user cache into the grid (the grid never shrinks).
    void Llenar() override;
    void AbrirEditor(int posicion) override;
};
