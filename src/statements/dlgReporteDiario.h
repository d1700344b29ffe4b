// "Reporte de Diario": the journal lines of the vouchers in force between two dates, one branch or
// all, one voucher type or all, one series (rdiario).
#pragma once

#include "DialogoReporte.h"

class dlgReporteDiario : public DialogoReporte {
public:
    explicit dlgReporteDiario(wxWindow* parent);

    enum { kIdSucursal = 10005, kIdTipo = 10006, kIdPdf = 10007, kIdCsv = 10008, kIdActualizar = 10009,
           kIdDesde = 10010, kIdHasta = 10011, kIdAyuda = 10012, kIdSerie = 10013 };

    int sucursalID = 0;   // the branch of the last fill (0: all)

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
