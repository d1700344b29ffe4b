// The account statistics "Estadístico de Cuentas": per savings product, the contracts in force at
// a date and their balances as of it, for a branch (0: every branch), from restadistico_ctas;
// exported as "estadistico.pdf" and "estadistico.csv". Opened from the main menu (module 304).
// Nothing is read until F2.
#pragma once

#include "DialogoReporte.h"

class dlgEstadisticoGrid : public DialogoReporte {
public:
    explicit dlgEstadisticoGrid(wxWindow* parent);

    enum { kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdFecha = 10009,
           kIdAyuda = 10010 };

    int sucursalID = 0;   // the branch of the last query

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
