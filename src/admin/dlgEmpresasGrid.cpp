/*
 * Lists the companies of the cache and opens the editor or deletes by id. Llenar reloads the cache
 * before it sizes and writes the grid.
 */
#include "dlgEmpresasGrid.h"

#include "Ayuda.h"
#include "Caches.h"
#include "dlgEmpresa.h"

dlgEmpresasGrid::dlgEmpresasGrid(wxWindow* parent) : DialogoLista(parent, "Empresas") {
    construye({wxSize(450, 50), EstiloBarra::TextoAbajo, herramientasRegistro(), wxSize(450, 300), {{"No. ", 0}, {"Nombre ", 420}}, gNumEmpresas, kIdAyuda, kAyudaEmpresas});
    eliminar = {"la empresa", "Esta Usted Seguro de Eliminar la empresa", "empresa"};
    LlenaGrid();
}

void dlgEmpresasGrid::Llenar() {
    loadEmpresas();
    reservaFilas(static_cast<int>(gMapEmpresas.size()));
    int r = 0;
    // Rows follow the map's key order, the same order in which dlgEmpresa counts the position it
    // is given.
    for (const auto& par : gMapEmpresas) ponFila(r++, {std::to_string(par.first), par.second.nombre});
}

void dlgEmpresasGrid::AbrirEditor(int posicion) {
    dlgEmpresa editor(this, posicion);
    editor.ShowModal();
}

void dlgEmpresasGrid::Borrar(int id) {
    borraRegistro<Empresa>(id, gMapEmpresas, gNumEmpresas, &Empresa::nombre, "el Empresas");
}
