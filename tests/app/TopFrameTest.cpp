// The main window: its menu bar against the command table of the system, the status line, the
// title, the settings (read with defaults written back; saved by "&Salir" only) and "Conectar".
#include "PruebaApp.h"

#include <wx/config.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

#include <regex>
#include <string>
#include <vector>

#include "Comandos.h"
#include "Sesion.h"
#include "TopFrame.h"
#include "Valores.h"

namespace {

class TopFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::limpiarEstado();
        // `limpiarEstado` leaves the counters alone, so they are reset here; otherwise the calls
        // of an earlier test would be counted too.
        prueba::gLlamadasLogin = prueba::gLlamadasReferencias = 0;
        // Has to be in place before `abrir`, since the constructor of TopFrame already runs the
        // login step.
        gPasosSesion = {prueba::loginNoCorre, prueba::referenciasFalsas};
    }
    void TearDown() override {
        // A test may have closed the window itself. The weak reference is null once the window is
        // deleted, so it is not destroyed twice.
        if (ventana) ventana->Destroy();
        // Destroy on a top-level window only schedules the deletion; an idle pass carries it out.
        // Doing it here removes the window while its settings and session steps are still those of
        // the test.
        wxTheApp->ProcessIdle();
        // These steps are global, so the real ones are put back for whatever test runs next in the
        // process.
        gPasosSesion = {IniciarSesion, CargarReferencias};
    }
    TopFrame* abrir() {
        ventana = new TopFrame;
        return ventana.get();
    }
    wxString campo(int i) { return ventana->GetStatusBar()->GetStatusText(i); }

    prueba::HogarTemporal hogar;
    wxWeakRef<TopFrame> ventana;
};

