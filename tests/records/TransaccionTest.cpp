// The cash desk's cart and the teller transaction against the real server: a cart of every kind
// under one folio, the cash spread over the deposits, refusals that leave every balance as it
// was (in the middle of the cart or when the commit checks the folio), and the instalments that
// go with each loan payment.
#include "CajaPruebaTest.h"
#include "Instrumento.h"
#include "Prestamo.h"
#include "Transaccion.h"

#include <algorithm>
#include <cmath>

namespace {

// The cart lives in global maps, one for each kind of movement, and Transaccion::Register turns it
// into statements. The helpers here build the entries as the dialogs would. The tests then compare
// the statements sent with the balances and folios the server holds afterwards.
class TransaccionTest : public caja::CajaPrueba {
protected:
    prueba::Operador cajero{"TRX", {301, 312}};

    // The series goes into its global before any entry is built, because the helpers copy it into
    // each movement. Cart and schedule are emptied here as well as in TearDown, since globals
    // outlive a test, and observing starts last so that none of this is recorded.
    void SetUp() override {
        creaProductos();
        cajero.conectar();
        gSucursalID = 1;
        gSerieUsuario = cajero.serie;
        Transaccion().Clear();
        gMapAmortizaciones.clear();
        observar();
    }
    void TearDown() override {
        Transaccion().Clear();
        gMapAmortizaciones.clear();
        terminar();
    }

    // The transaction number and the cash part are left unset: Register works them out on its own
    // copies.
    Deposito deposito(int contrato, double importe) const {
        Deposito d;
        d.cliente = cliente;
        d.contrato = contrato;
        d.usuario = gSerieUsuario;
        d.fecha = Fecha::Today();
        d.producto = ahorro;
        d.importe = importe;
        d.clave = "CEN";
        d.concepto = l1("DEPÓSITO EN VENTANILLA");
        return d;
    }
    // The amount is positive although the money goes out; the kind of movement gives the
    // direction.
    Retiro retiro(int contrato, double importe) const {
        Retiro r;
        r.cliente = cliente;
        r.contrato = contrato;
        r.usuario = gSerieUsuario;
        r.fecha = Fecha::Today();
        r.producto = ahorro;
        r.importe = importe;
        return r;
    }
    Inversion inversionDe(int contrato, double importe) const {
        Inversion i;
        i.cliente = cliente;
        i.contrato = contrato;
        i.usuario = gSerieUsuario;
        i.fecha = Fecha::Today();
        i.producto = inversion;
        i.importe = importe;
        return i;
    }
    Dispersion dispersion(int contrato, int prestamo, double monto) const {
        Dispersion d;
        d.cliente = cliente;
        d.contrato = contrato;
        d.usuario = gSerieUsuario;
        d.fecha = Fecha::Today();
        d.producto = "00";
        d.prestamo = prestamo;
        d.monto = monto;
        return d;
    }
    // A negative quantity is money handed back: linea(9, -1, 5) has an amount of -5.
    static Tabulacion linea(int instrumento, double cantidad, double valor) {
        Tabulacion t;
        t.sucursal = 1;
        t.instrumento = instrumento;
        t.cantidad = cantidad;
        t.valor = valor;
        t.importe = cantidad * valor;
        t.modified = true;
        return t;
    }
    // The cash count of a net amount: a transfer received or paid out.
    static void cuenta(double neto, int clave = 1) {
        // Instrument 15 has no face value in the catalogue, so one line can carry any amount: -100
        // becomes -1 piece of 100. With the default key, a second call replaces the earlier count.
        gMapTabulacion[clave] = linea(15, neto > 0 ? 1 : -1, std::fabs(neto));
    }

    // A loan of the client put in force by a folio of its own, into a savings contract.
    int prestamoVigente(int n, double monto, int contrato) {
        const int id = nuevoPrestamo(n, monto);
        // The folio is drawn and committed first. The temporary table keeps its number, so that
        // the disbursement after the COMMIT can still use it.
        caja::consulta("BEGIN; CREATE TEMP TABLE n AS SELECT utransaccionid(1) AS folio; COMMIT;"
                       "SELECT fdispersacredito((SELECT folio FROM n), " + std::to_string(cliente) + ", 0, " +
                       std::to_string(contrato) + ", 'CJ1', current_date::text, '00', 0, 0, " + std::to_string(id) +
                       ", " + std::to_string(monto) + ")");
        return id;
    }

