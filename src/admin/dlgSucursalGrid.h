// The branch list: every branch of the branch cache, reloaded from the server each time the grid
// is filled, and the doors to the branch editor and to the deletion of a branch.
#pragma once

#include "FormaAdmin.h"

class dlgSucursalGrid : public ListaAdmin {
public:
    explicit dlgSucursalGrid(wxWindow* parent);
    ~dlgSucursalGrid() override;

    // Reloads the branch cache and writes it into the grid (the grid never shrinks).
    void LlenaGrid();
    void OnNuevo(wxCommandEvent& event);
    // The editor for the remembered row, or "Seleccione el registro a Editar".
    void OnEditar(wxCommandEvent& event);
    // After "Esta Usted Seguro de Eliminar la sucursal", the branch of the remembered row is
    // deleted on the server, from the cache and from the grid. Nothing without a remembered row.
    void OnEliminar(wxCommandEvent& event);
    // The editor for the remembered row (a new branch when none was clicked).
    void OnCeldaDobleClick(wxGridEvent& event);

    enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 3 };

private:
    void AbreEditor(int posicion);
};
