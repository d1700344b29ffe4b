/*
 * Builds the main window, logs the user in and then reacts to two sources of events, the menu and
 * a one-second timer. The constructor does the whole start-up in order: status line, timer, menu,
 * saved settings, login, reference caches. Menu commands go through OnComando, which looks up the
 * id and hands module and dialog opener to EjecutarComando, where the permission is checked before
 * anything opens. The timer drives RefreshStatus, which writes the clock and, at set moments, lets
 * ConsultaAlerta query the server. Both paths depend on the global login state, above all
 * gConectado and gSerieUsuario.
 */
#include "TopFrame.h"

#include "PermisoModulo.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Ayuda.h"
#include "Caches.h"
#include "Imagenes.h"
#include "MyLoginDialog.h"
#include "Registro.h"
#include "Sesion.h"
#include "Valores.h"
#include "Zafre.h"
#include "wxZafreAbout.h"

// The dialog's return code is dropped because callers read gConectado for the outcome. The true
// returned here only says that a login ran, and it is what lets the constructor end the process
// when gConectado is still false.
bool IniciarSesion(wxWindow* padre) {
    MyLoginDialog dlg(padre);
    dlg.ShowModal();
    return true;
}

void CargarReferencias() { LoadReferenceData(); }

// The constructor and OnConectar call through these pointers, so a replacement takes effect only
// for calls made after it; to change start-up it must be in place before a TopFrame is built.
PasosSesion gPasosSesion = {IniciarSesion, CargarReferencias};

