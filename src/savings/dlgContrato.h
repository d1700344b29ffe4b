// "Apertura": one savings or investment contract of a client with its beneficiaries. Opened by
// the account opening with the client id, the contract id and the contract record (cleared for a
// new contract, read for an existing one). Choosing the product gives the maturity (contract date
// plus the product's default term), the rate and the status (pending its deposit for an
// investment); a contract can be changed only while it waits for its deposit. The contract and
// the beneficiaries of gMapBeneficiarios are written in one transaction; the server refuses
// beneficiaries whose shares add up to more than 100 when it commits.
#pragma once

#include <vector>

#include "Contrato.h"
#include "DialogoEditor.h"
#include "Productop.h"

class wxDatePickerCtrl;
class wxGrid;
class wxGridEvent;

// Which fields the editor enables, by the table of the contract editor.
struct HabilitacionContrato {
    bool promotorProducto;   // "Promotor:" and "Producto:"
    bool fecha;              // "Fecha Contrato:"
    bool terminos;           // "Vencimiento:", "Monto:", "Tasa:", "Acción al Venc.:", "Cta Eje ligada:"
    bool estatus;            // "Estatus:"
};
// A new contract (`nuevo`), before a product is chosen when `clasificacion` is 0; an existing one
// by its status. Classification 1 is savings, 2 a term investment.
HabilitacionContrato habilitacionContrato(bool nuevo, long clasificacion, int estatus);

// What choosing a product presets.
struct DefectosProducto {
    Fecha vencimiento;        // the contract date plus the product's default term
    double tasa;              // the product's rate
    int posicionEstatus;      // 3 (pending its deposit) for an investment, 0 otherwise
};
DefectosProducto defectosProducto(const Productop& producto, const Fecha& fechaContrato);

class dlgContrato : public DialogoEditor {
public:
    dlgContrato(wxWindow* parent, long clienteID, long contratoID, Contrato registro);

    enum {
        kIdGuardar = 10005, kIdCampo = 10006, kIdPromotor = 10007, kIdProducto = 10008, kIdAccion = 10009,
        kIdCuentaEje = 10010, kIdFecha = 10011, kIdVencimiento = 10012, kIdEstatus = 10013,
        kIdNuevoBeneficiario = 10014, kIdEditarBeneficiario = 10015, kIdEliminarBeneficiario = 10016, kIdAyuda = 10017,
    };

    void OnPromotor(wxCommandEvent& event);
    void OnProducto(wxCommandEvent& event);
    void OnAccion(wxCommandEvent& event);
    void OnEstatus(wxCommandEvent& event);
    void OnNuevoBeneficiario(wxCommandEvent& event);
    void OnEditarBeneficiario(wxCommandEvent& event);
    void OnEliminarBeneficiario(wxCommandEvent& event);
    void OnBeneficiarioClick(wxGridEvent& event);
    void OnBeneficiarioDobleClick(wxGridEvent& event);
    // The beneficiaries of gMapBeneficiarios not deleted, numbered from 1 in key order.
    void FillGrid();

    Contrato contrato;
    long clienteID;
    long contratoID;
    int filaBeneficiario = -1;

    wxOwnerDrawnComboBox* promotor;
    wxOwnerDrawnComboBox* producto;
    wxTextCtrl* noContrato;
    wxDatePickerCtrl* fecha;
    wxDatePickerCtrl* vencimiento;
    wxTextCtrl* monto;
    wxTextCtrl* tasa;
    wxOwnerDrawnComboBox* accion;
    wxOwnerDrawnComboBox* cuentaEje;
    wxOwnerDrawnComboBox* estatus;
    wxGrid* grid;

protected:
    void ControlesAModelo() override;
    void Validar() override { contrato.Validate(); }
    void Escribir() override;

private:
    void habilita(const HabilitacionContrato& h);
    // The status whose description is the chooser's text, or the record's when none is.
    void leeEstatus();
    // The key in gMapBeneficiarios of the entry the chosen row shows; with no row chosen, or an
    // empty one, "Seleccione el registro" and -1.
    int claveElegida();
    // The beneficiary editor on an entry (-1: a new one), then the rows again.
    void abreBeneficiario(int clave);
    std::vector<int> clavesFilas_;
};
