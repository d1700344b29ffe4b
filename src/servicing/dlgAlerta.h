// "*** ALERTA DE COBRANZA ***": the collection payments pending today for a user series, one row
// each in alarm colours, opened by the main window's clock. An alert that finds no rows closes
// itself while it is built and is never shown.
#pragma once

#include <wx/dialog.h>
#include <wx/grid.h>

#include <string>

class dlgAlerta : public wxDialog {
public:
    dlgAlerta(wxWindow* parent, const std::string& serie);
    ~dlgAlerta() override;

    // Runs ralerta for the series and today and fills the grid; called once by the constructor.
    void LlenaGrid();
    // Whether the fill found rows: an alert without them is not shown.
    bool TieneFilas() const { return filas_ > 0; }

    wxGrid* grid = nullptr;
    std::string serie;

private:
    int filas_ = 0;
};

// The main window's opener of the alert: builds it for the series and shows it modally when it
// found rows.
void AbrirAlerta(wxWindow* padre, const std::string& serie);
