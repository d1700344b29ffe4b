// "Poliza": a journal voucher's header and its lines. The opener hands over the record (cleared
// for a new voucher, selected for an existing one) and prepares gMapMoviPoliza; the save writes
// header and lines in one transaction that the server's balance check must accept, and tells a new
// voucher's type and number as the server gave them.
#pragma once

#include <memory>

#include <wx/datectrl.h>

#include "DialogoEditor.h"
#include "PartidasPoliza.h"
#include "Poliza.h"

class dlgPoliza : public DialogoEditor {
public:
    enum {
        kIdGuardar = 10007,
        kIdSucursal = 10011,
        kIdFecha = 10012,
        kIdTipo = 10013,
        kIdAyuda = 10014,
    };

    dlgPoliza(wxWindow* parent, Poliza poliza);

    void OnTipo(wxCommandEvent& event);

    Poliza poliza;
    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxDatePickerCtrl* fecha = nullptr;
    wxOwnerDrawnComboBox* tipo = nullptr;
    wxTextCtrl* serie = nullptr;
    wxTextCtrl* numero = nullptr;
    wxTextCtrl* concepto = nullptr;
    std::unique_ptr<PartidasPoliza> partidas;

protected:
    void ControlesAModelo() override;
    // The header's required fields, before "Registrar ?" (the write checks them again).
    void Validar() override { poliza.Validate(); }
    void Escribir() override;

private:
    // The type code: the first letter of the type selector's text ("Ingresos" and "Ingreso" give "I").
    std::string tipoElegido() const;
};
