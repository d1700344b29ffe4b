// "Cobranza Esperada": the instalments due in a period (rcobranzaesperada), what each was to bring
// in, what was paid against it and what is missing, one row per group application when grouped;
// a landscape PDF and a CSV.
#pragma once

#include "DialogoReporte.h"

class dlgCobranzaEsperada : public DialogoReporte {
public:
    explicit dlgCobranzaEsperada(wxWindow* parent);

    enum { kIdCampo = 10004, kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008,
           kIdProducto = 10009, kIdClasificacion = 10010, kIdPromotor = 10011, kIdBuscar1 = 10012,
           kIdBuscar2 = 10013, kIdDesde = 10014, kIdHasta = 10015, kIdAgrupar = 10016, kIdAyuda = 10017 };

    int sucursalID = 0;

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;

private:
    wxString titulo_;   // the period of the last fill, which the rows are of
};
