// "Saldos de Pagares": the investments alive at a date with the interest accrued to it and, for
// a reinvestment, the investment it renewed (rsaldosinversiones); a landscape PDF of the first
// fifteen columns and a CSV of all twenty.
#pragma once

#include "DialogoReporte.h"

class dlgRSaldosInversiones : public DialogoReporte {
public:
    explicit dlgRSaldosInversiones(wxWindow* parent);

    enum { kIdCampo = 10004, kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
           kIdProducto = 10009, kIdPromotor = 10010, kIdFecha = 10011, kIdBuscar1 = 10012, kIdBuscar2 = 10013,
           kIdAyuda = 10014 };

    int sucursalID = 0;

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
