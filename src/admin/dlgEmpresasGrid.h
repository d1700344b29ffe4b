// The company list: every company of the company cache, reloaded from the server before each
// fill, with the doors to the company editor and to the deletion of a company ("Esta Usted Seguro
// de Eliminar la empresa"). "Editar" without a row: "Seleccione el registro a Editar".
#pragma once

#include "DialogoLista.h"

class dlgEmpresasGrid : public DialogoLista {
public:
    explicit dlgEmpresasGrid(wxWindow* parent);

    enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 3 };

protected:
    void Llenar() override;
    void AbrirEditor(int posicion) override;
    void Borrar(int id) override;
};