TopFrame::TopFrame()
    : wxFrame(nullptr, wxID_ANY, L"ZAFRE - Sistema de Gestión Financiera", wxPoint(300, 100), wxSize(1024, 700),
              wxDEFAULT_FRAME_STYLE, "frame"),
      reloj_(this, kIdReloj) {
    Centre(wxBOTH);

    wxStatusBar* estado = CreateStatusBar(3, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    // The clock's field is 80 pixels wide, or wider when this system's font needs it for the time
    // beside the size grip.
    const int anchos[3] = {-2, 500, std::max(80, estado->GetTextExtent("00:00:00").GetWidth() + 40)};
    // A negative width is a share of the space left by the fixed fields, so field 0, the only
    // negative one, takes all the rest. With a bar of 1000 pixels and a clock text of 50, the
    // clock gets max(80, 90) = 90 and field 0 about 410.
    SetStatusWidths(3, anchos);

    // Ticks are also delivered while a modal dialog runs its own event loop, so RefreshStatus can
    // run during the login below, before this constructor has finished. Whatever it reads must be
    // set before that point.
    Bind(wxEVT_TIMER, &TopFrame::OnTimer, this, kIdReloj);
    reloj_.Start(1000);

    SetBackgroundColour(wxColour(255, 255, 255));
    SetIcon(IconoZafre());
    CrearMenu();

    // Must precede the first RefreshStatus, which passes this flag to TocaAlerta when the program
    // is connected.
    gAlertaMostrada = false;
    RefreshStatus();

    // Input fields are sized in widths of "0" of the stock Swiss font.
    int ancho = 0, alto = 0;
    wxFont suiza = *wxSWISS_FONT;
    GetTextExtent("0", &ancho, &alto, nullptr, nullptr, &suiza);
    gAnchoCero = ancho;

    // Has to come before the login step: it overwrites the user, branch, database, server and port
    // globals, so running it later would replace what the login had set.
    LeerConfiguracionLogin();

    // The title names the branch whether or not the login connected; a window that ran no login
    // keeps its first title.
    bool huboLogin = gPasosSesion.login(this);
    if (huboLogin) SetTitle(fromLatin1(gSucursal) + " - ZAFRE ( " + fromLatin1(gRazonSocial) + " )");
    // Three outcomes: connected loads the caches; a login that ran without connecting ends the
    // process, so the rest of Zafre::OnInit never runs; no login and no connection leaves the
    // window usable as it is.
    if (gConectado)
        gPasosSesion.referencias();
    else if (huboLogin)
        std::exit(1);
}

TopFrame::~TopFrame() { reloj_.Stop(); }

void TopFrame::CrearMenu() {
    // Gives an item its id and binds that id to the shared handler. The id is the key
    // BuscarComando receives, so it must agree with the command table: item 10 here runs whatever
    // the table holds for 10. Items appended without this helper have handlers of their own, bound
    // at the end, and skip the permission check.
    auto comando = [this](wxMenu* menu, int id, const wxString& caption) {
        menu->Append(id, caption, wxString());
        Bind(wxEVT_MENU, &TopFrame::OnComando, this, id);
    };

    auto* inicio = new wxMenu;
    inicio->Append(kIdConectar, "Conectar", "Conectarse al aplicativo.");
    inicio->AppendSeparator();
    comando(inicio, 2, L"Catálogo de sucursales");
    comando(inicio, 3, L"Catálogo de usuarios");
    comando(inicio, 4, L"Conexiones activas");
    comando(inicio, 5, L"Catálogo de días inhábiles");
    inicio->AppendSeparator();
    auto* direcciones = new wxMenu;
    comando(direcciones, 6, L"Colonias");
    comando(direcciones, 7, L"Municipios");
    inicio->AppendSubMenu(direcciones, L"Direcciones");
    inicio->AppendSeparator();
    comando(inicio, 8, L"Reporte de actividades de usuario");
    comando(inicio, 9, L"Cambio de password");
    inicio->AppendSeparator();
    inicio->Append(kIdSalir, "&Salir", "Salir del Programa");

    auto* promocion = new wxMenu;
    comando(promocion, 10, L"Expedientes");
    comando(promocion, 11, L"Grupos");
    comando(promocion, 12, L"Empresas");
    promocion->AppendSeparator();
    comando(promocion, 13, L"Simulador de productos");
    comando(promocion, 14, L"Apertura de cuentas");
    promocion->AppendSeparator();
    comando(promocion, 15, L"Reporte de expedientes");

    auto* caja = new wxMenu;
    comando(caja, 16, L"Tipo de movimientos");
    caja->AppendSeparator();
    comando(caja, 17, L"Registro movimientos");
    comando(caja, 18, L"Corte de caja");
    comando(caja, 19, L"Autorizaciones");
    caja->AppendSeparator();
    auto* cajaReportes = new wxMenu;
    comando(cajaReportes, 20, L"Tabulación");
    comando(cajaReportes, 21, L"Estadístico de cuentas");
    comando(cajaReportes, 22, L"Folios");
    comando(cajaReportes, 23, L"Parte social");
    comando(cajaReportes, 24, L"Saldos de movimientos");
    comando(cajaReportes, 25, L"Estado de cuenta");
    comando(cajaReportes, 26, L"Analitico de movimientos");
    // Captions repeat between menus, as with "Autorizaciones" under ids 19 and 27, so only the id
    // tells two commands apart.
    comando(cajaReportes, 27, L"Autorizaciones");
    caja->AppendSubMenu(cajaReportes, L"Reportes");

    auto* tesoreria = new wxMenu;
    comando(tesoreria, 28, L"Chequeras");
    tesoreria->AppendSeparator();
    comando(tesoreria, 29, L"Movimientos tesorería");
    comando(tesoreria, 30, L"Conciliación");
    tesoreria->AppendSeparator();
    comando(tesoreria, 31, L"Reporte de movimientos");

    auto* prestamos = new wxMenu;
    comando(prestamos, 32, L"Catálogo de productos");
    prestamos->AppendSeparator();
    comando(prestamos, 33, L"Préstamos");
    comando(prestamos, 34, L"Asignación Cartera");
    prestamos->AppendSeparator();
    auto* prestamosReportes = new wxMenu;
    comando(prestamosReportes, 35, L"Saldos de préstamos");
    comando(prestamosReportes, 36, L"Préstamos");
    comando(prestamosReportes, 37, L"Buro de crédito");
    prestamos->AppendSubMenu(prestamosReportes, L"Reportes");

    auto* contabilidad = new wxMenu;
    comando(contabilidad, 38, L"Catálogo de cuentas");
    contabilidad->AppendSeparator();
    comando(contabilidad, 39, L"Pólizas");
    comando(contabilidad, 40, L"Periodos");
    comando(contabilidad, 41, L"Ejercicio");
    comando(contabilidad, 42, L"Traspaso de saldos de cuentas");
    comando(contabilidad, 43, L"Estado de la entidad");
    contabilidad->AppendSeparator();
    auto* estados = new wxMenu;
    comando(estados, 44, L"Balanza comprobación");
    comando(estados, 45, L"Balance general");
    comando(estados, 46, L"Estado de resultados");
    comando(estados, 47, L"Origen y aplicación");
    comando(estados, 48, L"Cambios en el capital");
    comando(estados, 49, L"Razones financieras");
    comando(estados, 50, L"Balance gral. x ejercicio");
    comando(estados, 51, L"Balance gral. sucursales");
    comando(estados, 52, L"Edo. resultados x ejercicio");
    comando(estados, 53, L"Edo. resultados sucursales");
    contabilidad->AppendSubMenu(estados, L"Estados financieros");
    auto* auxiliares = new wxMenu;
    comando(auxiliares, 54, L"Catálogo de cuentas");
    comando(auxiliares, 55, L"Auxiliar de movimientos");
    comando(auxiliares, 56, L"Reporte de diario");
    comando(auxiliares, 57, L"Anexos del catálogo");
    comando(auxiliares, 58, L"Mayor general");
    comando(auxiliares, 59, L"Saldos de cuentas");
    comando(auxiliares, 60, L"Validacion de cifras");
    contabilidad->AppendSubMenu(auxiliares, L"Reportes auxiliares");
    auto* otros = new wxMenu;
    comando(otros, 61, L"Analítico de Crédito");
    contabilidad->AppendSubMenu(otros, L"Otros Reportes");

    auto* pagares = new wxMenu;
    comando(pagares, 62, L"Procesar vencimientos");
    pagares->AppendSeparator();
    auto* pagaresReportes = new wxMenu;
    comando(pagaresReportes, 63, L"Saldos de pagares");
    comando(pagaresReportes, 64, L"Pagares");
    pagares->AppendSubMenu(pagaresReportes, L"Reportes");

    auto* cobranza = new wxMenu;
    comando(cobranza, 65, L"Consulta de saldos");
    comando(cobranza, 66, L"Gestión de cobranza");
    comando(cobranza, 67, L"Tablón de avisos");
    cobranza->AppendSeparator();
    auto* cobranzaReportes = new wxMenu;
    comando(cobranzaReportes, 68, L"Gestión de cobranza");
    comando(cobranzaReportes, 69, L"Recuperación por fechas");
    comando(cobranzaReportes, 70, L"Cobranza esperada");
    comando(cobranzaReportes, 71, L"Cartera Vencida");
    cobranza->AppendSubMenu(cobranzaReportes, L"Reportes");

    auto* prevencion = new wxMenu;
    comando(prevencion, 72, L"Parametros de prevención");
    comando(prevencion, 73, L"Conoce a tu cliente");
    comando(prevencion, 74, L"Analisis de Alertas");
    comando(prevencion, 75, L"Listas");
    comando(prevencion, 76, L"Monitoreo de operaciones");
    prevencion->AppendSeparator();
    auto* prevencionReportes = new wxMenu;
    comando(prevencionReportes, 77, L"Riesgo comun");
    comando(prevencionReportes, 78, L"Operaciones relevantes");
    comando(prevencionReportes, 79, L"Operaciones inusuales");
    comando(prevencionReportes, 80, L"Operaciones preocupantes");
    prevencion->AppendSubMenu(prevencionReportes, L"Reportes");

    auto* ayuda = new wxMenu;
    // The text after the tab is read by wxWidgets as the accelerator, so F1 in this window raises
    // the same event as the item.
    ayuda->Append(kIdAyuda, "Ayuda\tF1", wxString());
    ayuda->AppendSeparator();
    ayuda->Append(kIdAcerca, "Acerca", wxString());

    auto* barra = new wxMenuBar;
    barra->Append(inicio, L"&Inicio");
    barra->Append(promocion, L"Promoción");
    barra->Append(caja, L"&Caja");
    barra->Append(tesoreria, L"&Tesorería");
    barra->Append(prestamos, L"&Préstamos");
    barra->Append(contabilidad, L"Contabilidad");
    barra->Append(pagares, L"&Pagares");
    barra->Append(cobranza, L"Cobranza");
    barra->Append(prevencion, L"Prevención");
    barra->Append(ayuda, L"Ayuda");
    // Ownership passes upwards: submenus belong to their menu, menus to the bar and the bar to the
    // frame, which is why nothing created here is deleted by hand.
    SetMenuBar(barra);

    Bind(wxEVT_MENU, &TopFrame::OnConectar, this, kIdConectar);
    Bind(wxEVT_MENU, &TopFrame::OnSalir, this, kIdSalir);
    Bind(wxEVT_MENU, &TopFrame::OnAyuda, this, kIdAyuda);
    Bind(wxEVT_MENU, &TopFrame::OnAcerca, this, kIdAcerca);
}

// The four backslashes in the literal print as two: server "srv" and database "base" give
// "Servidor: srv\\base". The globals hold Latin-1 bytes, hence the conversion of each.
wxString TopFrame::TextoConexion() {
    return wxString::Format("Servidor: %s\\\\%s  Usuario: %s  Sucursal: %s", fromLatin1(gServidor), fromLatin1(gBD),
                            fromLatin1(gUsuario), fromLatin1(gSucursal));
}

void TopFrame::RefreshStatus() {
    std::time_t ahora = std::time(nullptr);
    // Copied because localtime returns a pointer to storage that a later call may overwrite.
    std::tm local = *std::localtime(&ahora);
    char hora[64];
    std::strftime(hora, sizeof hora, "%X", &local);
    // strftime writes in the encoding of the C locale, so the text is converted with the matching
    // wxConvLibc.
    SetStatusText(wxString(hora, wxConvLibc), 2);

    if (!conexionEscrita_ && gConectado) {
        std::puts("Fijando status bar conexion");
        std::fflush(stdout);
        SetStatusText(TextoConexion(), 1);
        conexionEscrita_ = true;
    }

    // The connection is tested first because the permission check behind the lambda asks the
    // server. The lambda captures nothing, which is what allows it to convert to the plain
    // function pointer TocaAlerta takes.
    if (gConectado && TocaAlerta(local.tm_min, local.tm_sec, gAlertaMostrada, gNivelTransaccion,
                                 [] { return Permitido(807); }))
        ConsultaAlerta();
}

AbreAlerta gAbrirAlerta = nullptr;

// At 10:20:01 the time test passes (20 % 10 is 0 and 1 is below 2); at 10:20:02 and 10:25:00 it
// fails. The two-second span lets a slightly late timer still hit it. If both ticks land inside,
// the second asks again unless the first opened the alert. The cheap tests come first so that the
// permission is looked up only when everything else agrees.
bool TocaAlerta(int minuto, int segundo, bool alertaMostrada, int nivelTransaccion, bool (*permitido)()) {
    if (minuto % 10 != 0 || segundo >= 2 || alertaMostrada || nivelTransaccion > 0) return false;
    return permitido();
}

void TopFrame::ConsultaAlerta() {
    const std::string sql = sqlf("select count(*) from ralerta('%s','%s');", esc(gSerieUsuario).c_str(),
                                 blankZeroDate(Fecha::Today().texto()).c_str());
    Resultado& r = leerSinError(sql);
    // A failed query and an empty result both count as 0, which ends in no alert. The number is
    // taken out before clear() because r only refers to the result.
    const long cantidad = r.fallo() || r.rows() == 0 ? 0 : static_cast<long>(r.longValue(0, 0));
    r.clear();
    std::printf("Cantidad de atrasos %li\n", cantidad);
    std::fflush(stdout);
    // Returning before the flag is set means that a count of 0, or a missing opener, leaves later
    // ticks free to ask again.
    if (cantidad <= 0 || !gAbrirAlerta) return;
    // Set before the call because the timer keeps ticking while the alert is open; otherwise a
    // tick could open a second one over it.
    gAlertaMostrada = true;
    gAbrirAlerta(this, gSerieUsuario);
}

bool TopFrame::Permitido(int modulo) {
    // Only the answer 1 allows; the check itself never throws.
    return gPermisoModulo.Check(gSerieUsuario, modulo) == 1;
}

// The permission comes before the test for a dialog, so a user without access gets the refusal
// even for a command that has none. The opener receives this window as parent.
void TopFrame::EjecutarComando(int modulo, AbreDialogo abre) {
    if (!Permitido(modulo)) {
        wxMessageBox(L"No tiene acceso a la opción !!!", "Error", wxOK | wxICON_ERROR);
        return;
    }
    if (!abre) {
        wxMessageBox(L"Opción no habilitada", "Aviso", wxOK | wxICON_NONE);
        return;
    }
    abre(this);
}

void TopFrame::OnTimer(wxTimerEvent&) { RefreshStatus(); }

// An id with no entry in the command table is ignored without a message.
void TopFrame::OnComando(wxCommandEvent& event) {
    if (const Comando* c = BuscarComando(event.GetId())) EjecutarComando(c->modulo, c->abre);
}

// Writes field 1 directly because RefreshStatus does so only once per run and would not show a
// changed user or server. Unlike at start-up, a login that does not connect leaves the program
// running.
void TopFrame::OnConectar(wxCommandEvent&) {
    gPasosSesion.login(this);
    SetStatusText(TextoConexion(), 1);
}

// The timer stops first so that no further tick refreshes or queries during shutdown, and the
// settings are saved while the login globals still hold the session's values. Close(true) tells
// close handlers that they cannot veto.
void TopFrame::OnSalir(wxCommandEvent&) {
    reloj_.Stop();
    GuardarConfiguracionLogin();
    cerrarAyuda();
    Close(true);
}

void TopFrame::OnAyuda(wxCommandEvent&) { MostrarAyuda(); }

void TopFrame::OnAcerca(wxCommandEvent&) {
    auto* acerca = new wxZafreAbout(this, wxGetTranslation("About "), wxSize(400, 300));
    acerca->SetAppName("Sistema Zafre");
    acerca->SetVersion(wxString(gVersion));
    acerca->SetCopyright(wxString::Format(wxGetTranslation(L"Copyright © %d ZAFRE, Sistema de Gestión Financiera"),
                                          wxDateTime::Now().GetYear()));
    acerca->SetDescription(wxString::Format("%s", wxGetTranslation(L"Autor: Equipo de desarrollo de ZAFRE")));
    acerca->SetBitmap(DibujarPortada(294, 151));
    acerca->ApplyInfo();
    acerca->ShowModal();
    // ShowModal does not free a dialog made with new, so it is destroyed explicitly once it
    // returns.
    acerca->Destroy();
}
