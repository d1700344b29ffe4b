// "Traspaso de saldos entre cuentas": the server moves the whole balance of one account of a
// branch to another with one voucher.
#pragma once

#include <wx/dialog.h>
#include <wx/odcombo.h>

class dlgTraspasaSaldos : public wxDialog {
public:
    enum { kIdSucursal = 10005, kIdCuentaInicial = 10006, kIdCuentaFinal = 10007, kIdProcesar = 10008,
           kIdBuscarInicial = 10009, kIdBuscarFinal = 10010 };

    explicit dlgTraspasaSaldos(wxWindow* parent);

    void OnSucursal(wxCommandEvent& event);
    void OnProcesar(wxCommandEvent& event);
    wxString Falta() const;

    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxOwnerDrawnComboBox* cuentaInicial = nullptr;
    wxOwnerDrawnComboBox* cuentaFinal = nullptr;
    int sucursalID;
};
