// "Consulta de Saldos": where a borrower stands. A client (by key) or a group (by key number) is
// looked up; its loans are listed (and a client's savings holdings); a loan chosen shows its
// amortisation table and what it owes at a calculation date. Eight tools print the payment
// controls, the consignment control and the account statement of the chosen loan.
#pragma once

#include <wx/dateevt.h>
#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <string>

#include "RejillaReporte.h"

class dlgConsultaSaldos : public wxDialog {
public:
    explicit dlgConsultaSaldos(wxWindow* parent);

    enum {
        kIdTexto = 10004,
        kIdControlPagosIndPdf = 10005,
        kIdControlPagosGrupPdf = 10006,
        kIdControlConsignacionPdf = 10007,
        kIdEdoCtaIndPdf = 10008,
        kIdControlPagosIndCsv = 10009,
        kIdControlPagosGrupCsv = 10010,
        kIdControlConsignacionCsv = 10011,
        kIdEdoCtaIndCsv = 10012,
        kIdBuscarCliente = 10013,
        kIdBuscarGrupo = 10014,
        kIdFechaCalculo = 10015,
        kIdPrestamos = 10016,
        kIdAhorros = 10017,
        kIdTabla = 10018,
    };

    void OnBuscarCliente(wxCommandEvent& event);
    void OnBuscarGrupo(wxCommandEvent& event);
    void OnCellLeftClick(wxGridEvent& event);
    void OnPrestamoDClick(wxGridEvent& event);
    void OnAhorroDClick(wxGridEvent& event);
    void OnFechaCalculo(wxDateEvent& event);
    // Payment controls.
    void OnControlPagosIndPDF(wxCommandEvent& event);
    void OnControlPagosIndCSV(wxCommandEvent& event);
    void OnControlPagosGrupPDF(wxCommandEvent& event);
    void OnControlPagosGrupCSV(wxCommandEvent& event);
    // Consignment control and account statement.
    void OnControlConsignacionPDF(wxCommandEvent& event);
    void OnControlConsignacionCSV(wxCommandEvent& event);
    void OnEdoCtaIndPDF(wxCommandEvent& event);
    void OnEdoCtaIndCSV(wxCommandEvent& event);

    // Chooses a loan of gridPrestamos as its cell click does.
    void EligePrestamo(int fila);

    wxTextCtrl* txtClave = nullptr;
    wxTextCtrl* txtNombre = nullptr;
    wxTextCtrl* txtGrupo = nullptr;
    wxTextCtrl* txtNombreGrupo = nullptr;
    RejillaReporte* gridPrestamos = nullptr;
    RejillaReporte* gridAhorros = nullptr;
    RejillaReporte* gridTabla = nullptr;
    wxTextCtrl* txtCapitalPend = nullptr;
    wxTextCtrl* txtInteresPend = nullptr;
    wxTextCtrl* txtMoratorioPend = nullptr;
    wxTextCtrl* txtIvaPend = nullptr;
    wxTextCtrl* txtTotalPend = nullptr;
    wxDatePickerCtrl* dpFechaCalculo = nullptr;

    long clienteID = 0;
    long grupoID = 0;
    bool consultaGrupal = false;
    int renglonSeleccionado = -1;
    ReportRowArray renglonesPagos;
    ReportRowArray renglonesSaldos;
    ReportRowArray renglonesEncabezado;
    ReportRowArray renglonesControl;

private:
    void LlenaGrid();
    void LlenaGridGrupal();
    void LlenaPrestamos(const std::string& sql);
    // The individual payment control or account statement of the chosen loan over its rows.
    void ReporteIndividualPdf(const wxString& titulo, const wxString& archivo, const ReportRowArray& filas);
    void ReporteIndividualCsv(const wxString& archivo, const ReportRowArray& filas);
    void MuestraAviso();
    // A new search: grids, table, pending fields, report rows and the chosen loan forgotten.
    void Limpia();
    // The start of a search in one mode: the other mode's key and name emptied, then Limpia.
    void EmpiezaBusqueda(bool grupal);
    // A key looked up: its id and name shown, true; "NO ENCONTRADO" and false when nothing matches.
    bool Encuentra(const std::string& sql, wxTextCtrl* nombre, long& id);
    void LimpiaPendientes();
    void CalculaPendientes(const std::string& fecha);
    // The chosen loan's id, or 0 after telling the user "Seleccione el registro".
    long PrestamoElegido();
    // The tool's mode is the inquiry's; otherwise the wrong-mode message.
    bool ModoCorrecto(bool grupal);
    ReportRowArray LeeBloque(const char* funcion, bool grupal, int ancho, int hueco);
};