// One line per menu entry, in menu order: "menu|caption|id|module" for a command (module "-"
// when it has no check), "menu|----" for a separator, "menu|caption|>" for a submenu entry,
// whose items follow under "menu/caption".
const std::vector<std::string> kMenu = {
    "&Inicio|Conectar|1|-",
    "&Inicio|----",
    "&Inicio|Catálogo de sucursales|2|101",
    "&Inicio|Catálogo de usuarios|3|102",
    "&Inicio|Conexiones activas|4|103",
    "&Inicio|Catálogo de días inhábiles|5|104",
    "&Inicio|----",
    "&Inicio|Direcciones|>",
    "&Inicio/Direcciones|Colonias|6|106",
    "&Inicio/Direcciones|Municipios|7|107",
    "&Inicio|----",
    "&Inicio|Reporte de actividades de usuario|8|108",
    "&Inicio|Cambio de password|9|109",
    "&Inicio|----",
    "&Inicio|&Salir|5006|-",
    "Promoción|Expedientes|10|200",
    "Promoción|Grupos|11|201",
    "Promoción|Empresas|12|202",
    "Promoción|----",
    "Promoción|Simulador de productos|13|203",
    "Promoción|Apertura de cuentas|14|204",
    "Promoción|----",
    "Promoción|Reporte de expedientes|15|205",
    "&Caja|Tipo de movimientos|16|300",
    "&Caja|----",
    "&Caja|Registro movimientos|17|301",
    "&Caja|Corte de caja|18|302",
    "&Caja|Autorizaciones|19|316",
    "&Caja|----",
    "&Caja|Reportes|>",
    "&Caja/Reportes|Tabulación|20|303",
    "&Caja/Reportes|Estadístico de cuentas|21|304",
    "&Caja/Reportes|Folios|22|305",
    "&Caja/Reportes|Parte social|23|306",
    "&Caja/Reportes|Saldos de movimientos|24|307",
    "&Caja/Reportes|Estado de cuenta|25|308",
    "&Caja/Reportes|Analitico de movimientos|26|313",
    "&Caja/Reportes|Autorizaciones|27|317",
    "&Tesorería|Chequeras|28|400",
    "&Tesorería|----",
    "&Tesorería|Movimientos tesorería|29|401",
    "&Tesorería|Conciliación|30|402",
    "&Tesorería|----",
    "&Tesorería|Reporte de movimientos|31|403",
    "&Préstamos|Catálogo de productos|32|500",
    "&Préstamos|----",
    "&Préstamos|Préstamos|33|501",
    "&Préstamos|Asignación Cartera|34|506",
    "&Préstamos|----",
    "&Préstamos|Reportes|>",
    "&Préstamos/Reportes|Saldos de préstamos|35|502",
    "&Préstamos/Reportes|Préstamos|36|503",
    "&Préstamos/Reportes|Buro de crédito|37|504",
    "Contabilidad|Catálogo de cuentas|38|600",
    "Contabilidad|----",
    "Contabilidad|Pólizas|39|601",
    "Contabilidad|Periodos|40|602",
    "Contabilidad|Ejercicio|41|637",
    "Contabilidad|Traspaso de saldos de cuentas|42|603",
    "Contabilidad|Estado de la entidad|43|606",
    "Contabilidad|----",
    "Contabilidad|Estados financieros|>",
    "Contabilidad/Estados financieros|Balanza comprobación|44|608",
    "Contabilidad/Estados financieros|Balance general|45|609",
    "Contabilidad/Estados financieros|Estado de resultados|46|610",
    "Contabilidad/Estados financieros|Origen y aplicación|47|611",
    "Contabilidad/Estados financieros|Cambios en el capital|48|612",
    "Contabilidad/Estados financieros|Razones financieras|49|613",
    "Contabilidad/Estados financieros|Balance gral. x ejercicio|50|614",
    "Contabilidad/Estados financieros|Balance gral. sucursales|51|615",
    "Contabilidad/Estados financieros|Edo. resultados x ejercicio|52|616",
    "Contabilidad/Estados financieros|Edo. resultados sucursales|53|617",
    "Contabilidad|Reportes auxiliares|>",
    "Contabilidad/Reportes auxiliares|Catálogo de cuentas|54|618",
    "Contabilidad/Reportes auxiliares|Auxiliar de movimientos|55|619",
    "Contabilidad/Reportes auxiliares|Reporte de diario|56|620",
    "Contabilidad/Reportes auxiliares|Anexos del catálogo|57|621",
    "Contabilidad/Reportes auxiliares|Mayor general|58|622",
    "Contabilidad/Reportes auxiliares|Saldos de cuentas|59|623",
    "Contabilidad/Reportes auxiliares|Validacion de cifras|60|636",
    "Contabilidad|Otros Reportes|>",
    "Contabilidad/Otros Reportes|Analítico de Crédito|61|635",
    "&Pagares|Procesar vencimientos|62|700",
    "&Pagares|----",
    "&Pagares|Reportes|>",
    "&Pagares/Reportes|Saldos de pagares|63|701",
    "&Pagares/Reportes|Pagares|64|702",
    "Cobranza|Consulta de saldos|65|800",
    "Cobranza|Gestión de cobranza|66|801",
    "Cobranza|Tablón de avisos|67|802",
    "Cobranza|----",
    "Cobranza|Reportes|>",
    "Cobranza/Reportes|Gestión de cobranza|68|803",
    "Cobranza/Reportes|Recuperación por fechas|69|804",
    "Cobranza/Reportes|Cobranza esperada|70|805",
    "Cobranza/Reportes|Cartera Vencida|71|806",
    "Prevención|Parametros de prevención|72|1100",
    "Prevención|Conoce a tu cliente|73|1101",
    "Prevención|Analisis de Alertas|74|1102",
    "Prevención|Listas|75|1103",
    "Prevención|Monitoreo de operaciones|76|1104",
    "Prevención|----",
    "Prevención|Reportes|>",
    "Prevención/Reportes|Riesgo comun|77|1105",
    "Prevención/Reportes|Operaciones relevantes|78|1106",
    "Prevención/Reportes|Operaciones inusuales|79|1107",
    "Prevención/Reportes|Operaciones preocupantes|80|1108",
    "Ayuda|Ayuda\tF1|81|-",
    "Ayuda|----",
    "Ayuda|Acerca|82|-",
};

// The same lines read from a built menu, the module taken from the command table.
void describir(const wxMenu* menu, const std::string& ruta, std::vector<std::string>& lineas) {
    // Walks the items in menu order and calls itself for a submenu straight after writing the
    // submenu's own line. That gives the order of `kMenu`: "&Inicio|Direcciones|>" and then
    // "&Inicio/Direcciones|Colonias|6|106".
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        // Tested first because a separator has no caption, command or submenu to describe.
        if (item->IsSeparator()) {
            lineas.push_back(ruta + "|----");
            continue;
        }
        // GetItemLabel keeps the mnemonic and the accelerator, so the expected captions hold
        // "&Salir" and "Ayuda\tF1" as written in the menu.
        std::string caption = item->GetItemLabel().utf8_string();
        if (item->IsSubMenu()) {
            lineas.push_back(ruta + "|" + caption + "|>");
            describir(item->GetSubMenu(), ruta + "/" + caption, lineas);
            continue;
        }
        // A null result means that the command has no entry in the table, which is written as "-".
        // "Conectar" is such a case, while id 2 finds module 101.
        const Comando* c = BuscarComando(item->GetId());
        lineas.push_back(ruta + "|" + caption + "|" + std::to_string(item->GetId()) + "|" +
                         (c ? std::to_string(c->modulo) : "-"));
    }
}

