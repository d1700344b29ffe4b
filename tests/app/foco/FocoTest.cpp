// Which window a clerk's desktop leaves active when a window of the program closes: the dialogs
// shown for real under a window manager (openbox, on the display scripts/test starts for these
// tests alone), driven step by step as a clerk would: real keys where a key must reach the window
// that has the focus, real clicks on the messages' buttons; the active window read from the
// window manager (_NET_ACTIVE_WINDOW). After a child window or a message of an editor closes, the
// editor must be active again, so that its keys (F10, Insert) act on it and not on the main
// window's menu. Each test runs in a process of its own after the others' gestures, as ctest runs
// them: that is where openbox, left to itself, activated the main window. The window of a run of
// forms stays active and on top of the window it belongs to while the clerk clicks that window.
// And where a clerk's keys land: after the homoclave a key field is preset with, in the concept
// after Tab from a movement's contract, in the collection window after a run of cards; and which
// window a message given none opens over.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <unistd.h>

#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AperturaSesion.h"
#include "Caches.h"
#include "DialogoMovimiento.h"
#include "PartidasPoliza.h"
#include "PruebaAdmin.h"
#include "PruebaCaja.h"
#include "ProgresoFormas.h"
#include "PruebaDialogos.h"
#include "SelectorCache.h"
#include "TextosEnteros.h"
#include "dlgBusqueda.h"
#include "dlgCaja.h"
#include "dlgCancelarFolio.h"
#include "dlgDepositoNormal.h"
#include "dlgGMoviBanco.h"
#include "dlgGestionGrid.h"
#include "dlgMoviBanco.h"
#include "dlgMoviPoliza.h"
#include "dlgPoliza.h"
#include "dlgPolizas.h"
#include "dlgRetiroi.h"

// GDK's X11 call, declared here: <gdk/gdkx.h> brings the X headers, whose names (Region, None)
// clash with ours and the toolkit's.
extern "C" guint32 gdk_x11_get_server_time(GdkWindow* window);
extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);   // an X Window is an unsigned long

namespace {

using Reloj = std::chrono::steady_clock;

// A window manager says so on the root window (_NET_SUPPORTING_WM_CHECK).
bool hayGestorDeVentanas() {
    GdkAtom tipo = GDK_NONE;
    gint formato = 0, largo = 0;
    guchar* datos = nullptr;
    const bool hay = gdk_property_get(gdk_screen_get_root_window(gdk_screen_get_default()),
                                      gdk_atom_intern_static_string("_NET_SUPPORTING_WM_CHECK"),
                                      gdk_atom_intern_static_string("WINDOW"), 0, 1, FALSE, &tipo, &formato, &largo,
                                      &datos) &&
                     largo > 0;
    g_free(datos);
    return hay;
}

// The program's windows shown now (toolkit dialogs, message boxes, GTK's print windows).
std::vector<GtkWidget*> ventanasVisibles() {
    std::vector<GtkWidget*> visibles;
    GList* ventanas = gtk_window_list_toplevels();
    for (GList* v = ventanas; v != nullptr; v = v->next) {
        auto* w = static_cast<GtkWidget*>(v->data);
        if (gtk_widget_get_mapped(w) && gtk_window_get_window_type(GTK_WINDOW(w)) == GTK_WINDOW_TOPLEVEL)
            visibles.push_back(w);
    }
    g_list_free(ventanas);
    return visibles;
}

std::string tituloDe(GtkWidget* w) {
    const char* t = gtk_window_get_title(GTK_WINDOW(w));
    return t ? t : "";
}

GtkWidget* visible(const std::string& titulo) {
    for (GtkWidget* w : ventanasVisibles())
        if (tituloDe(w) == titulo) return w;
    return nullptr;
}

// The title of the window the window manager made active (_NET_ACTIVE_WINDOW), "(ninguna)" or
// "(otra)".
std::string activa() {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GdkWindow* x = gdk_screen_get_active_window(gdk_screen_get_default());
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (x == nullptr) return "(ninguna)";
    GList* ventanas = gtk_window_list_toplevels();
    std::string titulo = "(otra)";
    for (GList* v = ventanas; v != nullptr; v = v->next) {
        auto* w = static_cast<GtkWidget*>(v->data);
        if (gtk_widget_get_realized(w) && gtk_widget_get_window(w) == x) titulo = tituloDe(w);
    }
    g_list_free(ventanas);
    g_object_unref(x);
    return titulo;
}

template <class D>
D* dialogoDe(GtkWidget* w) {
    for (wxWindow* t : wxTopLevelWindows)
        if (static_cast<GtkWidget*>(t->GetHandle()) == w) return dynamic_cast<D*>(t);
    return nullptr;
}

// A key pressed on the X server, as a clerk presses it: it goes to the window that has the focus.
void tecla(int codigo) {
    wxUIActionSimulator simulador;
    simulador.Char(codigo);
}

// A message box answered as a clerk answers it: a click on its button.
void clic(GtkWidget* mensaje, int respuesta) {
    GtkWidget* boton = gtk_dialog_get_widget_for_response(GTK_DIALOG(mensaje), respuesta);
    if (boton == nullptr) {
        ADD_FAILURE() << "\"" << tituloDe(mensaje) << "\" has no button for " << respuesta;
        gtk_dialog_response(GTK_DIALOG(mensaje), respuesta);
        return;
    }
    GtkAllocation a;
    gtk_widget_get_allocation(boton, &a);
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(boton), &x, &y);
    wxUIActionSimulator raton;
    raton.MouseMove(x + a.x + a.width / 2, y + a.y + a.height / 2);
    procesarEventos();
    raton.MouseClick();
}

