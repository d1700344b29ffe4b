/*
 * Sends an investment's funding deposit through the server function Deposito uses, with nine
 * values instead of ten.
 */
#include "Inversion.h"

void Inversion::Register() {
    ejecutar(sqlf("select * from fdeposito(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f);", transaccion, cliente,
                  idAuxiliar, contrato, q(cutToWidth(usuario, kUsuario)).c_str(), fecha.textoBD().c_str(),
                  q(cutToWidth(producto, kProducto)).c_str(), importe, importe2),
             "query ");
    gResultado.clear();
}
