// "Dispersión Individual": the disbursement of one of the client's authorised loans into one of
// its "AA" accounts, added to the cart; the server disburses it when the cart is registered.
#pragma once

#include <wx/odcombo.h>

#include "DialogoMovimiento.h"
#include "Dispersion.h"

class dlgDispercionIndividual : public DialogoMovimiento {
public:
    dlgDispercionIndividual(wxWindow* parent, long cliente, const char* clave);
    enum { kIdPrestamo = 11701 };

    void OnPrestamo(wxCommandEvent& event);

    wxOwnerDrawnComboBox* prestamos = nullptr;
    Dispersion dispersion;

protected:
    // The receiving account is only chosen: the dialog shows no product fields to fill.
    void AlElegir() override {}
    bool Guardar(long contrato, const std::string& productoContrato, double montoContrato) override;
};

namespace caja {
// Whether the cart already disburses that loan.
bool prestamoEnCarrito(long prestamo);
}  // namespace caja
