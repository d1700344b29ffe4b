/*
 * Fills a locality from six consecutive columns, cutting clave and nombre to their widths.
 */
#include "Localidad.h"

void Localidad::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    estado = f.entero();
    municipio = f.entero();
    clave = f.texto(kClave);
    nombre = f.texto(kNombre);
    ambito = f.entero();
    modified = isNew = false;
}
