// "Auxiliar de Movimientos": the lines of a range of accounts between two dates, one branch or
// all (rauxiliarmovant), with the balance before and after each and a totals row per account.
#pragma once

#include "DialogoReporte.h"

class dlgReporteAuxiliarMov : public DialogoReporte {
public:
    explicit dlgReporteAuxiliarMov(wxWindow* parent);

    enum { kIdActualizar = 10000, kIdPdf = 10001, kIdCsv = 10002, kIdAyuda = 10003, kIdSucursal = 10004,
           kIdDesde = 10005, kIdHasta = 10006, kIdCuentaInicial = 10007, kIdCuentaFinal = 10008, kIdFiltro = 10009,
           kIdBuscarInicial = 10010, kIdBuscarFinal = 10011 };

    int sucursalID = 0;   // the branch of the last fill (0: all)

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
