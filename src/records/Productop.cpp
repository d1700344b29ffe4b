/*
 * Carries a product between its members and a row of 25 columns, which FromRow reads and sentencia
 * sends in the same order. The record is keyed by text, so AddNew and Delete run their own
 * transaction instead of using the helpers built around an int id, while Update and Select go
 * through Registro.cpp.
 */
#include "Productop.h"

// The numbers and yes/no members have no initializer in the class, so the constructor relies on
// this to give them their first values; a member added there must be reset here too.
void Productop::Clear() {
    clave.clear();
    ctaPasivo.clear();
    ctaISR.clear();
    ctaIDE.clear();
    ctaIntPagado.clear();
    ctaOrdenDeudor.clear();
    ctaOrdenAcreedor.clear();
    clasificacion = 0;
    rendimiento.clear();
    descripcion.clear();
    manejaSaldo = aceptaDepositos = aceptaRetiros = aplicaIDE = aplicaISR = manejaCuentaOrden = false;
    tasaInteres = montoInicial = montoFinal = 0;
    plazoInicial = plazoFinal = plazoDefault = 0;
    retiroRendimientoMensual = false;
    ctaIntDevengado.clear();
    ctaIntDevNoPagado.clear();
    modified = false;
    isNew = true;
}

void Productop::FromRow(int fila) {
    LectorFila f(fila);
    clave = f.texto(kClave);
    ctaPasivo = f.texto(kCuenta);
    ctaISR = f.texto(kCuenta);
    ctaIDE = f.texto(kCuenta);
    ctaIntPagado = f.texto(kCuenta);
    ctaOrdenDeudor = f.texto(kCuenta);
    ctaOrdenAcreedor = f.texto(kCuenta);
    clasificacion = f.entero();
    // Cut to the key width because it holds another product's key, not an amount.
    rendimiento = f.texto(kClave);
    descripcion = f.texto(kDescripcion);
    manejaSaldo = f.si();
    aceptaDepositos = f.si();
    aceptaRetiros = f.si();
    aplicaIDE = f.si();
    aplicaISR = f.si();
    manejaCuentaOrden = f.si();
    tasaInteres = f.dinero();
    plazoInicial = f.entero();
    plazoFinal = f.entero();
    montoInicial = f.dinero();
    montoFinal = f.dinero();
    plazoDefault = f.entero();
    retiroRendimientoMensual = f.si();
    ctaIntDevengado = f.texto(kCuenta);
    ctaIntDevNoPagado = f.texto(kCuenta);
    modified = isNew = false;
}

std::string Productop::sentencia(const char* funcion) const {
    // The update's text has a blank before the comma after the default term, as the insert's has not.
    const bool alta = std::string(funcion) == "iproductopc";
    const std::string formato =
        std::string("select %s('%s', '%s', '%s', '%s', '%s', '%s', '%s', %i, '%s', '%s', %i, %i, %i, %i, %i, %i, %f, "
                    "%i, %i, %f, %f, %i") + (alta ? ", " : " ,") + "%i,'%s','%s');";
    // clasificacion is a long, so the cast matches it to the %i conversion.
    return sqlf(formato.c_str(), funcion, q(clave).c_str(), q(ctaPasivo).c_str(), q(ctaISR).c_str(), q(ctaIDE).c_str(),
                q(ctaIntPagado).c_str(), q(ctaOrdenDeudor).c_str(), q(ctaOrdenAcreedor).c_str(),
                static_cast<int>(clasificacion), q(rendimiento).c_str(), q(descripcion).c_str(), manejaSaldo ? 1 : 0,
                aceptaDepositos ? 1 : 0, aceptaRetiros ? 1 : 0, aplicaIDE ? 1 : 0, aplicaISR ? 1 : 0,
                manejaCuentaOrden ? 1 : 0, tasaInteres, plazoInicial, plazoFinal, montoInicial, montoFinal,
                plazoDefault, retiroRendimientoMensual ? 1 : 0, q(ctaIntDevengado).c_str(),
                q(ctaIntDevNoPagado).c_str());
}

void Productop::AddNew() {
    if (!modified) return;
    beginTransaction();
    ejecutar(sentencia("iproductopc"), "query ");
    // The key is copied before the result is cleared; with no row, the key that was sent stays.
    if (gResultado.rows() > 0) clave = cutToWidth(gResultado.value(0, 0), kClave);
    gResultado.clear();
    commitTransaction();
    // Reached only after the commit, so a throw before it leaves the product modified and a later
    // call sends it again.
    modified = isNew = false;
}

void Productop::Update() {
    actualizarRegistro(*this, nullptr, [this] { return sentencia("uproductopc"); });
}

// Works on the key given and leaves the members and flags of this record alone.
void Productop::Delete(const std::string& producto) {
    if (producto.empty()) return;
    beginTransaction();
    ejecutar(sqlf("SELECT * from dproductopc('%s');", q(producto).c_str()), "query ");
    gResultado.clear();
    commitTransaction();
}

void Productop::Select() {
    // An empty key leaves the record as it is, flags included.
    if (clave.empty()) return;
    // A select that fails finds nothing: the record turns new and nothing is thrown.
    seleccionarSiHay(
        *this, [this] { leerSinError(sqlf("SELECT * FROM sproductop('%s');", q(clave).c_str()), "query "); },
        [this](int fila) { FromRow(fila); });
}
