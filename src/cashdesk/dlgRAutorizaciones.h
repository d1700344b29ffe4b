// The authorisations "Reporte de autorizaciones" granted in a date range, for a branch (0: every
// branch) and the promoter of their loans, from rautorizaciones; exported as "autorizaciones.pdf"
// and "autorizaciones.csv". Opened from the main menu (module 317). Nothing is read until F2.
#pragma once

#include "DialogoReporte.h"

class dlgRAutorizaciones : public DialogoReporte {
public:
    explicit dlgRAutorizaciones(wxWindow* parent);

    enum { kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdPromotor = 10009,
           kIdDesde = 10012, kIdHasta = 10013, kIdAyuda = 10014 };

    int sucursalID = 0;   // the branch of the last query

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
