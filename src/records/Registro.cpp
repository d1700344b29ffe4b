/*
 * Holds the steps shared by the record classes: comparing before assigning, reading columns, and
 * running each write or select in a fixed order. Callers pass callbacks, which the helpers invoke
 * only once their guards have passed. gResultado links the steps, so a helper takes what it needs
 * from it and clears it before the children send their own statements.
 */
#include "Registro.h"

#include <cstdlib>

bool cambiaTexto(std::string& miembro, const std::string& valor, size_t ancho) {
    // Cutting comes before comparing: with width 4, "ABCDE" over a stored "ABCD" is no change.
    std::string cortado = cutToWidth(valor, ancho);
    if (miembro == cortado) return false;
    miembro = std::move(cortado);
    return true;
}

bool cambiaFecha(Fecha& miembro, const Fecha& valor) {
    if (miembro.IsValid() && valor.IsValid() && miembro == valor) return false;
    miembro = valor;
    return true;
}

// atoi stops at the first character that does not fit, so "12.5" gives 12 and "abc" gives 0.
int LectorFila::entero() { return std::atoi(siguiente().c_str()); }
long long LectorFila::largo() { return std::atoll(siguiente().c_str()); }
// Texts such as "t" or "true" read as false.
bool LectorFila::si() { return siguiente() == "1"; }
std::string LectorFila::texto(size_t ancho) { return cutToWidth(siguiente(), ancho); }
double LectorFila::dinero() { return parseMoney(siguiente()); }
double LectorFila::real() { return std::atof(siguiente().c_str()); }
Fecha LectorFila::fecha() { return Fecha::Parse(siguiente()); }

Resultado& leerSinError(const std::string& sql, const char* prefijo) {
    try {
        return ejecutar(sql, prefijo);
    } catch (const ErrorZafre&) {
        // Without this, rows still held from an earlier statement could pass for an answer.
        gResultado.clear();
        return gResultado;
    }
}

bool insertarRegistro(Registro& r, const std::function<void()>& validar, const std::function<std::string()>& sql,
                      int* id, const std::function<void()>& hijos) {
    if (!r.modified) return false;
    if (validar) validar();
    beginTransaction();
    ejecutar(sql(), "query ");
    // Stored before the child callback, which needs the new id; with no row the id stays as it
    // was.
    if (id && gResultado.rows() > 0) *id = gResultado.intValue(0, 0);
    gResultado.clear();
    if (hijos) hijos();
    commitTransaction();
    // Cleared only after the commit, so an earlier throw leaves the record marked for writing.
    r.modified = false;
    r.isNew = false;
    return true;
}

bool actualizarRegistro(Registro& r, const std::function<void()>& validar, const std::function<std::string()>& sql,
                        const std::function<void()>& hijos) {
    if (!r.modified) return false;
    if (validar) validar();
    beginTransaction();
    ejecutar(sql(), "query ");
    gResultado.clear();
    if (hijos) hijos();
    commitTransaction();
    r.modified = false;
    r.isNew = false;
    return true;
}

bool borrarRegistro(int id, const std::function<std::string()>& sql) {
    if (id == 0) return false;
    beginTransaction();
    ejecutar(sql(), "query ");
    gResultado.clear();
    commitTransaction();
    return true;
}

bool seleccionarSiHay(Registro& r, const std::function<void()>& leer, const std::function<void(int)>& fromRow,
                      const std::function<void()>& hijos, bool sinFilaEsNuevo) {
    leer();
    if (gResultado.rows() == 0) {
        gResultado.clear();
        // Only isNew changes here; modified keeps its value.
        if (sinFilaEsNuevo) r.isNew = true;
        return false;
    }
    fromRow(0);
    gResultado.clear();
    r.modified = false;
    r.isNew = false;
    if (hijos) hijos();
    return true;
}

bool seleccionarPor(Registro& r, const std::string& sql, const std::function<void(int)>& fromRow,
                    const std::function<void()>& hijos) {
    return seleccionarSiHay(r, [&sql] { ejecutar(sql, "query "); }, fromRow, hijos);
}

bool seleccionarRegistro(Registro& r, int id, const std::function<std::string()>& sql,
                         const std::function<void(int)>& fromRow, const std::function<void()>& hijos) {
    // sql is called only past this check, so no statement is built for a record without an id.
    if (id < 1) return false;
    return seleccionarPor(r, sql(), fromRow, hijos);
}
