// "Cartera Vencida": the loans overdue at a date (rcarteravencida) with their delay, overdue
// instalments, what settles them, the cash collateral and the principal at risk; a landscape PDF
// in small type and a CSV.
#pragma once

#include "DialogoReporte.h"

class dlgCarteraVencidaGrid : public DialogoReporte {
public:
    explicit dlgCarteraVencidaGrid(wxWindow* parent);

    enum { kIdCampo = 10004, kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
           kIdProducto = 10009, kIdClasificacion = 10010, kIdPromotor = 10011, kIdBuscar1 = 10012,
           kIdBuscar2 = 10013, kIdFecha = 10014, kIdAyuda = 10015 };

    int sucursalID = 0;

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;

private:
    wxString titulo_;   // the date of the last fill, which the rows are of
};
