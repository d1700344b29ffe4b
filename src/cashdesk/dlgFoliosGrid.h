// The folios "Folios" registered in a date range, for a branch (0: every branch), a teller series
// and a status (in force, cancelled or all), from rfolios; exported as "folios.pdf" and
// "folios.csv". Opened from the main menu (module 305). Nothing is read until F2.
#pragma once

#include "DialogoReporte.h"

class dlgFoliosGrid : public DialogoReporte {
public:
    explicit dlgFoliosGrid(wxWindow* parent);

    enum { kIdCampo = 10004, kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
           kIdEstatus = 10009, kIdDesde = 10010, kIdHasta = 10011, kIdAyuda = 10012 };

    int sucursalID = 0;   // the branch of the last query

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
