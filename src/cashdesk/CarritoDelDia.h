// A cart typed on one day and registered on a later one. The server registers a folio's movements
// with its own day only, so the cash desk finds the movements dated before it and, when the teller
// agrees, dates the whole cart again: every movement takes today's date, and each loan payment is
// worked out again for today, since the default interest it settles grows with every day.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Valores.h"

namespace caja {

// The server's day: the one its functions register the cash desk's movements with.
Fecha hoyDelServidor();

// The earliest date of the cart's movements that is before `hoy`; nothing when none is.
std::optional<Fecha> capturaAnterior(const Fecha& hoy);

// A payment whose total changed with the day.
struct CambioAbono {
    std::string clave;   // the client's key, as the cart shows it
    double antes = 0, despues = 0;
};

// Dates every movement of the cart to `hoy` and works each loan payment out again for it: a single
// loan's payment from the loan's schedule read again (today's default interest) with the same
// instalments ticked and the same rebates, by the payment dialog's arithmetic, with its
// instalments' marks in gMapAmortizaciones; a group member's payment from what scalculopagogrupo
// gives the member's loan today. A payment that cannot be worked out again (an instalment it pays
// was paid meanwhile, a member's loan owes nothing more) throws its reason, and then the cart and
// the schedule are left as they were. Returns the payments whose total changed, in the cart's order.
std::vector<CambioAbono> fechaDeHoy(const Fecha& hoy);

}  // namespace caja
