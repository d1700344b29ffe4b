// "Balanza de Comprobación": every account's opening, debits, credits and closing for a period
// or between two dates, one branch or all (sbalanza), with the totals of the root accounts; a
// double click opens the account's ledger.
#pragma once

#include <vector>

#include "DialogoReporte.h"

class dlgBalanzaGrid : public DialogoReporte {
public:
    explicit dlgBalanzaGrid(wxWindow* parent);

    enum { kIdActualizar = 10000, kIdPdf = 10001, kIdCsv = 10002, kIdAyuda = 10003, kIdSucursal = 10004,
           kIdEjercicio = 10005, kIdPeriodo = 10006, kIdDesde = 10007, kIdHasta = 10008, kIdPorFechas = 10009 };

    void OnPorFechas(wxCommandEvent& event);
    // Opens the ledger of the account on a grid row, for the year and period of the fields and the
    // branch of the last fill.
    void AbreAuxiliar(int fila);

    int sucursalID = 0;   // the branch of the last fill (0: all)
    double totalDebe = 0, totalHaber = 0;
    std::vector<bool> marcadas;   // per row of the last fill: the rows added into the totals

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;

private:
    bool porFechas() const;
};
