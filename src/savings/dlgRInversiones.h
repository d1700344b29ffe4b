// "Reporte de Pagares": the investments dated in a range, by branch, client keys, promoter,
// product and status (rinversiones), with their PDF and CSV.
#pragma once

#include "DialogoReporte.h"

class dlgRInversiones : public DialogoReporte {
public:
    explicit dlgRInversiones(wxWindow* parent);

    enum { kIdClave = 10004, kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
           kIdPromotor = 10009, kIdProducto = 10010, kIdEstatus = 10011, kIdDesde = 10012, kIdHasta = 10013,
           kIdBuscar1 = 10014, kIdBuscar2 = 10015, kIdAyuda = 10016 };

    int sucursalID = 0;

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
