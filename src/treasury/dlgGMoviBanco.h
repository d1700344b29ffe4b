// "Movimientos a Cuenta de Banco": the bank movements in force of a year and month, narrowed by
// branch, series and bank account, with the movement editor for a new or the chosen movement,
// its cancellation, the printout of its voucher and its cheque.
#pragma once

#include <vector>

#include "DialogoLista.h"

class dlgGMoviBanco : public DialogoLista {
public:
    enum {
        kIdActualizar = 0,
        kIdNuevo = 1,
        kIdEditar = 2,
        kIdPoliza = 3,
        kIdCheque = 4,
        kIdCampo = 5,
        kIdSucursal = 6,
        kIdCuenta = 7,
        kIdCancelar = 9,
        kIdAyuda = 11,
    };

    explicit dlgGMoviBanco(wxWindow* parent);

    void OnEditarMovimiento(wxCommandEvent& event);
    void OnCancelar(wxCommandEvent& event);
    void OnPoliza(wxCommandEvent& event);
    void OnCheque(wxCommandEvent& event);

    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxTextCtrl* ejercicio = nullptr;
    wxTextCtrl* periodo = nullptr;
    wxOwnerDrawnComboBox* cuenta = nullptr;
    wxTextCtrl* serie = nullptr;
    int sucursalID = 0;   // the branch of the last fill, 0 all
    std::vector<int> sucursales;   // the branch of each row of the last fill, in row order

protected:
    void Llenar() override;
    bool PuedeAgregar() override;
    // -1 a new movement; otherwise the movement id.
    void AbrirEditor(int clave) override;

private:
    // The movement id of the remembered row; 0 after "Seleccione el registro a Editar" when no row
    // with a movement is chosen (none clicked, one past the grid's end, or an empty one).
    long movimientoElegido();
    // Whether the remembered row is of the session's books; a row of another branch's (ids repeat
    // between branches) is refused with the branch to open it in.
    bool deLaSesion();
};
