// "Anexos del Catalogo": the accounts of a range with their type, the period's movement and the
// balance at its end, one branch or all (ranexosdelcatalogo).
#pragma once

#include "DialogoReporte.h"

class dlgRAnexosdelCatalogo : public DialogoReporte {
public:
    explicit dlgRAnexosdelCatalogo(wxWindow* parent);

    enum { kIdSucursal = 10005, kIdCuentaInicial = 10006, kIdCuentaFinal = 10007, kIdPdf = 10008, kIdCsv = 10009,
           kIdActualizar = 10010, kIdBuscarInicial = 10011, kIdBuscarFinal = 10012, kIdEjercicio = 10013,
           kIdPeriodo = 10014, kIdAyuda = 10015 };

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
