// "Validación de Cifras": per income-statement line the figures of six periods, the budget and
// the variation, as rvalidacioncifras computes them, one branch or all.
#pragma once

#include "CuentasEstado.h"

class dlgRValidacionCifras : public ReportePeriodoSucursal {
public:
    explicit dlgRValidacionCifras(wxWindow* parent);
};
