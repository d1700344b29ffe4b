// "Reporte de Buro de Crédito": the credit-bureau extract of a branch (or all) at a cut-off date
// (rburocredito), 85 fields a loan, shown as the server writes them and written to
// "reporteburo.csv". A value that would break the file's layout refuses the export.
#pragma once

#include "DialogoReporte.h"

class dlgBuroCredito : public DialogoReporte {
public:
    explicit dlgBuroCredito(wxWindow* parent);

    enum { kIdCampo = 10004, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdFecha = 10010,
           kIdAyuda = 10011 };

    int sucursalID = 0;

protected:
    ReportRowArray Leer() override;
    void LineaPartida(const ReportRow& fila) override;
};
