// "Deposito": one cash deposit of the client into one of its savings contracts, added to the
// cart's deposits (gMapDepositos); nothing is written until the cash desk registers the cart.
#pragma once

#include "Deposito.h"
#include "DialogoMovimiento.h"

class dlgDepositoNormal : public DialogoMovimiento {
public:
    dlgDepositoNormal(wxWindow* parent, long cliente, const char* clave);
    Deposito deposito;

protected:
    bool Guardar(long contrato, const std::string& productoContrato, double montoContrato) override;
};
