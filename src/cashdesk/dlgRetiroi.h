// "Retiro": one cash withdrawal of the client from one of its savings contracts, added to the
// cart's withdrawals (gMapRetiros). A withdrawal from "AA" above the branch's maximum, or from
// "RP" while the client has a loan in force, first asks for an authorisation and spends it.
#pragma once

#include "DialogoMovimiento.h"
#include "Retiro.h"

class dlgRetiroi : public DialogoMovimiento {
public:
    dlgRetiroi(wxWindow* parent, long cliente, const char* clave);
    Retiro retiro;

protected:
    bool Guardar(long contrato, const std::string& productoContrato, double montoContrato) override;

private:
    // Asks for the key, saying why (`porQue`), and spends the authorisation when it fits this
    // withdrawal; false (the dialog stays open) when none was given, it was spent meanwhile or it
    // does not fit.
    bool autoriza(bool reciprocidad, const wxString& porQue);
    std::vector<long> prestamos_;   // the client's loans in force, read at the save
};
