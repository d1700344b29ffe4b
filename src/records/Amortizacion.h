// One instalment of a loan's schedule. The server computes what is due; the payment dialogs
// set what is paid and rebated, and Update records it.
#pragma once

#include "Registro.h"

class Amortizacion : public Registro {
public:
    Amortizacion() { Clear(); }

    long long amortizacionid;
    int prestamoid;
    Fecha fecha{1900, 1, 1};          // due date
    double saldo;                     // principal outstanding after it (read only)
    double capital;
    double interesnormal;
    double iva;
    double total;                     // principal, interest and IVA (read only)
    double pagocapital;
    double pagointeres;
    double pagoiva;                   // column 10
    double pagomoratorio;
    double pagoivamoratorio;          // column 12
    int pagada;                       // 1 when it owes nothing more (read only)
    int noamortizacion;
    Fecha fechapago{1900, 1, 1};      // last payment (read only)
    double bonificacionnormal;
    double bonificacionmoratoria;
    double interesmoratorio;          // default interest due today

    void Clear();
    void FromRow(int fila);
    template <class T>
    void Asigna(T& miembro, T valor) { modified |= cambiaValor(miembro, valor); }

    void Update();
};
