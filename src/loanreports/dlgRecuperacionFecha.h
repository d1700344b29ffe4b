// "Recuperación por Fecha": the loan payments in force of a period with their split and the days
// late of each (frecuperacionfecha); a landscape PDF fitted to the page and a CSV.
#pragma once

#include "DialogoReporte.h"

class dlgRecuperacionFecha : public DialogoReporte {
public:
    explicit dlgRecuperacionFecha(wxWindow* parent);

    enum { kIdCampo = 10004, kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
           kIdPromotor = 10009, kIdBuscar1 = 10010, kIdBuscar2 = 10011, kIdDesde = 10012, kIdHasta = 10013,
           kIdAgrupar = 10014, kIdAyuda = 10015 };

    int sucursalID = 0;

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;

private:
    wxString titulo_;   // the dates of the last fill, which the rows are of
};
