/*
 * Moves a cart to a new day in two passes. fechaDeHoy first works out every loan payment on a copy
 * of gMapAbonos, and only when none has thrown does it replace the cart's payments and date the
 * other movements. A payment with idAuxiliar 0 goes through individual, which works in the global
 * gMapAmortizaciones; the rest go through deGrupo, which reads the server's answer from
 * gResultado. capturaAnterior only looks for earlier dates and changes nothing.
 */
#include "CarritoDelDia.h"

#include <map>

#include "Registro.h"
#include "Sesion.h"
#include "Transaccion.h"
#include "dlgAbonoGrupal.h"
#include "dlgAbonoIndividual.h"

namespace caja {

namespace {

// An amount as the payment dialog's grid shows it and reads it back: to the cent.
double alCentavo(double v) { return parseMoney(formatMoney(v)); }

// The loan as the error messages name it: its key, or its numeric id when the key is empty.
std::string prestamoDe(const Abono& a) {
    return a.prestamo.clave.empty() ? std::to_string(a.prestamoid) : a.prestamo.clave;
}

ErrorZafre otraVez(const std::string& motivo) {
    return ErrorZafre(motivo + l1(": descarte las operaciones y capture el abono de nuevo"));
}

// A single loan's payment from the loan's schedule as the server gives it now, into
// gMapAmortizaciones with its marks.
void individual(Abono& a) {
    if (a.pagadas.empty()) throw otraVez(l1("El abono al préstamo ") + prestamoDe(a) + l1(" no dice qué amortizaciones paga"));
    Prestamo prestamo;
    prestamo.prestamoid = static_cast<int>(a.prestamoid);
    prestamo.LoadAmortizaciones();
    std::vector<RenglonAbono> renglones;
    // Counts the paid instalments found in the new schedule. If the payment lists three and only
    // two turn up, the comparison after the loop rejects it.
    size_t halladas = 0;
    for (const auto& par : gMapAmortizaciones) {
        const Amortizacion& am = par.second;
        const Adeudo debe = adeudoDe(am);
        RenglonAbono r;
        // Each part is rounded before the calculation sees it, so three amounts of 10.004 count as
        // 10.00 each and add up to 30.00, not 30.01.
        r.capital = alCentavo(debe.capital);
        r.interes = alCentavo(debe.interes);
        r.moratorio = alCentavo(debe.moratorio);
        r.pagada = am.pagada == 1;
        for (const auto& p : a.pagadas) {
            if (p.amortizacionid != am.amortizacionid) continue;
            // An instalment already paid is an error only when this payment claims it; other paid
            // ones just go into their row as paid.
            if (r.pagada)
                throw otraVez(l1("La amortización ") + std::to_string(am.noamortizacion) + l1(" del préstamo ") +
                              prestamoDe(a) + l1(" ya fue pagada"));
            r.marcado = true;
            r.bonNormal = p.bonNormal;
            r.bonMoratorio = p.bonMoratorio;
            ++halladas;
        }
        renglones.push_back(r);
    }
    if (halladas != a.pagadas.size())
        throw otraVez(l1("Las amortizaciones que paga el abono ya no están en el calendario del préstamo ") + prestamoDe(a));
    const CalculoAbono calculo = recalculaAbono(renglones);
    if (calculo.error())
        throw otraVez(l1("La bonificación del abono al préstamo ") + prestamoDe(a) + l1(" excede el interés que adeuda"));
    marcaPagos(gMapAmortizaciones, renglones);
    asignaCalculo(a, calculo);
}

// A group member's payment: the member's row of the group's payment as the server computes it now.
void deGrupo(Abono& a) {
    // Here a.prestamo carries the group's client and key, while a.prestamoid is the member's own
    // loan, used below to pick the row.
    ejecutar(sqlf("select * from scalculopagogrupo(%li,'%s');", static_cast<long>(a.prestamo.cliente),
                  q(a.prestamo.clave).c_str()));
    for (int fila = 0; fila < gResultado.rows(); ++fila) {
        if (gResultado.longValue(fila, dlgAbonoGrupal::kColPrestamo) != a.prestamoid) continue;
        // The function passed reads gResultado, so the result is cleared only after the breakdown
        // has been taken.
        ponDesglose(a, [fila](int c) { return parseMoney(gResultado.value(fila, c)); });
        gResultado.clear();
        return;
    }
    gResultado.clear();
    throw otraVez(l1("El préstamo del integrante ") + a.clave + l1(" del grupo ") + a.prestamo.clave +
                  l1(" ya no tiene amortizaciones por pagar"));
}

// primera is carried from one map to the next, so the calls in capturaAnterior leave the earliest
// date of all. A movement dated hoy itself does not count.
template <class M>
void anteriores(const std::map<int, M>& mapa, const Fecha& hoy, std::optional<Fecha>& primera) {
    for (const auto& par : mapa) {
        const Fecha& f = par.second.fecha;
        if (f < hoy && (!primera || f < *primera)) primera = f;
    }
}

template <class M>
void aHoy(std::map<int, M>& mapa, const Fecha& hoy) {
    for (auto& par : mapa) par.second.fecha = hoy;
}

}  // namespace

Fecha hoyDelServidor() {
    // The explicit format gives Parse the same layout whatever date style the database session
    // uses.
    ejecutar("select to_char(current_date, 'YYYY-MM-DD');");
    const Fecha hoy = Fecha::Parse(gResultado.value(0, 0));
    gResultado.clear();
    return hoy;
}

std::optional<Fecha> capturaAnterior(const Fecha& hoy) {
    std::optional<Fecha> primera;
    anteriores(gMapDepositos, hoy, primera);
    anteriores(gMapRetiros, hoy, primera);
    anteriores(gMapDispersiones, hoy, primera);
    anteriores(gMapAbonos, hoy, primera);
    anteriores(gMapInversiones, hoy, primera);
    return primera;
}

std::vector<CambioAbono> fechaDeHoy(const Fecha& hoy) {
    // Worked out on copies: the cart changes only once every payment was.
    MarcasAmortizaciones cronograma;
    std::map<int, Abono> abonos = gMapAbonos;
    std::vector<CambioAbono> cambios;
    for (auto& par : abonos) {
        Abono& a = par.second;
        const double antes = a.total;
        if (a.idAuxiliar == 0)
            individual(a);
        else
            deGrupo(a);
        a.SetFecha(hoy);
        // Compared as formatted text, so a difference that does not show in the cents is not
        // reported.
        if (formatMoney(antes) != formatMoney(a.total)) cambios.push_back({a.clave, antes, a.total});
    }
    gMapAbonos = abonos;
    // A throw in the loop skips this call, and the schedule then stays as it was before.
    cronograma.confirma();
    // The payments are missing from these calls because each took its date through SetFecha in the
    // loop.
    aHoy(gMapDepositos, hoy);
    aHoy(gMapRetiros, hoy);
    aHoy(gMapDispersiones, hoy);
    aHoy(gMapInversiones, hoy);
    return cambios;
}

}  // namespace caja
