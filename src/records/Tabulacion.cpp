/*
 * Checks one cash-count line and inserts it in a bracket of its own, which nests when
 * Transaccion::Register writes the cart.
 */
#include "Tabulacion.h"

#include <cmath>

bool Tabulacion::Validate() const {
    if (sucursal <= 0) throw ErrorZafre("No ha especificado el movimiento");
    if (instrumento <= 0) throw ErrorZafre("No ha especificado el instrumento");
    // Compares the count rounded to hundredths: 0.004 becomes 0 and is refused, 0.006 becomes 0.01
    // and passes. Negative counts pass too.
    if (std::floor(cantidad * 100 + 0.5) / 100 == 0) throw ErrorZafre("No ha especificado la cantidad");
    return true;
}

void Tabulacion::AddNew() {
    if (!modified) return;
    Validate();
    beginTransaction();
    ejecutar(sqlf("select itabulacion(%i, %i, %f, %f, %f,  '%s', '%s', '%s',%li);", sucursal, instrumento, cantidad,
                  valor, importe, q(cutToWidth(texto1, kTexto1)).c_str(), q(cutToWidth(texto2, kTexto2)).c_str(),
                  q(cutToWidth(texto3, kTexto3)).c_str(), transaccion),
             "query ");
    if (gResultado.rows() > 0) id = static_cast<long>(gResultado.longValue(0, 0));
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}
