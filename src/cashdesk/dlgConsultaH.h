// "Consulta de Haberes": the client's savings and investment contracts with their balance today;
// a double click opens the movements of one (dlgConsultaHD).
#pragma once

#include <wx/dialog.h>

#include "RejillaReporte.h"
#include "ReglasCaja.h"   // hoyConsulta, the date the inquiries send

class dlgConsultaH : public wxDialog {
public:
    dlgConsultaH(wxWindow* parent, long cliente);
    enum { kIdRejilla = 12001 };

    void OnDobleClic(wxGridEvent& event);
    // Reads the client's contracts again and shows them (the constructor's fill).
    void LlenaGrid();

    RejillaReporte* rejilla = nullptr;

private:
    const long cliente_;
};

// A result's rows, or the one empty row a grid shows when there are none.
ReportRowArray filasOVacia(ReportRowArray filas, size_t columnas);
