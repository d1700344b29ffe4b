// A pending loan payment of the cash desk's cart: the split of what the client pays. The payment
// of a single loan writes the instalments it pays (the loan's schedule in gMapAmortizaciones)
// right after it; the server applies a group member's payment to the instalments itself.
#pragma once

#include <vector>

#include "Prestamo.h"
#include "Registro.h"

struct Abono {
    static constexpr size_t kSerie = 3;
    static constexpr size_t kClave = 23;

    long transaccionid = 0;     // folio, stamped by the registration
    long clienteid = 0;
    long idAuxiliar = 0;        // 0 for a single loan's payment; the member's number in a group payment
    long idAuxiliar2 = 0;       // sent fourth; the payment dialogs leave it 0
    long prestamoid = 0;
    std::string serie;          // the teller's series
    Fecha fecha{1900, 1, 1};
    double capital = 0;
    double interesnormal = 0;   // net of rebates
    double interesmoratorio = 0;
    double iva = 0;
    double total = 0;
    std::string clave;          // the client's key, shown in the cart; not sent
    long factura = 0;           // invoice number, stamped by the registration
    long autorizacionid = 0;    // the rebate's authorisation, spent with the payment; 0 for none
    std::string autorizacionclave;   // its key as the teller typed it: the server spends it only with it
    // The loan chosen in the payment dialog (for a group member's payment, the group's loan of the
    // client looked up: its key and client), kept to work the payment out again; not sent.
    Prestamo prestamo;
    // A single loan's payment: the instalments ticked and the rebates put on each, so that the split
    // can be worked out again from the schedule of a later day; not sent.
    struct Pagada {
        long long amortizacionid = 0;
        double bonNormal = 0, bonMoratorio = 0;
    };
    std::vector<Pagada> pagadas;

    // Dates the payment; compares nothing and marks nothing.
    void SetFecha(Fecha f) { fecha = f; }
    // fabonoprestamo with the split (the total twice), then, for a single loan's payment, the
    // uamortizacion of each changed instalment of this loan in gMapAmortizaciones, and the
    // rebate's authorisation spent with its key (uautorizacionestatus), which the server binds to
    // this payment. Inside the caller's transaction.
    void Register();
};
