// The company list: every company of the company cache, reloaded from the server before each
// fill, with the doors to the company editor and to the deletion of a company.
#pragma once

#include "FormaAdmin.h"

class dlgEmpresasGrid : public ListaAdmin {
public:
    explicit dlgEmpresasGrid(wxWindow* parent);
    ~dlgEmpresasGrid() override;

    // Reloads the company cache and writes it into the grid (the grid never shrinks).
    void LlenaGrid();
    void OnNuevo(wxCommandEvent& event);
    // The editor for the remembered row, or "Seleccione el registro a Editar".
    void OnEditar(wxCommandEvent& event);
    // After "Esta Usted Seguro de Eliminar la empresa", the company of the remembered row is
    // deleted on the server, from the cache and from the grid. Nothing without a remembered row.
    void OnEliminar(wxCommandEvent& event);
    void OnCeldaDobleClick(wxGridEvent& event);

    enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 3 };

private:
    void AbreEditor(int posicion);
};
