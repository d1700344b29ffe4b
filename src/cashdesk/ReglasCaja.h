// The cash desk's rules without a window: the two denomination grids turned into totals, the
// balance rule, the cash-count lines with the cash the transaction applies, and which receipts a
// registration or a reprint prints. dlgCaja and dlgReimprimir read their controls into these.
#pragma once

#include <string>
#include <vector>

#include "Tabulacion.h"

namespace caja {

// A count typed in a grid: a decimal integer; leading blanks and a sign allowed, reading stops at
// the first character that is not a digit, no digit gives 0.
long leeCuenta(const std::string& texto);

}  // namespace caja

// Today as the balance inquiries send it: day first (dd/mm/yyyy).
std::string hoyConsulta();

namespace caja {

// One denomination grid as the teller left it: rows 0 to 13 (one per instrument shown) and the
// amounts of the transfer and cheque rows, all as typed.
struct RejillaConteo {
    struct Pieza {
        std::string cuenta;   // "#"
        std::string valor;    // "Valor", formatted
        int instrumento = 0;  // the hidden column
    };
    std::vector<Pieza> piezas;
    std::string transferencia;
    std::string cheque;
};

struct TotalesConteo {
    std::vector<double> importesRecibido;   // count x value of each piece row, as "Cantidad" shows it
    std::vector<double> importesPagado;
    double recibido = 0;
    double pagado = 0;
    double efectivo = 0;                    // recibido - pagado
    double cambio = 0;                      // recibido - the cart's net total
    bool negativo = false;                  // a count, transfer or cheque below 0 in either grid
};

// The tabulation after any change of a cell.
TotalesConteo tabula(const RejillaConteo& recibido, const RejillaConteo& pagado, double netoCarrito);

// The balance rule: the cash counted nets to the cart's net total, to the cent, and nothing was
// counted below 0 (a negative count would write no line and the server would refuse the folio).
bool cuadra(const TotalesConteo& totales, double netoCarrito);

// The cash-count lines of a registration, in the order they are sent (pieces received and paid
// out row by row, then received transfer and cheque, then paid-out transfer and cheque), and the
// cash the transaction applies: the pieces' net cut toward zero to a whole number.
struct PlanConteo {
    std::vector<Tabulacion> lineas;
    double montoAplicar = 0;
};
PlanConteo lineasConteo(const RejillaConteo& recibido, const RejillaConteo& pagado, int sucursal);

// Receipts, in the order they print.
enum class Recibo { Dispersion, DepositosRetiros, Prestamo, GarantiaGrupo };

// What a registration prints, from the cart as it stood: the disbursement receipt with any
// disbursement; the deposits-and-withdrawals receipt with deposits, withdrawals or investments
// and neither disbursement nor loan payment; with loan payments (and a folio) the payment and
// group-guarantee receipts.
struct Carrito {
    size_t depositos = 0, retiros = 0, inversiones = 0, dispersiones = 0, abonos = 0;
};
std::vector<Recibo> planRecibos(const Carrito& carrito, long folio);

// What a reprint prints for the kind ftipodefolio gives (1 disbursement, 2 deposits and
// withdrawals, 3 loan payment); nothing for any other.
std::vector<Recibo> recibosDeTipo(long tipo);

// The function that composes a receipt ("rfoliot"…).
const char* funcionRecibo(Recibo recibo);

}  // namespace caja
