/*
 * Maps a company between its table row and the members, and saves, deletes or reloads it. The
 * shared record helpers run each operation; the methods here supply the validation, the statement
 * text and the row reader as lambdas. The column order in FromRow and the argument orders in
 * AddNew and Update must each match the server's.
 */
#include "Empresa.h"

// Reads columns in sequence and cuts each text to its width. The flags drop because the object now
// equals its row.
void Empresa::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    estado = f.entero();
    municipio = f.entero();
    colonia = f.entero();
    nombre = f.texto(kNombre);
    calle = f.texto(kCalle);
    noExterior = f.texto(kNumero);
    noInterior = f.texto(kNumero);
    entreCalles = f.texto(kEntreCalles);
    referencia = f.texto(kReferencia);
    cp = f.entero();
    modified = isNew = false;
}

// Stops at the first missing value and throws its message. noInterior, entreCalles, referencia and
// cp may stay empty or 0.
bool Empresa::Validate() const {
    if (estado <= 0) throw ErrorZafre("No ha especificado el Estado");
    if (municipio <= 0) throw ErrorZafre("No ha especificado el Municipio");
    if (colonia <= 0) throw ErrorZafre("No ha especificado la Colonia");
    if (nombre.empty()) throw ErrorZafre("No ha especificado el nombre del Empresa");
    if (calle.empty()) throw ErrorZafre("No ha especificado la Calle");
    if (noExterior.empty()) throw ErrorZafre("No ha especificado el No. Exterior");
    return true;
}

void Empresa::AddNew() {
    insertarRegistro(*this, [this] { Validate(); },
                     [this] {
                         // The casts to long match the %li conversions; an int passed there would
                         // be undefined behaviour where the two sizes differ.
                         return sqlf("select iempresa(%i, %i, %li, '%s', '%s', '%s', '%s', '%s', '%s', %li);", estado,
                                     municipio, static_cast<long>(colonia), q(nombre).c_str(), q(calle).c_str(),
                                     q(noExterior).c_str(), q(noInterior).c_str(), q(entreCalles).c_str(),
                                     q(referencia).c_str(), static_cast<long>(cp));
                     },
                     &id);
}

void Empresa::Update() {
    actualizarRegistro(*this, [this] { Validate(); }, [this] {
        // Same values as the insert, with id in front to pick the row.
        return sqlf("select uempresa(%i, %i, %i, %li, '%s', '%s', '%s', '%s', '%s', '%s',  %li);", id, estado, municipio,
                    static_cast<long>(colonia), q(nombre).c_str(), q(calle).c_str(), q(noExterior).c_str(),
                    q(noInterior).c_str(), q(entreCalles).c_str(), q(referencia).c_str(), static_cast<long>(cp));
    });
}

void Empresa::Delete() {
    borrarRegistro(id, [this] { return sqlf("SELECT * from dempresa(%i);", id); });
}

void Empresa::Select() {
    seleccionarRegistro(*this, id, [this] { return sqlf("SELECT * FROM sempresa(%i);", id); },
                        [this](int fila) { FromRow(fila); });
}
