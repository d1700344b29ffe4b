// The alerts of a branch (or all) between two dates, from sanalisisalertas: one row per operation
// and rule it meets; exported as "analisisalertas.pdf" and "analisisalertas.csv". Opened from the
// prevention menu (module 1102). Nothing is read until "F2-Actualizar".
#pragma once

#include "ReportePrevencion.h"

class dlgAnalisisAlertas : public ReportePrevencion {
public:
    explicit dlgAnalisisAlertas(wxWindow* parent);

    enum {
        kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdDesde = 10009,
        kIdHasta = 10010, kIdAyuda = 10011
    };

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
