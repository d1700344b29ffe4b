/*
 * Fills a formula from nine consecutive columns; valores takes columns 3 to 7, counted from 0.
 */
#include "Formula.h"

void Formula::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    nombre = f.texto(kNombre);
    texto = f.texto(kTexto);
    for (double& v : valores) v = f.real();
    tipo = f.entero();
    modified = isNew = false;
}
