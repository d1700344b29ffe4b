// The clients who are borrowers or guarantors of more than one outstanding loan, with the
// principal those loans owe, from rriesgocomun for a branch (or all) and two dates; exported as
// "rriesgocomun.pdf" (landscape) and "rriesgocomun.csv" (ISO-8859-1). Opened from the prevention
// menu (module 1105).
#pragma once

#include "ReportePrevencion.h"

class dlgRRiesgoComun : public ReportePrevencion {
public:
    explicit dlgRRiesgoComun(wxWindow* parent);

    enum {
        kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdDesde = 10009,
        kIdHasta = 10010, kIdAyuda = 10011
    };

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
