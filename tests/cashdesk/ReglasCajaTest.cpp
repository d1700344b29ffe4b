// The cash desk's tabulation and receipt plan as tables of cases: what the window accepts, the
// lines it sends, the cash it applies, and which receipts print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReglasCaja.h"

namespace {

using caja::Recibo;
using caja::RejillaConteo;

// A grid with the demo's first denominations (1,000 down to 0.50) and the counts given for them.
RejillaConteo rejilla(std::vector<std::string> cuentas, std::string transferencia = "", std::string cheque = "") {
    static const char* valores[] = {"1,000.00", "500.00", "200.00", "100.00", "50.00", "20.00", "10.00",
                                    "5.00",     "2.00",   "1.00",   "0.50"};
    RejillaConteo r;
    for (int i = 0; i < 11; ++i)
        r.piezas.push_back({i < static_cast<int>(cuentas.size()) ? cuentas[i] : "", valores[i], i + 1});
    r.transferencia = transferencia;
    r.cheque = cheque;
    return r;
}

TEST(ReglasCajaTest, CountsAreReadAsDecimalIntegers) {
    const struct { const char* texto; long esperado; } casos[] = {
        {"", 0}, {"3", 3}, {"  7", 7}, {"+2", 2}, {"-2", -2}, {"12ab", 12}, {"ab", 0}, {"0x10", 0}, {"1.9", 1}};
    for (const auto& c : casos) EXPECT_EQ(caja::leeCuenta(c.texto), c.esperado) << "'" << c.texto << "'";
}

// The window's balance rule over grid states, with the lines it then sends and the cash applied.
TEST(ReglasCajaTest, TheBalanceRuleAndTheLinesOverATableOfGridStates) {
    struct Caso {
        const char* nombre;
        RejillaConteo recibido, pagado;
        double neto;          // deposits - withdrawals of the cart
        bool cuadra;
        double cambio;
        size_t lineas;
        double montoAplicar;
        double sumaLineas;    // what the server's commit check compares with the movements' net
    };
    const std::vector<Caso> casos = {
        {"a 500 note for a deposit of 500.00", rejilla({"", "1"}), rejilla({}), 500, true, 0, 1, 500, 500},
        {"950.00 paid with a 1,000 note, change not counted", rejilla({"1"}), rejilla({}), 950, false, 50, 1, 1000, 1000},
        {"950.00 paid with a 1,000 note, 50 paid out", rejilla({"1"}), rejilla({"", "", "", "", "1"}), 950, true, 50, 2,
         950, 950},
        {"a deposit received by transfer", rejilla({}, "1,000.00"), rejilla({}), 1000, true, 0, 1, 0, 1000},
        {"a deposit received by cheque", rejilla({}, "", "250.75"), rejilla({}), 250.75, true, 0, 1, 0, 250.75},
        {"coins with cents", rejilla({"1", "", "1", "", "", "1", "1", "", "2", "", "1"}), rejilla({}), 1234.50, true, 0,
         6, 1234, 1234.50},
        {"a withdrawal paid out in notes", rejilla({}), rejilla({"", "", "1", "1"}), -300, true, 300, 2, -300, -300},
        {"a disbursement-only cart with nothing counted", rejilla({}), rejilla({}), 0, true, 0, 0, 0, 0},
        {"a negative count", rejilla({"", "2", "", "", "", "", "", "", "", "", "", ""}), rejilla({"", "-1"}), 1500,
         false, -500, 1, 1000, 1000},
        {"a negative transfer", rejilla({"", "1"}, "-100.00"), rejilla({}), 400, false, 0, 1, 500, 500},
        {"a negative cheque paid out", rejilla({"1"}), rejilla({}, "", "-200.00"), 1200, false, -200, 1, 1000, 1000},
        {"one cent short", rejilla({"", "1"}), rejilla({}), 500.01, false, -0.01, 1, 500, 500},
    };
    for (const auto& c : casos) {
        const auto t = caja::tabula(c.recibido, c.pagado, c.neto);
        EXPECT_EQ(caja::cuadra(t, c.neto), c.cuadra) << c.nombre;
        EXPECT_NEAR(t.cambio, c.cambio, 0.001) << c.nombre;
        const auto plan = caja::lineasConteo(c.recibido, c.pagado, 1);
        EXPECT_EQ(plan.lineas.size(), c.lineas) << c.nombre;
        EXPECT_DOUBLE_EQ(plan.montoAplicar, c.montoAplicar) << c.nombre;
        double suma = 0;
        for (const auto& l : plan.lineas) {
            suma += l.importe;
            EXPECT_NE(l.cantidad, 0) << c.nombre;
            EXPECT_DOUBLE_EQ(l.importe, l.cantidad * l.valor) << c.nombre;
            EXPECT_TRUE(l.modified) << c.nombre << ": AddNew needs the line marked";
        }
        EXPECT_NEAR(suma, c.sumaLineas, 0.001) << c.nombre;
        // What the window accepts, the commit accepts: the lines net to the cart.
        if (c.cuadra) {
            EXPECT_NEAR(suma, c.neto, 0.001) << c.nombre << ": accepted but refused at commit";
        }
    }
}

TEST(ReglasCajaTest, ChangePaidOutIsANegativeLineAfterItsReceivedRow) {
    const auto plan = caja::lineasConteo(rejilla({"1", "", "", "", "1"}, "10.00"), rejilla({"", "", "", "", "1"}, "5.00"), 3);
    ASSERT_EQ(plan.lineas.size(), 5u);
    const struct { int instrumento; double cantidad, valor; } esperado[] = {
        {1, 1, 1000}, {5, 1, 50}, {5, -1, 50}, {15, 1, 10}, {15, -1, 5}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(plan.lineas[i].instrumento, esperado[i].instrumento) << i;
        EXPECT_EQ(plan.lineas[i].cantidad, esperado[i].cantidad) << i;
        EXPECT_EQ(plan.lineas[i].valor, esperado[i].valor) << i;
        EXPECT_EQ(plan.lineas[i].sucursal, 3) << i;
    }
    EXPECT_DOUBLE_EQ(plan.montoAplicar, 1000) << "transfers are not cash";
    EXPECT_DOUBLE_EQ(caja::lineasConteo(rejilla({}), rejilla({"", "", "", "", "", "", "", "", "", "", "21"}), 1).montoAplicar,
                     -10) << "cut toward zero";
}

TEST(ReglasCajaTest, TheReceiptsOfARegistrationFollowTheCart) {
    using V = std::vector<Recibo>;
    const struct { const char* nombre; caja::Carrito carrito; long folio; V recibos; } casos[] = {
        {"deposits and withdrawals", {1, 1, 0, 0, 0}, 10, {Recibo::DepositosRetiros}},
        {"investments alone", {0, 0, 1, 0, 0}, 10, {Recibo::DepositosRetiros}},
        {"deposits with a loan payment", {1, 0, 0, 0, 1}, 10, {Recibo::Prestamo, Recibo::GarantiaGrupo}},
        {"deposits with a disbursement", {1, 0, 0, 1, 0}, 10, {Recibo::Dispersion}},
        {"a disbursement with a loan payment", {0, 0, 0, 1, 1}, 10,
         {Recibo::Dispersion, Recibo::Prestamo, Recibo::GarantiaGrupo}},
        {"nothing", {0, 0, 0, 0, 0}, 10, {}},
    };
    for (const auto& c : casos) EXPECT_EQ(caja::planRecibos(c.carrito, c.folio), c.recibos) << c.nombre;
}

TEST(ReglasCajaTest, AReprintPrintsWhatTheKindOfItsFolioPrinted) {
    EXPECT_EQ(caja::recibosDeTipo(1), std::vector<Recibo>{Recibo::Dispersion});
    EXPECT_EQ(caja::recibosDeTipo(2), std::vector<Recibo>{Recibo::DepositosRetiros});
    EXPECT_EQ(caja::recibosDeTipo(3), (std::vector<Recibo>{Recibo::Prestamo, Recibo::GarantiaGrupo}));
    EXPECT_TRUE(caja::recibosDeTipo(0).empty());
    EXPECT_TRUE(caja::recibosDeTipo(4).empty());
    EXPECT_STREQ(caja::funcionRecibo(Recibo::GarantiaGrupo), "rfoliogarantiagrupot");
}

}  // namespace