// While alive, every modal window is shown for real: the guard lets those through that this hook
// allowed first.
class MostrarTodo : public wxModalDialogHook {
public:
    MostrarTodo() { Register(); }
    ~MostrarTodo() override { Unregister(); }
    MostrarTodo(const MostrarTodo&) = delete;
    MostrarTodo& operator=(const MostrarTodo&) = delete;

protected:
    int Enter(wxDialog* dlg) override {
        permitidos_.push_back(std::make_unique<PermitirModal>(*dlg));
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<std::unique_ptr<PermitirModal>> permitidos_;
};

// One gesture of the clerk: once the window titled `ventana` is shown (and `cerrada`, when named,
// is gone) and the window manager had its moment to activate a window, the active window is
// noted and `accion` acts on the shown window.
struct Paso {
    std::string ventana;
    std::string cerrada;
    std::function<void(GtkWidget*)> accion;
};

// Runs the gestures in order while `abre` shows the first window modally. Returns the active
// window noted at each step; a step whose window never comes is noted as "(no apareció: …)",
// and then every window still open is closed so that the test goes on.
std::vector<std::string> recorre(const std::vector<Paso>& pasos, const std::function<void()>& abre) {
    std::vector<std::string> activas;
    size_t i = 0;
    auto desde = Reloj::now();
    Reloj::time_point listo{}, presentada{};
    bool abandonado = false;
    wxTimer reloj;
    reloj.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (i >= pasos.size() || abandonado) return;
        const Paso& paso = pasos[i];
        GtkWidget* w = visible(paso.ventana);
        const bool cerro = paso.cerrada.empty() || visible(paso.cerrada) == nullptr;
        const auto ahora = Reloj::now();
        if (w == nullptr || !cerro) {
            if (ahora - desde < std::chrono::seconds(20)) return;
            activas.push_back("(no apareció: " + paso.ventana + ")");
            abandonado = true;
            // Everything still shown is closed, innermost first.
            wxTheApp->CallAfter([] {
                for (GtkWidget* v : ventanasVisibles())
                    if (GTK_IS_DIALOG(v) && dialogoDe<wxDialog>(v) == nullptr) gtk_dialog_response(GTK_DIALOG(v), GTK_RESPONSE_CANCEL);
                for (wxWindow* t : wxTopLevelWindows)
                    if (auto* d = dynamic_cast<wxDialog*>(t); d != nullptr && d->IsModal()) d->EndModal(wxID_CANCEL);
            });
            return;
        }
        // The window manager acts on its own time: the window is given a moment to become active.
        if (listo == Reloj::time_point{}) listo = ahora;
        const bool esActiva = activa() == paso.ventana;
        // The first window is the one the clerk opened from the menu, in front of the rest. A busy
        // window manager may still activate the main window after it (the main window's own
        // activation, handled late): the first window is asked for until it is active, with the
        // server's current time, so that no rule against focus stealing refuses it.
        if (i == 0 && !esActiva && ahora - presentada >= std::chrono::milliseconds(250)) {
            presentada = ahora;
            gtk_window_present_with_time(GTK_WINDOW(w), gdk_x11_get_server_time(gtk_widget_get_window(w)));
        }
        if (!esActiva && ahora - listo < std::chrono::milliseconds(i == 0 ? 6000 : 3000)) return;
        // And a moment more, so that a later change of the active window is seen too.
        if (ahora - listo < std::chrono::milliseconds(300)) return;
        activas.push_back(activa());
        ++i;
        desde = ahora;
        listo = {};
        wxTheApp->CallAfter([accion = paso.accion, w] { accion(w); });
    });
    reloj.Start(50);
    abre();
    // The last gestures may end after the first window closed.
    for (auto fin = Reloj::now() + std::chrono::seconds(20); i < pasos.size() && !abandonado && Reloj::now() < fin;)
        wxYield();
    reloj.Stop();
    return activas;
}

