// The arithmetic of the loan payments at the cash desk as tables of cases: the individual
// payment's recalculation and the spreading of an authorised rebate, the group payment's totals
// and the payments it does not take, and the total of a group payment's row in its detail.
#include <gtest/gtest.h>

#include <vector>

#include "dlgAbonoGrupal.h"
#include "dlgAbonoIndividual.h"
#include "dlgConsultaPRDGrupal.h"

namespace {

using caja::RenglonAbono;

// The defaults give an unpaid row with no rebate. A paid row must pass both rebates as zeros
// first, since pagada comes last.
RenglonAbono renglon(double capital, double interes, double moratorio, bool marcado, double bonNormal = 0,
                     double bonMoratorio = 0, bool pagada = false) {
    RenglonAbono r;
    r.pagada = pagada;
    r.capital = capital;
    r.interes = interes;
    r.moratorio = moratorio;
    r.marcado = marcado;
    r.bonNormal = bonNormal;
    r.bonMoratorio = bonMoratorio;
    return r;
}

// Each case: the rows, an authorisation spread first (normal, moratory; none when both are 0),
// then what the recalculation gives.
TEST(ReglasPrestamosCajaTest, RecalculationAndRebateOverTheCasesOfTheWindow) {
    struct Caso {
        const char* nombre;
        std::vector<RenglonAbono> renglones;
        // With both at 0 nothing is spread, so the rows go in with whatever rebates they were
        // built with, such as the 90 in the last case.
        double autNormal, autMoratorio;
        std::vector<double> bonNormal, subtotales;
        // Sums over the marked rows only, with interest net of its rebate: 150 off 100 and 80
        // leaves 30 of normal interest.
        double total, capital, interesNormal, interesMoratorio, iva;
        bool error;
        // How many rows the recalculation reached. Unmarked and paid rows count, and so does the
        // row that raises the error, but not those after it.
        int recalculados;
    };
    // The expected IVA is 16% of the interest left after the rebate. In the second case the first
    // row keeps only its 20 of moratory interest, so IVA is 3.20 and the subtotal 500 + 20 + 3.20
    // = 523.20; the second keeps 30, so 500 + 30 + 4.80 = 534.80. In the last case the rebate of
    // 90 exceeds the interest of 80 and goes back to 0, yet that row still adds its full 592.80:
    // 616.00 + 592.80 = 1208.80.
    const std::vector<Caso> casos = {
        {"one instalment, no rebate: IVA 19.20, subtotal 639.20",
         {renglon(500, 100, 20, true)}, 0, 0, {0}, {639.20}, 639.20, 500, 100, 20, 19.2, false, 1},
        {"150.00 over 100.00 and 80.00: 100.00 and 50.00, IVA 3.20 and 4.80",
         {renglon(500, 100, 20, true), renglon(500, 80, 0, true)}, 150, 0, {100, 50}, {523.20, 534.80}, 1058.00, 1000,
         30, 20, 8.0, false, 2},
        {"exactly 100.00 rebates the first instalment only",
         {renglon(500, 100, 20, true), renglon(500, 80, 0, true)}, 100, 0, {100, 0}, {523.20, 592.80}, 1116.00, 1000,
         80, 20, 16.0, false, 2},
        {"an untouched row is not in the sums",
         {renglon(500, 100, 20, true), renglon(500, 80, 0, false)}, 0, 0, {0, 0}, {639.20, 592.80}, 639.20, 500, 100,
         20, 19.2, false, 2},
        {"interest of 0.03: IVA 0.0048 shown as 0.00, summed unrounded",
         {renglon(0, 0.03, 0, true)}, 0, 0, {0}, {0.03}, 0.03, 0, 0.03, 0, 0.0048, false, 1},
        {"the rebate starts at the first instalment still owed: paid ones keep none",
         {renglon(500, 100, 0, false, 0, 0, true), renglon(500, 100, 0, false, 0, 0, true), renglon(500, 100, 20, true),
          renglon(500, 80, 0, true)},
         150, 0, {0, 0, 100, 50}, {616, 616, 523.20, 534.80}, 1058.00, 1000, 30, 20, 8.0, false, 4},
        {"a rebate beyond its interest is reset and stops after its row",
         {renglon(500, 100, 0, true), renglon(500, 80, 0, true, 90), renglon(500, 60, 0, true)}, 0, 0, {0, 0, 0},
         {616.00, 592.80, 0}, 1208.80, 1000, 180, 0, 28.8, true, 2},
    };
    for (const auto& c : casos) {
        // Both functions write into the rows, so each case works on its own copy of the constant
        // table.
        auto renglones = c.renglones;
        if (c.autNormal > 0 || c.autMoratorio > 0) caja::reparteBonificacion(renglones, c.autNormal, c.autMoratorio);
        const caja::CalculoAbono r = caja::recalculaAbono(renglones);
        EXPECT_EQ(r.renglones, c.recalculados) << c.nombre;
        EXPECT_EQ(r.error(), c.error) << c.nombre;
        for (size_t i = 0; i < renglones.size(); ++i) {
            EXPECT_NEAR(renglones[i].bonNormal, c.bonNormal[i], 1e-9) << c.nombre << " row " << i;
            // Rows past the point where the recalculation stopped have no subtotal to compare;
            // their rebates are still checked above.
            if (static_cast<int>(i) < r.renglones) {
                EXPECT_NEAR(renglones[i].subtotal, c.subtotales[i], 1e-9) << c.nombre;
            }
        }
        EXPECT_NEAR(r.total, c.total, 1e-9) << c.nombre;
        EXPECT_NEAR(r.capital, c.capital, 1e-9) << c.nombre;
        EXPECT_NEAR(r.interesNormal, c.interesNormal, 1e-9) << c.nombre;
        EXPECT_NEAR(r.interesMoratorio, c.interesMoratorio, 1e-9) << c.nombre;
        // The tolerance is far below a cent, so an IVA of 0.0048 rounded to 0.00 before being
        // summed would fail here.
        EXPECT_NEAR(r.iva, c.iva, 1e-9) << c.nombre;
    }
}

TEST(ReglasPrestamosCajaTest, ASecondRebateStartsAgainFromTheFirstRowAndRowsAfterTheAmountKeepTheirs) {
    std::vector<RenglonAbono> renglones = {renglon(0, 100, 10, false), renglon(0, 80, 10, false, 30, 5)};
    // The result holds a pair of flags per row, normal then moratory, telling which rebates were
    // written. The 60 fits within the first row's interest of 100, and a moratory amount of 0
    // writes nothing.
    const auto escritos = caja::reparteBonificacion(renglones, 60, 0);
    EXPECT_DOUBLE_EQ(renglones[0].bonNormal, 60);
    EXPECT_DOUBLE_EQ(renglones[1].bonNormal, 30);     // the amount ran out before it
    EXPECT_DOUBLE_EQ(renglones[1].bonMoratorio, 5);
    EXPECT_TRUE(escritos[0].first);
    EXPECT_FALSE(escritos[1].first);
    EXPECT_FALSE(escritos[0].second);
}

TEST(ReglasPrestamosCajaTest, GroupTotalsAndThePaymentsNotTaken) {
    struct Caso {
        const char* nombre;
        // Each row lists the subtotal owed, the payment typed and the guarantee.
        std::vector<caja::RenglonGrupo> renglones;
        double pagos, garantias, total;
        // Positions of the refused rows, counted from 0.
        std::vector<int> noTomados;
    };
    const std::vector<Caso> casos = {
        {"a member pays 639.20 with a guarantee of 50.00", {{639.20, 639.20, 50}}, 639.20, 50, 689.20, {}},
        {"600.00 typed against 639.20 is not taken", {{639.20, 600, 50}}, 600, 50, 650, {0}},
        {"639.21 is not the subtotal either", {{639.20, 639.21, 0}}, 639.21, 0, 639.21, {0}},
        {"a member who pays nothing is not named", {{639.20, 0, 0}, {100, 100, 0}}, 100, 0, 100, {}},
    };
    for (const auto& c : casos) {
        // The totals include payments that are not taken: the 600.00 typed against 639.20 still
        // gives 600 + 50 = 650.
        const caja::TotalesGrupo t = caja::totalesGrupo(c.renglones);
        EXPECT_NEAR(t.pagos, c.pagos, 1e-9) << c.nombre;
        EXPECT_NEAR(t.garantias, c.garantias, 1e-9) << c.nombre;
        EXPECT_NEAR(t.total, c.total, 1e-9) << c.nombre;
        EXPECT_EQ(caja::pagosNoTomados(c.renglones), c.noTomados) << c.nombre;
    }
    EXPECT_TRUE(caja::pagoCompleto(639.20, 639.2));
    // Nothing paid against nothing owed is not a complete payment, although pagosNoTomados leaves
    // a zero payment out of its list.
    EXPECT_FALSE(caja::pagoCompleto(0, 0));
}

TEST(ReglasPrestamosCajaTest, AGroupPaymentRowShowsItsTotalBeforeTheBalance) {
    const ReportRow fila = {"05/03/2012", "CJ1", "12", "100.00", "20.00", "0.00", "3.20", "900.00"};
    // The total is 100.00 + 20.00 + 0.00 + 3.20 = 123.20, inserted at index 7, which moves the
    // balance to index 8.
    const ReportRow r = conTotalAbono(fila);
    // Stops the test here if the column was not added, because r[8] would then be out of range.
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[7].utf8(), "123.20");
    EXPECT_EQ(r[8].utf8(), "900.00");
}

}  // namespace
