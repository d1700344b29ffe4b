// "Prestamo Individual": a promoter captures one client's loan application or reviews and moves
// an existing one through its statuses, with the loan's guarantors ("Avales") and collateral
// ("Garantías"). The save draws the application number and, when the loan is authorised, its
// key; it writes the loan with both lists in one transaction, and a refused save leaves record
// and lists as they were so that saving again writes everything.
#pragma once

#include <vector>

#include "CamposPrestamo.h"
#include "DialogoEditor.h"
#include "Prestamo.h"

class wxCheckBox;
class wxDatePickerCtrl;
class wxDateEvent;
class wxGrid;
class wxGridEvent;
class wxNotebook;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgPrestamo : public DialogoEditor {
public:
    dlgPrestamo(wxWindow* parent, int id);

    enum {
        kIdCampo = 10005, kIdGuardar = 10006, kIdProducto = 10007, kIdEstatus = 10008, kIdPromotor = 10009,
        kIdGestor = 10010, kIdFinalidad = 10011, kIdCondicionPago = 10012, kIdFecha = 10013, kIdFechaEntrega = 10014,
        kIdFechaVencimiento = 10015, kIdFechaPrimerPago = 10016, kIdQuincenal = 10017, kIdExpediente = 10018,
        kIdNoAmortizaciones = 10019, kIdPeriodoDias = 10020, kIdMeses = 10021, kIdDiaPago = 10022, kIdMonto = 10023,
        kIdNuevoAval = 10024, kIdEditarAval = 10025, kIdEliminarAval = 10026, kIdBuscar = 10027,
        kIdNuevaGarantia = 10029, kIdEditarGarantia = 10030, kIdEliminarGarantia = 10031, kIdAyuda = 10032
    };

    Prestamo prestamo;
    long clienteID = 0;
    int cicloCliente = 0, scoringCliente = 0, buroCliente = 0;
    double reciprocidadCalculada = 0.0;
    bool estatusBloqueado = false;
    int estatusInicial = 0;
    bool esNuevo = true;

    wxTextCtrl *clave, *nombre, *noSolicitud, *noPrestamo, *ciclo, *monto, *reciprocidad, *noAmortizaciones,
        *periodoDias, *pagosGracia, *meses, *diaPago, *tasaNormal, *tasaMoratoria, *buro, *scoring;
    wxOwnerDrawnComboBox *producto, *estatus, *promotor, *gestor, *finalidad, *condicionPago;
    wxDatePickerCtrl *fecha, *fechaEntrega, *fechaVencimiento, *fechaPrimerPago;
    wxCheckBox *quincenal, *expediente;
    wxNotebook* paginas;
    wxGrid *gridGarantias, *gridAvales;
    // The list key each grid row shows, row by row.
    std::vector<int> filasGarantias, filasAvales;
    // The row last clicked in each grid; -1 until one is clicked.
    int renglonGarantias = -1, renglonAvales = -1;

    void OnBuscaCliente(wxCommandEvent& event);
    void OnProducto(wxCommandEvent& event);
    void OnEstatus(wxCommandEvent& event);
    void OnPromotor(wxCommandEvent& event);
    void OnGestor(wxCommandEvent& event);
    void OnFinalidad(wxCommandEvent& event);
    void OnCondicionPago(wxCommandEvent& event);
    void OnFechaEntrega(wxDateEvent& event);
    void OnNoAmortizaciones(wxCommandEvent& event);
    void OnPeriodoDias(wxCommandEvent& event);
    void OnMonto(wxCommandEvent& event);
    void OnNuevoAval(wxCommandEvent& event);
    void OnEditarAval(wxCommandEvent& event);
    void OnEliminarAval(wxCommandEvent& event);
    void OnNuevaGarantia(wxCommandEvent& event);
    void OnEditarGarantia(wxCommandEvent& event);
    void OnEliminarGarantia(wxCommandEvent& event);

    void LlenaGridGarantias();
    void LlenaGridAvales();
    // The client's ratings and cycle asked again, shown in their fields.
    void ActualizaCalificaciones();
    void CalculaFechas();
    void MuestraReciprocidad();

protected:
    void ControlesAModelo() override;
    bool HayCambios() const override { return prestamo.modified; }
    void Validar() override { prestamo.Validate(); }
    void Escribir() override;

private:
    campos_prestamo::CamposPlazo plazo() const;
    void llenaEstatus();
    void carga();
    // The key of the list entry a grid row shows, or -1 ("Seleccione el registro").
    int entradaDeFila(const std::vector<int>& filas, int renglon);
};