// The program's main window, with the menu F10 opens when it has the focus.
class Principal {
public:
    Principal() : marco(new wxFrame(nullptr, wxID_ANY, "Principal", wxPoint(50, 50), wxSize(900, 700))) {
        auto* menu = new wxMenu;
        menu->Append(wxID_ANY, "Salir");
        auto* barra = new wxMenuBar;
        barra->Append(menu, "Inicio");
        marco->SetMenuBar(barra);
        marco->Show();
        for (auto fin = Reloj::now() + std::chrono::seconds(10); Reloj::now() < fin && activa() != "Principal";) wxYield();
    }
    ~Principal() {
        marco->Destroy();
        procesarEventos();
    }
    Principal(const Principal&) = delete;
    Principal& operator=(const Principal&) = delete;
    wxFrame* marco;
};

class FocoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(hayGestorDeVentanas()) << "these tests need a window manager on their display "
                                              "(scripts/test starts openbox for them: ZAFRE_DISPLAY_GESTOR)";
    }
    MostrarTodo mostrar;
};

using Activas = std::vector<std::string>;

class FocoPolizaTest : public FocoTest {
protected:
    ~FocoPolizaTest() override {
        gMapMoviPoliza.clear();
        prueba::admin("DELETE FROM centro.movipoliza WHERE poliza IN (SELECT id FROM centro.poliza WHERE concepto = " +
                      prueba::lit(concepto) + "); DELETE FROM centro.poliza WHERE concepto = " + prueba::lit(concepto));
    }
    prueba::SesionAdmin sesion{"FO", {600, 601, 602, 603, 637}};
    const std::string concepto = "PRUEBA FOCO " + std::to_string(getpid());
};

// ADMIN › Contabilidad › Pólizas › Nueva: two lines through " Nuevo" and Insert, each saved with
// F10 and "Sí", then the voucher saved with F10: after each line's window, each question and the
// message, "Poliza" is active again and its keys act on it; once saved, the list is.
TEST_F(FocoPolizaTest, TheVoucherIsActiveAgainAfterItsLineWindowAndEachMessageClose) {
    const Principal principal;
    auto linea = [](const char* cuenta, const char* cargo, const char* abono) {
        return [=](GtkWidget* w) {
            auto* d = dialogoDe<dlgMoviPoliza>(w);
            ponTexto(d->cuenta, cuenta);
            d->cargo->SetValue(cargo);
            d->abono->SetValue(abono);
            tecla(WXK_F10);
        };
    };
    auto si = [](GtkWidget* w) { clic(w, GTK_RESPONSE_YES); };
    const std::vector<Paso> pasos = {
        {"Polizas", "", [](GtkWidget* w) { prueba::herramienta(dialogoDe<dlgPolizas>(w), dlgPolizas::kIdNueva); }},
        {"Poliza", "",
         [&](GtkWidget* w) {
             auto* p = dialogoDe<dlgPoliza>(w);
             prueba::elige(p->tipo, 0);
             p->concepto->ChangeValue(wxString::FromUTF8(concepto));
             prueba::herramienta(p, PartidasPoliza::kIdNuevo);
         }},
        {"Movimiento de Poliza", "", linea("1101-01", "100", "0")},
        {"Pregunta", "", si},
        {"Poliza", "Movimiento de Poliza", [](GtkWidget*) { tecla(WXK_INSERT); }},
        {"Movimiento de Poliza", "", linea("3101", "0", "100")},
        {"Pregunta", "", si},
        {"Poliza", "Movimiento de Poliza", [](GtkWidget*) { tecla(WXK_F10); }},
        {"Pregunta", "", si},
        {"Mensaje", "", [](GtkWidget* w) { clic(w, GTK_RESPONSE_OK); }},
        {"Polizas", "Poliza", [](GtkWidget*) { tecla(WXK_ESCAPE); }},
        {"Principal", "Polizas", [](GtkWidget*) {}},
    };
    dlgPolizas lista(principal.marco);
    const Activas activas = recorre(pasos, [&] { lista.ShowModal(); });
    EXPECT_EQ(activas, (Activas{"Polizas", "Poliza", "Movimiento de Poliza", "Pregunta", "Poliza", "Movimiento de Poliza",
                                "Pregunta", "Poliza", "Pregunta", "Mensaje", "Polizas", "Principal"}))
        << prueba::juntos(activas);
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM centro.movipoliza m JOIN centro.poliza p ON p.id = m.poliza "
                            "WHERE p.concepto = " + prueba::lit(concepto)),
              "2")
        << "the voucher was saved by F10 with its two lines";
}

