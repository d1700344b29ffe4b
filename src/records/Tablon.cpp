/*
 * Loads, checks and writes notices through the shared record helpers. FromRow and the two
 * statements list the fields in the same order, so a new column goes into all three together.
 */
#include "Tablon.h"

void Tablon::Clear() {
    id = sucursal = cliente = vigencia = 0;
    serie.clear();
    texto.clear();
    // Validate does not look at the dates, so a notice whose dates were never set is sent with
    // this one.
    fecha = Fecha(1900, 1, 1);
    fechaVigencia = Fecha(1900, 1, 1);
    modified = false;
    // A cleared notice counts as new, unlike a cleared Sucursal, so the constructor already yields
    // one marked for insertion.
    isNew = true;
}

void Tablon::FromRow(int fila) {
    LectorFila f(fila);
    id = f.entero();
    sucursal = f.entero();
    serie = f.texto(kSerie);
    cliente = f.entero();
    fecha = f.fecha();
    texto = f.texto(kTexto);
    vigencia = f.entero();
    fechaVigencia = f.fecha();
    modified = isNew = false;
}

bool Tablon::Validate() const {
    if (sucursal <= 0) throw ErrorZafre("No ha especificado la sucursal");
    if (serie.empty()) throw ErrorZafre("No ha especificado la serie");
    if (cliente <= 0) throw ErrorZafre("No ha especificado el cliente");
    return true;
}

void Tablon::AddNew() {
    insertarRegistro(*this, [this] { Validate(); },
                     [this] {
                         // cliente is an int here, and the cast makes it match %li, which reads a
                         // long.
                         return sqlf("select itablon(%i, '%s', %li, '%s', '%s', %i, '%s');", sucursal,
                                     q(serie).c_str(), static_cast<long>(cliente), fecha.textoBD().c_str(),
                                     q(texto).c_str(), vigencia, fechaVigencia.textoBD().c_str());
                     },
                     &id);
}

void Tablon::Update() {
    actualizarRegistro(*this, [this] { Validate(); }, [this] {
        return sqlf("select utablon(%i, %i, '%s', %li, '%s', '%s', %i, '%s');", id, sucursal, q(serie).c_str(),
                    static_cast<long>(cliente), fecha.textoBD().c_str(), q(texto).c_str(), vigencia,
                    fechaVigencia.textoBD().c_str());
    });
}

void Tablon::Select() {
    seleccionarRegistro(*this, id, [this] { return sqlf("SELECT * FROM stablon(%i);", id); },
                        [this](int fila) { FromRow(fila); });
}
