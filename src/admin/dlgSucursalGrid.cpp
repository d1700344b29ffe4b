/*
 * Lists the branches of gMapSucursales and passes edits to dlgSucursal and deletions to
 * borraRegistro.
 */
#include "dlgSucursalGrid.h"

#include "Ayuda.h"
#include "Caches.h"
#include "dlgSucursal.h"

dlgSucursalGrid::dlgSucursalGrid(wxWindow* parent) : DialogoLista(parent, "Sucursales") {
    construye({wxSize(450, 50), EstiloBarra::TextoAbajo, herramientasRegistro(), wxSize(450, 300), {{"No. ", 0}, {"Nombre ", 350}}, gNumSucursales, kIdAyuda, kAyudaSucursales});
    eliminar = {"la sucursal", "Esta Usted Seguro de Eliminar la sucursal", "sucursal"};
    LlenaGrid();
}

void dlgSucursalGrid::Llenar() {
    // The reload comes first because the number of rows is taken from the map. Rows then follow
    // its key order, so a row's number is the position AbrirEditor passes on to the editor.
    loadSucursales();
    reservaFilas(static_cast<int>(gMapSucursales.size()));
    int r = 0;
    for (const auto& par : gMapSucursales) ponFila(r++, {std::to_string(par.first), par.second.nombre});
}

void dlgSucursalGrid::AbrirEditor(int posicion) {
    dlgSucursal editor(this, posicion);
    editor.ShowModal();
}

void dlgSucursalGrid::Borrar(int id) {
    borraRegistro<Sucursal>(id, gMapSucursales, gNumSucursales, &Sucursal::nombre, "el Sucursal");
}
