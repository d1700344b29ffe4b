// The colonia catalogue: a state, then one of its municipalities; the grid lists that
// municipality's colonias by name, read from the server each time; tools add a colonia to the
// chosen municipality or edit the selected one.
#pragma once

#include "FormaAdmin.h"

class dlgGColonias : public wxDialog {
public:
    explicit dlgGColonias(wxWindow* parent);
    ~dlgGColonias() override;

    // The colonias of the chosen municipality (0 when none is chosen), by name.
    void LlenaGrid();
    void OnActualizar(wxCommandEvent& event);
    // A new colonia of the chosen municipality; "Seleccione el Estado" or "Seleccione el
    // Municipio" while they are not chosen.
    void OnNuevo(wxCommandEvent& event);
    // The editor for the colonia of the selected row, or "Seleccione el Registro".
    void OnEditar(wxCommandEvent& event);
    void OnEstado(wxCommandEvent& event);
    void OnMunicipio(wxCommandEvent& event);
    void OnCeldaClick(wxGridEvent& event);
    void OnCeldaDobleClick(wxGridEvent& event);
    void OnTecla(wxKeyEvent& event);
    void OnAyuda(wxCommandEvent& event);

    enum { kIdActualizar = 0, kIdNuevo = 1, kIdEditar = 2, kIdAyuda = 3, kIdEstado = 4, kIdMunicipio = 5 };

    wxGrid* grid;
    int fila = -1;
    int estadoElegido = 0;
    long municipioElegido = 0;
    wxOwnerDrawnComboBox* estado;
    wxOwnerDrawnComboBox* municipio;

private:
    void Editar(bool trazaId);
};
