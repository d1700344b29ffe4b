/*
 * Shows the cached loan products one per row, and opens the editor or deletes by that row number.
 * Row numbers stand for cache positions, so filling, editing and deleting must keep to the map's
 * order.
 */
#include "dlgProductoaGrid.h"

#include "Ayuda.h"
#include "Caches.h"
#include "dlgProductoa.h"

dlgProductoaGrid::dlgProductoaGrid(wxWindow* parent) : DialogoLista(parent, "Productos de prestamos") {
    construye({wxSize(600, 50), EstiloBarra::TextoAbajo, herramientasRegistro(), wxSize(600, 400),
               {{"Producto", 100}, {L"Descripción", 470}}, 0, kIdAyuda, kAyudaProductosPrestamo});
    eliminar = {"la productoa", "Esta Usted Seguro de Eliminar el Producto", "productoa"};
    LlenaGrid();
}

void dlgProductoaGrid::Llenar() {
    reservaFilas(static_cast<int>(gMapProductoa.size()));
    int r = 0;
    for (const auto& [clave, producto] : gMapProductoa) ponFila(r++, {clave, producto.descripcion});
}

void dlgProductoaGrid::AbrirEditor(int posicion) {
    dlgProductoa editor(this, posicion);
    editor.ShowModal();
}

void dlgProductoaGrid::Borrar(int) {
    auto it = enPosicion(gMapProductoa, fila);
    if (it == gMapProductoa.end()) throw ErrorZafre("El producto de este renglón ya no existe");
    Productoa producto;
    producto.SetClave(it->first);
    producto.Select();
    // The server delete comes before the cache changes, so an exception here leaves the map and
    // its count as they were.
    producto.Delete();
    if (it->first.empty()) return;
    // Traced before the erase, which invalidates the iterator.
    Trazar("Eliminando el Productoa " + it->first);
    gMapProductoa.erase(it);
    Trazar("borre de map ok");
    --gNumProductoa;
}
