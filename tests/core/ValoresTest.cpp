// Money text, dates and text conversions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Valores.h"

// Rounding to cents comes before the commas are placed: 999.999 becomes 1000.00, gains a fourth
// integer digit and is written "1,000.00". The sign does not count as a digit when grouping, so
// -123.45 stays "-123.45" with no comma after the minus, while -999999.5 is grouped as
// "-999,999.50".
TEST(Money, FormatsWithThousandsCommasAfterRounding) {
    const struct { double valor; const char* texto; } casos[] = {
        {0, "0.00"},          {123.4, "123.40"},           {1234.5, "1,234.50"},
        {123456.78, "123,456.78"}, {1234567.891, "1,234,567.89"}, {-1234.5, "-1,234.50"},
        {-123.45, "-123.45"}, {999.999, "1,000.00"},        {-999999.5, "-999,999.50"},
        {100000, "100,000.00"}, {12345678901.0, "12,345,678,901.00"},
    };
    for (const auto& c : casos) EXPECT_EQ(formatMoney(c.valor), c.texto) << c.valor;
}

// Commas are dropped wherever they stand, so "1,2,3" reads as 123. Reading stops at the first
// character that cannot continue the number ("12abc" gives 12), and a text with no number at its
// start, the empty one included, gives 0 rather than an error.
TEST(Money, ParsesTypedTextRoundingHalfUpToCents) {
    const struct { const char* texto; double valor; } casos[] = {
        {"1,234,567.5", 1234567.5}, {"", 0.0}, {"12abc", 12.0}, {"-1,000", -1000.0},
        {"abc", 0.0}, {"  7.005", 7.01}, {"0.004", 0.0}, {"1,2,3", 123.0},
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(parseMoney(c.texto), c.valor) << c.texto;
}

// The double nearest to 1.005 is a little below it, so scaling and rounding that double would give
// 1.00. The row 8.2449 guards the other side: rounding digit by digit would go to 8.245 and then
// 8.25, but the third decimal alone decides and the result is 8.24. In 999999999999.995 the carry
// runs through all the digits and lengthens the number.
TEST(Money, RoundsOnTheTypedDigitsNotOnTheirBinaryValue) {
    // Each of these texts is just below its half cent in binary: rounding the double gave the
    // lower cent.
    const struct { const char* texto; double valor; } casos[] = {
        {"1.005", 1.01},   {"0.285", 0.29},      {"1,000.015", 1000.02}, {"-1.005", -1.01},
        {"2.675", 2.68},   {"0.0049", 0.0},      {"8.2449", 8.24},        {"1.0050000", 1.01},
        {"4.35abc", 4.35}, {" +0.125", 0.13},    {".5", 0.5},             {"5.", 5.0},
        {"1e2", 100.0},    {"999999999999.995", 1000000000000.0},
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(parseMoney(c.texto), c.valor) << c.texto;
}

TEST(Money, AnAmountThatRoundsToZeroHasNoSign) {
    // The sign has to be decided after rounding. Besides amounts such as -0.004, the value -0.0
    // compares equal to zero yet still carries a sign bit that printf would show as "-0.00".
    for (double v : {-0.004, -0.0, -0.001, 0.004}) EXPECT_EQ(formatMoney(v), "0.00") << v;
    EXPECT_EQ(formatMoney(-0.005), "-0.01");
}

TEST(Money, FormatThenParseGivesTheValueBack) {
    // The values have no more than two decimals, so rounding to cents loses nothing and the
    // comparison can ask for the same double. The larger ones also prove that the parser accepts
    // the commas the formatter writes.
    for (double v : {0.01, 15.5, 1234.56, -98765.43, 1e9 + 0.25}) EXPECT_DOUBLE_EQ(parseMoney(formatMoney(v)), v);
}

TEST(Money, ReformattingATextIsFormattingWhatItParsesTo) {
    // The server's amounts, typed texts, and what the short way must hand to the long one.
    const char* const textos[] = {
        "0",       "0.00",     "-0.00",    "-0.004",   "-0.005",   "7",        "1234.5",   "-1234.56",
        "1.005",   "2.675",    "8.2449",   "0.285",    "100000",   "123456.78", "999.999", "-999999.5",
        "999999999999.99", "999999999999.995", "-999999999999.995", "1000000000000.00", "12345678901234.5",
        "",        " 12.50",   "12.50 ",   "+3.10",    "1,234.50", "5.",       ".5",       "-",
        "1e2",     "12abc",    "abc",      "--1",      "1.2.3",    "0012.30",  "-0.0001",  "4.35abc",
    };
    // The expected text is worked out by the long way, so this line pins that both ways agree; the
    // exact texts and values are pinned by the tests above.
    for (const char* t : textos) EXPECT_EQ(reformatMoney(t), formatMoney(parseMoney(t))) << '"' << t << '"';
    // And a spread of cents over the whole range it writes by itself, either sign.
    unsigned long long x = 88172645463325252ULL;
    for (int i = 0; i < 20000; ++i) {
        // A xorshift generator with a fixed seed gives the same amounts in every run, so a failure
        // can be repeated. The state must not start at zero, since it would stay zero.
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // The remainder keeps the amount at or below 999,999,999,999.99, dividing by 1 to 7 varies
        // its size, and odd turns make it negative. The cast to signed comes before the
        // multiplication by -1.
        const long long centavos = static_cast<long long>(x % 100000000000000ULL) / (1 + i % 7) * (i % 2 ? -1 : 1);
        char texto[40];
        // The sign is written apart because integer division loses it: -5 cents has 0 whole units
        // and must still print "-0.05".
        std::snprintf(texto, sizeof texto, "%s%lld.%02lld", centavos < 0 ? "-" : "", std::llabs(centavos) / 100,
                      std::llabs(centavos) % 100);
        ASSERT_EQ(reformatMoney(texto), formatMoney(parseMoney(texto))) << texto;
    }
}

TEST(Fecha, BuildsWithTheTwoDigitYearPivot) {
    // The rows stand on both sides of the pivot: 0 and 24 fall in the 2000s, 25 and 99 in the
    // 1900s, and a four-digit year is left as it is. The impossible 29/02/2011 still keeps its two
    // texts; validity is a separate question, asked below.
    const struct { int a, m, d; const char* texto; const char* bd; } casos[] = {
        {24, 1, 1, "01/01/2024", "2024-01-01"}, {25, 1, 1, "01/01/1925", "1925-01-01"},
        {0, 3, 9, "09/03/2000", "2000-03-09"},  {99, 12, 31, "31/12/1999", "1999-12-31"},
        {2011, 2, 29, "29/02/2011", "2011-02-29"},
    };
    for (const auto& c : casos) {
        Fecha f(c.a, c.m, c.d);
        EXPECT_EQ(f.texto(), c.texto);
        EXPECT_EQ(f.textoBD(), c.bd);
    }
    EXPECT_FALSE(Fecha(2011, 2, 29).IsValid());
}

TEST(Fecha, ParsesEitherFormAndShortOrGarbageText) {
    EXPECT_EQ(Fecha::Parse("15/03/2012"), Fecha(2012, 3, 15));
    EXPECT_EQ(Fecha::Parse("2012-03-15"), Fecha(2012, 3, 15));
    Fecha vacia = Fecha::Parse("");
    EXPECT_EQ(vacia.texto(), "00/00/0000");
    EXPECT_EQ(vacia.textoBD(), "0000-00-00");
    EXPECT_FALSE(vacia.IsValid());
    // Short and garbage texts read only what is there (checked under AddressSanitizer).
    const struct { const char* texto; int a, m, d; } casos[] = {
        {"2", 2, 0, 0}, {"2012", 2012, 0, 0}, {"15/0", 15, 0, 0}, {"15/03", 0, 3, 15},
        {"2012-0", 2012, 0, 0}, {"xx", 0, 0, 0}, {"15/03/12", 12, 3, 15}, {"1/3/2012", 12, 0, 1},
    };
    for (const auto& c : casos) {
        Fecha f = Fecha::Parse(c.texto);
        EXPECT_EQ(f.anio(), c.a) << c.texto;
        EXPECT_EQ(f.mes(), c.m) << c.texto;
        EXPECT_EQ(f.dia(), c.d) << c.texto;
    }
}

TEST(Fecha, ValidityFollowsTheGregorianLeapYearRule) {
    // The February rows separate the parts of the rule: 1900 divides by 100 but not by 400 and has
    // no 29th, while 2000 and 2400 do.
    const struct { const char* texto; bool valida; } casos[] = {
        {"29/02/2000", true}, {"29/02/2012", true}, {"29/02/1900", false}, {"31/04/2012", false},
        {"31/12/2012", true}, {"00/01/2012", false}, {"01/13/2012", false}, {"29/02/2400", true},
    };
    for (const auto& c : casos) EXPECT_EQ(Fecha::Parse(c.texto).IsValid(), c.valida) << c.texto;
}

// The years the server reads: 1 to 9999, four digits. Year 0 and a fifth digit are refused, in
// either form, and a five-digit year is never taken for its first four digits.
TEST(Fecha, RefusesYearZeroAndFiveDigitYearsAsTheServerDoes) {
    // The year is checked on refused dates too, so that 20260 is seen to be read whole and then
    // refused, instead of being cut to a valid 2026.
    const struct { const char* texto; bool valida; int anio; } casos[] = {
        {"01/01/0000", false, 0},     {"0000-01-01", false, 0},     {"29/02/0000", false, 0},
        {"31/12/10000", false, 10000}, {"10000-12-31", false, 10000}, {"01/01/20260", false, 20260},
        {"20260-01-01", false, 20260}, {"31/12/9999", true, 9999},   {"9999-12-31", true, 9999},
        {"01/01/0001", true, 1},       {"0001-01-01", true, 1},
    };
    for (const auto& c : casos) {
        const Fecha f = Fecha::Parse(c.texto);
        EXPECT_EQ(f.IsValid(), c.valida) << c.texto;
        EXPECT_EQ(f.anio(), c.anio) << c.texto;
    }
    EXPECT_FALSE(Fecha::Parse("31/12/9999").NextDay().IsValid()) << "no valid day after 31/12/9999";
}

TEST(Fecha, StepsAcrossMonthAndYearEnds) {
    // From 30/01/2012, 366 days reach 30/01/2013 because the leap day lies between, and the other
    // 34 reach 05/03/2013. A start that is not a valid date gives 01/01/1900 whatever the count.
    const struct { const char* desde; int dias; const char* hasta; } casos[] = {
        {"28/02/2012", 1, "29/02/2012"}, {"31/12/2011", 1, "01/01/2012"},
        {"01/03/2011", -1, "28/02/2011"}, {"01/01/2012", -1, "31/12/2011"},
        {"15/06/2012", 0, "15/06/2012"}, {"30/01/2012", 400, "05/03/2013"},
        {"01/03/2012", -1, "29/02/2012"}, {"", 5, "01/01/1900"}, {"31/04/2012", 1, "01/01/1900"},
    };
    for (const auto& c : casos) {
        Fecha f = Fecha::Parse(c.desde);
        EXPECT_EQ(f.AddDays(c.dias).texto(), c.hasta) << c.desde << " + " << c.dias;
        if (f.IsValid()) {
            EXPECT_EQ(f.AddDays(c.dias), f.SubtractDays(-c.dias)) << c.desde;
        }
    }
    EXPECT_EQ(Fecha::Parse("28/02/2012").NextDay().texto(), "29/02/2012");
    EXPECT_EQ(Fecha::Parse("01/03/2011").PreviousDay().texto(), "28/02/2011");
    EXPECT_EQ(Fecha::Parse("31/04/2012").PreviousDay().textoBD(), "1900-01-01");
}

TEST(Fecha, AssignmentKeepsBothTextsInStep) {
    Fecha f(1900, 1, 1);
    // The target already holds another date, so a text left behind from 1900 would show in one of
    // the two checks.
    f = Fecha(2026, 12, 12);
    EXPECT_EQ(f.texto(), "12/12/2026");
    EXPECT_EQ(f.textoBD(), "2026-12-12");
    EXPECT_TRUE(Fecha::Today().IsValid());
}

// A text of blanks trims to one space, while an empty text stays empty. A character that Latin-1
// lacks, such as the euro sign, becomes "?", and to7Bit puts "_" in place of a byte above 127.
// cutToWidth shortens but does not pad.
TEST(Texto, ConversionsKeepLatin1BytesAndOwnTheirResults) {
    EXPECT_EQ(blankZeroDate("00/00/0000"), " ");
    EXPECT_EQ(blankZeroDate("01/01/1900"), "01/01/1900");
    EXPECT_EQ(trimRightCopy("ABC  "), "ABC");
    EXPECT_EQ(trimRightCopy("   "), " ");
    EXPECT_EQ(trimRightCopy("A\t\n"), "A");
    EXPECT_EQ(trimRightCopy(""), "");
    const wxString espanol = wxString::FromUTF8("ñÑáéíóú¿¡");
    const std::string latin1 = toLatin1(espanol);
    EXPECT_EQ(latin1, "\xF1\xD1\xE1\xE9\xED\xF3\xFA\xBF\xA1");
    EXPECT_EQ(fromLatin1(latin1), espanol);
    EXPECT_EQ(toLatin1(wxString::FromUTF8("precio €5")), "precio ?5");
    EXPECT_EQ(to7Bit("A\xF1o"), "A_o");
    EXPECT_EQ(cutToWidth("ABCDEF", 4), "ABCD");
    EXPECT_EQ(cutToWidth("AB", 4), "AB");
}
