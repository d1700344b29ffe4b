/*
 * Sends a withdrawal to the server as one fretiro statement; texts are cut to their widths before
 * going through q, so the limit counts the text itself.
 */
#include "Retiro.h"

#include "Autorizacion.h"

void Retiro::Register() {
    ejecutar(sqlf("select * from fretiro(%li, %li, %li, %li, '%s', '%s', '%s', %f, %f, '%s', '%s');", transaccion, cliente,
                  idAuxiliar, contrato, q(cutToWidth(usuario, kUsuario)).c_str(), fecha.textoBD().c_str(),
                  q(cutToWidth(producto, kProducto)).c_str(), importe, importe2,
                  q(cutToWidth(concepto, kConcepto)).c_str(), q(cutToWidth(autorizacion, Autorizacion::kClave)).c_str()),
             "query ");
    gResultado.clear();
}
