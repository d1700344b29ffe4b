// The About box as "Acerca" shows it, and its own rules for an empty description and long texts.
#include "PruebaApp.h"

#include <wx/datetime.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <vector>

#include "TopFrame.h"
#include "wxZafreAbout.h"

namespace {

// The panel's controls in creation order: picture, name, "Versión: ", copyright, version,
// description.
std::vector<wxWindow*> controles(wxDialog* dlg) {
    // Looks the panel up by window name. Without it the vector stays empty, so callers check the
    // size before they index.
    wxWindow* panel = dlg->FindWindow("panel");
    std::vector<wxWindow*> v;
    if (panel)
        for (wxWindow* w : panel->GetChildren()) v.push_back(w);
    return v;
}

// The cast is unchecked: pass a static text, which means positions 1 to 5 of controles() and not
// the picture at 0.
wxString texto(wxWindow* w) { return static_cast<wxStaticText*>(w)->GetLabel(); }

// Stands in for the user: OnInvoked runs instead of the modal loop, and the wxID_OK it returns
// becomes the result of ShowModal.
class ExpectAcerca : public wxExpectModalBase<wxZafreAbout> {
protected:
    int OnInvoked(wxZafreAbout* dlg) const override {
        EXPECT_EQ(dlg->GetTitle(), "Acerca del Sistema Zafre");
        std::vector<wxWindow*> c = controles(dlg);
        EXPECT_EQ(c.size(), 6u);
        // A plain if, because ASSERT_EQ returns without a value and cannot be used in a function
        // that returns int.
        if (c.size() == 6) {
            wxBitmap picture = static_cast<wxStaticBitmap*>(c[0])->GetBitmap();
            EXPECT_EQ(picture.GetSize(), wxSize(294, 151));
            EXPECT_EQ(texto(c[1]), "Sistema Zafre");
            EXPECT_EQ(texto(c[2]), wxString(L"Versión: "));
            EXPECT_NE(texto(c[3]).Find(wxString::Format("%d", wxDateTime::Now().GetYear())), wxNOT_FOUND)
                << texto(c[3]);
            EXPECT_EQ(texto(c[4]), "1.2.2");
            EXPECT_TRUE(texto(c[5]).StartsWith("Autor: ")) << texto(c[5]);
        }
        EXPECT_NE(dlg->FindWindow(wxID_OK), nullptr);
        return wxID_OK;
    }
};

TEST(Acerca, ShowsTheSystemNameVersionYearAndAuthors) {
    prueba::HogarTemporal hogar;
    prueba::limpiarEstado();
    // Replaced before the frame is built, and put back at the end because the steps are global and
    // later tests would inherit these.
    gPasosSesion = {prueba::loginNoCorre, prueba::referenciasFalsas};
    wxWeakRef<TopFrame> ventana = new TopFrame;
    wxTEST_DIALOG(prueba::elegir(ventana, TopFrame::kIdAcerca), ExpectAcerca());
    ventana->Destroy();
    // Destroy() on a top-level window only queues the deletion; idle processing carries it out
    // before the real steps return.
    wxTheApp->ProcessIdle();
    gPasosSesion = {IniciarSesion, CargarReferencias};
}

TEST(Acerca, AnEmptyDescriptionShowsTheToolkitBuild) {
    wxZafreAbout dlg(nullptr, "About ", wxSize(400, 300));
    dlg.SetAppName("Sistema Zafre");
    dlg.ApplyInfo();
    std::vector<wxWindow*> c = controles(&dlg);
    ASSERT_EQ(c.size(), 6u);
    wxString descripcion = texto(c[5]);
    descripcion.Replace("\n", " ");   // wrapped inside the (empty) picture's width
    EXPECT_EQ(descripcion, wxZafreAbout::DefaultBuildText());
    EXPECT_TRUE(wxZafreAbout::DefaultBuildText().StartsWith("wxWidgets 3."));
    EXPECT_TRUE(wxZafreAbout::DefaultBuildText().EndsWith("-Unicode build"));
}

TEST(Acerca, LongTextsWrapInsideThePicture) {
    wxZafreAbout dlg(nullptr, "About ", wxSize(400, 300));
    wxBitmap picture(294, 151, 24);
    dlg.SetBitmap(picture);
    wxString largo;
    for (int i = 0; i < 40; ++i) largo += "palabra ";
    dlg.SetCopyright(largo);
    dlg.SetDescription(largo);
    dlg.ApplyInfo();
    std::vector<wxWindow*> c = controles(&dlg);
    ASSERT_EQ(c.size(), 6u);
    for (int i : {3, 5}) {
        EXPECT_NE(texto(c[i]).Find('\n'), wxNOT_FOUND) << "control " << i;
        // The picture is 294 wide and 20 is left as margin, so a wrapped text may take at most 274
        // pixels.
        EXPECT_LE(c[i]->GetBestSize().GetWidth(), 294 - 20) << "control " << i;
    }
    EXPECT_GE(dlg.GetSize().GetWidth(), 294);
}

}  // namespace