TEST_F(TopFrameTest, TheMenuBarHoldsEveryCommandWithItsCaptionIdAndModuleInOrder) {
    abrir();
    wxMenuBar* barra = ventana->GetMenuBar();
    ASSERT_NE(barra, nullptr);
    std::vector<std::string> lineas;
    // The menu label is taken with its "&" as well, so it can serve as the start of the path for
    // every line of that menu.
    for (size_t i = 0; i < barra->GetMenuCount(); ++i) describir(barra->GetMenu(i), barra->GetMenuLabel(i).utf8_string(), lineas);
    ASSERT_EQ(barra->GetMenuCount(), 10u);
    // Runs to the longer of the two lists, so an entry missing at the end and one too many both
    // show up, as "<nada>" on one side. An entry missing in the middle shifts the rest; the first
    // entry reported is the one to look at.
    for (size_t i = 0; i < std::max(lineas.size(), kMenu.size()); ++i)
        EXPECT_EQ(i < lineas.size() ? lineas[i] : "<nada>", i < kMenu.size() ? kMenu[i] : "<nada>") << "entrada " << i;
    // Ids 2 to 80 are the ones with a module in `kMenu`, 79 in all; 1, 81, 82 and 5006 have none.
    // A new checked command has to change both the list and this number.
    EXPECT_EQ(Comandos().size(), 79u) << "comandos con revisión de permiso";
}

TEST_F(TopFrameTest, OnlyConectarAndSalirCarryAHelpTextAndEveryItemIsEnabled) {
    abrir();
    wxMenuBar* barra = ventana->GetMenuBar();
    EXPECT_EQ(barra->GetHelpString(TopFrame::kIdConectar), "Conectarse al aplicativo.");
    EXPECT_EQ(barra->GetHelpString(TopFrame::kIdSalir), "Salir del Programa");
    // A sample of ids from several menus, not the full set. The casts to int give the braced list
    // a single type, which the range-for needs to deduce it.
    for (int id : {2, 19, 48, 68, 80, int(TopFrame::kIdAyuda), int(TopFrame::kIdAcerca)}) {
        EXPECT_EQ(barra->GetHelpString(id), "") << "id " << id;
        EXPECT_TRUE(barra->IsEnabled(id)) << "id " << id;
    }
}

