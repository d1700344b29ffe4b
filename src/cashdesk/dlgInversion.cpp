/*
 * Adds to the cart a deposit for one of the client's contracts in status 4, at the amount the
 * contract carries. AlElegir only displays that amount in a box that can't be edited; Guardar
 * doesn't read the box and stores the amount it receives.
 */
#include "dlgInversion.h"

#include "Forma.h"
#include "Sesion.h"
#include "Transaccion.h"
#include "Valores.h"

dlgInversion::dlgInversion(wxWindow* parent, long cliente, const char* clave)
    : DialogoMovimiento(parent, L"Inversión", "Deposito", cliente, " where estatuscontratoid=4") {
    prepara(inversion, clave);
    cantidad = marco().numero("Cantidad:", kIdCantidad, 16, 15, Numero::Importe);
    cantidad->SetEditable(false);
    cantidad->SetBackgroundColour(wxColour(180, 180, 180));
    cantidad->SetForegroundColour(wxColour(0, 0, 150));
    contratos = marco().lista("Aplicar A:", kIdContrato, -1);
    botonesSelector(contratos);
    termina(true);
}

void dlgInversion::AlElegir() {
    const int fila = filaDelContrato(numeroElegido());
    // The row found indexes gResultado, so the amount must be read before the clear below. A
    // negative row leaves the box unchanged.
    if (fila >= 0) cantidad->ChangeValue(reformatMoney(gResultado.value(fila, 11)));
    gResultado.clear();
}

bool dlgInversion::Guardar(long contrato, const std::string& productoContrato, double montoContrato) {
    // The amount is the contract's, read at save.
    if (montoContrato <= 0) throw ErrorZafre("No ha especificado el importe");
    inversion.contrato = contrato;
    inversion.importe = montoContrato;
    inversion.importe2 = 0.0;
    inversion.producto = productoContrato;
    gMapInversiones.emplace(static_cast<int>(gMapInversiones.size()) + 1, inversion);
    return true;
}
