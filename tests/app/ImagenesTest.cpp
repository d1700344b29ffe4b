// The pictures: the splash comes from splash.png when the working directory has one and from the
// drawn cover otherwise. With ZAFRE_CAPTURA=<file.png> a test also saves a picture of the main
// window, connected, as the program shows it (with ZAFRE_CAPTURA_MENU also its "&Caja" menu open).
#include "PruebaApp.h"

#include <wx/dcmemory.h>
#include <wx/file.h>
#include <wx/dcscreen.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <cstdlib>

#include "Imagenes.h"
#include "Sesion.h"
#include "TopFrame.h"
#include "Valores.h"

namespace {

class ImagenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        wxInitAllImageHandlers();
        anterior = wxGetCwd();
        carpeta = wxFileName::CreateTempFileName("zafre-imagenes");
        // CreateTempFileName creates a real file to reserve the name, so the file has to go before
        // a directory can take that name.
        wxRemoveFile(carpeta);
        wxMkdir(carpeta);
        wxSetWorkingDirectory(carpeta);
    }
    void TearDown() override {
        // Step out of the directory before it is deleted.
        wxSetWorkingDirectory(anterior);
        wxFileName::Rmdir(carpeta, wxPATH_RMDIR_RECURSIVE);
    }
    wxString anterior, carpeta;
};

TEST_F(ImagenesTest, WithoutSplashPngTheSplashIsTheDrawnCover) {
    wxBitmap splash = ImagenSplash();
    ASSERT_TRUE(splash.IsOk());
    EXPECT_EQ(splash.GetSize(), wxSize(800, 394));
}

TEST_F(ImagenesTest, ASplashPngInTheWorkingDirectoryReplacesTheCover) {
    wxImage propia(40, 20);
    propia.SetRGB(wxRect(0, 0, 40, 20), 200, 10, 10);
    ASSERT_TRUE(propia.SaveFile("splash.png", wxBITMAP_TYPE_PNG));
    wxBitmap splash = ImagenSplash();
    EXPECT_EQ(splash.GetSize(), wxSize(40, 20));
    wxImage leida = splash.ConvertToImage();
    EXPECT_EQ(leida.GetRed(5, 5), 200);
}

TEST_F(ImagenesTest, AnUnreadableSplashPngFallsBackToTheCover) {
    // The temporary wxFile closes at the end of the statement, so the text is on disk before
    // ImagenSplash looks for it.
    wxFile("splash.png", wxFile::write).Write("no es una imagen");
    wxLogNull silencio;
    EXPECT_EQ(ImagenSplash().GetSize(), wxSize(800, 394));
}

TEST(Captura, VentanaPrincipal) {
    const char* destino = std::getenv("ZAFRE_CAPTURA");
    if (!destino) GTEST_SKIP() << "ZAFRE_CAPTURA=<archivo.png> guarda la captura";
    wxInitAllImageHandlers();
    prueba::HogarTemporal hogar;
    hogar.escribirLogin("cajero1", "CENTRO", "zafre", "127.0.0.1", "5439");
    // Set before the window is built, so that TopFrame runs the test's login and its false
    // reference data.
    gPasosSesion = {prueba::loginConecta, prueba::referenciasFalsas};
    wxWeakRef<TopFrame> ventana = new TopFrame;
    ventana->Move(0, 0);
    ventana->Show();
    ventana->RefreshStatus();
    // Thirty rounds of 20 ms give the window about 0.6 s of event handling to draw itself before
    // the picture.
    for (int i = 0; i < 30; ++i) {
        wxYield();
        wxMilliSleep(20);
    }
    // Open "&Caja" to show a menu in the picture: its title lies after "Inicio" and "Promoción".
    if (std::getenv("ZAFRE_CAPTURA_MENU")) {
        wxMenuBar* barra = ventana->GetMenuBar();
        int x = 0;
        // Each title adds its text width plus 16 pixels: widths of 40 and 70 give 56 + 86 = 142,
        // and the click lands 20 further, at 162.
        for (const wchar_t* titulo : {L"Inicio", L"Promoción"}) x += barra->GetTextExtent(titulo).x + 16;
        wxPoint punto = barra->GetScreenPosition() + wxPoint(x + 20, barra->GetSize().y / 2);
        wxUIActionSimulator raton;
        raton.MouseMove(punto);
        raton.MouseClick();
        for (int i = 0; i < 30; ++i) {
            wxYield();
            wxMilliSleep(20);
        }
    }
    wxRect zona = ventana->GetScreenRect();
    wxBitmap captura(zona.width, zona.height, 24);
    {
        wxScreenDC pantalla;
        wxMemoryDC dc(captura);
        dc.Blit(0, 0, zona.width, zona.height, &pantalla, zona.x, zona.y);
        // The bitmap is released from the DC before it is converted and saved.
        dc.SelectObject(wxNullBitmap);
    }
    EXPECT_TRUE(captura.ConvertToImage().SaveFile(wxString::FromUTF8(destino), wxBITMAP_TYPE_PNG));
    ventana->Destroy();
    gPasosSesion = {IniciarSesion, CargarReferencias};
}

}  // namespace
