#include "dlgSucursalGrid.h"

#include <wx/grid.h>

#include <cstdlib>

#include "Caches.h"
#include "dlgSucursal.h"

dlgSucursalGrid::dlgSucursalGrid(wxWindow* parent) : ListaAdmin(parent, "Sucursales") {
    construye(wxSize(450, 50),
              {{kIdNuevo, "Nuevo", "Nuevo", imagenNuevo()},
               {kIdEditar, "Editar", "Editar", imagenEditar()},
               {kIdEliminar, "Eliminar", "Eliminar", imagenEliminar()}},
              wxSize(450, 300), {{"No. ", 0}, {"Nombre ", 350}}, gNumSucursales, kIdAyuda, kAyudaSucursales);
    Bind(wxEVT_TOOL, &dlgSucursalGrid::OnNuevo, this, kIdNuevo);
    Bind(wxEVT_TOOL, &dlgSucursalGrid::OnEditar, this, kIdEditar);
    Bind(wxEVT_TOOL, &dlgSucursalGrid::OnEliminar, this, kIdEliminar);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgSucursalGrid::OnCeldaDobleClick, this);
    LlenaGrid();
}

dlgSucursalGrid::~dlgSucursalGrid() = default;

void dlgSucursalGrid::LlenaGrid() {
    loadSucursales();
    grid->BeginBatch();
    reservaFilas(static_cast<int>(gMapSucursales.size()));
    int r = 0;
    for (const auto& par : gMapSucursales)
        ponFila(r++, {wxString::Format("%d", par.first), fromLatin1(par.second.nombre)});
    grid->EndBatch();
    grid->ForceRefresh();
}

void dlgSucursalGrid::AbreEditor(int posicion) {
    {
        dlgSucursal editor(this, posicion);
        editor.ShowModal();
    }
    LlenaGrid();
}

void dlgSucursalGrid::OnNuevo(wxCommandEvent&) { AbreEditor(-1); }

void dlgSucursalGrid::OnEditar(wxCommandEvent&) {
    escribeTraza("", fila);
    if (fila >= 0)
        AbreEditor(fila);
    else
        muestraError(this, "Seleccione el registro a Editar");
}

void dlgSucursalGrid::OnCeldaDobleClick(wxGridEvent&) { AbreEditor(fila); }

void dlgSucursalGrid::OnEliminar(wxCommandEvent&) {
    if (!hayFila()) return;
    const wxString texto = grid->GetCellValue(fila, 0);
    escribeTraza("Eliminando la sucursal--> " + toLatin1(texto));
    if (!preguntaSi(this, "Esta Usted Seguro de Eliminar la sucursal", "Eliminar", true)) return;
    escribeTraza("Eliminando sucursal ");
    try {
        Sucursal s;
        s.id = static_cast<int>(std::strtol(toLatin1(texto).c_str(), nullptr, 10));
        s.Select();
        s.Delete();
        auto it = gMapSucursales.find(s.id);
        if (it != gMapSucursales.end() && !it->second.nombre.empty()) {
            escribeTraza("Eliminando el Sucursal " + it->second.nombre);
            gMapSucursales.erase(it);
            escribeTraza("borre de map ok");
            --gNumSucursales;
        }
        grid->DeleteRows(fila);
        grid->ForceRefresh();
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
    }
}
