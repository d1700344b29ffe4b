// A pending deposit that funds an investment contract (see Deposito.h): no concept.
#pragma once

#include "Deposito.h"

struct Inversion : MovimientoCaja {
    static constexpr size_t kClave = 23;

    std::string clave;         // the client's key, shown in the cart; not sent

    // fdeposito without concept, inside the caller's transaction.
    void Register();
};
