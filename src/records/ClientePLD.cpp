/*
 * Reads and writes the risk level assigned to a client; both writers skip an unmodified record,
 * check it, and send one statement inside a transaction.
 */
#include "ClientePLD.h"

void ClientePLD::FromRow(int) {
    LectorFila f(0);
    id = f.entero();
    cliente = f.entero();
    nivelRiesgo = f.entero();
    modified = isNew = false;
}

// Runs before the transaction opens, so a refused record sends nothing.
void ClientePLD::verifica() const {
    if (cliente <= 0) throw ErrorZafre("No ha especificado la clave");
    if (nivelRiesgo <= 0) throw ErrorZafre("No ha especificado el nivel de riesgo");
}

// The risk-level statements are traced without the "query " prefix.
void ClientePLD::AddNew() {
    if (!modified) return;
    verifica();
    beginTransaction();
    ejecutar(sqlf("select iclientepld(%li, %i);", static_cast<long>(cliente), nivelRiesgo));
    // The new id has to be taken before the result is cleared.
    if (gResultado.rows() > 0) id = gResultado.intValue(0, 0);
    gResultado.clear();
    commitTransaction();
    // Reached only after the commit; an exception leaves the flags up and the record can be saved
    // again.
    modified = isNew = false;
}

void ClientePLD::Update() {
    if (!modified) return;
    verifica();
    beginTransaction();
    ejecutar(sqlf("select uclientepld(%li, %li, %i);", static_cast<long>(id), static_cast<long>(cliente),
                  nivelRiesgo));
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}

void ClientePLD::Select() {
    // Without a valid id no query is sent and the record stays as it was.
    if (id < 1) return;
    seleccionarSiHay(*this, [this] { ejecutar(sqlf("SELECT * FROM sclientepld(%li);", static_cast<long>(id))); },
                     [this](int fila) { FromRow(fila); });
}
