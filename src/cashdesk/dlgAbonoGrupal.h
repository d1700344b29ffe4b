// "Abono Grupal": the payments the members of a group make on their loans of one group loan, with
// the guarantee deposits they make at the same time. The server computes each member's payment;
// a member pays exactly it or nothing (caja::totalesGrupo holds the arithmetic of the totals).
#pragma once

#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/odcombo.h>

#include <functional>
#include <string>
#include <vector>

#include "Abono.h"

namespace caja {

// One member's row as its cells read: "SubTotal", "Pago", "Garantía".
struct RenglonGrupo {
    double subtotal = 0, pago = 0, garantia = 0;
};

// Whether a payment typed is the member's whole subtotal (amounts to the cent).
bool pagoCompleto(double subtotal, double pago);

struct TotalesGrupo {
    double pagos = 0, garantias = 0, total = 0;
    std::vector<double> totalFila;   // payment plus guarantee of each row
};
TotalesGrupo totalesGrupo(const std::vector<RenglonGrupo>& renglones);

// The rows whose typed payment is not taken: above 0 and not the whole subtotal.
std::vector<int> pagosNoTomados(const std::vector<RenglonGrupo>& renglones);

// A member's payment split as its row gives it (`columna` reads a money column of the row, in the
// columns of scalculopagogrupo, which are the grid's): the whole subtotal is paid.
void ponDesglose(Abono& abono, const std::function<double(int)>& columna);

}  // namespace caja

class dlgAbonoGrupal : public wxDialog {
public:
    dlgAbonoGrupal(wxWindow* parent, long cliente, const char* clave);
    enum { kIdGuardar = 10007, kIdPrestamo = 10005, kIdRejilla = 11801 };
    enum { kColPrestamo, kColNumero, kColClave, kColNombre, kColNo, kColCapital, kColInteres, kColMoratorio, kColIva,
           kColSubtotal, kColPago, kColGarantia, kColTotal, kColCliente, kColContrato, kColAtraso, kColumnas };

    void OnGuardar(wxCommandEvent& event);
    void OnPrestamo(wxCommandEvent& event);
    void OnGridCellClick(wxGridEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void FillGrid();

    wxOwnerDrawnComboBox* prestamos = nullptr;
    wxGrid* rejilla = nullptr;
    double totalEsperado = 0;
    int filaActual = 0;
    int miembros = 0;

private:
    // The key of the loan chosen (the entry's text up to its first blank).
    std::string claveElegida() const;
    std::vector<caja::RenglonGrupo> leeRenglones() const;
    void totales();
    void validaPago(int fila);

    const long cliente_;
    const std::string clave_;
};
