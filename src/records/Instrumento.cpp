/*
 * Fills an instrument from three consecutive columns: id, name and face value.
 */
#include "Instrumento.h"

void Instrumento::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    nombre = f.texto(kNombre);
    importe = f.dinero();
    modified = isNew = false;
}
