/*
 * Moves branch records between memory and the server, and draws cash-desk folios. FromRow turns a
 * result row into fields, Validate refuses incomplete records, and the writing methods hand shared
 * helpers a lambda that builds the SQL. Query results pass through the shared gResultado, so a
 * value has to be taken from it before the next query. The field order is repeated in FromRow,
 * AddNew and Update: a new column has to be added to each of them, and to the assignment and Clear
 * as well.
 */
#include "Sucursal.h"

#include <cstdlib>

// The copy constructor also runs through here, so a field missing from this list would be missing
// from copies too. ultimaTransaccion is left out: a copy-constructed branch starts with 0 from the
// member initializer, while an assigned one keeps the folio it had.
Sucursal& Sucursal::operator=(const Sucursal& o) {
    if (this == &o) return *this;
    id = o.id;
    estado = o.estado;
    municipio = o.municipio;
    colonia = o.colonia;
    region = o.region;
    nombre = o.nombre;
    host = o.host;
    baseDatos = o.baseDatos;
    esquema = o.esquema;
    calle = o.calle;
    noExterior = o.noExterior;
    noInterior = o.noInterior;
    cp = o.cp;
    razonSocial = o.razonSocial;
    rfc = o.rfc;
    gerente = o.gerente;
    contador = o.contador;
    homoclave = o.homoclave;
    nivelOperaciones = o.nivelOperaciones;
    nivelPrudencial = o.nivelPrudencial;
    tasaISR = o.tasaISR;
    tasaIVA = o.tasaIVA;
    tasaIDE = o.tasaIDE;
    exentoISR = o.exentoISR;
    exentoIDE = o.exentoIDE;
    parteSocial = o.parteSocial;
    leyendaRecibo = o.leyendaRecibo;
    retiroMaximo = o.retiroMaximo;
    modified = o.modified;
    isNew = o.isNew;
    return *this;
}

// The constructor relies on this to give the numeric fields their first values, since all but
// ultimaTransaccion have no initializer in the class.
void Sucursal::Clear() {
    id = estado = municipio = colonia = region = 0;
    nombre.clear();
    host.clear();
    baseDatos.clear();
    esquema.clear();
    calle.clear();
    noExterior.clear();
    noInterior.clear();
    cp = 0;
    razonSocial.clear();
    rfc.clear();
    gerente.clear();
    contador.clear();
    homoclave.clear();
    nivelOperaciones = nivelPrudencial = 0;
    tasaISR = tasaIVA = tasaIDE = exentoISR = exentoIDE = parteSocial = retiroMaximo = 0.0;
    leyendaRecibo.clear();
    modified = false;
    isNew = false;
}

// Columns are taken strictly in sequence, so position alone ties a column to its field. Dropping
// or moving one read shifts those after it; counting from 0 and including the skipped columns,
// retiroMaximo is column 31.
void Sucursal::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    estado = f.entero();
    municipio = f.entero();
    colonia = f.entero();
    region = f.entero();
    nombre = f.texto(kNombre);
    host = f.texto(kHost);
    baseDatos = f.texto(kBaseDatos);
    esquema = f.texto(kEsquema);
    calle = f.texto(kCalle);
    noExterior = f.texto(kNoExterior);
    noInterior = f.texto(kNoInterior);
    cp = static_cast<long>(f.largo());
    razonSocial = f.texto(kRazonSocial);
    rfc = f.texto(kRfc);
    gerente = f.texto(kGerente);
    contador = f.texto(kContador);
    homoclave = f.texto(kHomoclave);
    nivelOperaciones = f.entero();
    nivelPrudencial = f.entero();
    tasaISR = f.real();   // rates keep every decimal
    tasaIVA = f.real();
    tasaIDE = f.real();
    exentoISR = f.dinero();
    exentoIDE = f.dinero();
    f.salta();            // 25: the key
    parteSocial = f.dinero();
    leyendaRecibo = f.texto(kLeyendaRecibo);
    f.salta(3);           // 28 to 30: status, last folio, date of registration
    retiroMaximo = f.dinero();
    modified = isNew = false;
}

// Throws at the first missing field, so it returns true or not at all. A branch without estado and
// nombre is reported only for the estado. Region, interior number, postal code, levels, rates and
// amounts are not checked and may stay 0 or empty.
bool Sucursal::Validate() const {
    if (estado <= 0) throw ErrorZafre("No ha especificado el Estado");
    if (municipio <= 0) throw ErrorZafre("No ha especificado el Municipio");
    if (colonia <= 0) throw ErrorZafre("No ha especificado la Colonia");
    if (nombre.empty()) throw ErrorZafre("No ha especificado el nombre del Sucursal");
    if (host.empty()) throw ErrorZafre("No ha especificado el Host");
    if (baseDatos.empty()) throw ErrorZafre("No ha especificado el nombre de la Base de Datos");
    if (esquema.empty()) throw ErrorZafre("No ha especificado el Esquema");
    if (calle.empty()) throw ErrorZafre("No ha especificado la Calle");
    if (noExterior.empty()) throw ErrorZafre("No ha especificado el No. Exterior");
    if (razonSocial.empty()) throw ErrorZafre("No ha especificado la Razon Social");
    if (rfc.empty()) throw ErrorZafre("No ha especificado el RFC");
    if (gerente.empty()) throw ErrorZafre("No ha especificado el Nombre del Gerente");
    if (contador.empty()) throw ErrorZafre("No ha especificado el Nombre del Contador");
    if (homoclave.empty()) throw ErrorZafre("No ha especificado la Homoclave");
    return true;
}

