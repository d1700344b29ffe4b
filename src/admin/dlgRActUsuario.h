// What the users did in a branch between two dates, from ractusuario: one row per day, user and
// kind of work; exported as "actusuario.pdf" and "actusuario.csv". Opened from the main menu
// (module 108). Nothing is read until "Actualizar" (F2).
#pragma once

#include <wx/dialog.h>

class RejillaReporte;
class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;

class dlgRActUsuario : public wxDialog {
public:
    explicit dlgRActUsuario(wxWindow* parent);
    ~dlgRActUsuario() override;

    void OnActualizar(wxCommandEvent& event);   // tool 10007 and F2
    void OnPDF(wxCommandEvent& event);          // tool 10005
    void OnCSV(wxCommandEvent& event);          // tool 10006
    // Reads the activity of the chosen branch (0 for "<CONSOLIDADO>"), dates and user (its series,
    // "<TODOS>" or nothing) into the grid and the row list. A failed query leaves both empty.
    void FillGrid();

    enum {
        kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdUsuario = 10009,
        kIdDesde = 10012, kIdHasta = 10013, kIdAyuda = 10014
    };

    wxOwnerDrawnComboBox* sucursal;
    wxOwnerDrawnComboBox* usuario;
    wxDatePickerCtrl* desde;
    wxDatePickerCtrl* hasta;
    RejillaReporte* grid;
    int sucursalID = 0;   // the branch of the last query
};

// The reports' section of the help book, which F1 opens.
constexpr int kAyudaReportes = 263;
// The section of this report's own page.
constexpr int kAyudaActUsuario = 264;
