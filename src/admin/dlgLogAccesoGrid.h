// The access log of one user between two dates, from rlogacceso: who, when, what was asked for and
// whether the server let the user in; exported as "logacceso.pdf" and "logacceso.csv". The user
// list opens it for the selected user. Nothing is read until "Actualizar".
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class RejillaReporte;
class wxDatePickerCtrl;

class dlgLogAccesoGrid : public wxDialog {
public:
    // `usuario`: the series of the user whose log is shown, kept for the life of the dialog.
    dlgLogAccesoGrid(wxWindow* parent, const wxString& usuario);
    ~dlgLogAccesoGrid() override;

    void OnActualizar(wxCommandEvent& event);   // tool 10007
    void OnPDF(wxCommandEvent& event);          // tool 10005
    void OnCSV(wxCommandEvent& event);          // tool 10006
    // Reads the log of the user between the two dates into the grid and the row list (user, date
    // and time to the minute, module, "Si" or "No"). A failed query leaves both empty.
    void FillGrid();

    enum { kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdDesde = 10008, kIdHasta = 10009, kIdAyuda = 10010 };

    wxDatePickerCtrl* desde;
    wxDatePickerCtrl* hasta;
    RejillaReporte* grid;

private:
    wxString usuario_;
};

// The section of the access log in the help book (F1 opens nothing in this dialog).
constexpr int kAyudaLogAcceso = 15;