void Sucursal::AddNew() {
    insertarRegistro(*this, [this] { Validate(); }, [this] {
        // Placeholders and arguments must agree in number, order and type: cp is the one long and
        // takes %li, the other whole numbers are int and take %i. The id is not sent; the helper
        // gets its address instead.
        return sqlf("select isucursalc(%i, %i, %i, %i, '%s', '%s', '%s', '%s', '%s', '%s', '%s', %li,'%s', '%s', "
                    "'%s', '%s', '%s', %i, %i, %f, %f, %f, %f, %f,%f,'%s', %f);",
                    estado, municipio, colonia, region, q(nombre).c_str(), q(host).c_str(), q(baseDatos).c_str(),
                    q(esquema).c_str(), q(calle).c_str(), q(noExterior).c_str(), q(noInterior).c_str(), cp,
                    q(razonSocial).c_str(), q(rfc).c_str(), q(gerente).c_str(), q(contador).c_str(),
                    q(homoclave).c_str(), nivelOperaciones, nivelPrudencial, tasaISR, tasaIVA, tasaIDE, exentoISR,
                    exentoIDE, parteSocial, q(leyendaRecibo).c_str(), retiroMaximo);
    }, &id);
}

void Sucursal::Update() {
    actualizarRegistro(*this, [this] { Validate(); }, [this] {
        // The same values as in AddNew with the id in front, hence five %i before the first text
        // instead of four.
        return sqlf("select * from usucursalc(%i, %i, %i, %i, %i, '%s', '%s', '%s', '%s', '%s', '%s', '%s', %li, "
                    "'%s', '%s', '%s', '%s', '%s', %i, %i, %f, %f, %f, %f, %f, %f, '%s', %f);",
                    id, estado, municipio, colonia, region, q(nombre).c_str(), q(host).c_str(),
                    q(baseDatos).c_str(), q(esquema).c_str(), q(calle).c_str(), q(noExterior).c_str(),
                    q(noInterior).c_str(), cp, q(razonSocial).c_str(), q(rfc).c_str(), q(gerente).c_str(),
                    q(contador).c_str(), q(homoclave).c_str(), nivelOperaciones, nivelPrudencial, tasaISR, tasaIVA,
                    tasaIDE, exentoISR, exentoIDE, parteSocial, q(leyendaRecibo).c_str(), retiroMaximo);
    });
}

void Sucursal::Delete() {
    borrarRegistro(id, [this] { return sqlf("SELECT * from dsucursalc(%i);", id); });
}

void Sucursal::Select() {
    // A record without a valid id returns before any query and keeps its contents, and the caller
    // gets no sign of it.
    if (id < 1) return;
    seleccionarSiHay(*this, [this] { leerSinError(sqlf("SELECT * FROM ssucursal(%i);", id), "query "); },
                     [this](int fila) { FromRow(fila); });
}

// Calls the same server function as Select, with a quoted text in place of the number. The key is
// not kept in the record, because FromRow skips its column.
void Sucursal::SelectByClave(const std::string& clave) {
    // An unknown key leaves the record as it was, flags included.
    seleccionarSiHay(*this, [&clave] { leerSinError(sqlf("SELECT * FROM ssucursal('%s');", q(clave).c_str()), "query "); },
                     [this](int fila) { FromRow(fila); }, nullptr, false);
}

int Sucursal::NextTransaccion() {
    // Reset first, so that a refusal or an early return leaves 0 here and not the folio of an
    // earlier call.
    ultimaTransaccion = 0;
    // Has to come before the bracket opens, or this return would leave it open.
    if (id <= 0) return 0;
    beginTransaction();
    // A folio that cannot be drawn is an error, not folio 0: the bracket stays open for the
    // caller's rollback, as with every writer.
    ejecutar(sqlf("SELECT * FROM utransaccionid(%i);", id), "query ");
    // The folio arrives as text: "1057" becomes 1057. With no row the 0 set above stays and is
    // returned.
    if (gResultado.rows() > 0) ultimaTransaccion = static_cast<int>(std::atol(gResultado.value(0, 0).c_str()));
    gResultado.clear();
    commitTransaction();
    return ultimaTransaccion;
}
