// Pending movements of the cash desk's cart. The movement dialogs fill them; the cash
// transaction (Transaccion) stamps the folio and registers them inside its own transaction.
#pragma once

#include "Registro.h"

// What deposits, withdrawals, investments and disbursements share, in this order.
struct MovimientoCaja {
    static constexpr size_t kUsuario = 3;
    static constexpr size_t kProducto = 7;

    long transaccion = 0;      // folio, stamped by the registration
    long cliente = 0;
    long idAuxiliar = 0;       // 0 for one client's movement; a group member's number otherwise
    long contrato = 0;         // savings contract
    std::string usuario;       // the teller's series
    Fecha fecha{1900, 1, 1};
    std::string producto;      // savings product of the contract
    double importe = 0;
    double importe2 = 0;       // part of the amount covered by the transaction's cash
};

// A cash deposit into a savings contract.
struct Deposito : MovimientoCaja {
    static constexpr size_t kClave = 20;
    static constexpr size_t kConcepto = 255;

    std::string clave;         // the client's key, shown in the cart; not sent
    std::string concepto;

    // fdeposito with the record's values, inside the caller's transaction.
    void Register();
};
