/*
 * Sends one deposit to the server and drops the result. Texts are cut before q, so the width
 * counts none of what q adds.
 */
#include "Deposito.h"

void Deposito::Register() {
    ejecutar(sqlf("select * from fdeposito(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, '%s');", transaccion, cliente,
                  idAuxiliar, contrato, q(cutToWidth(usuario, kUsuario)).c_str(), fecha.textoBD().c_str(),
                  q(cutToWidth(producto, kProducto)).c_str(), importe, importe2,
                  q(cutToWidth(concepto, kConcepto)).c_str()),
             "query ");
    gResultado.clear();
}
