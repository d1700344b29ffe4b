// "Abono Individual": the payment of whole instalments of one of the client's loans in force.
// Each row shows what its instalment still owes; a paid one reads "PAGADA" and has no box to
// tick. The teller ticks the instalments paid; the rebates an authorisation grants are spread over the
// instalments' interest; the IVA is 16 % of the interest left after rebates. The payment enters
// the cart with the instalments ticked at its save (caja::recalculaAbono holds the arithmetic).
#pragma once

#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "Abono.h"
#include "Amortizacion.h"

namespace caja {

// One row of the schedule grid, as its cells read (each through parseMoney).
struct RenglonAbono {
    double capital = 0, interes = 0, moratorio = 0;   // "Amortización", "Int.Normal", "Int.Moratorio"
    double bonNormal = 0, bonMoratorio = 0;           // "Bon.Normal", "Bon.Morat."
    bool marcado = false;
    bool pagada = false;                              // the instalment owed nothing when the loan was read
    // Written by the recalculation: the IVA unrounded, and the row's subtotal (with the IVA
    // rounded to cents, as the grid shows it).
    double iva = 0, subtotal = 0;
};

// What an instalment still owes as the server read it: its amounts less what was paid (rebates
// count as paid); nothing for one the server marks paid.
struct Adeudo {
    double capital = 0, interes = 0, moratorio = 0;
};
Adeudo adeudoDe(const Amortizacion& a);

struct CalculoAbono {
    int renglones = 0;                  // rows recalculated (it stops after a row with an error)
    bool errorNormal = false, errorMoratorio = false;   // a rebate beyond its interest, reset to 0
    double total = 0, capital = 0, interesNormal = 0, interesMoratorio = 0, iva = 0;   // over ticked rows
    bool error() const { return errorNormal || errorMoratorio; }
};

// The recalculation of the grid, row by row: a rebate above its interest is reset to 0 and stops
// the recalculation after its row; the sums cover the ticked rows recalculated.
CalculoAbono recalculaAbono(std::vector<RenglonAbono>& renglones);
// Spreads an authorisation's rebates over the rows from the first instalment still owed down, each
// row's interest rebated in full before the next; paid rows, and rows reached after an amount ran
// out, keep their rebate. Says, row by row, whether its normal and its moratory rebate were written.
std::vector<std::pair<bool, bool>> reparteBonificacion(std::vector<RenglonAbono>& renglones, double normal,
                                                      double moratorio);
// What the ticked rows pay, put on their instalments (row i is the schedule's i-th entry): paid and
// rebated go on top of what the instalment had; the other instalments stay as the server gave them.
void marcaPagos(ListaHijos<Amortizacion>& cronograma, const std::vector<RenglonAbono>& renglones);
// The payment's split from a recalculation.
void asignaCalculo(Abono& abono, const CalculoAbono& calculo);

}  // namespace caja

class dlgAbonoIndividual : public wxDialog {
public:
    dlgAbonoIndividual(wxWindow* parent, long cliente, const char* clave);
    ~dlgAbonoIndividual() override;
    enum { kIdGuardar = 10008, kIdBonificar = 10007, kIdPrestamo = 10006, kIdRejilla = 11601, kIdPago };
    enum { kColId, kColNo, kColFecha, kColCapital, kColInteres, kColMoratorio, kColIva, kColBonNormal, kColBonMoratorio,
           kColSubtotal, kColMarca, kColumnas };

    void OnGuardar(wxCommandEvent& event);
    void OnBonificar(wxCommandEvent& event);
    void OnPrestamo(wxCommandEvent& event);
    void OnGridCellClick(wxGridEvent& event);
    void OnGridCellChange(wxGridEvent& event);
    // Recalculates the grid (messages for a rebate beyond its interest); false when one stands.
    bool Recalcular();
    // Whether closing now would drop instalments ticked or a rebate applied.
    bool HayCaptura() const;

    wxOwnerDrawnComboBox* prestamos = nullptr;
    wxGrid* rejilla = nullptr;
    wxTextCtrl* pago = nullptr;
    long prestamoElegido = 0;
    Abono abono;

private:
    void llenaRejilla();
    std::vector<caja::RenglonAbono> leeRenglones() const;

    const long cliente_;
    const std::string clave_;
    std::vector<wxString> entradas_;
    ListaHijos<Amortizacion> cargadas_;   // the schedule as loaded
    ListaHijos<Amortizacion> previas_;    // the schedule map when the dialog opened
    bool guardado_ = false;
};
