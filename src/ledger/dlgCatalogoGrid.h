// "Cuentas": the chart of accounts as this workstation's account cache holds it, with the account
// editor for a new or the chosen account and the deletion of an account in every branch.
#pragma once

#include "DialogoLista.h"

class dlgCatalogoGrid : public DialogoLista {
public:
    enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 3 };

    explicit dlgCatalogoGrid(wxWindow* parent);

    void OnEditarCuenta(wxCommandEvent& event);
    void OnBorrar(wxCommandEvent& event);

protected:
    void Llenar() override;
    void AbrirEditor(int posicion) override;
};
