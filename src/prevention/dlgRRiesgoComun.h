// The clients who are borrowers or guarantors of more than one outstanding loan, with the
// principal those loans owe, from rriesgocomun for a branch (or all) and two dates; exported as
// "rriesgocomun.pdf" (landscape) and "rriesgocomun.csv" (ISO-8859-1). Opened from the prevention
// menu (module 1105).
#pragma once

#include "ReportePrevencion.h"

class dlgRRiesgoComun : public ReportePrevencion, public IdsReporteFechas {
public:
    explicit dlgRRiesgoComun(wxWindow* parent);

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
