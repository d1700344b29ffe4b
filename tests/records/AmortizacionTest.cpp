// A loan's schedule as the payment dialogs read it and record payments on it.
#include "PrestamoPruebaTest.h"

namespace {

// Exercises a loan's instalment schedule on the server: loading it into the global
// gMapAmortizaciones, then recording payments by marking an entry with Asigna and sending it with
// Update. Each test creates the product first, then the loan, then loads the schedule, because the
// entries come from the rows the server holds for that loan. prestamoVigente supplies a disbursed
// loan for the tests that need one, while the last test leaves its loan undisbursed to provoke the
// refusal. A reload replaces the map's contents, so tests copy an entry before changing it.
class AmortizacionTest : public prueba::PrestamoPrueba {
protected:
    // A loan of the test's product, disbursed, whose first instalments are already due.
    Prestamo prestamoVigente(int solicitud, const Fecha& entrega) {
        Prestamo p = nuevoPrestamo(1, solicitud);
        p.SetFechaEntrega(entrega);
        // Twelve instalments 14 days apart: with a delivery 20 days ago, the first fell due 6 days
        // ago and the second is due in 8 days.
        p.SetFechaPrimerPago(entrega.AddDays(14));
        p.SetFechaVencimiento(entrega.AddDays(14 * 12));
        p.AddNew();
        // AddNew leaves the loan as an application, which takes no payments, so the status is set
        // directly in the branch's table.
        prueba::admin("UPDATE " + prueba::env("ZAFRE_SUCURSAL") + ".prestamo SET estatus = 3 WHERE prestamoid = " +
                      std::to_string(p.prestamoid));
        return p;
    }
};

TEST_F(AmortizacionTest, TheScheduleIsLoadedInOrderAndAddsUpToTheAmount) {
    creaProducto();
    Prestamo p = nuevoPrestamo(1, solicitudBase + 21);
    p.AddNew();
    // A leftover entry under a key the schedule does not use: if the load did not empty the map
    // first, the size below would be 13.
    gMapAmortizaciones[99] = Amortizacion();
    enviadas.clear();
    p.LoadAmortizaciones();
    EXPECT_EQ(enviadas, (std::vector<std::string>{"SELECT * FROM samortizaciones(" + std::to_string(p.prestamoid) + ");"}));
    ASSERT_EQ(gMapAmortizaciones.size(), 12u) << "the list holds this loan's schedule only";
    double capital = 0;
    int esperado = 0;
    for (const auto& par : gMapAmortizaciones) {
        const Amortizacion& a = par.second;
        EXPECT_EQ(par.first, esperado);
        // Keys count from 0 and instalment numbers from 1. The increment here also serves the date
        // check below, so the first instalment falls on 17 March 2031.
        EXPECT_EQ(a.noamortizacion, ++esperado);
        EXPECT_EQ(a.prestamoid, p.prestamoid);
        EXPECT_GT(a.amortizacionid, 0);
        EXPECT_EQ(a.fecha, Fecha(2031, 3, 3).AddDays(14 * esperado));
        EXPECT_NEAR(a.total, a.capital + a.interesnormal + a.iva, 0.001);
        // The tolerance allows for rounding to the cent, at most half a cent.
        EXPECT_NEAR(a.iva, a.interesnormal * 0.16, 0.0051) << "the product charges IVA on the interest";
        EXPECT_FALSE(a.modified);
        capital += a.capital;
    }
    EXPECT_NEAR(capital, 10000.0, 0.001);
    EXPECT_DOUBLE_EQ(gMapAmortizaciones[11].saldo, 0.0);
    // 10,000 x 0.36 x 14 / 360 = 140, so the year counts 360 days; 365 would give 138.08.
    EXPECT_DOUBLE_EQ(gMapAmortizaciones[0].interesnormal, 140.0) << "36% a year over 14 days of 10,000.00";
}

TEST_F(AmortizacionTest, UpdateSendsDefaultInterestBeforeTheIVAPaidAndNoQueryPrefix) {
    creaProducto();
    Prestamo p = prestamoVigente(solicitudBase + 22, Fecha::Today().SubtractDays(20));
    // A system user marks instalments only inside a loan payment of the cash desk (the server
    // refuses them alone); marking one by itself is the server administrator's maintenance.
    desconectar();
    conectar(prueba::env("ZAFRE_PGSOCK"), prueba::env("ZAFRE_PGPORT"), prueba::env("ZAFRE_PGDB"), "postgres", "");
    // The new session needs its own search path, or the unqualified names would not reach the
    // test's and the branch's schemas.
    Resultado ruta(PQexec(gConexion.get(), ("SET search_path = public, " + esquema + ", " +
                                            prueba::env("ZAFRE_SUCURSAL")).c_str()));
    ASSERT_FALSE(ruta.fallo()) << ruta.errorText();
    p.LoadAmortizaciones();
    // A copy, so its default interest is still there to compare after the reload below.
    Amortizacion a = gMapAmortizaciones[0];
    ASSERT_GT(a.interesmoratorio, 0.0) << "six days overdue";
    a.Asigna(a.pagocapital, a.capital);
    a.Asigna(a.pagointeres, a.interesnormal);
    a.Asigna(a.pagomoratorio, a.interesmoratorio);
    a.Asigna(a.bonificacionnormal, 10.0);
    enviadas.clear();
    prueba::CapturaSalida salida;
    a.Update();
    const std::string traza = salida.texto();
    // The IVA paid stays 0.0 and the default interest is above zero, so swapping the fourth and
    // fifth arguments would change this text.
    const std::string esperada =
        sqlf("select uamortizacion(%lli, %f, %f, %f, %f, %f, %f, %f);", a.amortizacionid, a.capital,
             a.interesnormal, a.interesmoratorio, 0.0, 0.0, 10.0, 0.0);
    EXPECT_EQ(enviadas, (std::vector<std::string>{"BEGIN;", esperada, "COMMIT;"}));
    EXPECT_NE(traza.find(esperada + "\n"), std::string::npos);
    EXPECT_EQ(traza.find("query "), std::string::npos);
    EXPECT_FALSE(a.modified);

    p.LoadAmortizaciones();
    const Amortizacion& pagada = gMapAmortizaciones[0];
    EXPECT_EQ(pagada.pagada, 1);
    EXPECT_DOUBLE_EQ(pagada.pagomoratorio, a.interesmoratorio);
    EXPECT_DOUBLE_EQ(pagada.bonificacionnormal, 10.0);
    EXPECT_EQ(pagada.fechapago, Fecha::Today());
    EXPECT_EQ(gMapAmortizaciones[1].pagada, 0);

    enviadas.clear();
    gMapAmortizaciones[1].Update();
    EXPECT_TRUE(enviadas.empty()) << "an instalment not marked sends nothing";
}

TEST_F(AmortizacionTest, PayingMoreThanTheInstalmentOwesIsRefused) {
    creaProducto();
    Prestamo p = prestamoVigente(solicitudBase + 23, Fecha(2031, 3, 3));
    p.LoadAmortizaciones();
    const Amortizacion base = gMapAmortizaciones[0];
    const struct {
        const char* nombre;
        // A pointer to member lets one loop overpay a different field in each case, by one cent
        // except for the negative amount.
        double Amortizacion::*campo;
        double valor;
    } casos[] = {
        {"capital", &Amortizacion::pagocapital, base.capital + 0.01},
        {"interes", &Amortizacion::pagointeres, base.interesnormal + 0.01},
        {"iva", &Amortizacion::pagoiva, base.iva + 0.01},
        {"moratorio", &Amortizacion::pagomoratorio, 0.01},
        {"bonificacion", &Amortizacion::bonificacionnormal, base.interesnormal + 0.01},
        {"negativo", &Amortizacion::pagocapital, -1.0},
    };
    for (const auto& c : casos) {
        Amortizacion a = base;
        a.Asigna(a.*c.campo, c.valor);
        EXPECT_THROW(a.Update(), ErrorZafre) << c.nombre;
        // The throw leaves the transaction Update began still open; it must end before the next
        // case starts its own.
        rollbackTransaction();
        EXPECT_TRUE(a.modified) << c.nombre << ": the entry stays marked";
    }
    p.LoadAmortizaciones();
    EXPECT_DOUBLE_EQ(gMapAmortizaciones[0].pagocapital, 0.0) << "nothing was recorded";
}

TEST_F(AmortizacionTest, ALoanNotYetDisbursedTakesNoPayments) {
    creaProducto();
    Prestamo p = nuevoPrestamo(1, solicitudBase + 24);
    p.AddNew();
    p.LoadAmortizaciones();
    Amortizacion a = gMapAmortizaciones[0];
    a.Asigna(a.pagocapital, 1.0);
    try {
        a.Update();
        FAIL() << "a payment on an application was recorded";
    } catch (const ErrorZafre& e) {
        EXPECT_EQ(std::string(e.what()),
                  l1("El préstamo ") + std::to_string(p.prestamoid) + l1(" está solicitud: no puede recibir pagos"));
    }
    rollbackTransaction();
}

}  // namespace
