/*
 * Loads and saves a client's membership of a group. Both writes do nothing unless modified is set,
 * and each uses its own transaction, so it is not part of the group's save.
 */
#include "Integrante.h"

#include "Grupo.h"

void Integrante::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    cliente = f.entero();
    grupo = f.entero();
    numero = f.entero();
    activo = f.si();
    modified = isNew = false;
}

void Integrante::AddNew() {
    if (!modified) return;
    beginTransaction();
    // activo travels as 1 or 0 to fit the integer placeholder.
    ejecutarSinTraza(sqlf("select iintegrante(%li, %i, %i, %i);", static_cast<long>(cliente), grupo, numero,
                          activo ? 1 : 0));
    // The new id must be taken before the result is cleared.
    if (gResultado.rows() > 0) id = gResultado.intValue(0, 0);
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}

void Integrante::Update() {
    if (!modified) return;
    beginTransaction();
    ejecutarSinTraza(sqlf("select uintegrante(%li, %li, %i, %i, %i);", static_cast<long>(id),
                          static_cast<long>(cliente), grupo, numero, activo ? 1 : 0));
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}
