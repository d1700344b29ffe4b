// The colonia catalogue: a state, then one of its municipalities; the grid lists that
// municipality's colonias by name, read from the server each time; tools add a colonia to the
// chosen municipality ("Seleccione el Estado" or "Seleccione el Municipio" while they are not
// chosen) or edit the selected one ("Seleccione el Registro").
#pragma once

#include "DialogoLista.h"

class dlgGColonias : public DialogoLista {
public:
    explicit dlgGColonias(wxWindow* parent);

    void OnEstado(wxCommandEvent& event);
    void OnMunicipio(wxCommandEvent& event);

    enum { kIdActualizar = 0, kIdNuevo = 1, kIdEditar = 2, kIdAyuda = 3, kIdEstado = 4, kIdMunicipio = 5 };

    int estadoElegido = 0;
    long municipioElegido = 0;
    wxOwnerDrawnComboBox* estado;
    wxOwnerDrawnComboBox* municipio;

protected:
    // The colonias of the chosen municipality (0 when none is chosen), by name.
    void Llenar() override;
    bool PuedeAgregar() override;
    void AbrirEditor(int id) override;
};
