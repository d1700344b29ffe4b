// Loading an existing voucher for its editor, as the voucher list and the account ledger do.
#pragma once

#include "Poliza.h"

class wxWindow;

// Reads the voucher `poliza.id` (its header, and its lines into gMapMoviPoliza). A refusal, or a
// voucher not found, is shown under "Error" over `padre`, the lines list is emptied (the lines
// of the voucher opened before must not pass for this one's) and false is returned.
bool cargaPoliza(wxWindow* padre, Poliza& poliza);
