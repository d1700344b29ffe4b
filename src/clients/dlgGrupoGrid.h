// "Grupos": the borrower groups of the branch with their number of members, read again from the
// server on every fill; opens the group editor for a new group or the chosen one. Opened from
// the main menu (module 201).
#pragma once

#include "DialogoLista.h"

class dlgGrupoGrid : public DialogoLista {
public:
    explicit dlgGrupoGrid(wxWindow* parent);

    enum { kIdNuevo = 0, kIdEditar = 1, kIdAyuda = 3 };

protected:
    void Llenar() override;
    // The group of the row's "No." (a position: the row), or a new group for -1.
    void AbrirEditor(int posicion) override;
};
