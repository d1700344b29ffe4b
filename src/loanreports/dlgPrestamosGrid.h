// "Reporte de Préstamos": the loans applied for in a period (rprestamos), by branch, key range,
// product, status and promoter, each group application in one row when grouped; a portrait PDF
// and a CSV.
#pragma once

#include "DialogoReporte.h"

class dlgPrestamosGrid : public DialogoReporte {
public:
    explicit dlgPrestamosGrid(wxWindow* parent);

    enum { kIdCampo = 10004, kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
           kIdPromotor = 10009, kIdProducto = 10010, kIdEstatus = 10011, kIdDesde = 10012, kIdHasta = 10013,
           kIdBuscar1 = 10014, kIdBuscar2 = 10015, kIdAyuda = 10016, kIdAgrupar = 10017 };

    int sucursalID = 0;

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;

private:
    wxString titulo_;   // the dates of the last fill, which the rows are of
};
