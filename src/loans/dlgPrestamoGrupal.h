// "Prestamo Grupal": the loan application of a borrower group, one loan per member that shares
// the group, the application number, the product and the terms. The members and their amounts
// are on "Montos", their pledged articles on "Garantías". The save writes every member's loan in
// one transaction: a member the server refuses leaves none written.
#pragma once

#include <string>
#include <vector>

#include "CamposPrestamo.h"
#include "DialogoEditor.h"
#include "ReglasPrestamo.h"

class wxCheckBox;
class wxDatePickerCtrl;
class wxDateEvent;
class wxGrid;
class wxGridEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgPrestamoGrupal : public wxDialog {
public:
    dlgPrestamoGrupal(wxWindow* parent, int id);

    enum {
        kIdCampo = 10005, kIdGuardar = 10006, kIdGrupo = 10007, kIdProducto = 10008, kIdEstatus = 10009,
        kIdPromotor = 10010, kIdGestor = 10011, kIdFinalidad = 10012, kIdCondicionPago = 10013, kIdFecha = 10014,
        kIdFechaEntrega = 10015, kIdFechaVencimiento = 10016, kIdFechaPrimerPago = 10017, kIdQuincenal = 10018,
        kIdExpediente = 10019, kIdNoAmortizaciones = 10020, kIdPeriodoDias = 10021, kIdMeses = 10022,
        kIdDiaPago = 10023, kIdAyuda = 10024
    };
    // Member grid columns.
    enum { kColId, kColNo, kColClave, kColNombre, kColMonto, kColReciprocidad, kColScoring, kColBuro, kColCiclo,
           kColTipo };

    Prestamo prestamo;
    bool esNuevo = true;
    bool estatusBloqueado = false;
    int estatusInicial = 0;
    int grupoID = 0;

    wxOwnerDrawnComboBox *grupo, *producto, *estatus, *promotor, *gestor, *finalidad, *condicionPago;
    wxTextCtrl *noSolicitud, *referencia, *montoTotal, *noAmortizaciones, *periodoDias, *pagosGracia, *meses,
        *diaPago, *tasaNormal, *tasaMoratoria;
    wxDatePickerCtrl *fecha, *fechaEntrega, *fechaVencimiento, *fechaPrimerPago;
    wxCheckBox *quincenal, *expediente;
    wxGrid *gridIntegrantes, *gridArticulos;
    // The series behind each entry of the promoter and collector lists, in list order.
    std::vector<std::string> seriesUsuarios;
    // The status ids the status list offers, in list order.
    std::vector<int> estatusListados;

    void OnGuardar(wxCommandEvent& event);
    void OnGrupo(wxCommandEvent& event);
    void OnProducto(wxCommandEvent& event);
    void OnEstatus(wxCommandEvent& event);
    void OnFechaEntrega(wxDateEvent& event);
    void OnNoAmortizaciones(wxCommandEvent& event);
    void OnCeldaCambiada(wxGridEvent& event);

    // The active members of a group, each looked up (client, ratings, cycle, reciprocity).
    void LlenaGridIntegrantes(int grupo);
    // The member loans of an application as saved.
    void LlenaGridPrestamo(int grupo, int noSolicitud);
    // The member rows as the save reads them.
    std::vector<FilaIntegrante> filas() const;
    // Whether a field or a member's cell differs from what the dialog showed when it was shown
    // (false before that). Closing it other than by its save (Escape, the close box) asks first.
    bool HayCambiosSinGuardar() const;

private:
    campos_prestamo::CamposPlazo plazo() const;
    void vaciaGrids();
    void agregaFila(int r, const wxString& id, const wxString& numero, const wxString& clave, const wxString& nombre);
    void actualizaFila(int r);
    void ajustaGrids();
    void sumaMontos();
    void calculaFechas();
    void carga();
    void muestraEstatus(int id);

    std::vector<wxString> alMostrar_;   // the fields' values when the dialog was shown
    bool mostrado_ = false;
};
