// "Movimiento de Poliza": one line of the voucher open in the voucher editor or the bank
// movement editor, edited in memory. A confirmed, valid save writes it into gMapMoviPoliza (an
// existing line under its own key, a new one after every other) and closes; the voucher reaches
// the server when its editor saves it.
#pragma once

#include "DialogoEditor.h"
#include "MoviPoliza.h"
#include "Poliza.h"

class dlgMoviPoliza : public DialogoEditor {
public:
    enum { kIdCuenta = 10005, kIdGuardar = 10006, kIdCargo = 10007, kIdAbono = 10008, kIdBuscar = 10009 };

    // `fila`: the row number of the line among those not deleted, or -1 for a new line.
    dlgMoviPoliza(wxWindow* parent, Poliza* poliza, int fila);

    void OnBuscar(wxCommandEvent& event);
    void OnCargo(wxCommandEvent& event);
    void OnAbono(wxCommandEvent& event);

    MoviPoliza partida;
    bool editando = false;
    int clave = -1;

    wxOwnerDrawnComboBox* cuenta = nullptr;
    wxTextCtrl* cargo = nullptr;
    wxTextCtrl* abono = nullptr;
    wxTextCtrl* referencia = nullptr;
    wxTextCtrl* concepto = nullptr;

protected:
    void ControlesAModelo() override;
    void Validar() override { partida.Validate(); }
    void Escribir() override;

private:
    Poliza* poliza_;
    int fila_;
};
