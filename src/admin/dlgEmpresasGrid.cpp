#include "dlgEmpresasGrid.h"

#include <wx/grid.h>

#include <cstdlib>

#include "Caches.h"
#include "dlgEmpresa.h"

dlgEmpresasGrid::dlgEmpresasGrid(wxWindow* parent) : ListaAdmin(parent, "Empresas") {
    construye(wxSize(450, 50),
              {{kIdNuevo, "Nuevo", "Nuevo", imagenNuevo()},
               {kIdEditar, "Editar", "Editar", imagenEditar()},
               {kIdEliminar, "Eliminar", "Eliminar", imagenEliminar()}},
              wxSize(450, 300), {{"No. ", 0}, {"Nombre ", 420}}, gNumEmpresas, kIdAyuda, kAyudaEmpresas);
    Bind(wxEVT_TOOL, &dlgEmpresasGrid::OnNuevo, this, kIdNuevo);
    Bind(wxEVT_TOOL, &dlgEmpresasGrid::OnEditar, this, kIdEditar);
    Bind(wxEVT_TOOL, &dlgEmpresasGrid::OnEliminar, this, kIdEliminar);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgEmpresasGrid::OnCeldaDobleClick, this);
    LlenaGrid();
}

dlgEmpresasGrid::~dlgEmpresasGrid() = default;

void dlgEmpresasGrid::LlenaGrid() {
    loadEmpresas();
    grid->BeginBatch();
    reservaFilas(static_cast<int>(gMapEmpresas.size()));
    int a = 0;
    for (const auto& par : gMapEmpresas) ponFila(a++, {wxString::Format("%i", par.first), fromLatin1(par.second.nombre)});
    grid->EndBatch();
    grid->ForceRefresh();
}

void dlgEmpresasGrid::AbreEditor(int posicion) {
    {
        dlgEmpresa editor(this, posicion);
        editor.ShowModal();
    }
    LlenaGrid();
}

void dlgEmpresasGrid::OnNuevo(wxCommandEvent&) { AbreEditor(-1); }

void dlgEmpresasGrid::OnEditar(wxCommandEvent&) {
    escribeTraza("", fila);
    if (fila < 0) {
        muestraError(this, "Seleccione el registro a Editar");
        return;
    }
    AbreEditor(fila);
}

void dlgEmpresasGrid::OnCeldaDobleClick(wxGridEvent&) { AbreEditor(fila); }

void dlgEmpresasGrid::OnEliminar(wxCommandEvent&) {
    if (!hayFila()) return;
    const wxString texto = grid->GetCellValue(fila, 0);
    escribeTraza("Eliminando la empresa--> " + toLatin1(texto));
    if (!preguntaSi(this, "Esta Usted Seguro de Eliminar la empresa", "Eliminar", true)) return;
    escribeTraza("Eliminando empresa ");
    try {
        Empresa e;
        e.id = static_cast<int>(std::strtol(toLatin1(texto).c_str(), nullptr, 10));
        e.Select();
        e.Delete();
        auto it = gMapEmpresas.find(e.id);
        if (it != gMapEmpresas.end() && !it->second.nombre.empty()) {
            escribeTraza("Eliminando el Empresas " + it->second.nombre);
            gMapEmpresas.erase(it);
            escribeTraza("borre de map ok");
            --gNumEmpresas;
        }
        grid->DeleteRows(fila);
        grid->ForceRefresh();
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
    }
}
