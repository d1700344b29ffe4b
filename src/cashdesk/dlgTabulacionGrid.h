// The count lines "Tabulación" of a branch (0: every branch), a day and a teller series, from
// rtabulacion; exported as "tabulacion.pdf" and "tabulacion.csv". Opened from the main menu
// (module 303). Nothing is read until F2.
#pragma once

#include "DialogoReporte.h"

class dlgTabulacionGrid : public DialogoReporte {
public:
    explicit dlgTabulacionGrid(wxWindow* parent);

    enum { kIdCampo = 10004, kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
           kIdFecha = 10009, kIdAyuda = 10010 };

    int sucursalID = 0;   // the branch of the last query

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
