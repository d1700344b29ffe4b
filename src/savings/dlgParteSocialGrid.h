// "Parte Social": per member, the share capital of a year and period (rpartesocial), complete or
// incomplete, with deposits or withdrawals, and its PDF and CSV.
#pragma once

#include "DialogoReporte.h"

class dlgParteSocialGrid : public DialogoReporte {
public:
    explicit dlgParteSocialGrid(wxWindow* parent);

    enum { kIdEjercicio = 10004, kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
           kIdParteSocial = 10009, kIdMovimiento = 10010, kIdAyuda = 10013 };

    int sucursalID = 0;

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
