// "Inversión": the deposit that funds one of the client's investments waiting for it, by the
// contract's own amount, added to the cart's investments (gMapInversiones).
#pragma once

#include "DialogoMovimiento.h"
#include "Inversion.h"

class dlgInversion : public DialogoMovimiento {
public:
    dlgInversion(wxWindow* parent, long cliente, const char* clave);
    Inversion inversion;

protected:
    bool Guardar(long contrato, const std::string& productoContrato, double montoContrato) override;
    void AlElegir() override;
};
