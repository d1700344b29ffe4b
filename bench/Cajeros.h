// What the concurrent cash-desk benchmarks share: the tellers of the generated branch, each a
// login of its own, and the branch put back as it was once they have registered their folios.
#pragma once

#include <string>
#include <vector>

#include "Concurrencia.h"

namespace bench {

struct Cajero {
    std::string login, serie;
};

// The first `n` tellers of the branch `sucursal` (users of the department of the cash desk's
// modules that hold them), each made a login role with `password` on the branch's schema and
// given its modules' roles. A branch generated small has fewer: the missing ones are added to it
// (the generator replaces them). Leaves the administrator's session on the branch's path.
std::vector<Cajero> cajeros(Enlace& admin, int sucursal, const std::string& esquema, int n, const std::string& password);

// What the tellers' folios will change, kept on the administrator's session: the branch's folio
// counter, the numbering of the month's vouchers, the invoice numbers of its users, and the rows
// of the contracts and loans (ids separated by commas, "" for none) the folios touch.
void guardarCaja(Enlace& admin, int sucursal, const std::string& contratos, const std::string& prestamos);

// Everything the folios drawn since guardarCaja wrote, their vouchers, payments and cash counts
// included, removed, and what they changed put back.
void restaurarCaja(Enlace& admin, int sucursal);

}  // namespace bench
