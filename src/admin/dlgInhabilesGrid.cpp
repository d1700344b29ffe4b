#include "dlgInhabilesGrid.h"

#include <wx/grid.h>

#include <cstdlib>

#include "Caches.h"
#include "dlgInhabil.h"

dlgInhabilesGrid::dlgInhabilesGrid(wxWindow* parent) : ListaAdmin(parent, "Inhabiles") {
    construye(wxSize(450, 50),
              {{kIdNuevo, "Nuevo", "Nuevo", imagenNuevo()},
               {kIdEditar, "Editar", "Editar", imagenEditar()},
               {kIdEliminar, "Eliminar", "Eliminar", imagenEliminar()}},
              wxSize(450, 300), {{"No", 0}, {"Fecha", 200}, {"Concepto", 230}}, gNumInhabiles, kIdAyuda,
              kAyudaInhabiles);
    Bind(wxEVT_TOOL, &dlgInhabilesGrid::OnNuevo, this, kIdNuevo);
    Bind(wxEVT_TOOL, &dlgInhabilesGrid::OnEditar, this, kIdEditar);
    Bind(wxEVT_TOOL, &dlgInhabilesGrid::OnEliminar, this, kIdEliminar);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgInhabilesGrid::OnCeldaDobleClick, this);
    LlenaGrid();
}

dlgInhabilesGrid::~dlgInhabilesGrid() = default;

void dlgInhabilesGrid::LlenaGrid() {
    escribeTraza("Llena grid");
    grid->BeginBatch();
    reservaFilas(static_cast<int>(gMapInhabiles.size()));
    int r = 0;
    for (const auto& par : gMapInhabiles) {
        const Inhabil& d = par.second;
        ponFila(r++, {wxString::Format("%i", par.first), fromLatin1(blankZeroDate(d.fecha.texto())), fromLatin1(d.concepto)});
    }
    grid->EnableEditing(false);
    grid->EndBatch();
    grid->ForceRefresh();
}

void dlgInhabilesGrid::AbreEditor(int posicion) {
    {
        dlgInhabil editor(this, posicion);
        editor.ShowModal();
    }
    LlenaGrid();
}

void dlgInhabilesGrid::OnNuevo(wxCommandEvent&) { AbreEditor(-1); }

void dlgInhabilesGrid::OnEditar(wxCommandEvent&) {
    escribeTraza("", fila);
    if (fila < 0) {
        muestraError(this, "Seleccione el registro a Editar");
        return;
    }
    AbreEditor(fila);
}

void dlgInhabilesGrid::OnCeldaDobleClick(wxGridEvent&) { AbreEditor(fila); }

void dlgInhabilesGrid::OnEliminar(wxCommandEvent&) {
    if (!hayFila()) return;
    const wxString texto = grid->GetCellValue(fila, 0);
    escribeTraza("Eliminando la Inhabil--> " + toLatin1(texto));
    if (!preguntaSi(this, L"Esta Usted Seguro de Eliminar el día Inhabil", "Eliminar", true)) return;
    escribeTraza("Eliminando inhabil ");
    try {
        Inhabil d;
        d.Clear();
        d.id = static_cast<int>(std::strtol(toLatin1(texto).c_str(), nullptr, 10));
        d.Select();
        d.Delete();
        const int id = d.id;
        d.Clear();
        auto it = gMapInhabiles.find(id);
        if (it != gMapInhabiles.end() && !it->second.concepto.empty()) {
            escribeTraza("Eliminando el dia Inhabiles " + it->second.concepto);
            gMapInhabiles.erase(it);
            escribeTraza("borre de map ok");
            --gNumInhabiles;
        }
        grid->DeleteRows(fila);
        grid->ForceRefresh();
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
    }
}
