// The clients' risk levels ("Conoce a tus clientes"): every entry from sclientepldgrid, or the
// entry of the client picked with "F3-Buscar"; "Nuevo" and "Editar" open dlgClientePLD. Opened
// from the prevention menu (module 1101). The rows are replaced whole on every fill.
#pragma once

#include "DialogoLista.h"

class wxOwnerDrawnComboBox;

class dlgClientePLDGrid : public DialogoLista {
public:
    explicit dlgClientePLDGrid(wxWindow* parent);

    enum { kIdBuscar = 0, kIdActualizar = 1, kIdNuevo = 2, kIdEditar = 3, kIdAyuda = 6, kIdSucursal = 5 };

    // The entries of the client the search left in gClaveCliente (every entry for an empty key).
    void LlenaGridPorClave();
    void OnBuscar(wxCommandEvent& event);

protected:
    void Llenar() override;
    // Opens the editor for the entry of a row (its id from the hidden first column), or a new one.
    void AbrirEditor(int posicion) override;

private:
    void llenaCon(const std::string& sql);
    bool porClave_ = false;   // the next fill is the search's
};
