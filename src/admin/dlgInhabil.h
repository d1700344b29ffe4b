// The non-working day editor: branch, date and concept of one day. Opened by the list with the
// day's position in the non-working days cache (-1 for a new day).
#pragma once

#include <wx/dialog.h>

#include "Inhabil.h"

class wxDateEvent;
class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgInhabil : public wxDialog {
public:
    dlgInhabil(wxWindow* parent, int iRecord);
    ~dlgInhabil() override;

    // F10: the picker's date and the concept in capitals into the record; when valid,
    // "Registrar ?"; on Yes the day is written, the cache updated, "Registro Exitoso" shown and
    // the editor closed.
    void OnGuardar(wxCommandEvent& event);
    void OnSucursal(wxCommandEvent& event);
    void OnFecha(wxDateEvent& event);
    void OnAyuda(wxCommandEvent& event);

    enum { kIdGuardar = 10005, kIdConcepto = 10006, kIdSucursal = 10007, kIdFecha = 10008, kIdAyuda = 10009 };

    wxOwnerDrawnComboBox* sucursal;
    wxDatePickerCtrl* fecha;
    wxTextCtrl* concepto;
    Inhabil inhabil;

private:
    Fecha FechaElegida() const;
};
