// "Reporte de saldos de cuentas": every account's balance at the close of a period, one branch or
// all (ssaldoctas), with the sum of the balances; a double click opens the account's ledger for
// the year, period and branch of the fill shown.
#pragma once

#include "DialogoReporte.h"

class dlgSaldoCtasGrid : public DialogoReporte {
public:
    explicit dlgSaldoCtasGrid(wxWindow* parent);

    enum { kIdActualizar = 0, kIdPdf = 1, kIdCsv = 2, kIdAyuda = 10000, kIdSucursal = 10001, kIdEjercicio = 10002,
           kIdPeriodo = 10003 };

    // The PDF: first the fixed test line to the receipt printer "BIXOLON SRP-275" (only traced
    // when it cannot be reached), then the report.
    void GeneraPDF(wxCommandEvent& event);
    // Opens the ledger of the account on a grid row (the totals row gives an empty account).
    void AbreAuxiliar(int fila, int columna);

    double suma = 0;   // the sum of the balances of the last fill
    // What the last fill asked for: the ledger opens on these, not on fields typed since.
    int sucursalID = 0, ejercicioLleno = 0, periodoLleno = 0;

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
