// The balance inquiry's report rows from the server's texts, and when the main window's clock
// asks for the collection alert: tables of cases, no server and no window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenglonesConsulta.h"
#include "TopFrame.h"

namespace {

// Flattens a report row into plain UTF-8 strings, so a test compares all its cells, and their
// number, in one expectation.
std::vector<std::string> textos(const ReportRow& r) {
    std::vector<std::string> v;
    for (const auto& t : r) v.push_back(t.utf8());
    return v;
}

// An instalment as fconsultaamortizacion sends it: number, due date, principal, interest, default
// interest, IVA, the four paid, status, payment date, balance, days late.
const TextosFila kCuota = {"3",       "2026-10-17", "1234.5", "209.17", "12.00", "35.39", "1000",
                           "209.17",  "2.5",        "33.47",  "VENCIDA", "2026-11-02", "9000", "16"};

TEST(RenglonesConsultaTest, PaidAndOwedRowsFollowTheReportColumns) {
    const struct {
        const char* caso;
        ReportRow fila;
        std::vector<std::string> esperado;
    } casos[] = {
        {"paid, not the last", RenglonPagado(kCuota, false),
         {"17/10/2026", "02/11/2026", "16", "1,000.00", "209.17", "33.47", "2.50", "0.00", "1,245.14", "0.00"}},
        {"paid, the last: no payment date", RenglonPagado(kCuota, true),
         {"17/10/2026", "", "16", "1,000.00", "209.17", "33.47", "2.50", "0.00", "1,245.14", "0.00"}},
        {"owed: due less paid, IVA before default interest", RenglonPendiente(kCuota),
         {"17/10/2026", "", "16", "234.50", "0.00", "1.92", "9.50", "0.00", "0.00", "0.00"}},
    };
    for (const auto& c : casos) EXPECT_EQ(textos(c.fila), c.esperado) << c.caso;
}

TEST(RenglonesConsultaTest, ServerTextsAreShownAsTheInquiryShowsThem) {
    // A date of the database is turned to day first, one already in that form passes unchanged,
    // and an empty one becomes a single space, not an empty text.
    const std::pair<std::string, std::string> fechas[] = {{"2024-03-05", "05/03/2024"}, {"05/03/2024", "05/03/2024"},
                                                           {"", " "}};
    for (const auto& f : fechas) EXPECT_EQ(fechaConsulta(f.first), f.second) << f.first;
    // An empty amount counts as zero. The others are cut to two decimals with grouped thousands,
    // and the minus sign stays before the digits.
    const std::pair<std::string, std::string> importes[] = {{"", "0.00"}, {"1234567.891", "1,234,567.89"},
                                                            {"-1234.5", "-1,234.50"}};
    for (const auto& i : importes) EXPECT_EQ(dineroConsulta(i.first), i.second) << i.first;
}

TEST(RenglonesConsultaTest, HeadingBlocksPlaceEachPairWhereItsFileWantsIt) {
    TextosFila valores;
    // Each value carries its own index, so a misplaced pair shows at once: the left labels take v0
    // to v6 and the right ones v7 to v13.
    for (int i = 0; i < 14; ++i) valores.push_back("v" + std::to_string(i));
    const ReportRowArray pdf = BloquePdf(EtiquetasIndividual(), valores);
    ASSERT_EQ(pdf.size(), 9u) << "an empty line, seven pairs, an empty line";
    // The spacer row still has five cells, all empty, as wide as the rows with pairs.
    EXPECT_EQ(textos(pdf[0]), std::vector<std::string>(5));
    EXPECT_EQ(textos(pdf[1]), (std::vector<std::string>{"NOMBRE:", "v0", "", "MONTO CREDITO:", "v7"}));
    EXPECT_EQ(textos(pdf[7]), (std::vector<std::string>{"TASA MORA:", "v6", "", "GRUPO:", "v13"}));
    const ReportRowArray grupo = BloquePdf(EtiquetasGrupal(), valores);
    EXPECT_EQ(textos(grupo[7]), (std::vector<std::string>{"TASA MORA:", "v6", "", "", ""})) << "a group has no 14th value";

    // The right label stands in field 6 of the individual CSV, 12 of the group control, 14 of the
    // consignment control (counting from 1).
    const struct {
        const char* caso;
        int ancho, hueco;
        // Index of the right label counting from 0: the left label and its value take two cells
        // and the gap follows, so it is hueco + 2, as in 9 + 2 = 11 for the group control.
        size_t derecha;
    } csv[] = {{"individual", 10, 3, 5}, {"group control", 22, 9, 11}, {"consignment", 24, 11, 13}};
    for (const auto& c : csv) {
        const ReportRowArray b = BloqueCsv(EtiquetasGrupal(), valores, c.ancho, c.hueco);
        // The CSV block has just the seven pairs, without the empty lines that surround them in
        // the PDF.
        ASSERT_EQ(b.size(), 7u) << c.caso;
        for (const auto& l : b) EXPECT_EQ(l.size(), static_cast<size_t>(c.ancho)) << c.caso;
        EXPECT_EQ(b[0][c.derecha].utf8(), "MONTO CREDITO:") << c.caso;
        EXPECT_EQ(b[0][c.derecha + 1].utf8(), "v7") << c.caso;
        EXPECT_EQ(b[6][c.derecha].utf8(), "") << c.caso << ": TASA MORA alone on the last line";
    }
    EXPECT_EQ(textos(BloquePdf(EtiquetasIndividual(), {})[1]),
              (std::vector<std::string>{"NOMBRE:", "", "", "MONTO CREDITO:", ""}))
        << "no heading row: empty values";
}

TEST(RenglonesConsultaTest, GroupControlRowsCutTheNameAndBlankTheLeadingRows) {
    // Six leading columns and then s1 to s17 make 23 texts, with s1 at index 6. So s16 is at index
    // 21, the last cell of the 22-wide control, which leaves s17 out.
    TextosFila c = {"1", "CEN000041", "ESTHER OLIVAREZ RIOS", "3000.00", "228.10", "300.00"};
    for (int k = 1; k <= 17; ++k) c.push_back("s" + std::to_string(k));
    const struct {
        int fila;
        const char* monto;
    } casos[] = {{0, ""}, {1, ""}, {2, "3000.00"}};
    // Only the amount depends on the row number: it is blank in rows 0 and 1 and appears from row
    // 2, while the name is cut to ten characters in all three.
    for (const auto& k : casos) {
        const ReportRow r = RenglonControlPagos(c, k.fila);
        ASSERT_EQ(r.size(), 22u);
        EXPECT_EQ(r[2].utf8(), "ESTHER OLI");
        EXPECT_EQ(r[3].utf8(), k.monto) << "row " << k.fila;
        EXPECT_EQ(r[21].utf8(), "s16");
    }
    const ReportRow ahorro = RenglonControlAhorro(c);
    ASSERT_EQ(ahorro.size(), 24u);
    EXPECT_EQ(ahorro[2].utf8(), "ESTHER OLIVAREZ RIOS") << "the consignment control keeps the whole name";
    EXPECT_EQ(ahorro[22].utf8(), "s17");
    EXPECT_EQ(ahorro[23].utf8(), "") << "OBS";
}

// Counts the calls to the permission stubs. It is a global because TocaAlerta is given plain
// function pointers, and a lambda that captures a counter would not convert to one.
int gPreguntas = 0;
bool concedido() { return ++gPreguntas, true; }
bool negado() { return ++gPreguntas, false; }

// Minutes 0 and 20 are ticks and minute 25 is not, and a tick lasts for seconds 0 and 1. An alert
// on screen or an open transaction rules it out before the permission is asked, hence their count
// of 0, while a refused permission has been asked once.
TEST(RenglonesConsultaTest, TheClockAsksForTheAlertOnlyAtItsTicks) {
    const struct {
        const char* caso;
        int minuto, segundo;
        bool mostrada;
        int transaccion;
        bool (*permiso)();
        bool toca;
        int preguntas;
    } casos[] = {
        {"10:20:00", 20, 0, false, 0, concedido, true, 1},
        {"10:20:01", 20, 1, false, 0, concedido, true, 1},
        {"10:20:02", 20, 2, false, 0, concedido, false, 0},
        {"10:25:00", 25, 0, false, 0, concedido, false, 0},
        {"10:00:00", 0, 0, false, 0, concedido, true, 1},
        {"an alert on screen", 20, 1, true, 0, concedido, false, 0},
        {"without module 807", 20, 0, false, 0, negado, false, 1},
        {"a transaction open", 30, 0, false, 1, concedido, false, 0},
    };
    for (const auto& c : casos) {
        // The counter is shared by all the cases, so it starts again from zero in each one.
        gPreguntas = 0;
        EXPECT_EQ(TocaAlerta(c.minuto, c.segundo, c.mostrada, c.transaccion, c.permiso), c.toca) << c.caso;
        EXPECT_EQ(gPreguntas, c.preguntas) << c.caso << ": the permission is asked only when it matters";
    }
}

}  // namespace
