/*
 * Loads, checks, saves and deletes a branch's non-working day. The record helpers run the
 * operations; the lambdas here give them the checks, the statement and the row reader.
 */
#include "Inhabil.h"

// The constructor relies on this to give id and sucursal their first values.
void Inhabil::Clear() {
    id = 0;
    sucursal = 0;
    fecha = Fecha(1900, 1, 1);
    concepto.clear();
    modified = false;
    isNew = false;  // a cleared day is not new: the editor marks a new one itself
}

// Takes the columns in the order id, branch, date, concept.
void Inhabil::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    sucursal = f.entero();
    fecha = f.fecha();
    concepto = f.texto(kConcepto);
    modified = isNew = false;
}

// Only the branch and the concept are required; fecha is not checked, so the cleared date
// 1900-01-01 passes.
bool Inhabil::Validate() const {
    if (sucursal < 1) throw ErrorZafre("No ha especificado la Sucursal");
    if (concepto.empty()) throw ErrorZafre("No ha especificado el Concepto");
    return true;
}

void Inhabil::AddNew() {
    insertarRegistro(*this, [this] { Validate(); },
                     [this] { return sqlf("select iinhabil(%i,'%s','%s');", sucursal, fecha.textoBD().c_str(),
                                          q(concepto).c_str()); },
                     &id);
}

void Inhabil::Update() {
    actualizarRegistro(*this, [this] { Validate(); }, [this] {
        // The id goes first to pick the row; the rest follows the insert's order.
        return sqlf("select uinhabil(%i, %i, '%s', '%s');", id, sucursal, fecha.textoBD().c_str(), q(concepto).c_str());
    });
}

void Inhabil::Delete() {
    borrarRegistro(id, [this] { return sqlf("SELECT * from dinhabil(%i);", id); });
}

void Inhabil::Select() {
    seleccionarRegistro(*this, id, [this] { return sqlf("SELECT * FROM sinhabil(%i);", id); },
                        [this](int fila) { FromRow(fila); });
}
