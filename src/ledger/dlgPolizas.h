// "Polizas": the journal vouchers of a branch (or all), a year, a month, a series and a type, with
// the voucher editor for a new or the chosen voucher, its cancellation, its copy and its printout.
#pragma once

#include "DialogoLista.h"

class dlgPolizas : public DialogoLista {
public:
    enum {
        kIdActualizar = 0,
        kIdNueva = 1,
        kIdEditar = 2,
        kIdPdf = 3,
        kIdCopiar = 8,
        kIdCancelar = 9,
        kIdAyuda = 11,
        kIdSucursal = 10005,
        kIdEjercicio = 10006,
        kIdPeriodo = 10007,
        kIdTipo = 10008,
        kIdSerie = 10009,
    };

    explicit dlgPolizas(wxWindow* parent);

    void OnEditarPoliza(wxCommandEvent& event);
    void OnCancelar(wxCommandEvent& event);
    void OnCopiar(wxCommandEvent& event);
    void OnPdf(wxCommandEvent& event);

    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxTextCtrl* ejercicio = nullptr;
    wxTextCtrl* periodo = nullptr;
    wxOwnerDrawnComboBox* tipo = nullptr;
    wxTextCtrl* serie = nullptr;
    int sucursalID = 0;   // the branch of the last fill, 0 all

protected:
    void Llenar() override;
    // -1 a new voucher; otherwise the voucher id.
    void AbrirEditor(int clave) override;

private:
    // The voucher id of the remembered row; 0 after showing `mensaje` when no row with a voucher
    // is chosen (none clicked, or one past the grid's end).
    long polizaElegida(const wxString& mensaje);
};
