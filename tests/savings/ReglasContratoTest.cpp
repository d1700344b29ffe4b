// The contract editor's enabling table and the defaults a chosen product gives, case by case.
#include <gtest/gtest.h>

#include "dlgContrato.h"

namespace {

// Checks two rule functions of the contract editor by calling them directly, with no dialog
// opened. habilitacionContrato turns new-or-not, classification and status into four enabling
// flags, and defectosProducto turns a product and a contract date into maturity, rate and status
// position.
TEST(ReglasContratoTest, TheFieldsEnabledFollowTheTableOfTheContractEditor) {
    // Classification decides for new contracts and for status 4; in the rows with status 1, 2 or 3
    // nothing is enabled. An investment pending its deposit is the one case here that opens
    // estatus.
    const struct {
        const char* situacion;
        bool nuevo;
        long clasificacion;
        int estatus;
        HabilitacionContrato esperado;
    } casos[] = {
        {"new, before a product is chosen", true, 0, 0, {true, false, false, false}},
        {"new, savings product", true, 1, 0, {true, true, false, false}},
        {"new, investment product", true, 2, 0, {true, true, true, false}},
        {"new, other classification", true, 3, 0, {true, false, false, false}},
        {"pending its deposit, savings", false, 1, 4, {true, true, false, false}},
        {"pending its deposit, investment", false, 2, 4, {true, true, true, true}},
        {"pending its deposit, other classification", false, 4, 4, {true, false, false, false}},
        {"active investment", false, 2, 1, {false, false, false, false}},
        {"settled savings", false, 1, 2, {false, false, false, false}},
        {"cancelled investment", false, 2, 3, {false, false, false, false}},
    };
    for (const auto& c : casos) {
        // The trace names the failing row, and EXPECT lets the remaining flags and rows still be
        // checked.
        SCOPED_TRACE(c.situacion);
        const HabilitacionContrato h = habilitacionContrato(c.nuevo, c.clasificacion, c.estatus);
        EXPECT_EQ(h.promotorProducto, c.esperado.promotorProducto);
        EXPECT_EQ(h.fecha, c.esperado.fecha);
        EXPECT_EQ(h.terminos, c.esperado.terminos);
        EXPECT_EQ(h.estatus, c.esperado.estatus);
    }
}

TEST(ReglasContratoTest, AProductGivesTheMaturityByItsDefaultTermItsRateAndTheStatusPosition) {
    Productop inversion;
    inversion.clasificacion = 2;
    inversion.plazoDefault = 90;
    inversion.tasaInteres = 6.5;
    DefectosProducto d = defectosProducto(inversion, Fecha(2026, 12, 12));
    // 19 days to the end of December, 31 of January, 28 of February and 12 of March make the 90.
    EXPECT_EQ(d.vencimiento, Fecha(2027, 3, 12)) << "across the year's end";
    EXPECT_DOUBLE_EQ(d.tasa, 6.5);
    // This is a position counted from zero, not the status number: status 4 stands at 3 and status
    // 1 at 0.
    EXPECT_EQ(d.posicionEstatus, 3) << "pending its deposit";

    Productop ahorro;
    ahorro.clasificacion = 1;
    ahorro.tasaInteres = 2.5;
    // plazoDefault is left as constructed, so this case relies on a new Productop starting with a
    // term of zero.
    d = defectosProducto(ahorro, Fecha(2028, 2, 29));
    EXPECT_EQ(d.vencimiento, Fecha(2028, 2, 29)) << "no default term: the contract date";
    EXPECT_EQ(d.posicionEstatus, 0) << "active";
}

}  // namespace
