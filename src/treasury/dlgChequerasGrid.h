// "Chequeras": the checkbooks of the checkbook cache, with the checkbook editor for a new one or
// the chosen one. Checkbooks are not deleted here.
#pragma once

#include "DialogoLista.h"

class dlgChequerasGrid : public DialogoLista {
public:
    enum { kIdNuevo = 0, kIdEditar = 1, kIdAyuda = 4 };

    explicit dlgChequerasGrid(wxWindow* parent);

protected:
    void Llenar() override;
    void AbrirEditor(int posicion) override;
};
