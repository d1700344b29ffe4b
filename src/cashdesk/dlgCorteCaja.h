// The cash count "Corte de Caja" of a branch (0: every branch), a day and a teller series: the
// previous remittance, the summary by kind of movement, the cash by instrument and every movement,
// exported as "cortecaja.pdf" and "cortecaja.csv". Opened from the main menu (module 302); it
// fills itself once while it is built and again on F2.
#pragma once

#include "DialogoBloques.h"

class dlgCorteCaja : public DialogoBloques {
public:
    explicit dlgCorteCaja(wxWindow* parent);

protected:
    wxString TituloPdf() const override;
};
