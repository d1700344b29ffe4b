// "Polizas": the journal vouchers of a branch (or all), a year, a month, a series and a type, with
// the voucher editor for a new or the chosen voucher, its cancellation, its copy and its printout;
// a voucher of another branch's books is listed but none of these act on it from this session.
#pragma once

#include <vector>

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
    // The branch of each row of the last fill (the last column of spolizas): the grid shows only
    // its name, and two branches may share one.
    std::vector<int> sucursales;

protected:
    void Llenar() override;
    // -1 a new voucher; otherwise the voucher id.
    void AbrirEditor(int clave) override;

private:
    // The voucher id of the remembered row; 0 after showing `mensaje` when no row with a voucher
    // is chosen (none clicked, or one past the grid's end).
    long polizaElegida(const wxString& mensaje);
    // Whether the remembered row's voucher is in the session's books; otherwise shows why it is
    // not opened, cancelled, copied or printed here (voucher ids repeat between branches).
    bool deLaSesion();
};
