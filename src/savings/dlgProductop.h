// "Productos": one savings or investment product on two pages, "Generales" (key, classification,
// description, rate, terms, amounts, the product that takes its yield and four flags) and
// "Parámetros" (its eight ledger accounts, each with its account search, and three flags).
// Opened by the product list with the product's position in the product cache (key order), or -1
// for a new product. The key of an existing product cannot be changed: the update names the
// product by it. An account search closed without a choice leaves its account list as it was.
#pragma once

#include "DialogoEditor.h"
#include "Productop.h"

class wxCheckBox;

class dlgProductop : public DialogoEditor {
public:
    dlgProductop(wxWindow* parent, int iRecord);

    // Whether the list may open the editor at a position: -1 (new) or a product of the cache.
    static bool posicionValida(int iRecord);

    enum {
        kIdClasificacion = 10006, kIdCtaPasivo = 10007, kIdCtaISR = 10008, kIdCtaIDE = 10009,
        kIdCtaIntPagado = 10010, kIdCtaOrdenDeudor = 10011, kIdCtaOrdenAcreedor = 10012,
        kIdCtaIntDevengado = 10013, kIdCtaIntDevNoPagado = 10014, kIdManejaSaldo = 10015,
        kIdAceptaDepositos = 10016, kIdAceptaRetiros = 10017, kIdAplicaIDE = 10018, kIdAplicaISR = 10019,
        kIdManejaCuentaOrden = 10020, kIdRetiroRendimiento = 10021, kIdRendimiento = 10022, kIdGuardar = 10023,
        kIdAyuda = 10024, kIdBuscarPasivo = 10025,   // the eight searches: 10025 to 10032
    };
    static constexpr int kCuentas = 8;

    void OnClasificacion(wxCommandEvent& event);
    void OnRendimiento(wxCommandEvent& event);
    // The account search of tool 10025 + i into account list i (the order of the search ids).
    void OnBuscarCuenta(wxCommandEvent& event);

    Productop producto;

    wxTextCtrl* clave;
    wxOwnerDrawnComboBox* clasificacion;
    wxTextCtrl* descripcion;
    wxTextCtrl* tasaInteres;
    wxTextCtrl* plazoInicial;
    wxTextCtrl* plazoFinal;
    wxTextCtrl* plazoDefault;
    wxTextCtrl* montoInicial;
    wxTextCtrl* montoFinal;
    wxOwnerDrawnComboBox* rendimiento;
    wxCheckBox* aceptaDepositos;
    wxCheckBox* aceptaRetiros;
    wxCheckBox* manejaSaldo;
    wxCheckBox* retiroRendimientoMensual;
    wxCheckBox* aplicaISR;
    wxCheckBox* aplicaIDE;
    wxCheckBox* manejaCuentaOrden;
    // In the order of the search tools: Pasivo, ISR, IDE, Int. Pagado, Orden Deudor, Orden
    // Acreedor, Int. Devengado, Int. Dev. No Pagado.
    wxOwnerDrawnComboBox* cuentas[kCuentas];

protected:
    void ModeloAControles() override;
    void ControlesAModelo() override;
    void Escribir() override;

private:
    bool fueraDeRango_ = false;
};
