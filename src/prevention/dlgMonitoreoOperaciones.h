// The cash operations of clients at the highest risk level or on a watch list, from
// smonitoreooperaciones, for a branch (or all) between two dates; exported as "rmonitoreo.pdf"
// (landscape) and "rmonitoreo.csv". Opened from the prevention menu (module 1104). The rows keep
// key, name, type and amount for the exports; the operation's id stays in a hidden column. The
// " GUARDAR" tool does nothing.
#pragma once

#include "ReportePrevencion.h"

class dlgMonitoreoOperaciones : public ReportePrevencion {
public:
    explicit dlgMonitoreoOperaciones(wxWindow* parent);

    enum {
        kIdPdf = 10005, kIdCsv = 10006, kIdGuardar = 10007, kIdActualizar = 10008, kIdSucursal = 10009,
        kIdDesde = 10010, kIdHasta = 10011, kIdAyuda = 10012
    };

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
