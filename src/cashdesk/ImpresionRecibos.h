// The receipts of a registered folio, composed by the server and printed raw, one printer asked
// for each. Used after a registration (dlgCaja) and by the reprint (dlgReimprimir).
#pragma once

#include <string>
#include <vector>

#include "ReglasCaja.h"

class wxWindow;

namespace caja {

// Each receipt of the plan for the folio and series: a function that has no row for it (nothing
// of its kind in the folio, or a failed query) is skipped without asking for a printer. A print
// that fails offers a retry and never undoes anything. Returns how many receipts had a text.
int imprimeRecibos(wxWindow* padre, const std::vector<Recibo>& recibos, long folio, const std::string& serie);

}  // namespace caja
