// "Saldos de Movimientos": per client and product, the balances of a year and period with their
// deposits and withdrawals (rsaldomovimientos), by branch, client keys, client type, product and
// a range of closing balances, with its PDF and CSV.
#pragma once

#include "DialogoReporte.h"

class dlgSaldosClientesGrid : public DialogoReporte {
public:
    explicit dlgSaldosClientesGrid(wxWindow* parent);

    enum { kIdCampo = 10004, kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
           kIdProducto = 10009, kIdTipo = 10010, kIdBuscar1 = 10011, kIdBuscar2 = 10012, kIdAyuda = 10013 };

    int sucursalID = 0;

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
