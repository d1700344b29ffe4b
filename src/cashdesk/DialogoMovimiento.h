// What the movement dialogs of the cash desk share: the save tool (F10), a notebook page with the
// client's contracts ("Aplicar A:", each as its product code and number "%06li"), and the rules
// every movement keeps before it enters the cart (a contract found again at save, an amount
// above 0.00). The normal deposit and the withdrawal add the amount, product and concept fields.
// Escape closes them as the close box does, asking first when something was typed or chosen.
#pragma once

#include <wx/dialog.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "Deposito.h"
#include "Sesion.h"

class MarcoCampos;

class DialogoMovimiento : public wxDialog {
public:
    enum { kIdGuardar = 11301, kIdCantidad, kIdContrato, kIdProducto, kIdDescripcion, kIdConcepto };

    void OnGuardar(wxCommandEvent& event);
    // Whether closing now would drop what the teller typed or chose since the dialog was shown.
    bool HayCaptura() const;

    wxTextCtrl* cantidad = nullptr;
    wxOwnerDrawnComboBox* contratos = nullptr;
    wxTextCtrl* producto = nullptr;
    wxTextCtrl* descripcion = nullptr;
    wxTextCtrl* concepto = nullptr;

protected:
    // `filtro` follows the contract query ("" or " where estatuscontratoid=4").
    DialogoMovimiento(wxWindow* parent, const wxString& titulo, const wxString& pagina, long cliente,
                      const std::string& filtro);
    // The frame of the notebook page, for the fields of each dialog.
    MarcoCampos& marco() { return *marco_; }
    // Fills the contract list (products of classification 2 left out unless `inversiones`),
    // fits the dialog and gives the amount the focus.
    void termina(bool inversiones);

    // The entry chosen: its product code, its contract number, the contract's row found again
    // in a fresh query (-1 when none) and its amount (column 11).
    std::string productoElegido() const;
    long numeroElegido() const;
    int filaDelContrato(long numero) const;

    // A pending movement of this client, today, under the teller's series and with the key the
    // cash desk's lookup found (cut to the record's width).
    template <class M>
    void prepara(M& movimiento, const char* clave) const {
        movimiento.cliente = cliente_;
        movimiento.idAuxiliar = 0;
        movimiento.usuario = gSerieUsuario.substr(0, MovimientoCaja::kUsuario);
        movimiento.fecha = Fecha::Today();
        movimiento.clave = std::string(clave ? clave : "").substr(0, M::kClave);
    }
    // The fields of the normal deposit and the withdrawal: amount, contract, product, concept.
    void camposCaptura();
    // The amount typed; "No ha especificado el importe" when it is 0.00 or blank, and that it must be
    // above zero when it is negative.
    double importeCapturado() const;

    // The save, after the common checks, with the contract found again (its id, product code and
    // amount): false keeps the dialog open.
    virtual bool Guardar(long contrato, const std::string& productoContrato, double montoContrato) = 0;
    // A contract chosen in the list.
    virtual void AlElegir();

    const long cliente_;
    const std::string filtro_;

private:
    MarcoCampos* marco_;
    std::vector<wxString> alMostrar_;   // the fields as the dialog was shown
    bool mostrado_ = false;
    bool guardado_ = false;
};
