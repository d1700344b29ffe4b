// "Libro de mayor": per account of a range, one branch or all, the debits and credits of a range
// of periods of a fiscal year, the balance at its end and the debits and credits from January
// (rlibrodemayor), shown as the server writes them.
#pragma once

#include "DialogoReporte.h"

class dlgRLibrodeMayor : public DialogoReporte {
public:
    explicit dlgRLibrodeMayor(wxWindow* parent);

    enum { kIdSucursal = 10005, kIdCuentaInicial = 10006, kIdCuentaFinal = 10007, kIdPdf = 10008, kIdCsv = 10009,
           kIdActualizar = 10010, kIdBuscarInicial = 10011, kIdBuscarFinal = 10012, kIdEjercicio = 10013,
           kIdPeriodoInicial = 10014, kIdPeriodoFinal = 10015, kIdAyuda = 10016 };

    // The branch sent: the login branch until another is chosen in the selector (0: all).
    int sucursalID = 0;

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
