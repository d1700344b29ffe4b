// The company editor: name and address of one company (employer), with the cascade of state,
// municipality and colonia selectors. Opened by the company list with the company's position in
// the company cache (-1 for a new company); F10 saves the texts in capitals.
#pragma once

#include "CascadaDomicilio.h"
#include "DialogoEditor.h"
#include "Empresa.h"

class dlgEmpresa : public DialogoEditor, public CascadaDomicilio {
public:
    dlgEmpresa(wxWindow* parent, int iRecord);
    ~dlgEmpresa() override;

    enum { kIdColonia = 10006, kIdMunicipio = 10007, kIdEstado = 10008, kIdAyuda = 10009, kIdGuardar = 10010 };

    wxTextCtrl* nombre;
    wxTextCtrl* calle;
    wxTextCtrl* noExterior;
    wxTextCtrl* noInterior;
    wxTextCtrl* entreCalles;
    wxTextCtrl* referencia;
    Empresa empresa;

protected:
    void ModeloAControles() override;
    void ControlesAModelo() override;
    void Validar() override { empresa.Validate(); }
    void Escribir() override;
};
