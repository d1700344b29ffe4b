// "Reporte de balance general por sucursal": the balance sheet of a period with one column per
// active branch; rbalancexsuc gives one block of lines per branch, spread over the columns.
#pragma once

#include "DialogoReporte.h"

class dlgBalanceGralxSucursalGrid : public DialogoReporte {
public:
    explicit dlgBalanceGralxSucursalGrid(wxWindow* parent);

    enum { kIdActualizar = 0, kIdPdf = 1, kIdCsv = 2, kIdAyuda = 10003, kIdEjercicio = 10004, kIdPeriodo = 10005,
           kIdMiles = 10006 };

    int columnas = 1;   // the labels and one column per branch active at opening

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;

private:
    void GeneraCSV(wxCommandEvent& event);
};
