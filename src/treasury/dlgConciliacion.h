// "Conciliación de Cuenta de Banco": the movements of a checkbook in a year and month with their
// reconciled mark; the ticks are registered on the server (a movement unticked is unmarked), the
// totals follow the ticks, and "conciliacion.pdf" prints the last fill.
#pragma once

#include <vector>

#include <wx/dialog.h>

#include "Reportes.h"

class wxGrid;
class wxGridEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgConciliacion : public wxDialog {
public:
    enum { kIdActualizar = 0, kIdRegistrar = 1, kIdPdf = 2, kIdAyuda = 10, kIdCampo = 10004 };
    static constexpr int kColMarca = 10;

    explicit dlgConciliacion(wxWindow* parent);

    void OnActualizar(wxCommandEvent& event);
    void OnRegistrar(wxCommandEvent& event);
    void OnPdf(wxCommandEvent& event);
    void OnCeldaClick(wxGridEvent& event);

    // Fills the grid, the totals and the printout rows.
    // The opening fill reads year and period 0, which the server refuses: only a refresh shows
    // a refusal.
    void Llenar(bool muestraRechazo = false);
    // The deposits and withdrawals of the rows ticked now, and the final balance.
    void Recalcula();

    wxGrid* grid = nullptr;
    wxOwnerDrawnComboBox* sucursal = nullptr;
    wxTextCtrl* ejercicio = nullptr;
    wxTextCtrl* periodo = nullptr;
    wxOwnerDrawnComboBox* cuenta = nullptr;
    wxTextCtrl* serie = nullptr;
    wxTextCtrl* totalInicial = nullptr;
    wxTextCtrl* totalDepositos = nullptr;
    wxTextCtrl* totalRetiros = nullptr;
    wxTextCtrl* totalFinal = nullptr;

    int sucursalID = 0;
    double saldoInicial = 0, depositos = 0, retiros = 0, saldoFinal = 0;
    ReportRowArray impresion;
    // Whether each row arrived reconciled (a row unticked since is unmarked when registering).
    std::vector<bool> llegoConciliado;
    // The branch of each row: the marks are registered by id in the session's books, so a row of
    // another branch's is never written.
    std::vector<int> sucursales;
};
