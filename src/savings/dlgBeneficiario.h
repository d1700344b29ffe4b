// "Beneficiario": one beneficiary of the contract open in the contract editor, new (-1) or the
// entry of gMapBeneficiarios under a key. It writes only to that list and to the contract's
// modified flag; the contract's save writes the beneficiaries to the server and checks them.
#pragma once

#include "Beneficiario.h"
#include "Contrato.h"
#include "DialogoEditor.h"

class dlgBeneficiario : public DialogoEditor {
public:
    dlgBeneficiario(wxWindow* parent, Contrato& contrato, int clave);

    enum { kIdCampo = 1000, kIdGuardar = 1001, kIdAyuda = 1002 };

    Beneficiario beneficiario;   // the working copy
    wxTextCtrl* nombre;
    wxTextCtrl* paterno;
    wxTextCtrl* materno;
    wxTextCtrl* parentesco;
    wxTextCtrl* porcentaje;

protected:
    void ControlesAModelo() override;
    void Escribir() override;

private:
    Contrato& contrato_;
    int clave_;
    bool editando_ = false;
};
