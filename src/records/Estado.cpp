/*
 * Fills a state from three consecutive columns: id, clave and nombre.
 */
#include "Estado.h"

void Estado::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    clave = f.texto(kClave);
    nombre = f.texto(kNombre);
    modified = isNew = false;
}
