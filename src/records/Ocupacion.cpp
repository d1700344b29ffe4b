/*
 * Fills an occupation from a result row, column by column.
 */
#include "Ocupacion.h"

void Ocupacion::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    persona = f.entero();
    nivelRiesgo = f.entero();
    nombre = f.texto(kNombre);
    modified = isNew = false;
}
