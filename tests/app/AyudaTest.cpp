// The help book built from help/: it loads without errors, every contents entry opens its page,
// the sections of the shell are there, and F1 in the main window opens the contents.
#include "PruebaApp.h"

#include <wx/filesys.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/weakref.h>

#include <map>
#include <memory>
#include <vector>

#include "Ayuda.h"
#include "ErroresRegistrados.h"
#include "TopFrame.h"

namespace {

// The help book is checked from two sides: its contents and index data are walked entry by entry,
// and a main window is driven through its menu commands to open and release it. An
// error-collecting log target stays active throughout each test, so a complaint made while loading
// or showing a page can be read afterwards. The window tests swap the global session steps before
// creating TopFrame and put them back at the end.
class AyudaTest : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = wxGetCwd();
        ASSERT_TRUE(wxSetWorkingDirectory(ZAFRE_APP_DIR)) << "el programa corre donde está ayuda.zip";
        errores = new ErroresRegistrados;
        // SetActiveTarget hands back the former target without deleting it; it is kept so that
        // TearDown can restore it.
        logAnterior = wxLog::SetActiveTarget(errores);
    }
    void TearDown() override {
        cerrarAyuda();
        wxTheApp->ProcessIdle();
        // Restoring the former target returns errores, which is deleted here. This comes after the
        // help is closed and idle work has run, so messages logged by either still have a live
        // target.
        delete wxLog::SetActiveTarget(logAnterior);
        wxSetWorkingDirectory(anterior);
    }
    wxString anterior;
    ErroresRegistrados* errores = nullptr;
    wxLog* logAnterior = nullptr;
};

TEST_F(AyudaTest, TheBookLoadsWithTheShellSectionsAndEveryPageOpens) {
    ASSERT_TRUE(initHelp());
    wxLog::FlushActive();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errores->mensajes.empty()) << errores->mensajes.front();

    const std::map<int, wxString> secciones = {
        {kAyudaVentanaPrincipal, "La ventana principal"},
        {kAyudaPreferencias, L"Preferencias de conexión"},
        {kAyudaAcerca, "Acerca del Sistema Zafre"},
    };
    const wxHtmlHelpDataItems& contenido = gAyuda->GetHelpData()->GetContentsArray();
    EXPECT_GE(contenido.size(), 13u);
    std::map<int, wxString> halladas;
    wxFileSystem fs;
    for (size_t i = 0; i < contenido.size(); ++i) {
        const wxHtmlHelpDataItem& item = contenido[i];
        // emplace leaves an existing key alone, so of several entries with one id the first name
        // stays.
        if (secciones.count(item.id)) halladas.emplace(item.id, item.name);   // DisplaySection takes the first
        EXPECT_FALSE(item.name.empty()) << "nombre de " << item.page << " (¿acentos mal leídos?)";
        // OpenFile returns a file the caller owns, or null when the page is missing.
        std::unique_ptr<wxFSFile> pagina(fs.OpenFile(item.GetFullPath()));
        EXPECT_NE(pagina, nullptr) << item.GetFullPath();
    }
    // Comparing whole maps catches both a section that is absent and one with another name.
    EXPECT_EQ(halladas, secciones);
    const wxHtmlHelpDataItems& indice = gAyuda->GetHelpData()->GetIndexArray();
    EXPECT_GE(indice.size(), 20u);
    for (size_t i = 0; i < indice.size(); ++i) EXPECT_FALSE(indice[i].name.empty()) << "índice: " << indice[i].page;
    for (const auto& s : secciones) {
        ASSERT_TRUE(gAyuda->DisplaySection(s.first)) << s.first;
        wxHtmlWindow* html = gAyuda->GetHelpWindow()->GetHtmlWindow();
        EXPECT_EQ(html->GetOpenedPageTitle(), s.second);
        // Trim(false) strips the leading side, so the page's heading comes first in the text.
        wxString pagina = html->ToText().Trim(false);
        EXPECT_TRUE(pagina.StartsWith(s.second)) << "la página se lee como UTF-8: " << pagina.Left(60);
    }
    wxLog::FlushActive();
    EXPECT_TRUE(errores->mensajes.empty()) << errores->mensajes.front();
}

TEST_F(AyudaTest, F1InTheMainWindowOpensTheContents) {
    prueba::HogarTemporal hogar;
    prueba::limpiarEstado();
    gPasosSesion = {prueba::loginNoCorre, prueba::referenciasFalsas};
    wxWeakRef<TopFrame> ventana = new TopFrame;
    ASSERT_TRUE(initHelp());
    prueba::elegir(ventana, TopFrame::kIdAyuda);
    ASSERT_NE(gAyuda->GetFrame(), nullptr);
    EXPECT_TRUE(gAyuda->GetFrame()->IsShown());
    EXPECT_TRUE(ventana->GetMenuBar()->GetLabel(TopFrame::kIdAyuda).EndsWith("\tF1"))
        << "F1 es el acelerador del comando";
    cerrarAyuda();   // before the settings it writes its window into
    ventana->Destroy();
    gPasosSesion = {IniciarSesion, CargarReferencias};
}

TEST_F(AyudaTest, SalirReleasesTheHelpBook) {
    prueba::HogarTemporal hogar;
    prueba::limpiarEstado();
    gPasosSesion = {prueba::loginNoCorre, prueba::referenciasFalsas};
    wxWeakRef<TopFrame> ventana = new TopFrame;
    ASSERT_TRUE(initHelp());
    prueba::elegir(ventana, TopFrame::kIdSalir);
    // With the book already released, TearDown still calls cerrarAyuda.
    EXPECT_EQ(gAyuda, nullptr);
    gPasosSesion = {IniciarSesion, CargarReferencias};
}

}  // namespace