    // The payment of the first instalment of a loan, as the individual payment dialog leaves it:
    // the schedule loaded and the instalment marked paid. Returns its total.
    Abono pagoPrimera(int prestamo, bool marcar = true) {
        Prestamo p;
        p.prestamoid = prestamo;
        // Fills the global schedule with this loan's instalments, the first one under key 0. A
        // later call for another loan leaves that loan's schedule there instead.
        p.LoadAmortizaciones();
        Amortizacion& a = gMapAmortizaciones.at(0);
        if (marcar) {
            // Asigna also raises the instalment's `modified` mark, which Register relies on to
            // know what to send.
            a.Asigna(a.pagocapital, a.capital);
            a.Asigna(a.pagointeres, a.interesnormal);
        }
        Abono abono;
        abono.clienteid = cliente;
        abono.prestamoid = prestamo;
        abono.serie = gSerieUsuario;
        abono.SetFecha(Fecha::Today());
        abono.capital = a.capital;
        abono.interesnormal = a.interesnormal;
        abono.iva = a.interesnormal * 0.16;
        // The tax enters the total rounded to cents while `iva` keeps its decimals. Interest of
        // 12.34 gives a tax of 1.9744, and floor(197.44 + 0.5) / 100 adds 1.97.
        abono.total = a.capital + a.interesnormal + std::floor(abono.iva * 100 + 0.5) / 100;
        abono.prestamo = p;
        return abono;
    }

