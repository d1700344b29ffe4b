// The loan product editor: page "Generales" (key, description, classification, purpose,
// reciprocity savings product, table type, the four formulas, rates, amounts, term, guarantors
// and flags) and page "Cuentas" (the product's 22 ledger accounts, each chosen from the chart or
// through the account search). Opened by the product list with the product's position in
// gMapProductoa, or -1 (or a position past the cache) for a new product. The save writes the
// product to every branch, then keeps gMapProductoa and gNumProductoa in step and closes.
#pragma once

#include <array>

#include "DialogoEditor.h"
#include "Productoa.h"

class wxCheckBox;
class wxOwnerDrawnComboBox;

class dlgProductoa : public DialogoEditor {
public:
    dlgProductoa(wxWindow* parent, int posicion);
    ~dlgProductoa() override;

    enum {
        kIdCuenta = 10006,        // + record position (0 to 21): the account selectors
        kIdReciprocidad = 10028,
        kIdTipoTabla = 10029,
        kIdGastoCobranza = 10030,
        kIdSeguro = 10031,
        kIdMoratorio = 10032,
        kIdInteres = 10033,
        kIdFinalidad = 10034,
        kIdAplicaIVA = 10035,
        kIdAplicaIDE = 10036,
        kIdAplicaSeguro = 10037,
        kIdCobCompleta = 10038,
        kIdActivo = 10039,
        kIdClasificacion = 10040,
        kIdGuardar = 10041,
        kIdBuscarCuenta = 10042,  // + record position: the search tool beside each account
        kIdAyuda = 10065,
    };

    Productoa producto;   // the working record

    // Page "Generales".
    wxOwnerDrawnComboBox* clasificacion;
    wxTextCtrl* clave;
    wxTextCtrl* descripcion;
    wxOwnerDrawnComboBox* finalidad;
    wxOwnerDrawnComboBox* reciprocidad;
    wxOwnerDrawnComboBox* tipoTabla;
    wxOwnerDrawnComboBox* gastoCobranza;
    wxOwnerDrawnComboBox* moratorio;
    wxOwnerDrawnComboBox* interes;
    wxOwnerDrawnComboBox* seguro;
    wxTextCtrl* porcentajeSeguro;
    wxTextCtrl* tasaNormal;
    wxTextCtrl* tasaMoratoria;
    wxTextCtrl* tantos;
    wxTextCtrl* diasTraspaso;
    wxTextCtrl* montoInicial;
    wxTextCtrl* montoFinal;
    wxTextCtrl* plazoMaximo;
    wxTextCtrl* noAvales;
    wxCheckBox* aplicaIVA;
    wxCheckBox* aplicaIDE;
    wxCheckBox* aplicaSeguro;
    wxCheckBox* cobCompleta;
    wxCheckBox* activo;
    // Page "Cuentas", in record order.
    std::array<wxOwnerDrawnComboBox*, Productoa::kCuentas> cuentas{};

    // The search tool of the account at a record position: the account picked in the search, or
    // the account as it was when the search closes without a pick.
    void OnBuscarCuenta(int posicion);

protected:
    void ModeloAControles() override;
    void ControlesAModelo() override;
    void Validar() override;
    void Escribir() override;

private:
    void construyeGenerales(wxWindow* pagina);
    void construyeCuentas(wxWindow* pagina);
};
