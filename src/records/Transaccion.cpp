/*
 * Holds the cart and registers it under one folio. Register draws the numbers first, then opens
 * the main transaction and writes copies of the entries map by map, handing the cash to deposits
 * and then to investments. The maps are process-wide, so Clear on any Transaccion empties the one
 * cart.
 */
#include "Transaccion.h"

#include <cstdio>

#include "Sucursal.h"
#include "Usuario.h"

std::map<int, Deposito> gMapDepositos;
std::map<int, Retiro> gMapRetiros;
std::map<int, Tabulacion> gMapTabulacion;
std::map<int, Dispersion> gMapDispersiones;
std::map<int, Abono> gMapAbonos;
std::map<int, Inversion> gMapInversiones;

void Transaccion::Clear() {
    folio = 0;
    factura = 0;
    cliente = 0;
    gMapDepositos.clear();
    gMapRetiros.clear();
    gMapTabulacion.clear();
    gMapDispersiones.clear();
    gMapAbonos.clear();
    gMapInversiones.clear();
}

namespace {

// The part of a movement the remaining cash covers: none once the cash is used up.
template <class M>
void aplicaEfectivo(M& m, double& restante) {
    // With 500 left, a movement of 300 gets importe2 300 and leaves 200; the next, of 400, gets
    // 200 and leaves 0; a third keeps the importe2 it came with.
    if (restante <= 0) return;
    if (m.importe >= restante) {
        m.importe2 = restante;
        restante = 0;
    } else {
        m.importe2 = m.importe;
        restante -= m.importe;
    }
}

}  // namespace

void Transaccion::Register() {
    Sucursal sucursal;
    sucursal.id = gSucursalID;
    folio = sucursal.NextTransaccion();
    // A cart without loan payments uses up no invoice number.
    if (!gMapAbonos.empty()) {
        Usuario usuario;
        factura = usuario.NextFactura(gSerieUsuario);
    } else {
        factura = 0;
    }
    double restante = montoAplicar;

    // Must be built before the first Abono::Register, while the marks are still complete.
    MarcasAmortizaciones marcas;
    beginTransaction();
    std::printf("Registrando Depositos\n");
    for (const auto& par : gMapDepositos) {
        Deposito d = par.second;
        aplicaEfectivo(d, restante);
        d.transaccion = folio;
        d.Register();
    }
    std::printf("Registrando Retiros\n");
    for (const auto& par : gMapRetiros) {
        Retiro r = par.second;
        r.transaccion = folio;
        r.Register();
    }
    for (const auto& par : gMapTabulacion) {
        Tabulacion t = par.second;
        // The setter is needed: it raises modified when the folio changes, and AddNew writes
        // nothing while modified is false.
        t.SetTransaccion(folio);
        t.AddNew();
    }
    for (const auto& par : gMapDispersiones) {
        Dispersion d = par.second;
        d.transaccion = folio;
        d.Register();
    }
    for (const auto& par : gMapAbonos) {
        Abono a = par.second;
        a.transaccionid = folio;
        a.factura = factura;
        a.Register();
    }
    for (const auto& par : gMapInversiones) {
        Inversion i = par.second;
        aplicaEfectivo(i, restante);
        i.transaccion = folio;
        i.Register();
    }
    // The folio takes the client of its first movement: when the cart holds movements of other
    // clients (the members of a group), it is named for the client looked up.
    bool ajenos = false;
    for (const auto& par : gMapDepositos) ajenos |= par.second.cliente != cliente;
    for (const auto& par : gMapRetiros) ajenos |= par.second.cliente != cliente;
    for (const auto& par : gMapDispersiones) ajenos |= par.second.cliente != cliente;
    for (const auto& par : gMapAbonos) ajenos |= par.second.clienteid != cliente;
    // With cliente 0 any movement that has a client sets ajenos, so without the first test the
    // folio would be renamed to client 0.
    if (cliente > 0 && ajenos) {
        ejecutar(sqlf("select ufoliocliente(%li, '%s', %li);", folio, q(gSerieUsuario).c_str(), cliente), "query ");
        gResultado.clear();
    }
    commitTransaction();
    // Only after the commit: if that throws, the destructor still puts the marks back.
    marcas.confirma();
}
