// "Autorizacion": grants one authorisation (an interest rebate on a loan, or a withdrawal that
// needs approval) and shows the key the server made for it. Opened with -1: always a new one.
#pragma once

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/textctrl.h>

#include "Autorizacion.h"
#include "DialogoEditor.h"

class dlgAutorizacion : public DialogoEditor {
public:
    dlgAutorizacion(wxWindow* parent, int iRecord);
    enum {
        kIdGuardar = 11101, kIdAyuda, kIdPrestamo, kIdFecha, kIdNormal, kIdMoratorio, kIdRetiro, kIdMotivo
    };

    wxTextCtrl* prestamo = nullptr;
    wxDatePickerCtrl* fecha = nullptr;
    wxTextCtrl* interesNormal = nullptr;
    wxTextCtrl* interesMoratorio = nullptr;
    wxCheckBox* permiteRetiro = nullptr;
    wxTextCtrl* motivo = nullptr;
    Autorizacion autorizacion;

protected:
    void ControlesAModelo() override;
    void Validar() override;
    void Escribir() override;
};
