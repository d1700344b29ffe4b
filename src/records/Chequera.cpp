/*
 * Keeps checkbooks in step with the server: rows are read by position into the members, and the
 * insert and the update send them back in the same order. Both writers hand Validate and the
 * statement to the shared record helpers as lambdas.
 */
#include "Chequera.h"

std::map<int, Chequera> gMapChequeras;
int gNumChequeras = 0;

void Chequera::Clear() {
    id = sucursal = noCheque = 0;
    cuenta.clear();
    noCuenta.clear();
    banco.clear();
    fechaInicio = Fecha(1900, 1, 1);
    saldoInicial = saldoActual = saldoConciliado = 0.0;
    modified = false;
    isNew = false;   // a cleared checkbook is not new: the editor marks a new one itself
}

void Chequera::FromRow(int fila) {
    // Each read takes the next column, so these lines must stay in the order of the server's row.
    LectorFila f(fila);
    id = f.entero();
    sucursal = f.entero();
    cuenta = f.texto(kCuenta);
    noCuenta = f.texto(kNoCuenta);
    banco = f.texto(kBanco);
    fechaInicio = f.fecha();
    saldoInicial = f.dinero();
    saldoActual = f.dinero();
    noCheque = f.entero();
    saldoConciliado = f.dinero();
    modified = isNew = false;
}

// Throws at the first gap found and so never returns false; balances, date and cheque number go
// unchecked.
bool Chequera::Validate() const {
    if (sucursal < 1) throw ErrorZafre("No ha especificado la sucursal");
    if (cuenta.empty()) throw ErrorZafre("No ha especificado la cuenta");
    if (noCuenta.empty()) throw ErrorZafre("No ha especificado la NoCuenta");
    if (banco.empty()) throw ErrorZafre("No ha especificado el nombre del banco");
    return true;
}

void Chequera::AddNew() {
    // Nine arguments and no id: the helper is given &id to receive the one the server assigns.
    insertarRegistro(*this, [this] { Validate(); }, [this] {
        return sqlf("select ichequera(%i, '%s', '%s', '%s', '%s', %f, %f, %i, %f);", sucursal, q(cuenta).c_str(),
                    q(noCuenta).c_str(), q(banco).c_str(), fechaInicio.textoBD().c_str(), saldoInicial, saldoActual,
                    noCheque, saldoConciliado);
    }, &id);
}

void Chequera::Update() {
    actualizarRegistro(*this, [this] { Validate(); }, [this] {
        // The id goes first, before the same nine values as the insert. The cast matches %li,
        // which expects a long.
        return sqlf("select uchequera(%i, %i,'%s', '%s', '%s', '%s', %f, %f, %li, %f);", id, sucursal,
                    q(cuenta).c_str(), q(noCuenta).c_str(), q(banco).c_str(), fechaInicio.textoBD().c_str(),
                    saldoInicial, saldoActual, static_cast<long>(noCheque), saldoConciliado);
    });
}

void Chequera::Select() {
    seleccionarRegistro(*this, id, [this] { return sqlf("SELECT * FROM schequera(%i);", id); },
                        [this](int fila) { FromRow(fila); });
}
