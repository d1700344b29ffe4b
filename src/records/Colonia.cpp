/*
 * Reads, checks and saves one colonia row. The public saves differ only in the server function
 * they name: inserta and actualiza build the statement around that name and hand it, with
 * Validate, to the catalogue-twin helpers.
 */
#include "Colonia.h"

#include "CatalogoGemelo.h"

// Each read takes the next column, so the order here must match the query's.
void Colonia::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    tipo = f.entero();
    municipio = f.entero();
    nombre = f.texto(kNombre);
    cp = f.entero();
    modified = isNew = false;
}

// The first failed check throws, so false is never returned; tipo is not checked.
bool Colonia::Validate() const {
    if (municipio <= 0) throw ErrorZafre("No ha especificado el Municipio");
    if (cp <= 0) throw ErrorZafre("No ha especificado el C.P.");
    if (nombre.empty()) throw ErrorZafre("No ha especificado el Nombre de la Colonia");
    return true;
}

// The name goes into the statement unquoted, so pass a literal.
void Colonia::inserta(const char* funcion) {
    insertarGemelo(*this, [this] { Validate(); },
                   [this, funcion] {
                       return sqlf("select %s(%i, %i, '%s', %i);", funcion, tipo, municipio, q(nombre).c_str(), cp);
                   },
                   id);
}

void Colonia::actualiza(const char* funcion) {
    actualizarGemelo(*this, [this] { Validate(); }, [this, funcion] {
        return sqlf("select %s(%i,%i, %i, '%s', %i);", funcion, id, tipo, municipio, q(nombre).c_str(), cp);
    });
}

void Colonia::AddNew() { inserta("icoloniac"); }
void Colonia::AddNewLocal() { inserta("icolonia"); }
void Colonia::Update() { actualiza("ucoloniac"); }
void Colonia::UpdateLocal() { actualiza("ucolonia"); }
