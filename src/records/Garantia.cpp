/*
 * Loads, checks and saves one collateral entry of a loan. FromRow addresses columns by number,
 * while valores lists the values in the different order the server functions take. AddNew and
 * Update share that list and add only the start of the statement.
 */
#include "Garantia.h"

// Also the constructor's initialiser: the numeric members have none of their own, so a new one
// must be added here.
void Garantia::Clear() {
    garantiaid = prestamoid = tipo = contrato = columna10 = columna4 = tipoAuto = modeloAuto = 0;
    valorComercial = valorEBC = 0;
    for (std::string* t : {&nombrePropietario, &ubicacion, &noTomo, &noRegistro, &marcaAuto, &noSerie, &noMotor,
                           &noPoliza})
        t->clear();
    fechaAvaluo = ultimoAvaluo = Fecha(1900, 1, 1);
    modified = deleted = false;
    isNew = true;
}

// Explicit column numbers are used because the row order is not the member order: noPoliza is
// column 16, while noMotor comes after both dates.
void Garantia::FromRow(int fila) {
    const Resultado& r = gResultado;
    auto texto = [&](int c, size_t ancho) { return cutToWidth(r.value(fila, c), ancho); };
    garantiaid = r.intValue(fila, 0);
    prestamoid = r.intValue(fila, 1);
    tipo = r.intValue(fila, 2);
    contrato = r.intValue(fila, 3);
    columna4 = r.intValue(fila, 4);
    nombrePropietario = texto(5, kNombrePropietario);
    ubicacion = texto(6, kUbicacion);
    noTomo = texto(7, kTomo);
    noRegistro = texto(8, kRegistro);
    valorComercial = parseMoney(r.value(fila, 9));
    columna10 = r.intValue(fila, 10);
    marcaAuto = texto(11, kMarca);
    tipoAuto = r.intValue(fila, 12);
    modeloAuto = r.intValue(fila, 13);
    valorEBC = parseMoney(r.value(fila, 14));
    noSerie = texto(15, kSerie);
    noPoliza = texto(16, kSerie);
    fechaAvaluo = Fecha::Parse(r.value(fila, 17));
    ultimoAvaluo = Fecha::Parse(r.value(fila, 18));
    noMotor = texto(kColumnaNoMotor, kSerie);
    modified = isNew = deleted = false;
}

// The loan's id must be in prestamoid before saving, so the loan itself has to be stored first.
bool Garantia::Validate() const {
    if (prestamoid <= 0) throw ErrorZafre("No ha especificado el prestamo");
    if (tipo <= 0) throw ErrorZafre("No ha especificado el tipo de garantia");
    return true;
}

// Returns the tail of a call, closing parenthesis included, so a caller supplies everything up to
// its first value. noMotor goes between noSerie and noPoliza here, unlike in the row.
std::string Garantia::valores() const {
    return sqlf("%li, %i, %li, %i, '%s', '%s', '%s', '%s', %f, %i, '%s', %i, %i, %f, '%s', '%s', '%s', '%s', '%s' );",
                static_cast<long>(prestamoid), tipo, static_cast<long>(contrato), columna10,
                q(nombrePropietario).c_str(), q(ubicacion).c_str(), q(noTomo).c_str(), q(noRegistro).c_str(),
                valorComercial, columna4, q(marcaAuto).c_str(), tipoAuto, modeloAuto, valorEBC, q(noSerie).c_str(),
                q(noMotor).c_str(), q(noPoliza).c_str(), fechaAvaluo.textoBD().c_str(),
                ultimoAvaluo.textoBD().c_str());
}

void Garantia::AddNew() {
    insertarRegistro(*this, [this] { Validate(); }, [this] { return "select igarantia(" + valores(); }, &garantiaid);
}

void Garantia::Update() {
    actualizarRegistro(*this, [this] { Validate(); }, [this] {
        // Puts the id before the shared values: for entry 12 of loan 7 the text begins "select
        // ugarantia(12, 7, ".
        return sqlf("select ugarantia(%li, ", static_cast<long>(garantiaid)) + valores();
    });
}

void Garantia::Delete() {
    borrarRegistro(garantiaid, [this] { return sqlf("SELECT * from dgarantia(%li);", static_cast<long>(garantiaid)); });
}
