/*
 * Lists the borrower groups in ascending id order and opens the editor for one of them. Each fill
 * loads gMapGrupos again before drawing it, so the constructor needs no load of its own.
 */
#include "dlgGrupoGrid.h"

#include <wx/grid.h>

#include "Ayuda.h"
#include "Caches.h"
#include "dlgGrupo.h"

dlgGrupoGrid::dlgGrupoGrid(wxWindow* parent) : DialogoLista(parent, "Grupos") {
    Descripcion d;
    d.tamanoBarra = wxSize(580, 50);
    d.herramientas = {{kIdNuevo, "Nuevo", "Nuevo", imagenNuevo(), Accion::Nuevo},
                      {kIdEditar, "Editar", "Editar", imagenEditar(), Accion::Editar}};
    d.tamanoGrid = wxSize(480, 300);
    d.columnas = {{"No.", 100}, {"Nombre", 330}, {"Integrantes", 100}};
    d.idAyuda = kIdAyuda;
    d.seccion = kAyudaGrupos;
    // A group deleted elsewhere leaves the list, and no action reaches a row that moved.
    d.olvidaFila = true;
    construye(d);
    for (int col : {0, 2}) {
        auto* centro = new wxGridCellAttr;
        centro->SetReadOnly();
        centro->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        grid->SetColAttr(col, centro);
    }
    LlenaGrid();
}

void dlgGrupoGrid::Llenar() {
    loadGrupos();
    reemplazaFilas(static_cast<int>(gMapGrupos.size()));
    int r = 0;
    for (const auto& [id, g] : gMapGrupos) ponFila(r++, {std::to_string(id), g.nombre, std::to_string(g.integrantes)});
}

void dlgGrupoGrid::AbrirEditor(int posicion) {
    // The id is read from the row's first cell, not worked out from the position, so it is the
    // group the user sees. A position outside the grid gives -1, which dlgGrupo takes as a new
    // group.
    const int id = posicion >= 0 && posicion < grid->GetNumberRows()
                       ? static_cast<int>(enteroDe(grid->GetCellValue(posicion, 0)))
                       : -1;
    dlgGrupo editor(this, id);
    editor.ShowModal();
}