// TESORERÍA › Movimientos a cuenta de banco: " Nuevo" without an account chosen shows its message;
// with the account, the bank movement editor: F10 on an empty movement shows its message, Insert
// opens a line's window and Escape closes it. After each, the window the clerk was in is active.
TEST_F(FocoTest, TheBankMovementEditorIsActiveAgainAfterItsMessagesAndItsLineWindowClose) {
    const prueba::SesionAdmin sesion{"FT", {400, 401, 402, 403, 601}};
    loadChequeras();
    ASSERT_FALSE(gMapChequeras.empty()) << "the demo branch has a checkbook";
    const Principal principal;
    const char* lista = "Movimientos a Cuenta de Banco";
    auto ok = [](GtkWidget* w) { clic(w, GTK_RESPONSE_OK); };
    const std::vector<Paso> pasos = {
        {lista, "", [](GtkWidget* w) { prueba::herramienta(dialogoDe<dlgGMoviBanco>(w), dlgGMoviBanco::kIdNuevo); }},
        {"Error", "", ok},
        {lista, "Error",
         [](GtkWidget* w) {
             auto* d = dialogoDe<dlgGMoviBanco>(w);
             prueba::elige(d->cuenta, 0);
             prueba::herramienta(d, dlgGMoviBanco::kIdNuevo);
         }},
        {"Movimiento de Banco", "", [](GtkWidget*) { tecla(WXK_F10); }},
        {"Error", "", ok},
        {"Movimiento de Banco", "Error", [](GtkWidget*) { tecla(WXK_INSERT); }},
        {"Movimiento de Poliza", "", [](GtkWidget*) { tecla(WXK_ESCAPE); }},
        {"Movimiento de Banco", "Movimiento de Poliza", [](GtkWidget*) { tecla(WXK_ESCAPE); }},
        {lista, "Movimiento de Banco", [](GtkWidget*) { tecla(WXK_ESCAPE); }},
        {"Principal", lista, [](GtkWidget*) {}},
    };
    dlgGMoviBanco movimientos(principal.marco);
    const Activas activas = recorre(pasos, [&] { movimientos.ShowModal(); });
    EXPECT_EQ(activas, (Activas{lista, "Error", lista, "Movimiento de Banco", "Error", "Movimiento de Banco",
                                "Movimiento de Poliza", "Movimiento de Banco", lista, "Principal"}))
        << prueba::juntos(activas);
}

// CAJERO › Registro movimientos: F4 without a client shows its message (a message of no window of
// its own); F7 opens "Cancelar Folio", whose Escape over a folio typed asks first. After each, the
// window the teller was in is active, and its keys act on it.
TEST_F(FocoTest, TheTellersWindowsAreActiveAgainAfterTheirMessagesAndChildWindowsClose) {
    const prueba::SesionAdmin sesion{"FC", {301, 311, 312, 315}};
    loadInstrumentos();
    loadProductops();
    const Principal principal;
    const char* caja = "Registro de Movimientos";
    auto ok = [](GtkWidget* w) { clic(w, GTK_RESPONSE_OK); };
    const std::vector<Paso> pasos = {
        {caja, "", [](GtkWidget*) { tecla(WXK_F4); }},
        {"Error", "", ok},
        {caja, "Error", [](GtkWidget*) { tecla(WXK_F7); }},
        {"Cancelar Folio", "",
         [](GtkWidget* w) {
             dialogoDe<dlgCancelarFolio>(w)->folio->ChangeValue("681");
             tecla(WXK_ESCAPE);
         }},
        {"Pregunta", "", [](GtkWidget* w) { clic(w, GTK_RESPONSE_NO); }},
        {"Cancelar Folio", "Pregunta", [](GtkWidget*) { tecla(WXK_ESCAPE); }},
        {"Pregunta", "", [](GtkWidget* w) { clic(w, GTK_RESPONSE_YES); }},
        {caja, "Cancelar Folio", [](GtkWidget*) { tecla(WXK_ESCAPE); }},
        {"Principal", caja, [](GtkWidget*) {}},
    };
    dlgCaja ventanilla(principal.marco);
    const Activas activas = recorre(pasos, [&] { ventanilla.ShowModal(); });
    EXPECT_EQ(activas, (Activas{caja, "Error", caja, "Cancelar Folio", "Pregunta", "Cancelar Folio", "Pregunta", caja,
                                "Principal"}))
        << prueba::juntos(activas);

    // A movement window's message of no window of its own: F10 without a contract.
    const std::vector<Paso> deposito = {
        {"Deposito", "", [](GtkWidget*) { tecla(WXK_F10); }},
        {"Error", "", ok},
        {"Deposito", "Error", [](GtkWidget*) { tecla(WXK_ESCAPE); }},
        {"Principal", "Deposito", [](GtkWidget*) {}},
    };
    dlgDepositoNormal d(principal.marco, 6, "CEN000006");
    const Activas enDeposito = recorre(deposito, [&] { d.ShowModal(); });
    EXPECT_EQ(enDeposito, (Activas{"Deposito", "Error", "Deposito", "Principal"})) << prueba::juntos(enDeposito);
}

