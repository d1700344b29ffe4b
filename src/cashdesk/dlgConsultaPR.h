// "Consulta de Saldos de Prestamos": what each of the client's loans in force owes today; a
// double click opens the loan's movements (dlgConsultaPRD).
#pragma once

#include <wx/dialog.h>

#include "RejillaReporte.h"

class dlgConsultaPR : public wxDialog {
public:
    dlgConsultaPR(wxWindow* parent, long cliente);
    enum { kIdRejilla = 12101 };

    void OnDobleClic(wxGridEvent& event);
    // Reads what the client's loans owe today again and shows it (the constructor's fill).
    void LlenaGrid();

    RejillaReporte* rejilla = nullptr;
    long prestamoAbierto = 0;

private:
    const long cliente_;
};
