/*
 * Loads, checks, saves and deletes a borrower group. Each write runs in a transaction of its own,
 * opened only after the checks have passed, so a refused record never starts one.
 */
#include "Grupo.h"

void Grupo::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    sucursal = f.entero();
    nombre = f.texto(kNombre);
    integrantes = f.entero();
    horaPago = f.texto(kHoraPago);
    modified = isNew = false;
}

// Throws at the first missing value; integrantes is not checked, so a group may be saved with 0.
bool Grupo::Validate() const {
    if (sucursal < 1) throw ErrorZafre("No ha especificado la Sucursal");
    if (nombre.empty()) throw ErrorZafre("No ha especificado el Nombre del Grupo");
    if (horaPago.empty()) throw ErrorZafre("No ha especificado la Hora de Pago");
    return true;
}

void Grupo::AddNew() {
    if (!modified) return;
    Validate();
    beginTransaction();
    ejecutarSinTraza(sqlf("select igrupo(%i, '%s', %i, '%s');", sucursal, q(nombre).c_str(), integrantes,
                          q(horaPago).c_str()));
    // Read before the result is cleared; without a row, id keeps its old value.
    if (gResultado.rows() > 0) id = gResultado.intValue(0, 0);
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}

void Grupo::Update() {
    if (!modified) return;
    Validate();
    beginTransaction();
    ejecutarSinTraza(sqlf("select ugrupo(%i, %i, '%s', %i, '%s');", id, sucursal, q(nombre).c_str(), integrantes,
                          q(horaPago).c_str()));
    gResultado.clear();
    commitTransaction();
    // Reached only after the commit: a statement that throws leaves modified true, so saving again
    // sends the group again.
    modified = isNew = false;
}

// An id of 0 means there is no row to delete. The members and flags stay as they were afterwards.
void Grupo::Delete() {
    if (id == 0) return;
    beginTransaction();
    ejecutarSinTraza(sqlf("SELECT * from dgrupo(%i);", id));
    gResultado.clear();
    commitTransaction();
}

// An id below 1 returns at once and leaves the object unchanged.
void Grupo::Select() {
    if (id < 1) return;
    seleccionarSiHay(*this, [this] { ejecutarSinTraza(sqlf("SELECT * FROM sgrupo(%i);", id)); },
                     [this](int fila) { FromRow(fila); });
}
