// A pending cash withdrawal from a savings contract (see Deposito.h).
#pragma once

#include "Deposito.h"

struct Retiro : MovimientoCaja {
    static constexpr size_t kClave = 20;
    static constexpr size_t kConcepto = 255;

    std::string clave;         // the client's key, shown in the cart; not sent
    std::string concepto;
    std::string autorizacion;  // key of the authorisation the withdrawal needs, as the teller typed it; empty for none

    // fretiro with the record's values, inside the caller's transaction: the server spends the
    // authorisation with the folio.
    void Register();
};
