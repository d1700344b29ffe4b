/*
 * Both public writers pass through one routine that checks, writes and commits; a null id pointer
 * is what makes it an update, with no new id read back.
 */
#include "CatalogoGemelo.h"

namespace {

bool escribir(Registro& r, const std::function<void()>& validar, const std::function<std::string()>& sql, int* id) {
    if (!r.modified) return false;
    validar();
    beginTransaction();
    ejecutar(sql());
    if (id && gResultado.rows() > 0) *id = gResultado.intValue(0, 0);
    gResultado.clear();
    commitTransaction();
    // Lowered only after the commit, so a record whose writing throws stays marked as changed.
    r.modified = false;
    r.isNew = false;
    return true;
}

}  // namespace

bool insertarGemelo(Registro& r, const std::function<void()>& validar, const std::function<std::string()>& sql, int& id) {
    return escribir(r, validar, sql, &id);
}

bool actualizarGemelo(Registro& r, const std::function<void()>& validar, const std::function<std::string()>& sql) {
    return escribir(r, validar, sql, nullptr);
}
