// "Balance General x Ejercicio": the balance sheet of a fiscal year, one branch or all, one
// column per period and the year-end close (rbalancexejercicio and rbalance_sdoperiodo).
#pragma once

#include "DialogoReporte.h"

class dlgBalanceGralxEjercicioGrid : public DialogoReporte {
public:
    explicit dlgBalanceGralxEjercicioGrid(wxWindow* parent);

    enum { kIdActualizar = 0, kIdPdf = 1, kIdCsv = 2, kIdAyuda = 10003, kIdSucursal = 10004, kIdEjercicio = 10005,
           kIdMiles = 10006 };

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
