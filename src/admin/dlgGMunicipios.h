// The municipality catalogue: a state; the grid lists its municipalities by name, read from the
// server each time; tools add a municipality to the chosen state or edit the selected one.
#pragma once

#include "FormaAdmin.h"

class dlgGMunicipios : public wxDialog {
public:
    explicit dlgGMunicipios(wxWindow* parent);
    ~dlgGMunicipios() override;

    // The municipalities of the chosen state (0 when none is chosen), by name.
    void LlenaGrid();
    void OnActualizar(wxCommandEvent& event);
    // A new municipality of the chosen state; "Seleccione el Estado" while none is chosen.
    void OnNuevo(wxCommandEvent& event);
    // The editor for the municipality of the selected row, or "Seleccione el Registro".
    void OnEditar(wxCommandEvent& event);
    void OnEstado(wxCommandEvent& event);
    void OnCeldaClick(wxGridEvent& event);
    void OnCeldaDobleClick(wxGridEvent& event);
    void OnTecla(wxKeyEvent& event);
    void OnAyuda(wxCommandEvent& event);

    enum { kIdActualizar = 0, kIdNuevo = 1, kIdEditar = 2, kIdAyuda = 3, kIdEstado = 4 };

    wxGrid* grid;
    int fila = -1;
    int estadoElegido = 0;
    wxOwnerDrawnComboBox* estado;

private:
    void Editar(bool trazaId);
};