TEST_F(TopFrameTest, TheWindowHasItsTitleFieldsAndClockBeforeAnyConnection) {
    abrir();
    EXPECT_EQ(ventana->GetName(), "frame");
    EXPECT_EQ(ventana->GetTitle(), wxString(L"ZAFRE - Sistema de Gestión Financiera")) << "sin login no cambia";
    EXPECT_EQ(ventana->GetSize(), wxSize(1024, 700));
    wxStatusBar* estado = ventana->GetStatusBar();
    ASSERT_NE(estado, nullptr);
    EXPECT_EQ(estado->GetName(), "status_line");
    ASSERT_EQ(estado->GetFieldsCount(), 3);
    // In wxWidgets a negative width is a share of the space left over, so the first field
    // stretches while the other two keep their size in pixels.
    EXPECT_EQ(estado->GetStatusWidth(0), -2);
    EXPECT_EQ(estado->GetStatusWidth(1), 500);
    EXPECT_GE(estado->GetStatusWidth(2), 80);
    EXPECT_GT(estado->GetStatusWidth(2), estado->GetTextExtent("00:00:00").GetWidth()) << "la hora cabe entera";
    // regex_match has to cover the whole text, so "9:05:00" or any text around the time would
    // fail.
    EXPECT_TRUE(std::regex_match(campo(2).utf8_string(), std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"))) << campo(2);
    EXPECT_EQ(campo(1), "") << "sin conexión no hay texto de conexión";
    EXPECT_GT(gAnchoCero, 0);
    EXPECT_EQ(prueba::gLlamadasLogin, 1);
    // The login step was called but returned false, and the loading step depends on its success.
    EXPECT_EQ(prueba::gLlamadasReferencias, 0) << "sin conexión no se cargan los catálogos";
}

TEST_F(TopFrameTest, AConnectedLoginSetsTheTitleLoadsTheCachesAndTheNextTickWritesTheConnectionOnce) {
    hogar.escribirLogin("ana", "centro", "zafre", "127.0.0.1", "5439");
    gPasosSesion.login = prueba::loginConecta;
    abrir();
    // The branch comes from the settings and the name in brackets from `loginConecta`, so the
    // title must be composed after the login step has run.
    EXPECT_EQ(ventana->GetTitle(), wxString(L"centro - ZAFRE ( Caja Popular Peñón )"));
    EXPECT_EQ(prueba::gLlamadasReferencias, 1);
    EXPECT_EQ(campo(1), "") << "el constructor escribe el reloj antes del login";

    // Called directly instead of waiting for the clock. This is the first refresh with a
    // connection, so it fills field 1.
    ventana->RefreshStatus();
    // The four backslashes of the literal are two on screen, between the server and the database.
    EXPECT_EQ(campo(1), "Servidor: 127.0.0.1\\\\zafre  Usuario: ana  Sucursal: centro");

    // Changing the server shows whether the text is composed again: a second refresh would then
    // give "Servidor: otro".
    gServidor = "otro";
    ventana->RefreshStatus();
    EXPECT_EQ(campo(1), "Servidor: 127.0.0.1\\\\zafre  Usuario: ana  Sucursal: centro")
        << "el texto de conexión se escribe una vez por ejecución";
}

TEST_F(TopFrameTest, ConectarRunsTheLoginAgainAndRewritesTheConnectionEvenWithoutAConnection) {
    abrir();
    // Set after `abrir`, because the constructor fills the login state from the settings and would
    // replace values given earlier.
    gServidor = "srv";
    gBD = "bd";
    gUsuario = l1("toño");
    gSucursal = "norte";
    prueba::elegir(ventana, TopFrame::kIdConectar);
    // One call from the constructor and one from the command. Both return false, yet the
    // connection text is expected, which sets this path apart from the refresh by the clock: that
    // one left the field empty without a connection.
    EXPECT_EQ(prueba::gLlamadasLogin, 2);
    EXPECT_EQ(campo(1), wxString(L"Servidor: srv\\\\bd  Usuario: toño  Sucursal: norte"));
}

TEST_F(TopFrameTest, MissingSettingsAreWrittenBackEmptyWhenRead) {
    // Building `hogar` already created a configuration object, but nothing has been written yet.
    // This makes sure that the file found below comes from opening the window.
    ASSERT_FALSE(hogar.existe());
    abrir();
    // The window is still open and the configuration object alive, so the defaults must have
    // reached the disk already, not just be waiting for a flush at exit.
    ASSERT_TRUE(hogar.existe());
    for (const char* clave : {"Usuario", "Sucursal", "BD", "Servidor", "Puerto"})
        EXPECT_EQ(hogar.leer(wxString("/Login/") + clave), "") << clave;
}

TEST_F(TopFrameTest, SavedSettingsFillTheLoginState) {
    // The accented user name also checks the way from the file's text to the form held in
    // `gUsuario`.
    hogar.escribirLogin(L"peña", "centro", "zafre", "10.0.0.1", "5432");
    abrir();
    EXPECT_EQ(gUsuario, l1("peña"));
    EXPECT_EQ(gSucursal, "centro");
    EXPECT_EQ(gBD, "zafre");
    EXPECT_EQ(gServidor, "10.0.0.1");
    EXPECT_EQ(gPuerto, "5432");
}

TEST_F(TopFrameTest, SalirSavesTheLoginStateOfThatMoment) {
    hogar.escribirLogin("ana", "centro", "zafre", "127.0.0.1", "5439");
    abrir();
    // Changed after opening, so that memory and file differ: the save must take "beto" from the
    // state, not keep the "ana" that was read at start-up. The three settings left alone must come
    // back unchanged.
    gUsuario = l1("beto");   // the user of the last login
    gSucursal = l1("PEÑA");
    prueba::elegir(ventana, TopFrame::kIdSalir);
    // The window can still be asked because no idle pass has run since the command; TearDown runs
    // one later.
    EXPECT_FALSE(ventana->IsShown());
    EXPECT_EQ(hogar.leer("/Login/Usuario"), "beto");
    EXPECT_EQ(hogar.leer("/Login/Sucursal"), wxString(L"PEÑA"));
    EXPECT_EQ(hogar.leer("/Login/BD"), "zafre");
    EXPECT_EQ(hogar.leer("/Login/Servidor"), "127.0.0.1");
    EXPECT_EQ(hogar.leer("/Login/Puerto"), "5439");
}

TEST_F(TopFrameTest, ClosingTheWindowSavesNothing) {
    hogar.escribirLogin("ana", "centro", "zafre", "127.0.0.1", "5439");
    abrir();
    gUsuario = "beto";
    gPuerto = "1";
    // Close takes the path of the window's close box, without the "&Salir" command. The idle pass
    // after it completes the deletion, so anything saved while the window is destroyed would be
    // caught as well.
    ventana->Close();
    wxTheApp->ProcessIdle();
    delete wxConfigBase::Set(nullptr);   // what the end of the process does with the settings
    // Read only after the configuration object is gone and flushed. The file must still hold the
    // values written at the start, not "beto" and "1".
    EXPECT_EQ(hogar.leer("/Login/Usuario"), "ana");
    EXPECT_EQ(hogar.leer("/Login/Puerto"), "5439");
}

}  // namespace
