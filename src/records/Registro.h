// What every record class shares: its flags, the setter rule, reading a row of the last result,
// and the writers (insert, update, delete, select, child lists) run through the transaction
// bracket. A record class states only its columns, its statements and what differs.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "Sesion.h"
#include "Valores.h"

// Flags of every record.
struct Registro {
    bool modified = false;
    bool isNew = true;
};

// Flags of a record kept in a child list: removed entries are deleted when the parent is saved.
struct RegistroHijo : Registro {
    bool deleted = false;
};

// The setter rule: assign and report a change only when the value differs. Texts are cut to the
// member's width and never written past it.
bool cambiaTexto(std::string& miembro, const std::string& valor, size_t ancho);
// Dates: no change when both are valid and equal; any other assignment is a change.
bool cambiaFecha(Fecha& miembro, const Fecha& valor);
template <class T>
bool cambiaValor(T& miembro, T valor) {
    if (miembro == valor) return false;
    miembro = valor;
    return true;
}

// Reads one row of gResultado column by column, in member order.
class LectorFila {
public:
    explicit LectorFila(int fila, const Resultado& r = gResultado) : r_(r), fila_(fila) {}
    int entero();                       // C decimal conversion; empty gives 0
    long long largo();
    bool si();                          // true exactly for "1"
    std::string texto(size_t ancho);    // cut to the member's width
    double dinero();                    // money parser: commas removed, rounded to cents
    double real();                      // full precision (quantities that are not money)
    Fecha fecha();                      // date parser
    void salta(int n = 1) { col_ += n; }
    int columna() const { return col_; }
private:
    std::string siguiente() { return r_.value(fila_, col_++); }
    const Resultado& r_;
    int fila_;
    int col_ = 0;
};

// A read whose result status is not tested: a failed statement leaves gResultado without rows.
// For the reads whose callers rely on "no row" (permission checks, lookups done while a dialog
// is built) rather than on an error.
Resultado& leerSinError(const std::string& sql, const char* prefijo = "");

// An ISO-8859-1 text escaped for a statement literal.
inline std::string q(const std::string& texto) { return esc(texto); }

// Insert: nothing unless modified; validate; bracket; "query "-traced statement; new id from
// row 0 column 0 (when `id` is given); children; commit; flags cleared.
// Returns false when nothing was sent.
bool insertarRegistro(Registro& r, const std::function<void()>& validar, const std::function<std::string()>& sql,
                      int* id, const std::function<void()>& hijos = nullptr);
// Update: the same steps, nothing read back.
bool actualizarRegistro(Registro& r, const std::function<void()>& validar, const std::function<std::string()>& sql,
                        const std::function<void()>& hijos = nullptr);
// Delete: nothing when `id` is 0; flags are left as they are.
bool borrarRegistro(int id, const std::function<std::string()>& sql);
// Select: nothing when `id` < 1; no row marks the record new and leaves its members;
// otherwise fromRow(0), flags cleared, then the children reloaded.
bool seleccionarRegistro(Registro& r, int id, const std::function<std::string()>& sql,
                         const std::function<void(int)>& fromRow, const std::function<void()>& hijos = nullptr);
// A select that may find nothing, without throwing for it: `leer` sends the statement the way
// the record always has (ejecutar, leerSinError or ejecutarSinTraza, with its trace) and leaves the
// result in gResultado. With a row: fromRow(0), the result cleared, the flags cleared (the record
// is what the server holds), then `hijos`; returns true. Without one: the result cleared, the
// record marked new (unless `sinFilaEsNuevo` is false) and its members left as they were; returns
// false. A statement that `leer` lets throw still throws.
bool seleccionarSiHay(Registro& r, const std::function<void()>& leer, const std::function<void(int)>& fromRow,
                      const std::function<void()>& hijos = nullptr, bool sinFilaEsNuevo = true);
// A select by any other key: runs the statement ("query "-traced; a refused one throws) and loads
// row 0 when there is one, as seleccionarSiHay.
bool seleccionarPor(Registro& r, const std::string& sql, const std::function<void(int)>& fromRow,
                    const std::function<void()>& hijos = nullptr);

// Child lists: one process-wide ordered map per child kind, keyed 0, 1, 2… in row order.
template <class H>
using ListaHijos = std::map<int, H>;

// Parent inserted: every entry not deleted gets the parent's id and is inserted; the map then
// holds the new ids and cleared flags. Deleted entries are skipped.
template <class H>
void insertarHijos(ListaHijos<H>& lista, int idPadre, int H::*padre) {
    for (auto& par : lista) {
        if (par.second.deleted) continue;
        H copia = par.second;
        if (copia.*padre != idPadre) {
            copia.*padre = idPadre;
            copia.modified = true;
        }
        copia.AddNew();
        par.second = copia;
    }
}

// Parent updated: each entry written by its flags, in key order.
template <class H>
void actualizarHijos(ListaHijos<H>& lista, int idPadre, int H::*padre) {
    for (auto& par : lista) {
        H copia = par.second;
        if (copia.*padre != idPadre) {
            copia.*padre = idPadre;
            copia.modified = true;
        }
        if (copia.deleted) {
            if (!copia.isNew) copia.Delete();
        } else if (copia.isNew) {
            copia.AddNew();
        } else {
            copia.Update();
        }
        par.second = copia;
    }
}

// Reloads a child list from its select function (traced without the prefix).
template <class H>
void recargarHijos(ListaHijos<H>& lista, int idPadre, const std::string& sql) {
    lista.clear();
    if (idPadre == 0) return;
    ejecutar(sql);
    for (int i = 0; i < gResultado.rows(); ++i) {
        H h;
        h.FromRow(i);
        lista[i] = h;
    }
    gResultado.clear();
}
