// The non-working days list: every day of the non-working days cache (never reloaded here; the
// editor and the deletion keep it in step), with the doors to the editor and to deletion.
#pragma once

#include "FormaAdmin.h"

class dlgInhabilesGrid : public ListaAdmin {
public:
    explicit dlgInhabilesGrid(wxWindow* parent);
    ~dlgInhabilesGrid() override;

    // Writes the cache into the grid (the grid never shrinks).
    void LlenaGrid();
    void OnNuevo(wxCommandEvent& event);
    // The editor for the remembered row, or "Seleccione el registro a Editar".
    void OnEditar(wxCommandEvent& event);
    // After "Esta Usted Seguro de Eliminar el día Inhabil", the day of the remembered row is
    // deleted on the server, from the cache and from the grid. Nothing without a remembered row.
    void OnEliminar(wxCommandEvent& event);
    void OnCeldaDobleClick(wxGridEvent& event);

    enum { kIdNuevo = 0, kIdEditar = 1, kIdEliminar = 2, kIdAyuda = 4 };

private:
    void AbreEditor(int posicion);
};