// The program's windows from the bottom up as the window manager stacks them
// (_NET_CLIENT_LIST_STACKING), by title; windows not of the program are left out.
std::vector<std::string> apiladas() {
    GdkAtom tipo = GDK_NONE;
    gint formato = 0, largo = 0;
    guchar* datos = nullptr;
    std::vector<std::string> titulos;
    if (!gdk_property_get(gdk_screen_get_root_window(gdk_screen_get_default()),
                          gdk_atom_intern_static_string("_NET_CLIENT_LIST_STACKING"),
                          gdk_atom_intern_static_string("WINDOW"), 0, 1024, FALSE, &tipo, &formato, &largo, &datos))
        return titulos;
    // Format 32 comes as longs.
    const auto* xids = reinterpret_cast<const unsigned long*>(datos);
    const size_t n = static_cast<size_t>(largo) / sizeof(unsigned long);
    for (size_t k = 0; k < n; ++k)
        for (GtkWidget* w : ventanasVisibles())
            if (gdk_x11_window_get_xid(gtk_widget_get_window(w)) == xids[k]) titulos.push_back(tituloDe(w));
    g_free(datos);
    return titulos;
}

// The window on top of the program's windows as stacked, "(ninguna)" when none is.
std::string arriba() {
    const std::vector<std::string> pila = apiladas();
    return pila.empty() ? "(ninguna)" : pila.back();
}

// Where a window of the program is on the screen, its frame included.
wxRect enPantalla(GtkWidget* ventana) {
    GdkRectangle r{};
    gdk_window_get_frame_extents(gtk_widget_get_window(ventana), &r);
    return {r.x, r.y, r.width, r.height};
}

// A click of the clerk at a point of the screen.
void clicEn(const wxPoint& punto) {
    wxUIActionSimulator raton;
    raton.MouseMove(punto);
    procesarEventos();
    raton.MouseClick();
}

// COBRANZA › Gestión de cobranza › CEDULA: while the run's window counts the cards, the clerk
// clicks the collection window greyed behind it (away from the run's window), twice. The run's
// window stays the active one and on top of the program's windows, as the cards go on and after
// each click, so that the clerk sees the run go on.
TEST_F(FocoTest, TheCardRunsWindowStaysActiveOnTopWhenTheClerkClicksTheCollectionWindow) {
    const prueba::SesionAdmin sesion{"FG", {801, 805, 806}};
    const Principal principal;
    const char* gestion = "Gestión de Cobranza";
    const char* cedulas = "Cédulas de cobranza";
    constexpr size_t kCedulas = 40;
    std::vector<std::string> vistas;
    dlgGestionGrid dlg(principal.marco);
    const std::vector<Paso> pasos = {
        {gestion, "",
         [&](GtkWidget* ventana) {
             ProgresoFormas progreso(&dlg, wxString::FromUTF8(cedulas), L"Cédula", kCedulas);
             size_t i = 0;
             // Each card, as the run fills them, takes a moment.
             auto cedula = [&] {
                 progreso.Llenando(i++);
                 for (auto fin = Reloj::now() + std::chrono::milliseconds(100); Reloj::now() < fin;) {
                     procesarEventos(1);
                     wxMilliSleep(10);
                 }
             };
             while (i < 10) cedula();
             vistas.push_back(activa() + " / " + arriba());
             GtkWidget* corrida = visible(cedulas);
             ASSERT_NE(corrida, nullptr) << "the run's window is shown";
             const wxRect cubierta = enPantalla(corrida), marco = enPantalla(ventana);
             // Near the two bottom corners of the collection window, which the run's window does
             // not cover.
             for (const wxPoint punto : {wxPoint(marco.GetLeft() + 20, marco.GetBottom() - 40),
                                         wxPoint(marco.GetRight() - 20, marco.GetBottom() - 40)}) {
                 EXPECT_FALSE(cubierta.Contains(punto)) << "the click lands on the collection window";
                 clicEn(punto);
                 const size_t hasta = i + 10;
                 while (i < hasta) cedula();
                 vistas.push_back(activa() + " / " + arriba());
             }
             wxTheApp->CallAfter([&] { dlg.EndModal(wxID_CANCEL); });
         }},
        {"Principal", gestion, [](GtkWidget*) {}},
    };
    recorre(pasos, [&] { dlg.ShowModal(); });
    const std::string encima = std::string(cedulas) + " / " + cedulas;
    EXPECT_EQ(vistas, (std::vector<std::string>{encima, encima, encima})) << prueba::juntos(vistas);
}

