// The shape of the cash count and of the movements analytic: a filter row (branch, one date or a
// range, the series and, for the count, the previous remittance), the toolbar, the summary and
// tabulation grids side by side and the detail grid below. Three report functions fill the three
// grids; the PDF and the CSV carry the summary and the tabulation as block rows in the detail's
// fourteen columns (FilasBloqueCaja), the detail table following on the same row count.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "RejillaReporte.h"

class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class DialogoBloques : public wxDialog {
public:
    enum {
        kIdCampo = 10004,
        kIdPdf = 10005,
        kIdCsv = 10006,
        kIdActualizar = 10007,
        kIdSucursal = 10008,
        kIdFecha = 10009,
        kIdAyuda = 10010,
        kIdFechaFinal = 10012,
    };

    struct Descripcion {
        bool rango = false;        // two dates (the analytic); one date and the remittance (the count)
        bool concepto = false;     // the detail's concept: shown and in the CSV, not in the PDF
        int seccion = 0;           // the help section of F1
        wxString archivo;          // <archivo>.pdf and <archivo>.csv
        std::string resumen, tabulacion, detalle;   // the report functions
    };

    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxDatePickerCtrl* desde = nullptr;
    wxDatePickerCtrl* hasta = nullptr;   // the analytic's final date
    wxTextCtrl* serie = nullptr;
    wxTextCtrl* remesa = nullptr;        // the count's previous remittance
    RejillaReporte* resumen = nullptr;
    RejillaReporte* tabulacion = nullptr;
    RejillaReporte* detalle = nullptr;
    int sucursalID = 0;

    // The block rows of the last fill (never fewer than four) and the detail rows.
    const ReportRowArray& FilasResumen() const { return filasResumen_; }
    const ReportRowArray& FilasDetalle() const { return detalle->Filas(); }

    // Reads the three functions (a refused one leaves its grid empty) and rebuilds the rows.
    void LlenaGrid();
    void OnActualizar(wxCommandEvent& event);
    void OnPDF(wxCommandEvent& event);
    void OnCSV(wxCommandEvent& event);

protected:
    DialogoBloques(wxWindow* parent, const wxString& titulo, const Descripcion& d);
    virtual wxString TituloPdf() const = 0;

private:
    // One call's rows; a refused call gives none and keeps the first refusal of the fill.
    ReportRowArray lee(const std::string& funcion, const std::vector<Formato>& formatos);
    Descripcion d_;
    wxString rechazo_;
    ReportRowArray filasResumen_;
    wxString tituloLlenado_;   // the title of the fill shown (a date changed since does not relabel it)
};
