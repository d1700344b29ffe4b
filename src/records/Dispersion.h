// A pending disbursement of an authorised loan into a savings contract of its client (see
// Deposito.h). It moves no cash: the cart shows it but counts it in no total.
#pragma once

#include "Deposito.h"

struct Dispersion : MovimientoCaja {
    static constexpr size_t kClave = 23;

    std::string clave;         // the client's key, shown in the cart; not sent
    long prestamo = 0;         // the loan
    double monto = 0;          // the amount disbursed

    // fdispersacredito inside the caller's transaction; importe and importe2 go as 0.
    void Register();
};
