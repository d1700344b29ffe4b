// "Catalogo de Cuentas": the ledger accounts between two accounts (rcatalogo), each with "*" when
// it takes postings, and its name.
#pragma once

#include "DialogoReporte.h"

class dlgReporteCatalogo : public DialogoReporte {
public:
    explicit dlgReporteCatalogo(wxWindow* parent);

    enum { kIdCuentaInicial = 10004, kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdBuscarInicial = 10008,
           kIdBuscarFinal = 10009, kIdCuentaFinal = 10010, kIdAyuda = 10011 };

protected:
    ReportRowArray Leer() override;
};
