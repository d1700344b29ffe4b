// "Analitico de Prestamo": a loan's disbursement and payments with the principal left after
// each, under a header block of the client and the loan; PDF and CSV as the savings detail.
#pragma once

#include "dlgConsultaHD.h"

class dlgConsultaPRD : public DetalleMovimientos {
public:
    dlgConsultaPRD(wxWindow* parent, long prestamo);
};
