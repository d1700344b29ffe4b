// The cash desk's cart (the process-wide maps of pending movements and cash-count lines) and the
// teller transaction that registers it whole under one folio.
#pragma once

#include <map>

#include "Abono.h"
#include "Deposito.h"
#include "Dispersion.h"
#include "Inversion.h"
#include "Retiro.h"
#include "Tabulacion.h"

// The cart: each map is written in key order.
extern std::map<int, Deposito> gMapDepositos;
extern std::map<int, Retiro> gMapRetiros;
extern std::map<int, Tabulacion> gMapTabulacion;
extern std::map<int, Dispersion> gMapDispersiones;
extern std::map<int, Abono> gMapAbonos;
extern std::map<int, Inversion> gMapInversiones;

// Puts the schedule (gMapAmortizaciones) back as it was when built unless confirmed: what is kept
// when a change of the cart fails half-way. Abono::Register clears the marks of the instalments it
// writes, and a failed registration undoes what was written.
class MarcasAmortizaciones {
public:
    MarcasAmortizaciones() : copia_(gMapAmortizaciones) {}
    ~MarcasAmortizaciones() {
        if (!confirmadas_) gMapAmortizaciones = copia_;
    }
    void confirma() { confirmadas_ = true; }
    MarcasAmortizaciones(const MarcasAmortizaciones&) = delete;
    MarcasAmortizaciones& operator=(const MarcasAmortizaciones&) = delete;

private:
    const ListaHijos<Amortizacion> copia_;
    bool confirmadas_ = false;
};

class Transaccion {
public:
    long folio = 0;            // folio of the last registration
    double montoAplicar = 0;   // the transaction's cash, set by the cash desk before registering
    long factura = 0;          // invoice number of the loan payments
    long cliente = 0;          // the client the teller looked up, set by the cash desk before registering

    // Folio and invoice to 0 and the six maps emptied; montoAplicar stays.
    void Clear();
    // Takes a folio (committed at once) and, with loan payments, an invoice number; then writes
    // the deposits, withdrawals, cash-count lines, disbursements, loan payments and investments
    // in one transaction and commits it. Works on copies: the cart is left as it was. When it
    // throws, the transaction is left open for the caller's rollback and the instalments of the
    // schedule keep their marks, so that registering again sends them again. A folio whose
    // movements are other clients' (a group's members) is named for the client looked up.
    void Register();
};
