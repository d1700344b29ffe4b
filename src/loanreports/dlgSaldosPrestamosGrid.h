// "Saldos de Préstamos": the loans open at a cut-off date with what they owe then and what is
// overdue (rsaldoprestamos), numbered, then the summary row of totals; a landscape PDF in small
// type and a CSV.
#pragma once

#include "DialogoReporte.h"

class dlgSaldosPrestamosGrid : public DialogoReporte {
public:
    explicit dlgSaldosPrestamosGrid(wxWindow* parent);

    enum { kIdCampo = 10004, kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
           kIdProducto = 10009, kIdClasificacion = 10010, kIdPromotor = 10011, kIdBuscar1 = 10012,
           kIdBuscar2 = 10013, kIdAgrupar = 10014, kIdFecha = 10015, kIdAyuda = 10016 };

    int sucursalID = 0;

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;

private:
    wxString titulo_;   // the cut-off of the last fill, which the rows are of
};
