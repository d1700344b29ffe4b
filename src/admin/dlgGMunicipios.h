// The municipality catalogue: a state; the grid lists its municipalities by name, read from the
// server each time; tools add a municipality to the chosen state ("Seleccione el Estado" while
// none is chosen) or edit the selected one ("Seleccione el Registro").
#pragma once

#include "DialogoLista.h"

class dlgGMunicipios : public DialogoLista {
public:
    explicit dlgGMunicipios(wxWindow* parent);

    void OnEstado(wxCommandEvent& event);

    enum { kIdActualizar = 0, kIdNuevo = 1, kIdEditar = 2, kIdAyuda = 3, kIdEstado = 4 };

    int estadoElegido = 0;
    wxOwnerDrawnComboBox* estado;

protected:
    // The municipalities of the chosen state (0 when none is chosen), by name.
    void Llenar() override;
    bool PuedeAgregar() override;
    void AbrirEditor(int id) override;
};
