// The unusual operations report (module 1107) and its twin, the worrying operations report
// (dlgROPP, module 1108): one implementation, ReporteOperaciones.
#pragma once

#include "ReporteOperaciones.h"