// ---- Where the clerk's keys and the messages land -----------------------------------------------

// Lets events run for a while: keys sent to the X server come back and are handled meanwhile.
void pausa(int ms = 300) {
    for (auto fin = Reloj::now() + std::chrono::milliseconds(ms); Reloj::now() < fin;) {
        procesarEventos(1);
        wxMilliSleep(10);
    }
}

// Keys typed on the X server, as a clerk types them (ASCII only).
void teclea(const char* texto) {
    wxUIActionSimulator teclado;
    teclado.Text(texto);
    pausa();
}

// A clerk of the demo branch logged in as the program logs in (the login state filled by the
// login's statements, the branch's homoclave included), holding `modulos`, with the caches the
// cash desk reads.
class SesionCajero {
public:
    SesionCajero(const std::string& etiqueta, std::initializer_list<int> modulos) : operador(etiqueta, modulos) {
        gServidor = prueba::env("ZAFRE_PGHOST");
        gPuerto = prueba::env("ZAFRE_PGPORT");
        gBD = prueba::env("ZAFRE_PGDB");
        gSucursal = prueba::env("ZAFRE_SUCURSAL");
        abierta = AbrirSesion(operador.login, operador.password) == AperturaSesion::Conectado;
        loadInstrumentos();
        loadProductops();
    }
    ~SesionCajero() {
        Transaccion().Clear();
        rollbackTransaction();
        desconectar();
    }
    SesionCajero(const SesionCajero&) = delete;
    SesionCajero& operator=(const SesionCajero&) = delete;

    prueba::Operador operador;
    bool abierta = false;
};

