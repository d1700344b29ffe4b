// "Productos de captación": the savings and investment products of the product cache, reloaded
// from the server on every fill, and the doors to the product editor and to the deletion of a
// product by its key ("Esta Usted Seguro de Eliminar el Producto"). The chosen row is forgotten
// on every fill and after a delete, and the grid has as many rows as the cache: no action reaches
// a row that moved or a product already gone.
#pragma once

#include "DialogoLista.h"

class dlgProductopGrid : public DialogoLista {
public:
    explicit dlgProductopGrid(wxWindow* parent);

    enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 4 };

protected:
    void Llenar() override;
    void AbrirEditor(int posicion) override;
    void BorrarClave(const std::string& clave) override;
};
