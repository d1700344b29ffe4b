// The non-working day editor: branch, date and concept of one day. Opened by the list with the
// day's position in the non-working days cache (-1 for a new day); F10 saves the picker's date and
// the concept in capitals.
#pragma once

#include "DialogoEditor.h"
#include "Inhabil.h"

class wxDateEvent;
class wxDatePickerCtrl;

class dlgInhabil : public DialogoEditor {
public:
    dlgInhabil(wxWindow* parent, int iRecord);

    void OnSucursal(wxCommandEvent& event);
    void OnFecha(wxDateEvent& event);

    enum { kIdGuardar = 10005, kIdConcepto = 10006, kIdSucursal = 10007, kIdFecha = 10008, kIdAyuda = 10009 };

    wxOwnerDrawnComboBox* sucursal;
    wxDatePickerCtrl* fecha;
    wxTextCtrl* concepto;
    Inhabil inhabil;

protected:
    void ControlesAModelo() override;
    void Validar() override { inhabil.Validate(); }
    void Escribir() override;

private:
    Fecha FechaElegida() const;
};
