// The collateral editor of a loan: one entry of gMapGarantias (a new one with -1), edited on a
// copy: its kind, the property's and the vehicle's data, the appraisal dates and, for the kinds
// that take one, the client's savings contract that backs the loan. The save puts the copy back
// under its key (a new one under the number of entries) and marks the loan modified; the entry
// reaches the server with the loan's own save. No help section.
#pragma once

#include <vector>

#include "DialogoEditor.h"
#include "Garantia.h"

class Prestamo;
class wxDatePickerCtrl;
class wxDateEvent;
class wxOwnerDrawnComboBox;

class dlgGarantia : public DialogoEditor {
public:
    dlgGarantia(wxWindow* parent, Prestamo& prestamo, long cliente, int clave);
    ~dlgGarantia() override;

    enum { kIdEtiqueta = 1000, kIdCampo = 1001, kIdGuardar = 1002, kIdTipo = 1004, kIdFechaAvaluo = 1005,
           kIdUltimoAvaluo = 1006, kIdContrato = 1007 };

    void OnTipoGarantia(wxCommandEvent& event);
    void OnContrato(wxCommandEvent& event);

    Garantia garantia;   // the working copy

    wxOwnerDrawnComboBox* tipo;
    wxTextCtrl *nombrePropietario, *ubicacion, *noTomo, *noRegistro, *valorComercial;
    wxTextCtrl *marcaAuto, *tipoAuto, *modeloAuto, *valorEBC, *noSerie, *noMotor, *noPoliza;
    wxDatePickerCtrl *fechaAvaluo, *ultimoAvaluo;
    wxOwnerDrawnComboBox* contrato;
    // The id of the contract of each entry of "Contrato:", in list order.
    std::vector<int> contratos;

protected:
    void ControlesAModelo() override;
    void Escribir() override;

private:
    Prestamo& prestamo_;
    int clave_;
    bool edicion_ = false;
};
