// The loan product list: the products of gMapProductoa in key order ("Producto", "Descripción"),
// with "Nuevo" and "Editar" in the product editor and "Eliminar" on the server (every branch)
// and in the cache. Section 51 of the help.
#pragma once

#include "DialogoLista.h"

class dlgProductoaGrid : public DialogoLista {
public:
    explicit dlgProductoaGrid(wxWindow* parent);
    enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 4 };

protected:
    void Llenar() override;
    void AbrirEditor(int posicion) override;
    // Deletes the product of the chosen row: the cache entry at that row, by its own key.
    void Borrar(int) override;
};
