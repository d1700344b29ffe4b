/*
 * Keeps the chart of accounts record: reads it from a row, checks it and writes it. The four
 * public writers differ only in the server function they name and in whether they end the record's
 * new state, and all pass through escribir. Results travel in the shared gResultado, which is
 * cleared before each commit.
 */
#include "Catalogo.h"

std::map<std::string, Catalogo> gMapCatalogo;
int gNumCatalogo = 0;

namespace {
// A text padded with blanks or cut to exactly `ancho` characters, before it is escaped (cutting
// an escaped text could split a doubled quote).
std::string ajustado(const std::string& texto, int ancho) { return sqlf("%-*.*s", ancho, ancho, texto.c_str()); }
}  // namespace

void Catalogo::Clear() {
    cuenta.clear();
    cuentaPadre = kNinguna;
    nombre.clear();
    // -1 marks a choice not yet made. Validate refuses values below 0, so 0 counts as a real
    // choice.
    rubro = naturaleza = afectable = -1;
    columna6 = 0;
    columna7 = 1;
    modified = false;
    isNew = true;
}

void Catalogo::FromRow(int fila) {
    // Fields are read by position; keep this order in step with the columns of the select
    // functions.
    LectorFila f(fila);
    cuenta = f.texto(kCuenta);
    cuentaPadre = f.texto(kCuenta);
    nombre = f.texto(kNombre);
    rubro = f.entero();
    naturaleza = f.entero();
    afectable = f.entero();
    columna6 = f.entero();
    columna7 = f.entero();
    modified = isNew = false;
}

bool Catalogo::Validate() const {
    if (cuenta.empty()) throw ErrorZafre("No ha especificado la cuenta.");
    if (nombre.empty()) throw ErrorZafre("No ha especificado el nombre de la cuenta");
    if (rubro < 0) throw ErrorZafre("No ha especificado el rubro de la cuenta");
    if (naturaleza < 0) throw ErrorZafre("No ha especificado la naturaleza de la cuenta");
    if (afectable < 0) throw ErrorZafre("No ha especificado si es afectable, acumulable ..");
    return true;
}

// The four writers share their arguments; none is traced with "query " and none reads a row back.
void Catalogo::escribir(const char* funcion, bool alta) {
    if (!modified) return;
    // Comes before the transaction is opened, so a refused record sends nothing.
    Validate();
    beginTransaction();
    // funcion enters the statement unescaped; the callers below pass fixed names.
    ejecutar(sqlf("select * from %s('%s','%s','%s',%i,%i,%i,%i,%i,CURRENT_DATE);", funcion,
                  q(ajustado(cuenta, 40)).c_str(), q(ajustado(cuentaPadre, 40)).c_str(),
                  q(ajustado(nombre, 100)).c_str(), rubro, naturaleza, afectable, columna6, columna7));
    gResultado.clear();
    commitTransaction();
    modified = false;
    // Only an insertion ends the new state; an update leaves isNew as it was.
    if (alta) isNew = false;
}

void Catalogo::AddNew() { escribir("icatalogoc", true); }
void Catalogo::AddNewLocal() { escribir("icatalogo", true); }
void Catalogo::Update() { escribir("ucatalogoc", false); }
void Catalogo::UpdateLocal() { escribir("ucatalogo", false); }

void Catalogo::Delete(const std::string& numero) {
    if (numero.empty()) return;
    beginTransaction();
    ejecutar(sqlf("select * from dcatalogoc('%s');", q(numero).c_str()));
    gResultado.clear();
    commitTransaction();
}

void Catalogo::Select() {
    if (cuenta.empty()) return;
    // FromRow overwrites the fields and clears modified, so unsaved edits are lost when a row is
    // read.
    seleccionarPor(*this, sqlf("SELECT * FROM scatalogo('%s');", q(cuenta).c_str()), [this](int fila) { FromRow(fila); });
}
