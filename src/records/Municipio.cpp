/*
 * Loads municipalities from rows and writes them through paired server functions. The four public
 * writers differ only in the function name they hand to inserta or actualiza, and both of these
 * pass Validate to the shared twin helpers.
 */
#include "Municipio.h"

#include "CatalogoGemelo.h"

void Municipio::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    estado = f.entero();
    nombre = f.texto(kNombre);
    modified = isNew = false;
}

bool Municipio::Validate() const {
    if (estado <= 0) throw ErrorZafre("No ha especificado el Estado");
    if (nombre.empty()) throw ErrorZafre("No ha especificado el Nombre del Municipio");
    return true;
}

void Municipio::inserta(const char* funcion) {
    // funcion goes into the statement as it stands, without q, so it must stay a fixed function
    // name.
    insertarGemelo(*this, [this] { Validate(); },
                   [this, funcion] { return sqlf("select %s(%i, '%s');", funcion, estado, q(nombre).c_str()); }, id);
}

void Municipio::actualiza(const char* funcion) {
    actualizarGemelo(*this, [this] { Validate(); }, [this, funcion] {
        return sqlf("select %s(%i,%i,'%s');", funcion, id, estado, q(nombre).c_str());
    });
}

void Municipio::AddNew() { inserta("imunicipioc"); }
void Municipio::AddNewLocal() { inserta("imunicipio"); }
void Municipio::Update() { actualiza("umunicipioc"); }
void Municipio::UpdateLocal() { actualiza("umunicipio"); }
