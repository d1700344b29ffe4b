// "Movimiento de Banco": one movement of a bank account (cheque, deposit, commission or
// transfer) with the journal voucher that books it. The voucher's line under key 0 is the bank
// line, on the checkbook's ledger account: a deposit debits it, the other kinds credit it, for the
// amount typed. Movement and voucher are written in one transaction; after the save, successful or
// refused, the dialog closes; a new movement's message tells its voucher's type and number.
#pragma once

#include <memory>

#include <wx/datectrl.h>

#include "DialogoEditor.h"
#include "MoviBanco.h"
#include "PartidasPoliza.h"
#include "Poliza.h"

class dlgMoviBanco : public DialogoEditor {
public:
    enum {
        kIdCampo = 10004,
        kIdGuardar = 10005,
        kIdFecha = 10009,
        kIdMov = 10010,
        kIdBuscar = 10012,
        kIdRetirar = 10013,
        kIdAyuda = 10014,
        kIdCantidad = 10015,
    };

    // `noCuenta` names the checkbook of a new movement; an existing one (id above 0) keeps the
    // checkbook it was registered on.
    dlgMoviBanco(wxWindow* parent, const wxString& noCuenta, long id);
    ~dlgMoviBanco() override;

    void OnMov(wxCommandEvent& event);
    void OnCantidad(wxCommandEvent& event);

    Poliza poliza;
    MoviBanco movimiento;
    int chequeraID = 0;
    wxOwnerDrawnComboBox* cuenta = nullptr;
    wxDatePickerCtrl* fecha = nullptr;
    wxOwnerDrawnComboBox* mov = nullptr;
    wxTextCtrl* serie = nullptr;
    wxTextCtrl* noDocumento = nullptr;
    wxTextCtrl* clave = nullptr;
    wxOwnerDrawnComboBox* retirar = nullptr;
    wxTextCtrl* beneficiario = nullptr;
    wxTextCtrl* saldo = nullptr;
    wxTextCtrl* concepto = nullptr;
    wxTextCtrl* cantidad = nullptr;
    std::unique_ptr<PartidasPoliza> partidas;

protected:
    void ControlesAModelo() override;
    void Validar() override;
    void Escribir() override;

private:
    // The first two characters of the "Mov:" text.
    std::string tipoElegido() const;
    // The amount onto the bank line by the movement type; nothing while the amount is empty.
    void aplicaImporte();
    // The checkbook of this movement refreshed from the server, its balance shown.
    void refrescaChequera();
};
