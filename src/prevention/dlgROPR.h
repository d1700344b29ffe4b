// The relevant operations report: the operations above the dollar amount of "Mayor a (DLS):"
// (10,000.00 at first), from ropr. Opened from the prevention menu (module 1106).
#pragma once

#include "ReporteOperaciones.h"

class dlgROPR : public ReporteOperaciones {
public:
    explicit dlgROPR(wxWindow* parent)
        : ReporteOperaciones(parent, "ropr", "Reporte de operaciones relevantes",
                             "REPORTE DE OPERACIONES RELEVANTES DEL ", true) {}
};
