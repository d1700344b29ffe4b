/*
 * Fills a module from a result row, reading columns in order.
 */
#include "Modulo.h"

void Modulo::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    departamento = f.entero();
    nombre = f.texto(kNombre);
    menu = f.entero();
    modified = isNew = false;
}
