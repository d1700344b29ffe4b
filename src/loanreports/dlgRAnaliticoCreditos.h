// "Reporte de analitico de creditos": the loan analytic file of an accounting period
// (ranaliticocreditos), 60 fields a loan, shown as the server writes them and written to
// "analiticocreditos.csv" in ISO-8859-1.
#pragma once

#include "DialogoReporte.h"

class dlgRAnaliticoCreditos : public DialogoReporte {
public:
    explicit dlgRAnaliticoCreditos(wxWindow* parent);

    enum { kIdCampo = 10004, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdAyuda = 10009 };

    int sucursalID = 0;

protected:
    ReportRowArray Leer() override;
};
