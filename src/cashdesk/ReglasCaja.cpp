/*
 * Does the arithmetic of a cash count and decides which receipts a folio gets, without queries or
 * windows. tabula adds up the received and paid grids, cuadra checks the totals against the cart's
 * net, and lineasConteo turns the same grids into signed lines. planRecibos and recibosDeTipo
 * choose receipts, and funcionRecibo gives the server function behind each. Counts and amounts
 * arrive as text and are parsed again by each function that needs them.
 */
#include "ReglasCaja.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Valores.h"

std::string hoyConsulta() { return blankZeroDate(Fecha::Today().texto()); }

namespace caja {

namespace {

double dinero(const std::string& texto) {
    double v = 0;
    parseMoney(v, texto);
    return v;
}

// Whole cents make sums of doubles comparable: 0.1 + 0.2 is not exactly 0.3, yet both round to 30.
long long centavos(double v) { return std::llround(v * 100.0); }

// A grid's piece amounts and total (transfer and cheque included, whatever their sign).
double sumaRejilla(const RejillaConteo& r, std::vector<double>& importes, bool& negativo) {
    double total = 0;
    importes.clear();
    for (const auto& p : r.piezas) {
        const long n = leeCuenta(p.cuenta);
        // The flag is set but never cleared, so tabula can pass the same one for both grids. The
        // negative count still enters the total.
        if (n < 0) negativo = true;
        const double importe = static_cast<double>(n) * dinero(p.valor);
        // Blank and zero counts add an entry too, which keeps importes in step with r.piezas.
        importes.push_back(importe);
        total += importe;
    }
    const double transferencia = dinero(r.transferencia), cheque = dinero(r.cheque);
    if (transferencia < 0 || cheque < 0) negativo = true;
    return total + transferencia + cheque;
}

Tabulacion linea(int sucursal, int instrumento, double cantidad, double valor) {
    Tabulacion t;
    t.sucursal = sucursal;
    t.instrumento = instrumento;
    t.cantidad = cantidad;
    t.valor = valor;
    t.importe = valor * cantidad;
    t.isNew = true;
    t.modified = true;
    return t;
}

}  // namespace

long leeCuenta(const std::string& texto) { return std::strtol(texto.c_str(), nullptr, 10); }

// With 500 received, 120 paid out and a net of 380, efectivo is 380 and cambio is 120; when the
// count balances, cambio equals what was paid out.
TotalesConteo tabula(const RejillaConteo& recibido, const RejillaConteo& pagado, double netoCarrito) {
    TotalesConteo t;
    t.recibido = sumaRejilla(recibido, t.importesRecibido, t.negativo);
    t.pagado = sumaRejilla(pagado, t.importesPagado, t.negativo);
    t.efectivo = t.recibido - t.pagado;
    t.cambio = t.recibido - netoCarrito;
    return t;
}

bool cuadra(const TotalesConteo& totales, double netoCarrito) {
    // A negative entry fails the check even when the totals agree.
    return !totales.negativo && centavos(totales.efectivo) == centavos(netoCarrito);
}

// Three pieces of 200 received and one paid out give lines of quantity 3 and -1, worth 600 and
// -200, and leave efectivo at 400. Counts that are blank, zero or negative give no line.
PlanConteo lineasConteo(const RejillaConteo& recibido, const RejillaConteo& pagado, int sucursal) {
    PlanConteo plan;
    double efectivo = 0;
    const size_t filas = std::max(recibido.piezas.size(), pagado.piezas.size());
    for (size_t i = 0; i < filas; ++i) {
        if (i < recibido.piezas.size()) {
            const auto& p = recibido.piezas[i];
            const long n = leeCuenta(p.cuenta);
            if (n > 0) {
                plan.lineas.push_back(linea(sucursal, p.instrumento, static_cast<double>(n), dinero(p.valor)));
                efectivo += plan.lineas.back().importe;
            }
        }
        if (i < pagado.piezas.size()) {
            const auto& p = pagado.piezas[i];
            const long n = leeCuenta(p.cuenta);
            if (n > 0) {
                plan.lineas.push_back(linea(sucursal, p.instrumento, -static_cast<double>(n), dinero(p.valor)));
                efectivo += plan.lineas.back().importe;
            }
        }
    }
    // Truncation drops the cents towards zero, so 400.50 becomes 400. It comes before the
    // transfers and cheques, which therefore stay out of montoAplicar.
    plan.montoAplicar = std::trunc(efectivo);
    const struct {
        const std::string& texto;
        int instrumento;
        double signo;
    } otros[] = {{recibido.transferencia, 15, 1}, {recibido.cheque, 16, 1}, {pagado.transferencia, 15, -1},
                 {pagado.cheque, 16, -1}};
    for (const auto& o : otros) {
        const double importe = dinero(o.texto);
        // The sign goes into the quantity and the amount into the value: a cheque of 250 paid out
        // is -1 times 250.
        if (importe > 0) plan.lineas.push_back(linea(sucursal, o.instrumento, o.signo, importe));
    }
    return plan;
}

std::vector<Recibo> planRecibos(const Carrito& c, long folio) {
    std::vector<Recibo> plan;
    if (c.dispersiones > 0) plan.push_back(Recibo::Dispersion);
    // Deposits, withdrawals and investments get this receipt only in a cart without disbursements
    // or loan payments: two deposits and one payment, with a folio above zero, plan just the two
    // loan receipts.
    if (c.depositos + c.retiros + c.inversiones > 0 && c.dispersiones == 0 && c.abonos == 0)
        plan.push_back(Recibo::DepositosRetiros);
    if (folio > 0 && c.abonos > 0) {
        plan.push_back(Recibo::Prestamo);
        plan.push_back(Recibo::GarantiaGrupo);
    }
    return plan;
}

std::vector<Recibo> recibosDeTipo(long tipo) {
    switch (tipo) {
        case 1: return {Recibo::Dispersion};
        case 2: return {Recibo::DepositosRetiros};
        case 3: return {Recibo::Prestamo, Recibo::GarantiaGrupo};
        // An unknown type gives an empty plan, so there is nothing to print.
        default: return {};
    }
}

const char* funcionRecibo(Recibo recibo) {
    switch (recibo) {
        case Recibo::Dispersion: return "rfichadisperciont";
        case Recibo::DepositosRetiros: return "rfoliot";
        case Recibo::Prestamo: return "rfichaprestamot";
        case Recibo::GarantiaGrupo: return "rfoliogarantiagrupot";
    }
    // Reached only by a value outside the enumeration; with no default case, compilers can warn
    // when a new receipt lacks its function.
    return "";
}

}  // namespace caja