// Each message box as it opens: "<caption>|<text>|<title of the window it opens over>".
class MensajesVistos : public wxModalDialogHook {
public:
    MensajesVistos() { Register(); }
    ~MensajesVistos() override { Unregister(); }
    MensajesVistos(const MensajesVistos&) = delete;
    MensajesVistos& operator=(const MensajesVistos&) = delete;
    std::vector<std::string> vistos;

protected:
    int Enter(wxDialog* dlg) override {
        if (const auto* m = dynamic_cast<wxMessageDialog*>(dlg)) {
            const wxWindow* padre = m->GetParent();
            vistos.push_back(m->GetTitle().utf8_string() + "|" + m->GetMessage().utf8_string() + "|" +
                             (padre != nullptr ? wxGetTopLevelParent(const_cast<wxWindow*>(padre))->GetLabel().utf8_string()
                                               : std::string("(ninguna)")));
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// CAJERO › Registro movimientos, after the program's login: the key field opens holding the
// branch's homoclave with the caret after it, so the teller types only the rest ("000003" and F3
// find CEN000003). F3 with the key emptied opens the client search, whose key field holds the
// homoclave the same way ("000003" and F2 list CEN000003); closed with Escape, without a choice,
// it puts the homoclave back in the key field, where "000003" finds the client again. After a
// registration the key field is empty, as its window says, and the teller's keys land in it.
TEST_F(FocoTest, TheTellersKeysFollowTheHomoclaveTheKeyFieldsArePresetWith) {
    const SesionCajero sesion{"FK", {301, 312}};
    ASSERT_TRUE(sesion.abierta);
    ASSERT_EQ(gHomoclave, "CEN");
    const caja_prueba::Cuenta ahorro{3};
    const std::string aviso = caja_prueba::centro(
        "SELECT texto FROM ftablon(3) WHERE vigente = 'VIGENTE' AND fechavencimiento >= current_date LIMIT 1");
    ASSERT_FALSE(aviso.empty()) << "the demo client 3 has a notice, shown by each lookup";
    const Principal principal;
    const char* caja = "Registro de Movimientos";
    dlgCaja ventanilla(principal.marco);
    std::vector<std::string> vistas;   // the key field, and the client found, at each point noted
    auto nota = [&] {
        vistas.push_back(ventanilla.clave->GetValue().utf8_string() + " " + std::to_string(ventanilla.clienteID));
    };
    auto ok = [](GtkWidget* w) { clic(w, GTK_RESPONSE_OK); };
    auto busca = [](const char* tecleado) {
        return [tecleado](GtkWidget*) {
            teclea(tecleado);
            tecla(WXK_F3);
        };
    };
    const std::vector<Paso> pasos = {
        {caja, "", busca("000003")},
        {"AVISO", "", ok},
        {caja, "AVISO",
         [&](GtkWidget*) {
             nota();
             // The key emptied as the teller empties it: F3 opens the search.
             for (int i = 0; i < 12; ++i) tecla(WXK_BACK);
             pausa();
             tecla(WXK_F3);
         }},
        {"Busqueda", "",
         [](GtkWidget*) {
             teclea("000003");
             tecla(WXK_F2);
         }},
        {"Busqueda", "",
         [&](GtkWidget* w) {
             wxGrid* grid = dialogoDe<dlgBusqueda>(w)->grid;
             vistas.push_back(dialogoDe<dlgBusqueda>(w)->clave->GetValue().utf8_string() + " " +
                              grid->GetCellValue(0, 0).utf8_string());
             tecla(WXK_ESCAPE);
         }},
        {caja, "Busqueda",
         [&](GtkWidget* w) {
             nota();
             busca("000003")(w);
         }},
        {"AVISO", "", ok},
        {caja, "AVISO",
         [&](GtkWidget*) {
             nota();
             // A deposit of 1,000.00 paid with a 1,000 note, registered.
             caja_prueba::desdeElSelector<dlgDepositoNormal>(ventanilla, dlgDepositoi::kIdNormal, [&](dlgDepositoNormal* n) {
                 n->cantidad->ChangeValue("1,000.00");
                 prueba::eligeTexto(n->contratos, ahorro.enLista());
                 prueba::herramienta(n, DialogoMovimiento::kIdGuardar);
             });
             caja_prueba::cuenta(ventanilla.recibido, 0, "1");
             wxTEST_DIALOG(prueba::herramienta(&ventanilla, dlgCaja::kIdRegistrar), prueba::registrar(),
                           caja_prueba::ExitoConFolio(), caja_prueba::ElegirImpresora());
             nota();
             busca("CEN000003")(nullptr);
         }},
        {"AVISO", "", ok},
        {caja, "AVISO",
         [&](GtkWidget*) {
             nota();
             tecla(WXK_ESCAPE);
         }},
        {"Principal", caja, [](GtkWidget*) {}},
    };
    const Activas activas = recorre(pasos, [&] { ventanilla.ShowModal(); });
    EXPECT_EQ(activas, (Activas{caja, "AVISO", caja, "Busqueda", "Busqueda", caja, "AVISO", caja, "AVISO", caja,
                                "Principal"}))
        << prueba::juntos(activas);
    EXPECT_EQ(vistas, (std::vector<std::string>{"CEN000003 3", "CEN000003 CEN000003", "CEN 0", "CEN000003 3", " 0",
                                                "CEN000003 3"}))
        << prueba::juntos(vistas);
    EXPECT_EQ(ahorro.saldo(), "1000.00") << "the registration went through";
}

// CAJERO › F5 "Retiro" is laid out and focused as F4's "Deposito": in both, the amount typed, Tab
// to the contracts, the first one chosen with the arrow key, Tab, the concept typed and F10: the
// movement in the cart carries that concept, Tab passing by the product fields the choice fills.
TEST_F(FocoTest, TabFromTheContractReachesTheConceptInTheWithdrawalAsInTheDeposit) {
    const SesionCajero sesion{"FM", {301}};
    ASSERT_TRUE(sesion.abierta);
    const Principal principal;
    auto teclasDeMovimiento = [](GtkWidget*) {
        teclea("250");
        tecla(WXK_TAB);
        pausa();
        tecla(WXK_DOWN);
        pausa();
        tecla(WXK_TAB);
        pausa();
        teclea("pago de luz");
        tecla(WXK_F10);
    };
    struct Caso {
        const char* titulo;
        std::function<std::unique_ptr<wxDialog>()> abre;
        std::function<std::string()> concepto;   // of the movement the cart holds, "(ninguno)" without one
    };
    const Caso casos[] = {
        {"Deposito", [&] { return std::make_unique<dlgDepositoNormal>(principal.marco, 3, "CEN000003"); },
         [] { return gMapDepositos.empty() ? std::string("(ninguno)") : gMapDepositos.begin()->second.concepto; }},
        {"Retiro", [&] { return std::make_unique<dlgRetiroi>(principal.marco, 3, "CEN000003"); },
         [] { return gMapRetiros.empty() ? std::string("(ninguno)") : gMapRetiros.begin()->second.concepto; }},
    };
    for (const Caso& c : casos) {
        Transaccion().Clear();
        const std::unique_ptr<wxDialog> d = c.abre();
        const Activas activas = recorre({{c.titulo, "", teclasDeMovimiento}, {"Principal", c.titulo, [](GtkWidget*) {}}},
                                        [&] { d->ShowModal(); });
        EXPECT_EQ(activas, (Activas{c.titulo, "Principal"})) << c.titulo << ": " << prueba::juntos(activas);
        EXPECT_EQ(c.concepto(), "pago de luz") << c.titulo;
    }
}

// A message given no window opens over the window in use, also right after another window went
// away and the focus is nowhere for a moment: the server's refusal of a registration, right after
// "Registrar ?", over the cash desk.
TEST_F(FocoTest, AMessageGivenNoWindowOpensOverTheWindowInUse) {
    const SesionCajero sesion{"FR", {301, 312}};
    ASSERT_TRUE(sesion.abierta);
    const caja_prueba::Cuenta ahorro{3};   // nothing in it
    const Principal principal;
    MensajesVistos mensajes;
    const char* caja = "Registro de Movimientos";
    dlgCaja ventanilla(principal.marco);
    auto ok = [](GtkWidget* w) { clic(w, GTK_RESPONSE_OK); };
    auto si = [](GtkWidget* w) { clic(w, GTK_RESPONSE_YES); };
    const std::vector<Paso> pasos = {
        {caja, "",
         [](GtkWidget*) {
             teclea("000003");
             tecla(WXK_F3);
         }},
        {"AVISO", "", ok},
        {caja, "AVISO",
         [&](GtkWidget*) {
             wxTEST_DIALOG(prueba::herramienta(&ventanilla, dlgCaja::kIdRetiro), caja_prueba::retiroDe(ahorro, "1,000.00"));
             caja_prueba::cuenta(ventanilla.pagado, 1, "2");   // two 500 notes
             tecla(WXK_F10);
         }},
        {"Pregunta", "", si},
        {"Error", "", ok},
        {caja, "Error", [](GtkWidget*) { tecla(WXK_ESCAPE); }},
        {"Pregunta", "", si},
        {"Principal", caja, [](GtkWidget*) {}},
    };
    const Activas activas = recorre(pasos, [&] { ventanilla.ShowModal(); });
    EXPECT_EQ(activas, (Activas{caja, "AVISO", caja, "Pregunta", "Error", caja, "Pregunta", "Principal"}))
        << prueba::juntos(activas);
    ASSERT_EQ(mensajes.vistos.size(), 4u) << prueba::juntos(mensajes.vistos);
    EXPECT_EQ(mensajes.vistos[1], std::string("Pregunta|Registrar ?|") + caja);
    EXPECT_EQ(mensajes.vistos[2], "Error|Saldo insuficiente: el contrato " + ahorro.enLista() +
                                      " tiene 0.00, no alcanza para retirar 1,000.00|" + caja);
}

// COBRANZA › Gestión de cobranza › CEDULA: once the run's window is gone, the collection window
// is active again: Escape closes it (it holds nothing a close would lose, so it asks nothing),
// straight away or after the cards' "Se guardó …", which opens over it.
TEST_F(FocoTest, EscapeClosesTheCollectionWindowAfterACardRunAndItsNotice) {
    const prueba::SesionAdmin sesion{"FE", {801, 805, 806}};
    const Principal principal;
    const char* gestion = "Gestión de Cobranza";
    for (const bool conAviso : {false, true}) {
        MensajesVistos mensajes;
        dlgGestionGrid dlg(principal.marco);
        std::vector<Paso> pasos = {
            {gestion, "",
             [&](GtkWidget*) {
                 {
                     ProgresoFormas progreso(&dlg, wxString::FromUTF8("Cédulas de cobranza"), L"Cédula", 5);
                     for (size_t i = 0; i < 5; ++i) {
                         progreso.Llenando(i);
                         pausa(100);
                     }
                 }
                 if (conAviso)
                     avisaGuardado("cedulacobranzai.pdf");
                 else
                     tecla(WXK_ESCAPE);
             }},
        };
        if (conAviso) {
            pasos.push_back({wxString(L"Información").utf8_string(), "", [](GtkWidget* w) { clic(w, GTK_RESPONSE_OK); }});
            pasos.push_back({gestion, wxString(L"Información").utf8_string(), [](GtkWidget*) { tecla(WXK_ESCAPE); }});
        }
        pasos.push_back({"Principal", gestion, [](GtkWidget*) {}});
        const Activas activas = recorre(pasos, [&] { dlg.ShowModal(); });
        const Activas esperadas = conAviso ? Activas{gestion, wxString(L"Información").utf8_string(), gestion, "Principal"}
                                           : Activas{gestion, "Principal"};
        EXPECT_EQ(activas, esperadas) << prueba::juntos(activas);
        const std::vector<std::string> avisos =
            conAviso ? std::vector<std::string>{wxString::Format(L"Información|Se guardó cedulacobranzai.pdf en %s|",
                                                                 wxGetCwd()).utf8_string() + gestion}
                     : std::vector<std::string>{};
        EXPECT_EQ(mensajes.vistos, avisos) << prueba::juntos(mensajes.vistos);
    }
}

}  // namespace
