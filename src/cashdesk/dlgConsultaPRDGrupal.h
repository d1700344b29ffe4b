// "Analitico de Abonos de Prestamo Grupales": a group loan's payments by folio, with the total
// of each payment and the group's principal left after it; PDF and CSV as the loan detail.
#pragma once

#include "dlgConsultaHD.h"

class dlgConsultaPRDGrupal : public DetalleMovimientos {
public:
    dlgConsultaPRDGrupal(wxWindow* parent, long prestamo);
};

// A payment's row with its total (capital, interest, default interest and IVA, each to the
// cent) inserted before the balance: the row as the server gives it (date first).
ReportRow conTotalAbono(const ReportRow& fila);
