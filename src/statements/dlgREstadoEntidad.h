// "Estado de la Entidad": every account with the debits and credits of a period and those
// accumulated from the fiscal year's first period (restadoentidad), one branch or all.
#pragma once

#include "CuentasEstado.h"

class dlgREstadoEntidad : public ReportePeriodoSucursal {
public:
    explicit dlgREstadoEntidad(wxWindow* parent);
};
