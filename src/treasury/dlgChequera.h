// "Chequera": one checkbook, new (position -1) or the one at a position of the checkbook cache.
// The save writes it and keeps the cache as the server holds it, so every checkbook picker sees
// the change.
#pragma once

#include <wx/datectrl.h>

#include "Chequera.h"
#include "DialogoEditor.h"

class dlgChequera : public DialogoEditor {
public:
    enum {
        kIdGuardar = 10005,
        kIdCampo = 10006,
        kIdSucursal = 10007,
        kIdCuenta = 10008,
        kIdFecha = 10009,
        kIdAyuda = 10010,
        kIdBuscar = 10011,
    };

    dlgChequera(wxWindow* parent, int posicion);

    void OnSucursal(wxCommandEvent& event);
    void OnBuscar(wxCommandEvent& event);

    Chequera chequera;
    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxTextCtrl* noCuenta = nullptr;
    wxTextCtrl* banco = nullptr;
    wxOwnerDrawnComboBox* cuenta = nullptr;
    wxDatePickerCtrl* fecha = nullptr;
    wxTextCtrl* saldoInicial = nullptr;
    wxTextCtrl* saldoActual = nullptr;
    wxTextCtrl* noCheque = nullptr;
    wxTextCtrl* saldoConciliado = nullptr;

protected:
    void ModeloAControles() override;
    void ControlesAModelo() override;
    void Validar() override { chequera.Validate(); }
    void Escribir() override;
};
