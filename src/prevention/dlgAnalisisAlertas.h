// The alerts of a branch (or all) between two dates, from sanalisisalertas: one row per operation
// and rule it meets; exported as "analisisalertas.pdf" and "analisisalertas.csv". Opened from the
// prevention menu (module 1102). Nothing is read until "F2-Actualizar".
#pragma once

#include "ReportePrevencion.h"

class dlgAnalisisAlertas : public ReportePrevencion, public IdsReporteFechas {
public:
    explicit dlgAnalisisAlertas(wxWindow* parent);

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
