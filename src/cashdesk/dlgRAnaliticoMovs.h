// The movements analytic "Analitico de movimientos" of a branch (0: every branch), a date range and
// a teller series: the summary by kind of movement, the instruments and every movement, the sum of
// the range's cash counts; exported as "analiticomovs.pdf" and "analiticomovs.csv". Opened from the
// main menu (module 313). Nothing is read until F2.
#pragma once

#include "DialogoBloques.h"

class dlgRAnaliticoMovs : public DialogoBloques {
public:
    explicit dlgRAnaliticoMovs(wxWindow* parent);

protected:
    wxString TituloPdf() const override;
};
