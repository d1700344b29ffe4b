// The branch list: every branch of the branch cache, reloaded from the server each time the grid
// is filled, and the doors to the branch editor and to the deletion of a branch ("Esta Usted
// Seguro de Eliminar la sucursal"). "Editar" without a row: "Seleccione el registro a Editar".
#pragma once

#include "DialogoLista.h"

class dlgSucursalGrid : public DialogoLista {
public:
    explicit dlgSucursalGrid(wxWindow* parent);

    enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 3 };

protected:
    void Llenar() override;
    void AbrirEditor(int posicion) override;
    void Borrar(int id) override;
};
