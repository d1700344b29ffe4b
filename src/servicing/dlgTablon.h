// The notice editor: one notice of a client, new or existing; a saved notice always carries the
// series of the user who saves it, and the notice cache follows the write.
#pragma once

#include "DialogoEditor.h"
#include "Tablon.h"

class wxCheckBox;
class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgTablon : public DialogoEditor {
public:
    dlgTablon(wxWindow* parent, long clienteID, int tablonID, Tablon entrada);

    enum { kIdCampo = 10004, kIdGuardar = 10005, kIdTexto = 10006, kIdSucursal = 10007, kIdPromotor = 10008,
           kIdFecha = 10009, kIdFechaVigencia = 10010, kIdVigencia = 10011, kIdAyuda = 10012 };

    wxTextCtrl* txtTexto = nullptr;
    wxDatePickerCtrl* dpFecha = nullptr;
    wxDatePickerCtrl* dpFechaVigencia = nullptr;
    wxCheckBox* chkVigencia = nullptr;
    wxOwnerDrawnComboBox* cmbSucursal = nullptr;
    wxOwnerDrawnComboBox* cmbPromotor = nullptr;
    Tablon tablon;
    long clienteID;
    int tablonID;

protected:
    void ControlesAModelo() override;
    void Validar() override { tablon.Validate(); }
    void Escribir() override;
};
