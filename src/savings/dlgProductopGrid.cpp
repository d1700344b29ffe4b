/*
 * Lists the product cache and hands a chosen product to the editor or to the deletion. A fill
 * reloads the cache and writes the rows in map order, the same order in which the editor counts
 * its positions. A deletion touches the product's record and then the cache, where the map and
 * gNumProductop have to change together.
 */
#include "dlgProductopGrid.h"

#include "Ayuda.h"
#include "Caches.h"
#include "dlgProductop.h"

dlgProductopGrid::dlgProductopGrid(wxWindow* parent) : DialogoLista(parent, L"Productos de captación") {
    Descripcion d;
    d.tamanoBarra = wxSize(600, 50);
    d.herramientas = herramientasRegistro();
    d.tamanoGrid = wxSize(600, 400);
    d.columnas = {{"Producto", 70}, {L"Clasificación", 200}, {L"Descripción", 300}};
    d.filas = gNumProductop;
    d.idAyuda = kIdAyuda;
    d.seccion = kAyudaProductos;
    d.olvidaFila = true;
    construye(d);
    eliminar = {"la productop", "Esta Usted Seguro de Eliminar el Producto", "productop"};
    LlenaGrid();
}

void dlgProductopGrid::Llenar() {
    loadProductops();
    reemplazaFilas(static_cast<int>(gMapProductop.size()));
    int r = 0;
    for (const auto& [clave, p] : gMapProductop) {
        auto c = gMapClasificacionesProducto.find(static_cast<int>(p.clasificacion));
        Trazar("ClasificacionProductoID == ", p.clasificacion);
        // A classification missing from its cache leaves an empty cell; the product is still
        // listed, so rows and cache positions stay in step.
        ponFila(r++, {clave, c == gMapClasificacionesProducto.end() ? std::string() : c->second.descripcion,
                      p.descripcion});
    }
}

void dlgProductopGrid::AbrirEditor(int posicion) {
    if (!dlgProductop::posicionValida(posicion)) {
        muestraError(this, "Seleccione el registro a Editar");
        return;
    }
    dlgProductop editor(this, posicion);
    editor.ShowModal();
}

// Delete runs before the cache is touched, and the count drops only when an entry was really
// erased from the map.
void dlgProductopGrid::BorrarClave(const std::string& clave) {
    Productop producto;
    producto.SetClave(clave);
    producto.Delete();
    auto it = gMapProductop.find(clave);
    if (it == gMapProductop.end()) return;
    Trazar("Eliminando el Productop " + clave);
    gMapProductop.erase(it);
    Trazar("borre de map ok");
    --gNumProductop;
}
