// A pending cash withdrawal from a savings contract (see Deposito.h).
#pragma once

#include "Deposito.h"

struct Retiro : MovimientoCaja {
    static constexpr size_t kClave = 20;
    static constexpr size_t kConcepto = 255;

    std::string clave;         // the client's key, shown in the cart; not sent
    std::string concepto;

    // fretiro with the record's values, inside the caller's transaction.
    void Register();
};
