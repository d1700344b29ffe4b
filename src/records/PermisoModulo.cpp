/*
 * Stores the module permissions of a user and answers permission checks. The writers send their
 * statement between beginTransaction and commitTransaction, while Check only reads and opens no
 * transaction. Check overwrites serie, modulo and permitido of the record it runs on, so it should
 * not be called on one being edited.
 */
#include "PermisoModulo.h"

std::map<int, PermisoModulo> gMapPermisos;
PermisoModulo gPermisoModulo;

void PermisoModulo::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    serie = f.texto(kSerie);
    modulo = f.entero();
    permitido = f.entero();
    modified = isNew = deleted = false;
}

void PermisoModulo::AddNew() {
    // The guard is isNew, not modified, so an untouched new permission is still written.
    if (!isNew) return;
    if (serie.empty()) throw ErrorZafre("No se ha especificado la Serie.");
    beginTransaction();
    ejecutar(sqlf("select ipermisomodulo('%s', %i, %i);", q(serie).c_str(), modulo, permitido));
    if (gResultado.rows() > 0) id = gResultado.intValue(0, 0);
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}

void PermisoModulo::Update() {
    if (!modified) return;
    if (serie.empty()) throw ErrorZafre("No se ha especificado la Serie.");
    beginTransaction();
    // Only permitido is sent; a changed serie or modulo stays in memory.
    ejecutar(sqlf("select upermisomodulo( %i, %i );", id, permitido));
    gResultado.clear();
    commitTransaction();
    modified = isNew = false;
}

void PermisoModulo::Delete() {
    if (id < 1) return;
    beginTransaction();
    ejecutar(sqlf("SELECT * from dpermisomodulo(%i);", id));
    gResultado.clear();
    commitTransaction();
}

int PermisoModulo::Check(const std::string& s, int m) {
    serie = cutToWidth(s, kSerie);
    modulo = m;
    // Denied is the starting value, so an error or an answer without rows ends as 0.
    permitido = 0;
    try {
        leerSinError(sqlf("select * from fpermisomodulo('%s',%i);", q(serie).c_str(), modulo));
    } catch (const ErrorZafre&) {
        return permitido;   // no connection: refused
    }
    if (gResultado.rows() > 0) permitido = gResultado.intValue(0, 0);
    gResultado.clear();
    return permitido;
}
