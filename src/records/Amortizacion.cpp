/*
 * Carries one instalment between a result row and the server. FromRow takes in all nineteen
 * columns, whereas Update sends back only the id and the paid and rebated amounts.
 */
#include "Amortizacion.h"

void Amortizacion::Clear() {
    amortizacionid = 0;
    prestamoid = pagada = noamortizacion = 0;
    fecha = fechapago = Fecha(1900, 1, 1);
    saldo = capital = interesnormal = iva = total = 0;
    pagocapital = pagointeres = pagoiva = pagomoratorio = pagoivamoratorio = 0;
    bonificacionnormal = bonificacionmoratoria = interesmoratorio = 0;
    modified = isNew = false;
}

void Amortizacion::FromRow(int fila) {
    // The reader advances one column per call, so these assignments must keep the order of the
    // query's columns.
    LectorFila f(fila);
    amortizacionid = f.largo();
    prestamoid = f.entero();
    fecha = f.fecha();
    saldo = f.dinero();
    capital = f.dinero();
    interesnormal = f.dinero();
    iva = f.dinero();
    total = f.dinero();
    pagocapital = f.dinero();
    pagointeres = f.dinero();
    pagoiva = f.dinero();
    pagomoratorio = f.dinero();
    pagoivamoratorio = f.dinero();
    pagada = f.entero();
    noamortizacion = f.entero();
    fechapago = f.fecha();
    bonificacionnormal = f.dinero();
    bonificacionmoratoria = f.dinero();
    interesmoratorio = f.dinero();
    modified = isNew = false;
}

void Amortizacion::Update() {
    // Lets Abono::Register call Update on every instalment of a loan: the untouched ones send
    // nothing.
    if (!modified) return;
    beginTransaction();
    // Default interest paid goes fourth, before the IVA paid (column 10).
    ejecutar(sqlf("select uamortizacion(%li, %f, %f, %f, %f, %f, %f, %f);", static_cast<long>(amortizacionid),
                  pagocapital, pagointeres, pagomoratorio, pagoiva, pagoivamoratorio, bonificacionnormal,
                  bonificacionmoratoria));
    gResultado.clear();
    commitTransaction();
    // Reached only after the commit; if a call above throws, the instalment stays marked as
    // modified.
    modified = isNew = false;
}
