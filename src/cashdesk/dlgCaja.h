// "Registro de Movimientos": the teller's window. One client is looked up (F3, with its notice),
// its movements gathered in the cart through F4 and F5, the cash counted in and out by
// denomination, and the whole cart registered under one folio (F10) and its receipts printed.
#pragma once

#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <string>

#include "ReglasCaja.h"
#include "Transaccion.h"

class dlgCaja : public wxDialog {
public:
    explicit dlgCaja(wxWindow* parent);
    enum {
        kIdBuscar = 11401, kIdDeposito, kIdRetiro, kIdCancelar, kIdConsultaPrestamos, kIdConsultaHaberes,
        kIdReimprimir, kIdRegistrar, kIdAyuda, kIdClave, kIdCarrito, kIdRecibido, kIdPagado
    };

    void OnBuscar(wxCommandEvent& event);
    void OnDeposito(wxCommandEvent& event);
    void OnRetiro(wxCommandEvent& event);
    void OnNoHabilitada(wxCommandEvent& event);
    void OnReimprimir(wxCommandEvent& event);
    void OnCancelar(wxCommandEvent& event);
    // A balance inquiry of the client looked up, under its module.
    template <class D, int modulo>
    void OnConsulta(wxCommandEvent&) {
        if (!permiteModulo(modulo) || necesitaCliente()) return;
        D d(this, clienteID);
        d.ShowModal();
    }
    void OnRegistrar(wxCommandEvent& event);
    void OnGridCellChange(wxGridEvent& event);
    void ResetWindow();
    void FillCartGrid();
    // Whether the cart holds a movement or the counts a piece, a transfer or a cheque.
    bool hayOperaciones() const;

    long clienteID = 0;
    std::string claveCliente;   // the key the last lookup found (what F4 and F5 pass on)
    Transaccion transaccion;

    wxDatePickerCtrl* fecha = nullptr;
    wxTextCtrl* clave = nullptr;
    wxTextCtrl* nombre = nullptr;
    wxTextCtrl* tercero = nullptr;
    wxGrid* carrito = nullptr;
    wxGrid* recibido = nullptr;
    wxGrid* pagado = nullptr;
    wxTextCtrl* totalDepositos = nullptr;
    wxTextCtrl* totalRetiros = nullptr;
    wxTextCtrl* totalNeto = nullptr;
    wxTextCtrl* totalRecibido = nullptr;
    wxTextCtrl* totalPagado = nullptr;
    wxTextCtrl* efectivo = nullptr;
    wxTextCtrl* cambio = nullptr;

private:
    void preparaConteo(wxGrid* grid);
    // The received and paid-out totals, cash net and change from the counts and the cart's net.
    void tabula();
    // A cart typed on an earlier day: dated today and its payments worked out again when the
    // teller agrees (`cambios` then lists the payments whose total changed, old and new), or
    // dropped when he says so. True when the registration goes on.
    bool carritoDeHoy(wxString& cambios);
    // The cart and the counts dropped; the client stays looked up.
    void descartaCarrito();
    caja::RejillaConteo leeConteo(wxGrid* grid) const;
    // The client of a key: true when found (id, name and third field set).
    bool buscaClave(const std::string& texto);
    bool necesitaCliente();
    // The user's module (answer exactly 1), else "No tiene acceso a la opción !!!".
    bool permiteModulo(int modulo);
};