    static int pagadas(int prestamo) {
        return std::stoi(caja::consulta("SELECT count(*) FROM samortizaciones(" + std::to_string(prestamo) +
                                        ") WHERE pagada = 1"));
    }
    static std::string folioRegistrado(long folio) {
        return caja::consulta("SELECT count(*) FROM foliocaja WHERE folio = " + std::to_string(folio));
    }
    // Looks through the names sent since `enviadas` was last cleared, so clear it before the step
    // in question.
    bool seEnvio(const std::string& nombre) const {
        for (const auto& s : secuencia())
            if (s == nombre) return true;
        return false;
    }
};

TEST_F(TransaccionTest, ACartOfEveryKindRegistersUnderOneFolio) {
    const int a1 = nuevoAhorro(1000);
    const int a2 = nuevoAhorro();
    const int i1 = nuevaInversion(2000);
    const int aprobado = nuevoPrestamo(1, 3000);
    const int vigente = prestamoVigente(2, 2000, a1);
    // Read after the second loan was put in force, because that loan was paid into this same
    // contract.
    const double antes = saldo(a1);

    gMapDepositos[1] = deposito(a1, 600);
    gMapDepositos[2] = deposito(a2, 700);
    gMapRetiros[1] = retiro(a1, 200);
    gMapDispersiones[1] = dispersion(a2, aprobado, 3000);
    gMapAbonos[1] = pagoPrimera(vigente);
    gMapInversiones[1] = inversionDe(i1, 2000);
    // What the teller must have counted: 600 + 700 - 200 + 2000 = 3100 plus the loan payment. The
    // disbursement is left out, as it goes into a savings contract and not over the counter.
    const double neto = 600 + 700 - 200 + gMapAbonos[1].total + 2000;
    gMapTabulacion[1] = linea(1, 3, 1000);
    gMapTabulacion[2] = linea(9, -1, 5);
    // Closes the count: 3000 - 5 + (neto - 2995) = neto.
    gMapTabulacion[3] = linea(15, 1, neto - 2995);
    Transaccion t;
    // Less than the 1300 of the two deposits, so the cash runs out inside the second one: 600 for
    // the first, 400 for the second.
    t.montoAplicar = 1000;
    enviadas.clear();
    prueba::CapturaSalida salida;
    t.Register();
    const std::string traza = salida.texto();

    // The folio is committed in a transaction of its own, the invoice number comes next, and only
    // then does the bracket with all the movements open. The indexes into `enviadas` below follow
    // this list, so a new step moves them.
    EXPECT_EQ(secuencia(),
              (std::vector<std::string>{"BEGIN;", "utransaccionid", "COMMIT;", "ffacturasiguiente", "BEGIN;", "fdeposito",
                                        "fdeposito", "fretiro", "itabulacion", "itabulacion", "itabulacion",
                                        "fdispersacredito", "fabonoprestamo", "uamortizacion", "fdeposito", "COMMIT;"}));
    EXPECT_NE(traza.find("Registrando Depositos\nquery select * from fdeposito("), std::string::npos) << traza;
    EXPECT_NE(traza.find("Empieza a actualizar amortizaciones\nPrestamoID === " + std::to_string(vigente) +
                         "\nSize == 12\nActualizando amortizaciones\n"),
              std::string::npos)
        << traza;
    EXPECT_GT(t.folio, 0);
    EXPECT_GT(t.factura, 0);
    const std::string f = std::to_string(t.folio);
    EXPECT_EQ(enviadas[5], "select * from fdeposito(" + f + ", " + std::to_string(cliente) + ", 0, " + std::to_string(a1) +
                               ", '" + cajero.serie + "', '" + Fecha::Today().textoBD() + "', '" + ahorro +
                               "', 600.000000, 600.000000, 'DEP\xD3SITO EN VENTANILLA');");
    EXPECT_EQ(enviadas[8], "select itabulacion(1, 1, 3.000000, 1000.000000, 3000.000000,  '', '', '',"  + f + ");");
    EXPECT_NE(enviadas[11].find("'00', 0.000000, 0.000000, " + std::to_string(aprobado) + ", 3000.000000);"),
              std::string::npos)
        << enviadas[11];
    EXPECT_NE(enviadas[12].find(", " + std::to_string(t.factura) + ");"), std::string::npos)
        << "the payment goes with the transaction's invoice: " << enviadas[12];
    EXPECT_EQ(enviadas[14].find("select * from fdeposito(" + f + ", "), 0u);
    EXPECT_NE(enviadas[14].find(", 2000.000000, 0.000000);"), std::string::npos) << "no concept: " << enviadas[14];

    // The cash of the transaction covers the deposits in key order; the investment keeps its own.
    EXPECT_EQ(caja::consulta("SELECT string_agg(efectivo::text, ' ' ORDER BY movimientoid) FROM movimiento WHERE folio = " +
                             f + " AND tipo IN ('DE', 'IN')"),
              "600.00 400.00 0.00");
    EXPECT_DOUBLE_EQ(saldo(a1), antes + 600 - 200);
    EXPECT_DOUBLE_EQ(saldo(a2), 700 + 3000);
    EXPECT_DOUBLE_EQ(saldo(i1), 2000);
    // The stored balance has to agree with the contract's own movements, not just with the figures
    // worked out here.
    for (int c : {a1, a2, i1}) EXPECT_DOUBLE_EQ(saldo(c), sumaMovimientos(c)) << "contract " << c;
    EXPECT_EQ(caja::consulta("SELECT estatus FROM contrato WHERE contratoid = " + std::to_string(i1)), "1");
    EXPECT_EQ(caja::consulta("SELECT estatus || ' ' || foliodispersion FROM prestamo WHERE prestamoid = " +
                             std::to_string(aprobado)),
              "3 " + f);
    EXPECT_EQ(pagadas(vigente), 1);
    // The count is 1 only if the folio has a voucher and the charges of that voucher equal its
    // credits.
    EXPECT_EQ(caja::consulta("SELECT count(*) FROM foliocaja f JOIN poliza z ON z.id = f.poliza WHERE f.folio = " + f +
                             " AND (SELECT sum(cargo) = sum(abono) FROM movipoliza m WHERE m.poliza = z.id)"),
              "1")
        << "the folio's voucher is written and balanced";
    EXPECT_FALSE(caja::consulta("SELECT r FROM rfoliot(" + f + ", '" + cajero.serie + "') r").empty());

    // The registration works on copies: the cart is as the dialogs left it.
    EXPECT_EQ(gMapDepositos[1].transaccion, 0);
    // The second deposit received 400 of the cash in what was sent, but the entry in the cart
    // still says 0.
    EXPECT_DOUBLE_EQ(gMapDepositos[2].importe2, 0);
    EXPECT_EQ(gMapAbonos[1].factura, 0);
    t.Clear();
    EXPECT_TRUE(gMapDepositos.empty() && gMapRetiros.empty() && gMapTabulacion.empty() && gMapDispersiones.empty() &&
                gMapAbonos.empty() && gMapInversiones.empty());
    EXPECT_EQ(t.folio, 0);
    EXPECT_EQ(t.factura, 0);
    EXPECT_DOUBLE_EQ(t.montoAplicar, 1000) << "Clear leaves the cash to apply";
}

// The deposit is sent before the withdrawal that is refused, so its balance shows whether work
// already done was undone.
TEST_F(TransaccionTest, ARefusalInTheMiddleLeavesEveryBalanceAsItWas) {
    const int a1 = nuevoAhorro(1000);
    const int a2 = nuevoAhorro(300);
    gMapDepositos[1] = deposito(a1, 500);
    gMapRetiros[1] = retiro(a2, 250);   // would leave 50.00, below the 100.00 the product keeps
    // 500 - 250 = 250: the count is right, which leaves the withdrawal as the only thing to
    // refuse.
    cuenta(250);
    Transaccion t;
    try {
        t.Register();
        ADD_FAILURE() << "the withdrawal was accepted";
    } catch (const ErrorZafre& e) {
        EXPECT_EQ(std::string(e.what()).find(l1("El retiro dejaría el contrato ")), 0u) << e.what();
    }
    rollbackTransaction();
    // The folio was committed before the movements, so the failed attempt has used it up. That is
    // why the second attempt gets a higher one.
    const long refusado = t.folio;
    EXPECT_DOUBLE_EQ(saldo(a1), 1000);
    EXPECT_DOUBLE_EQ(saldo(a2), 300);
    EXPECT_EQ(folioRegistrado(refusado), "0") << "nothing of the folio was kept";
    EXPECT_EQ(gMapDepositos.size(), 1u);
    EXPECT_EQ(gMapRetiros.size(), 1u);

    // 300 - 200 leaves exactly the 100.00 the product keeps, which is accepted. The count changes
    // with it, to 500 - 200 = 300.
    gMapRetiros[1].importe = 200;
    cuenta(300);
    t.Register();
    EXPECT_GT(t.folio, refusado) << "the second attempt takes a new folio";
    EXPECT_DOUBLE_EQ(saldo(a1), 1500);
    EXPECT_DOUBLE_EQ(saldo(a2), 100);
    EXPECT_DOUBLE_EQ(saldo(a2), sumaMovimientos(a2));
}

// Every statement of this cart is accepted by itself; the cash is compared with the movements only
// when the COMMIT arrives.
TEST_F(TransaccionTest, ACommitTheServerRefusesIsReportedAndNothingIsKept) {
    const int a1 = nuevoAhorro(1000);
    gMapDepositos[1] = deposito(a1, 100);
    cuenta(90);   // the teller counted 90.00 for a deposit of 100.00
    Transaccion t;
    try {
        t.Register();
        ADD_FAILURE() << "a folio whose cash does not match was registered";
    } catch (const ErrorZafre& e) {
        EXPECT_EQ(std::string(e.what()).find(l1("Debe capturar correctamente su tabulación: en el folio ")), 0u) << e.what();
    }
    // Checked before the rollback below: the refused commit has already closed the bracket.
    EXPECT_EQ(gNivelTransaccion, 0);
    rollbackTransaction();
    EXPECT_DOUBLE_EQ(saldo(a1), 1000);
    EXPECT_EQ(folioRegistrado(t.folio), "0");
}

TEST_F(TransaccionTest, TheInstalmentsOfAFailedPaymentAreSentAgain) {
    const int a1 = nuevoAhorro();
    const int vigente = prestamoVigente(3, 1500, a1);
    gMapAbonos[1] = pagoPrimera(vigente);
    // One peso short, so the instalments are sent and the commit then refuses the whole folio.
    cuenta(gMapAbonos[1].total - 1);
    Transaccion t;
    EXPECT_THROW(t.Register(), ErrorZafre);
    rollbackTransaction();
    EXPECT_EQ(pagadas(vigente), 0);
    EXPECT_TRUE(gMapAmortizaciones.at(0).modified) << "the mark survives the failed registration";

    // Takes the place of the wrong count under the same key. The payment and the marked schedule
    // are used again just as they were.
    cuenta(gMapAbonos[1].total);
    enviadas.clear();
    t.Register();
    EXPECT_TRUE(seEnvio("uamortizacion"));
    EXPECT_EQ(pagadas(vigente), 1);
    EXPECT_FALSE(gMapAmortizaciones.at(0).modified) << "once committed the mark is spent";
}

TEST_F(TransaccionTest, EachPaymentGoesWithTheInstalmentsOfItsOwnLoanOnly) {
    const int a1 = nuevoAhorro();
    const int uno = prestamoVigente(4, 1500, a1);
    const int otro = prestamoVigente(5, 1800, a1);

    // A group member's payment: the server applies it; the marked schedule is not sent.
    gMapAbonos[1] = pagoPrimera(uno);
    // This alone makes it a group member's payment. The instalment is marked paid in memory, yet
    // the server is the one that applies it.
    gMapAbonos[1].idAuxiliar = 1;
    cuenta(gMapAbonos[1].total);
    Transaccion t;
    t.Register();
    EXPECT_FALSE(seEnvio("uamortizacion"));
    EXPECT_EQ(pagadas(uno), 1);

    // The schedule the payment dialog loaded last is another loan's, marked: a payment of the
    // first loan takes none of those marks, so the commit refuses a payment no instalment received.
    t.Clear();
    // Called for what it does to the global schedule; the payment it returns is dropped.
    pagoPrimera(otro);
    Abono pago;
    pago.clienteid = cliente;
    pago.prestamoid = uno;
    pago.serie = gSerieUsuario;
    pago.SetFecha(Fecha::Today());
    // The amounts of the real second instalment, so the payment is right in everything except that
    // no instalment is marked for it.
    pago.capital = std::stod(caja::consulta("SELECT capital FROM amortizacion WHERE noamortizacion = 2 AND prestamoid = " +
                                            std::to_string(uno)));
    pago.interesnormal = std::stod(caja::consulta(
        "SELECT interesnormal FROM amortizacion WHERE noamortizacion = 2 AND prestamoid = " + std::to_string(uno)));
    pago.iva = pago.interesnormal * 0.16;
    pago.total = pago.capital + pago.interesnormal + std::floor(pago.iva * 100 + 0.5) / 100;
    gMapAbonos[1] = pago;
    cuenta(pago.total);
    enviadas.clear();
    try {
        t.Register();
        ADD_FAILURE() << "a payment without its instalments was registered";
    } catch (const ErrorZafre& e) {
        EXPECT_NE(std::string(e.what()).find("no corresponde a las amortizaciones pagadas"), std::string::npos) << e.what();
    }
    rollbackTransaction();
    EXPECT_FALSE(seEnvio("uamortizacion"));
    EXPECT_EQ(pagadas(otro), 0);
    // Still the single instalment from the first payment.
    EXPECT_EQ(pagadas(uno), 1);
}

TEST_F(TransaccionTest, ARebateSpendsItsAuthorisationOnceWithThePaymentItRebates) {
    const int a1 = nuevoAhorro();
    const int vigente = prestamoVigente(6, 1500, a1);
    // Allows 5.00 of normal interest to be rebated on this loan, the same amount the payment takes
    // off below.
    const std::string aut = caja::consulta("SELECT iautorizacion(" + std::to_string(vigente) +
                                           ", 'ADM', to_char(current_date, 'DD/MM/YYYY'), 5, 0, 0, 'BONIFICACION', 0)");
    // The first instalment paid with 5.00 of its interest rebated, as the payment dialog leaves it.
    Abono pago = pagoPrimera(vigente);
    Amortizacion& a = gMapAmortizaciones.at(0);
    // `a` refers to the entry in the global schedule, so the rebate goes out with that instalment.
    a.Asigna(a.bonificacionnormal, 5.0);
    // The rebate comes off before the tax is worked out again. Interest of 45 would drop to 40 and
    // its tax from 7.20 to 6.40, and the count has to match that lower total.
    pago.interesnormal -= 5;
    pago.iva = pago.interesnormal * 0.16;
    pago.total = pago.capital + pago.interesnormal + std::floor(pago.iva * 100 + 0.5) / 100;
    pago.autorizacionid = std::stol(aut);
    pago.autorizacionclave = caja::consulta("SELECT clave FROM autorizacion WHERE autorizacionid = " + aut);   // as told
    gMapAbonos[1] = pago;
    cuenta(pago.total);
    Transaccion t;
    t.Register();
    const auto s = secuencia();
    const auto gasta = std::find(s.begin(), s.end(), "uautorizacionestatus");
    ASSERT_NE(gasta, s.end());
    // The search stops just before the statement that spends the authorisation and returns that
    // end when it finds nothing. A different position means an instalment was sent earlier.
    EXPECT_NE(std::find(s.begin(), gasta, "uamortizacion"), gasta) << "spent after the instalments it rebates";
    EXPECT_EQ(caja::consulta("SELECT a.estatus || ' ' || a.usuariouso || ' ' || (a.abonoid = b.abonoid) "
                             "FROM autorizacion a, abono b WHERE a.autorizacionid = " + aut +
                             " AND b.folio = " + std::to_string(t.folio)),
              "1 " + cajero.login + " true")
        << "spent by the teller and bound to the payment";

    // The next instalment's payment with the same key: refused, nothing kept.
    t.Clear();
    Prestamo p;
    p.prestamoid = vigente;
    p.LoadAmortizaciones();
    // Key 1 is the second instalment, as the first has been paid.
    Amortizacion& b = gMapAmortizaciones.at(1);
    b.Asigna(b.pagocapital, b.capital);
    b.Asigna(b.pagointeres, b.interesnormal);
    // The copy keeps the id and key of the authorisation, which are what must be refused. The
    // amounts are replaced with those of this instalment, without any rebate.
    Abono otro = pago;
    otro.capital = b.capital;
    otro.interesnormal = b.interesnormal;
    otro.iva = 0;
    otro.total = b.capital + b.interesnormal;
    gMapAbonos[1] = otro;
    cuenta(otro.total);
    try {
        t.Register();
        ADD_FAILURE() << "an authorisation was spent twice";
    } catch (const ErrorZafre& e) {
        EXPECT_STREQ(e.what(), l1("La autorización ya fue utilizada: no puede usarse otra vez").c_str());
    }
    rollbackTransaction();
    EXPECT_EQ(pagadas(vigente), 1);
}

// The folio is drawn for any cart, even an empty one, but the invoice number only when something
// in the cart calls for it; a withdrawal does not.
TEST_F(TransaccionTest, FolioAndInvoiceAreTakenAsTheCartNeedsThem) {
    const int a1 = nuevoAhorro(1000);
    Transaccion t;
    t.Register();
    EXPECT_EQ(secuencia(), (std::vector<std::string>{"BEGIN;", "utransaccionid", "COMMIT;", "BEGIN;", "COMMIT;"}))
        << "an empty cart still takes a folio";
    EXPECT_GT(t.folio, 0);

    gMapRetiros[1] = retiro(a1, 100);
    cuenta(-100);
    // A leftover number, to show that Register resets it to 0 when no invoice is taken.
    t.factura = 99;
    enviadas.clear();
    t.Register();
    EXPECT_FALSE(seEnvio("ffacturasiguiente"));
    EXPECT_EQ(t.factura, 0) << "only withdrawals: no invoice";
    EXPECT_DOUBLE_EQ(saldo(a1), 900);
}

TEST_F(TransaccionTest, ACashCountLineIsCheckedBeforeItIsSent) {
    const struct {
        const char* nombre;
        Tabulacion linea;
        // Null when the line must be accepted.
        const char* mensaje;
    } casos[] = {
        {"pieces paid out", linea(11, -3, 1), nullptr},
        {"a count that rounds to 0", linea(4, 0.004, 100), "No ha especificado la cantidad"},
        {"no branch", [] { Tabulacion t = linea(4, 1, 100); t.sucursal = 0; return t; }(), "No ha especificado el movimiento"},
        {"no instrument", linea(0, 1, 100), "No ha especificado el instrumento"},
    };
    for (const auto& c : casos) {
        try {
            EXPECT_TRUE(c.linea.Validate()) << c.nombre;
            // Reached only when Validate did not throw, so a case that expects a message fails
            // here.
            EXPECT_EQ(c.mensaje, nullptr) << c.nombre << ": accepted";
        } catch (const ErrorZafre& e) {
            ASSERT_NE(c.mensaje, nullptr) << c.nombre << ": " << e.what();
            EXPECT_STREQ(e.what(), c.mensaje) << c.nombre;
        }
    }
}

TEST_F(TransaccionTest, InstrumentsReadFromTheCatalogue) {
    ejecutar("select * from sinstrumento(null);");
    std::map<int, Instrumento> instrumentos;
    for (int i = 0; i < gResultado.rows(); ++i) {
        Instrumento x;
        x.FromRow(i);
        // `emplace` ignores an id that is already present, so a size of 16 also proves that the 16
        // ids are different.
        instrumentos.emplace(x.id, x);
    }
    gResultado.clear();
    ASSERT_EQ(instrumentos.size(), 16u);
    EXPECT_EQ(instrumentos[1].nombre, "BILLETE DE 1000");
    EXPECT_DOUBLE_EQ(instrumentos[12].importe, 0.5);
    // No value of its own: a count line with this instrument brings the value itself, as `cuenta`
    // does.
    EXPECT_DOUBLE_EQ(instrumentos[15].importe, 0);
    EXPECT_FALSE(instrumentos[16].isNew);
}

}  // namespace
