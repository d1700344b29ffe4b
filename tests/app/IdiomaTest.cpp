// The program runs in Spanish (Mexico): stock buttons and dates as a Spanish user reads them,
// while every number formatted into a statement or a file keeps the decimal point.
#include "PruebaApp.h"

#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/intl.h>
#include <wx/stockitem.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "Idioma.h"
#include "Sesion.h"

namespace {

// The text a date picker shows: the text of its combo (the generic picker GTK uses).
wxComboCtrl* comboDe(wxDatePickerCtrl* picker) {
    for (wxWindow* hijo : picker->GetChildren())
        if (auto* combo = dynamic_cast<wxComboCtrl*>(hijo)) return combo;
    return dynamic_cast<wxComboCtrl*>(static_cast<wxWindow*>(picker));
}

class IdiomaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PonerIdiomaEspanol()) GTEST_SKIP() << "es_MX.UTF-8 no está instalado";
    }
};

TEST_F(IdiomaTest, StockButtonsSpeakSpanish) {
    EXPECT_EQ(wxGetStockLabel(wxID_YES, wxSTOCK_NOFLAGS), L"Sí");
    EXPECT_EQ(wxGetStockLabel(wxID_NO, wxSTOCK_NOFLAGS), "No");
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL, wxSTOCK_NOFLAGS), "Cancelar");
}

TEST_F(IdiomaTest, NumbersForStatementsAndFilesKeepTheDecimalPoint) {
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(sqlf("%f", 1.5), "1.500000");
    EXPECT_EQ(sqlf("%.2f", -1234.5), "-1234.50");
    char texto[32];
    std::snprintf(texto, sizeof texto, "%g", 0.25);
    EXPECT_STREQ(texto, "0.25");
    EXPECT_EQ(wxString::Format("%.2f", 2.75), "2.75");
}

TEST_F(IdiomaTest, ADatePickerShowsAndReadsTheDayFirst) {
    wxDialog dlg(nullptr, wxID_ANY, "fecha");
    auto* picker = new wxDatePickerCtrl(&dlg, wxID_ANY, wxDateTime(25, wxDateTime::Jan, 2026), wxDefaultPosition,
                                        wxDefaultSize, wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    wxComboCtrl* combo = comboDe(picker);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetValue(), "25/01/2026");
    // Typed day first: 1 May, not 5 January.
    combo->SetValue("01/05/2026");
    EXPECT_EQ(picker->GetValue().FormatISODate(), "2026-05-01");
    combo->SetValue("25/12/2026");
    EXPECT_EQ(picker->GetValue().FormatISODate(), "2026-12-25") << "a day past the 12th is no month";
}

}  // namespace
