// The connection preferences: fields preset from the login state, a save that changes the state
// at once and writes the five settings, a close box that changes nothing.
#include "PruebaApp.h"

#include <wx/config.h>
#include <wx/textctrl.h>

#include "Sesion.h"
#include "Valores.h"
#include "dlgPreferencias.h"

namespace {

// The member `hogar` is built before SetUp runs, so the configuration already sits over an empty
// home when the login globals get their values. Those values are therefore in memory only: a key
// appears in the file once something saves it.
class PreferenciasTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::limpiarEstado();
        // The width checks multiply by this same 8, so both must change together.
        gAnchoCero = 8;
        gUsuario = l1("toño");
        gSucursal = "centro";
        gBD = "zafre";
        gServidor = "127.0.0.1";
        gPuerto = "5439";
    }
    prueba::HogarTemporal hogar;
};

// Sends the toolbar's save command without a click. Handling is synchronous, so the caller can
// check the results on the next line. A failed ASSERT_NE leaves only this function; the calling
// test goes on.
void guardar(dlgPreferencias& dlg) {
    wxCommandEvent ev(wxEVT_TOOL, dlgPreferencias::kIdGuardar);
    wxWindow* barra = dlg.FindWindow("toolbar");
    ASSERT_NE(barra, nullptr);
    ev.SetEventObject(barra);
    barra->GetEventHandler()->ProcessEvent(ev);
}

TEST_F(PreferenciasTest, TheFieldsShowTheLoginStateWithTheirWidths) {
    dlgPreferencias dlg(nullptr);
    EXPECT_EQ(dlg.GetTitle(), "Preferencias");
    struct Campo {
        wxTextCtrl* texto;
        const char* valor;
        int anchos;
    };
    // `anchos` is one more than the characters the field takes: five for the port gives 6, so 6 *
    // 8 = 48 pixels of text before the border is added.
    for (const Campo& c : {Campo{dlg.sucursal, "centro", 31}, Campo{dlg.bd, "zafre", 31},
                           Campo{dlg.servidor, "127.0.0.1", 51}, Campo{dlg.puerto, "5439", 6}}) {
        EXPECT_EQ(c.texto->GetValue(), c.valor);
        // As wide as `anchos` characters "0" plus the box's own border: the longest value shows whole.
        EXPECT_EQ(c.texto->GetMinSize().GetWidth(), c.texto->GetSizeFromTextSize(c.anchos * 8).x) << c.valor;
        EXPECT_EQ(c.texto->GetMaxSize().GetWidth(), c.texto->GetMinSize().GetWidth()) << c.valor;
        EXPECT_GE(c.texto->GetMinSize().GetWidth(),
                  c.texto->GetSizeFromTextSize(c.texto->GetTextExtent(wxString('0', c.anchos - 1)).x).x)
            << c.valor;
    }
}

TEST_F(PreferenciasTest, SaveChangesTheStateAndWritesAllFiveSettings) {
    dlgPreferencias dlg(nullptr);
    PermitirModal permitir(dlg);
    // Queued before ShowModal because that call blocks; the modal loop then runs the lambda. The
    // save has to end the loop, or ShowModal would never return.
    dlg.CallAfter([&] {
        dlg.puerto->ChangeValue("5440");
        dlg.sucursal->ChangeValue(L"peñón");
        guardar(dlg);
    });
    dlg.ShowModal();
    EXPECT_EQ(gPuerto, "5440");
    EXPECT_EQ(gSucursal, l1("peñón")) << "la sucursal se guarda como se escribe";
    EXPECT_EQ(gServidor, "127.0.0.1");
    EXPECT_EQ(hogar.leer("/Login/Usuario"), wxString(L"toño"));
    EXPECT_EQ(hogar.leer("/Login/Sucursal"), wxString(L"peñón"));
    EXPECT_EQ(hogar.leer("/Login/BD"), "zafre");
    EXPECT_EQ(hogar.leer("/Login/Servidor"), "127.0.0.1");
    EXPECT_EQ(hogar.leer("/Login/Puerto"), "5440");
}

TEST_F(PreferenciasTest, AnEmptyFieldIsSavedEmpty) {
    dlgPreferencias dlg(nullptr);
    // The key must exist with an empty value: had the save skipped it, `leer` would give "<falta>"
    // instead of "".
    dlg.bd->ChangeValue("");
    guardar(dlg);
    EXPECT_EQ(gBD, "");
    EXPECT_EQ(hogar.leer("/Login/BD"), "");
}

TEST_F(PreferenciasTest, TheCloseBoxChangesNothing) {
    dlgPreferencias dlg(nullptr);
    PermitirModal permitir(dlg);
    dlg.CallAfter([&] {
        dlg.puerto->ChangeValue("1");
        dlg.Close();
    });
    dlg.ShowModal();
    EXPECT_EQ(gPuerto, "5439");
    // Destroying the configuration object flushes what it still holds, so a port changed but not
    // yet written would show up in the file here.
    delete wxConfigBase::Set(nullptr);
    EXPECT_EQ(hogar.leer("/Login/Puerto"), "<falta>");
}

TEST_F(PreferenciasTest, ThePortTakesFiveCharactersAndTheServerFifty) {
    dlgPreferencias dlg(nullptr);
    // Typing is imitated because the limit applies to input: of "543210" the sixth character, "0",
    // is refused and "54321" stays.
    auto teclear = [](wxTextCtrl* campo, const wxString& texto) {   // one character at a time
        campo->SetValue("");
        for (wxUniChar c : texto) campo->WriteText(wxString(c));
    };
    teclear(dlg.puerto, "543210");
    EXPECT_EQ(dlg.puerto->GetValue(), "54321");
    teclear(dlg.servidor, wxString('s', 60));
    EXPECT_EQ(dlg.servidor->GetValue(), wxString('s', 50));
}

}  // namespace
