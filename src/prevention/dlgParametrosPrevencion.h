// The institution's money-laundering prevention parameters: the first cached record of
// gMapParametrosPLD, shown on two pages and saved with F10 (uparametropld, or iparametropld when
// there is none yet), then kept in the cache. Opened from the prevention menu (module 1100).
#pragma once

#include "DialogoEditor.h"
#include "ParametroPLD.h"

class wxTextCtrl;

class dlgParametrosPrevencion : public DialogoEditor {
public:
    explicit dlgParametrosPrevencion(wxWindow* parent);

    enum { kIdCampo = 10005, kIdAyuda = 10006, kIdGuardar = 10007 };

    ParametroPLD parametro;
    wxTextCtrl* claveOrgano = nullptr;
    wxTextCtrl* nombreAgente = nullptr;
    wxTextCtrl* paternoAgente = nullptr;
    wxTextCtrl* maternoAgente = nullptr;
    wxTextCtrl* rfcAgente = nullptr;
    wxTextCtrl* curpAgente = nullptr;
    wxTextCtrl* claveEntidad = nullptr;
    wxTextCtrl* montoUSD = nullptr;

protected:
    void ModeloAControles() override;
    void ControlesAModelo() override;
    bool HayCambios() const override { return parametro.modified; }
    void Validar() override;
    void Escribir() override;
};
