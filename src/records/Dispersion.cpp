/*
 * Sends one loan disbursement to the server. The zeros are stored in the record itself, so importe
 * reads 0 afterwards; monto carries the amount.
 */
#include "Dispersion.h"

void Dispersion::Register() {
    importe = 0.0;
    importe2 = 0.0;
    ejecutar(sqlf("select * from fdispersacredito(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, %li, %f);", transaccion,
                  cliente, idAuxiliar, contrato, q(cutToWidth(usuario, kUsuario)).c_str(), fecha.textoBD().c_str(),
                  q(cutToWidth(producto, kProducto)).c_str(), importe, importe2, prestamo, monto),
             "query ");
    gResultado.clear();
}
