// The product simulator: what a loan product ("     Colocación") or a term investment
// ("Captación") would give under the conditions typed, computed by the server
// (fsimuladorprestamo, fsimuladorcaptacion) and shown in a grid; each page exports its rows as
// PDF, under a header block the server composes from the conditions as they stand, and as CSV.
// Writes nothing to the database. F2 refreshes the loan page whichever page is shown; F1 opens
// section 263 of the help.
#pragma once

#include <wx/dialog.h>

#include "Reportes.h"

class RejillaReporte;
class wxDatePickerCtrl;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgSimuladorProductosGrid : public wxDialog {
public:
    explicit dlgSimuladorProductosGrid(wxWindow* parent);
    ~dlgSimuladorProductosGrid() override;

    enum {
        kIdPdfPrestamo = 10005, kIdCsvPrestamo = 10006, kIdActualizarPrestamo = 10007,
        kIdPdfCaptacion = 10008, kIdCsvCaptacion = 10009, kIdActualizarCaptacion = 10010,
        kIdProductoPrestamo = 10011, kIdProductoCaptacion = 10012, kIdFechaEntrega = 10013,
        kIdFechaDeposito = 10014, kIdSucursal = 10015, kIdPromotor = 10016, kIdAyuda = 10017,
    };

    void OnActualizarPrestamo(wxCommandEvent& event);
    void OnActualizarCaptacion(wxCommandEvent& event);
    void OnPdfPrestamo(wxCommandEvent& event);
    void OnCsvPrestamo(wxCommandEvent& event);
    void OnPdfCaptacion(wxCommandEvent& event);
    void OnCsvCaptacion(wxCommandEvent& event);

    // The branch whose name the branch selector shows (0 when none), looked up at each refresh.
    int sucursalID = 0;

    // Common controls.
    wxOwnerDrawnComboBox* sucursal;
    wxOwnerDrawnComboBox* promotor;
    wxTextCtrl* nombre;
    wxTextCtrl* monto;
    wxNotebook* libro;
    // Loan page.
    wxOwnerDrawnComboBox* productoPrestamo;
    wxTextCtrl* noAmortizaciones;
    wxTextCtrl* periodo;
    wxDatePickerCtrl* fechaEntrega;
    wxTextCtrl* tasaPrestamo;
    RejillaReporte* gridPrestamo;
    // Savings page.
    wxOwnerDrawnComboBox* productoCaptacion;
    wxTextCtrl* plazo;
    wxTextCtrl* tasaCaptacion;
    wxDatePickerCtrl* fechaDeposito;
    RejillaReporte* gridCaptacion;

    // The header lines of the last PDF of each page (label and value).
    ReportRowArray encabezadoPrestamo;
    ReportRowArray encabezadoCaptacion;

private:
    void buscaSucursal();
};
