// A cart typed on an earlier day, dated today without a window, against the test server: the
// earliest day found among its movements, and a single loan's payment worked out again from the
// schedule the server gives today (the demo's overdue IND000006), with its rebates kept, or
// refused, the cart left as it was, when what it pays no longer stands.
#include <gtest/gtest.h>

#include <sstream>

#include "BaseDatosPrueba.h"
#include "CarritoDelDia.h"
#include "Sesion.h"
#include "Transaccion.h"

namespace {

std::string centro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

class CarritoDelDiaTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::conectarUsuario();
        hoy = caja::hoyDelServidor();
        ayer = hoy.PreviousDay();
    }
    void TearDown() override {
        Transaccion().Clear();
        gMapAmortizaciones.clear();
        desconectar();
    }
    Fecha hoy{1900, 1, 1}, ayer{1900, 1, 1};
};

TEST_F(CarritoDelDiaTest, TheEarliestDayBeforeTodayOfAnyMovementIsFound) {
    EXPECT_EQ(hoy, Fecha::Parse(centro("SELECT to_char(current_date, 'YYYY-MM-DD')")));
    Deposito d;
    d.fecha = hoy;
    gMapDepositos.emplace(1, d);
    EXPECT_FALSE(caja::capturaAnterior(hoy)) << "a cart of today";
    Retiro r;
    r.fecha = ayer.PreviousDay();
    gMapRetiros.emplace(1, r);
    Abono a;
    a.SetFecha(ayer);
    gMapAbonos.emplace(1, a);
    const auto primera = caja::capturaAnterior(hoy);
    ASSERT_TRUE(primera);
    EXPECT_EQ(*primera, ayer.PreviousDay());
}

// The payment of IND000006 (client 16) ticking one instalment, dated yesterday with a deposit.
struct Caso {
    const char* nombre;
    std::string instalment;   // SQL for the id of the instalment ticked
    double bonNormal, bonMoratorio;
    std::string error;        // the refusal, or empty
};

TEST_F(CarritoDelDiaTest, ASinglePaymentIsWorkedOutForTodayWithItsRebatesOrRefusedWholeWhenItNoLongerStands) {
    const std::string prestamo = centro("SELECT prestamoid FROM prestamo WHERE clave = 'IND000006'");
    const std::string owed = "SELECT amortizacionid FROM interno.famortizacionesal(" + prestamo +
                             ", current_date) WHERE pagada = 0 ORDER BY noamortizacion LIMIT 1";
    const Caso casos[] = {
        {"the oldest instalment owed, rebated 5.00 of interest and 2.00 of default interest", owed, 5, 2, ""},
        {"an instalment paid since",
         "SELECT amortizacionid FROM interno.famortizacionesal(" + prestamo + ", current_date) WHERE noamortizacion = 1",
         0, 0,
         "La amortización 1 del préstamo IND000006 ya fue pagada: descarte las operaciones y capture el abono de nuevo"},
        {"an instalment no longer in the schedule", "SELECT 0", 0, 0,
         "Las amortizaciones que paga el abono ya no están en el calendario del préstamo IND000006: descarte las "
         "operaciones y capture el abono de nuevo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Transaccion().Clear();
        gMapAmortizaciones.clear();
        Deposito d;
        d.fecha = ayer;
        gMapDepositos.emplace(1, d);
        Abono a;
        a.prestamoid = std::stol(prestamo);
        a.prestamo.prestamoid = std::stoi(prestamo);
        a.prestamo.clave = "IND000006";
        a.clave = "CEN000016";
        a.total = 1;
        a.SetFecha(ayer);
        const long long id = std::stoll(centro(c.instalment));
        a.pagadas.push_back({id, c.bonNormal, c.bonMoratorio});
        gMapAbonos.emplace(1, a);

        if (!c.error.empty()) {
            try {
                caja::fechaDeHoy(hoy);
                ADD_FAILURE() << "not refused";
            } catch (const ErrorZafre& e) {
                EXPECT_EQ(e.what(), l1(c.error.c_str()));
            }
            EXPECT_EQ(gMapAbonos.at(1).fecha, ayer) << "the cart stays as it was";
            EXPECT_EQ(gMapAbonos.at(1).total, 1);
            EXPECT_EQ(gMapDepositos.at(1).fecha, ayer);
            EXPECT_TRUE(gMapAmortizaciones.empty()) << "and the schedule";
            continue;
        }
        // What the instalment owes today, as the server's schedule says.
        std::istringstream v(centro("SELECT (capital - pagocapital) || ' ' || (interesnormal - pagointeres) || ' ' || "
                                    "round(greatest(interesmoratorio - pagomoratorio, 0), 2) || ' ' || pagomoratorio || ' ' || "
                                    "bonificacionnormal FROM interno.famortizacionesal(" + prestamo +
                                    ", current_date) WHERE amortizacionid = " + std::to_string(id)));
        double capital, interes, moratorio, pagomoratorio, bonificacion;
        v >> capital >> interes >> moratorio >> pagomoratorio >> bonificacion;
        const auto cambios = caja::fechaDeHoy(hoy);
        const Abono& r = gMapAbonos.at(1);
        EXPECT_EQ(r.fecha, hoy);
        EXPECT_EQ(gMapDepositos.at(1).fecha, hoy);
        EXPECT_NEAR(r.capital, capital, 0.001);
        EXPECT_NEAR(r.interesnormal, interes - 5, 0.001) << "net of the rebate";
        EXPECT_NEAR(r.interesmoratorio, moratorio - 2, 0.001) << "today's default interest, net of the rebate";
        EXPECT_NEAR(r.iva, (interes - 5 + moratorio - 2) * 0.16, 0.001);
        EXPECT_NEAR(r.total, capital + interes - 5 + moratorio - 2 + parseMoney(formatMoney(r.iva)), 0.001);
        ASSERT_EQ(cambios.size(), 1u);
        EXPECT_EQ(cambios[0].clave, "CEN000016");
        EXPECT_EQ(cambios[0].antes, 1);
        EXPECT_EQ(cambios[0].despues, r.total);
        // The instalment's marks: all it owed paid, the rebates on top of what it had.
        int marcadas = 0;
        for (const auto& par : gMapAmortizaciones) {
            if (!par.second.modified) continue;
            ++marcadas;
            EXPECT_EQ(par.second.amortizacionid, id);
            EXPECT_NEAR(par.second.pagomoratorio, pagomoratorio + moratorio, 0.001);
            EXPECT_NEAR(par.second.bonificacionnormal, bonificacion + 5, 0.001);
        }
        EXPECT_EQ(marcadas, 1);
    }
}

}  // namespace
