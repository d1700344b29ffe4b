// "Reporte de estado de resultados por sucursal": the income statement of a period with one
// column per active branch; redoresultados_suc gives one block of lines per branch.
#pragma once

#include "DialogoReporte.h"

class dlgEdoResultadosSuc : public DialogoReporte {
public:
    explicit dlgEdoResultadosSuc(wxWindow* parent);

    enum { kIdActualizar = 0, kIdPdf = 1, kIdCsv = 2, kIdEjercicio = 3, kIdMiles = 5, kIdAyuda = 6, kIdPeriodo = 8 };

    // The labels and one column per branch active when the dialog was built; the exports head
    // their columns with those names.
    int columnas = 1;

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;

private:
    void GeneraCSV(wxCommandEvent& event);
};
