// "Reporte de movimientos bancarios": the movements of one bank account in a year and month, with
// the balance before and after each, for one branch or all; "movstesoreria.pdf" and
// "movstesoreria.csv". The account is chosen by its bank number and sent as its ledger account.
#pragma once

#include <string>

#include "DialogoReporte.h"

class dlgRMovsTesoreria : public DialogoReporte {
public:
    enum {
        kIdCampo = 10004,
        kIdPdf = 10005,
        kIdCsv = 10006,
        kIdActualizar = 10007,
        kIdSucursal = 10008,
        kIdCuenta = 10009,
        kIdAyuda = 10010,
    };

    explicit dlgRMovsTesoreria(wxWindow* parent);

    int sucursalID = 0;           // the branch of the last fill, 0 all
    std::string cuentaContable;   // the ledger account of the checkbook chosen

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
