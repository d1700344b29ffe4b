// "Estado de Resultados x Ejercicio": the income statement of a fiscal year, one branch or all,
// one column per month and the year's close (redoresultados_ej gives thirteen blocks of lines).
#pragma once

#include "DialogoReporte.h"

class dlgEdoResultadosEj : public DialogoReporte {
public:
    explicit dlgEdoResultadosEj(wxWindow* parent);

    enum { kIdActualizar = 0, kIdPdf = 1, kIdCsv = 2, kIdEjercicio = 3, kIdSucursal = 4, kIdMiles = 6,
           kIdAyuda = 7 };

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
