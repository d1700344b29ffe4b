// The menu as the program wires it (RegistroDialogos.cpp), against the real server: every command
// of the ten menus, chosen in the main window by a user of the system who holds that command's
// module and no other, opens the dialog it names; the two entries without a dialog answer
// "Opción no habilitada". Each dialog shows its texts whole in the desktop's font.
#include "PruebaApp.h"

#include <cxxabi.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Caches.h"
#include "Comandos.h"
#include "SegundaConexion.h"
#include "Sesion.h"
#include "TopFrame.h"
#include "Valores.h"
#include "dlgTabulacionGrid.h"

namespace {

// The class a dialog was built as, by its name in the source.
std::string claseDe(const wxDialog* d) {
    int estado = 0;
    char* nombre = abi::__cxa_demangle(typeid(*d).name(), nullptr, nullptr, &estado);
    std::string clase = estado == 0 ? nombre : typeid(*d).name();
    std::free(nombre);
    return clase;
}

// The first modal window of a command: it must be a dialog of class `clase`. It is shown on the
// screen for a moment (`mientras` looks at it then), then closed with Cancel.
class ExpectVentana : public wxExpectModalBase<wxDialog, ExpectVentana> {
public:
    explicit ExpectVentana(std::string clase, std::function<void(wxDialog*)> mientras = nullptr)
        : clase_(std::move(clase)), mientras_(std::move(mientras)) {}

protected:
    int OnInvoked(wxDialog* dlg) const override {
        const std::string clase = claseDe(dlg);
        if (auto* mensaje = dynamic_cast<wxMessageDialog*>(dlg)) {
            ADD_FAILURE() << "en lugar de " << clase_ << ", el mensaje \"" << mensaje->GetMessage().utf8_string()
                          << "\" (" << mensaje->GetTitle().utf8_string() << ")";
            return wxID_OK;
        }
        EXPECT_EQ(clase, clase_);
        dlg->Show();
        procesarEventos();
        EXPECT_TRUE(dlg->IsShown()) << clase;
        EXPECT_FALSE(dlg->GetTitle().empty()) << clase << " sin título";
        if (mientras_) mientras_(dlg);
        dlg->Hide();
        return wxID_CANCEL;
    }
    wxString GetDefaultDescription() const override { return "el diálogo " + clase_; }

private:
    std::string clase_;
    std::function<void(wxDialog*)> mientras_;
};

// --- Texts shown whole ------------------------------------------------------------------------------

// What the screen cuts of a dialog: each control or grid column narrower than its content or
// caption, with the content, the width it needs and the width it has. The widths needed are the
// text's extent in the control's own font, plus the frame the toolkit draws around it.
class Anchos {
public:
    // Looks at every window shown under `ventana` (grids: every column shown, its title and cells).
    void revisa(const wxWindow* ventana) {
        for (const wxWindow* w : ventana->GetChildren()) {
            if (w->IsTopLevel() || !w->IsShown()) continue;
            if (revisaControl(w)) continue;
            revisa(w);
        }
    }
    // Whether the dialog fits the screen (1280x1024 under the tests' X server).
    void cabe(const wxWindow* dialogo) {
        const wxRect pantalla = wxDisplay(dialogo).GetGeometry();
        const wxSize tamano = dialogo->GetSize();
        if (tamano.x > pantalla.width || tamano.y > pantalla.height)
            cortes_.push_back("la ventana mide " + std::to_string(tamano.x) + "x" + std::to_string(tamano.y) +
                              ", más que la pantalla de " + std::to_string(pantalla.width) + "x" +
                              std::to_string(pantalla.height));
    }

    const std::vector<std::string>& cortes() const { return cortes_; }
    void olvida() { cortes_.clear(); }
    int controles = 0, columnas = 0, celdas = 0;

private:
    static std::string nombre(const wxWindow* w) {
        int estado = 0;
        char* n = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &estado);
        std::string clase = estado == 0 ? n : typeid(*w).name();
        std::free(n);
        return clase + " #" + std::to_string(w->GetId());
    }
    void corte(const std::string& que, const wxString& contenido, int necesita, int tiene) {
        cortes_.push_back(que + " \"" + contenido.utf8_string() + "\" necesita " + std::to_string(necesita) +
                          " px y mide " + std::to_string(tiene));
    }
    // The width of the widest line of a text in a window's font.
    static int ancho(const wxWindow* w, const wxString& texto, const wxFont& fuente = wxNullFont) {
        int mayor = 0;
        for (const wxString& linea : wxSplit(texto, '\n', '\0')) {
            int x = 0, y = 0;
            w->GetTextExtent(linea, &x, &y, nullptr, nullptr, fuente.IsOk() ? &fuente : nullptr);
            mayor = std::max(mayor, x);
        }
        return mayor;
    }
    // The frame a field or a selector draws around its text (the toolkit's measure of a text far
    // wider than any field's smallest width, less that text).
    // A right-aligned or centred field is measured as a left-aligned one: the toolkit counts the
    // room its alignment leaves as frame.
    static int marco(const wxControl* w) {
        if (w->HasFlag(wxTE_RIGHT | wxTE_CENTRE) && wxDynamicCast(w, wxTextCtrl)) {
            auto* igual = new wxTextCtrl(w->GetParent(), wxID_ANY);
            igual->Hide();
            igual->SetFont(w->GetFont());
            const int m = marco(igual);
            igual->Destroy();
            return m;
        }
        return w->GetSizeFromTextSize(2000).x - 2000;
    }
    // A selector: its entries and the text it shows, each whole beside the button.
    void revisaEntradas(const wxControl* w, const wxItemContainerImmutable* entradas, const wxString& valor) {
        std::vector<wxString> textos{valor};
        for (unsigned i = 0; entradas && i < entradas->GetCount(); ++i) textos.push_back(entradas->GetString(i));
        const wxString* largo = nullptr;
        int mayor = 0;
        for (const wxString& t : textos)
            if (ancho(w, t) > mayor) mayor = ancho(w, t), largo = &t;
        if (!largo) return;
        const int necesita = mayor + marco(w);
        if (necesita > w->GetSize().x) corte(nombre(w), *largo, necesita, w->GetSize().x);
    }
    // Whether `w` was looked at as a whole (its parts are not looked at one by one).
    bool revisaControl(const wxWindow* w) {
        if (auto* g = wxDynamicCast(w, wxGrid)) {
            revisaRejilla(g);
            return true;
        }
        if (wxDynamicCast(w, wxToolBar)) return true;   // the toolkit shows its tools whole
        if (auto* c = wxDynamicCast(w, wxComboCtrl)) {
            ++controles;
            revisaEntradas(c, dynamic_cast<const wxItemContainerImmutable*>(w), c->GetValue());
            return true;
        }
        if (auto* c = wxDynamicCast(w, wxChoice)) {
            ++controles;
            revisaEntradas(c, c, c->GetStringSelection());
            return true;
        }
        if (auto* t = wxDynamicCast(w, wxTextCtrl)) {
            ++controles;
            if (!t->IsMultiLine() && !t->GetValue().empty()) {
                const int necesita = ancho(w, t->GetValue()) + marco(t);
                if (necesita > w->GetSize().x) corte(nombre(w), t->GetValue(), necesita, w->GetSize().x);
            }
            return true;
        }
        if (auto* e = wxDynamicCast(w, wxStaticText)) {
            ++controles;
            const int necesita = ancho(w, e->GetLabelText());
            if (necesita > w->GetSize().x) corte("la etiqueta", e->GetLabelText(), necesita, w->GetSize().x);
            return true;
        }
        if (wxDynamicCast(w, wxCheckBox) || wxDynamicCast(w, wxRadioButton) || wxDynamicCast(w, wxButton)) {
            ++controles;
            auto* b = const_cast<wxControl*>(static_cast<const wxControl*>(w));
            b->InvalidateBestSize();
            const int necesita = std::max(b->GetBestSize().x, ancho(w, b->GetLabelText()));
            if (necesita > w->GetSize().x) corte(nombre(w), b->GetLabelText(), necesita, w->GetSize().x);
            return true;
        }
        if (auto* caja = wxDynamicCast(w, wxStaticBox)) {
            ++controles;
            const int necesita = caja->GetLabelText().empty() ? 0 : ancho(w, caja->GetLabelText()) + 8;
            if (necesita > w->GetSize().x) corte("el marco", caja->GetLabelText(), necesita, w->GetSize().x);
            return false;   // its fields are looked at too
        }
        return false;
    }
    // Every column shown: its title in the label font and each cell's text in the cell's font,
    // with the few pixels the grid leaves on each side.
    void revisaRejilla(const wxGrid* g) {
        auto* grid = const_cast<wxGrid*>(g);
        for (int c = 0; c < grid->GetNumberCols(); ++c) {
            const int tiene = grid->GetColSize(c);
            if (tiene <= 0) continue;   // a hidden column
            ++columnas;
            const wxString titulo = grid->GetColLabelValue(c);
            int necesita = ancho(grid, titulo, grid->GetLabelFont()) + 4;
            if (necesita > tiene) corte("el título de la columna " + std::to_string(c), titulo, necesita, tiene);
            int mayor = 0;
            wxString largo;
            for (int r = 0; r < grid->GetNumberRows(); ++r) {
                const wxString texto = grid->GetCellValue(r, c);
                if (texto.empty()) continue;
                ++celdas;
                const int a = ancho(grid, texto, grid->GetCellFont(r, c)) + 4;
                if (a > mayor) mayor = a, largo = texto;
            }
            if (mayor > tiene) corte("la columna " + std::to_string(c) + " \"" + titulo.utf8_string() + "\"", largo, mayor, tiene);
        }
    }

    std::vector<std::string> cortes_;
};

std::string juntos(const std::vector<std::string>& lineas) {
    std::ostringstream s;
    for (const std::string& l : lineas) s << "\n  " << l;
    return s.str();
}

// Every permission-checked command of the menu bar: its id, the module its check asks for and the
// dialog class it opens; no class: "Opción no habilitada".
struct Caso {
    int id;
    int modulo;
    const char* dialogo;
};
const Caso kCasos[] = {
    // &Inicio
    {2, 101, "dlgSucursalGrid"},
    {3, 102, "dlgUsuarioGrid"},
    {4, 103, "dlgConexionesActivasGrid"},
    {5, 104, "dlgInhabilesGrid"},
    {6, 106, "dlgGColonias"},
    {7, 107, "dlgGMunicipios"},
    {8, 108, "dlgRActUsuario"},
    {9, 109, "dlgCambioPassword"},
    // Promoción
    {10, 200, "dlgClienteGrid"},
    {11, 201, "dlgGrupoGrid"},
    {12, 202, "dlgEmpresasGrid"},
    {13, 203, "dlgSimuladorProductosGrid"},
    {14, 204, "dlgApertura"},
    {15, 205, "dlgAltasBajasGrid"},
    // &Caja
    {16, 300, "dlgProductopGrid"},
    {17, 301, "dlgCaja"},
    {18, 302, "dlgCorteCaja"},
    {19, 316, "dlgAutorizacion"},
    {20, 303, "dlgTabulacionGrid"},
    {21, 304, "dlgEstadisticoGrid"},
    {22, 305, "dlgFoliosGrid"},
    {23, 306, "dlgParteSocialGrid"},
    {24, 307, "dlgSaldosClientesGrid"},
    {25, 308, "dlgEstadoCuenta"},
    {26, 313, "dlgRAnaliticoMovs"},
    {27, 317, "dlgRAutorizaciones"},
    // &Tesorería
    {28, 400, "dlgChequerasGrid"},
    {29, 401, "dlgGMoviBanco"},
    {30, 402, "dlgConciliacion"},
    {31, 403, "dlgRMovsTesoreria"},
    // &Préstamos
    {32, 500, "dlgProductoaGrid"},
    {33, 501, "dlgPrestamoGrid"},
    {34, 506, "dlgAsignaCartera"},
    {35, 502, "dlgSaldosPrestamosGrid"},
    {36, 503, "dlgPrestamosGrid"},
    {37, 504, "dlgBuroCredito"},
    // Contabilidad
    {38, 600, "dlgCatalogoGrid"},
    {39, 601, "dlgPolizas"},
    {40, 602, "dlgPeriodo"},
    {41, 637, "dlgEjercicio"},
    {42, 603, "dlgTraspasaSaldos"},
    {43, 606, "dlgREstadoEntidad"},
    {44, 608, "dlgBalanzaGrid"},
    {45, 609, "dlgBalanceGeneralGrid"},
    {46, 610, "dlgEdoResultadosGrid"},
    {47, 611, "dlgOrigenAplicacion"},
    {48, 612, nullptr},   // "Cambios en el capital"
    {49, 613, "dlgRazonesFinancieras"},
    {50, 614, "dlgBalanceGralxEjercicioGrid"},
    {51, 615, "dlgBalanceGralxSucursalGrid"},
    {52, 616, "dlgEdoResultadosEj"},
    {53, 617, "dlgEdoResultadosSuc"},
    {54, 618, "dlgReporteCatalogo"},
    {55, 619, "dlgReporteAuxiliarMov"},
    {56, 620, "dlgReporteDiario"},
    {57, 621, "dlgRAnexosdelCatalogo"},
    {58, 622, "dlgRLibrodeMayor"},
    {59, 623, "dlgSaldoCtasGrid"},
    {60, 636, "dlgRValidacionCifras"},
    {61, 635, "dlgRAnaliticoCreditos"},
    // &Pagares
    {62, 700, "dlgProcesaInv"},
    {63, 701, "dlgRSaldosInversiones"},
    {64, 702, "dlgRInversiones"},
    // Cobranza
    {65, 800, "dlgConsultaSaldos"},
    {66, 801, "dlgGestionGrid"},
    {67, 802, "dlgTablonGrid"},
    {68, 803, nullptr},   // the "Gestión de cobranza" of the reports
    {69, 804, "dlgRecuperacionFecha"},
    {70, 805, "dlgCobranzaEsperada"},
    {71, 806, "dlgCarteraVencidaGrid"},
    // Prevención
    {72, 1100, "dlgParametrosPrevencion"},
    {73, 1101, "dlgClientePLDGrid"},
    {74, 1102, "dlgAnalisisAlertas"},
    {75, 1103, "dlgPersonasExpuestas"},
    {76, 1104, "dlgMonitoreoOperaciones"},
    {77, 1105, "dlgRRiesgoComun"},
    {78, 1106, "dlgROPR"},
    {79, 1107, "dlgROPI"},
    {80, 1108, "dlgROPP"},
};

// The main window of a user of the system logged in to the demo branch with the reference
// caches of a login; its modules are set per command.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::limpiarEstado();
        gPasosSesion = {prueba::loginNoCorre, prueba::referenciasFalsas};
        ventana = new TopFrame;
        gPasosSesion = {IniciarSesion, CargarReferencias};
        op = std::make_unique<prueba::Operador>("MENU", std::initializer_list<int>{});
        op->conectar();
        gUsuario = op->login;
        gSerieUsuario = op->serie;
        gSucursalID = std::stoi(prueba::admin("SELECT id FROM public.sucursal WHERE clave = upper('" + gSucursal + "')"));
        gNombreSucursal = l1(prueba::admin("SELECT nombre FROM public.sucursal WHERE id = " + std::to_string(gSucursalID)).c_str());
        CargarReferencias();
    }
    void TearDown() override {
        if (ventana) ventana->Destroy();
        wxTheApp->ProcessIdle();
        desconectar();
        op.reset();
    }
    // The user holds this module alone.
    void soloModulo(int modulo) {
        prueba::admin("DELETE FROM public.permisomodulo WHERE serie = '" + op->serie + "'; "
                      "INSERT INTO public.permisomodulo (serie, modulo, permitido) VALUES ('" + op->serie + "', " +
                      std::to_string(modulo) + ", 1)");
    }

    prueba::HogarTemporal hogar;
    wxWeakRef<TopFrame> ventana;
    std::unique_ptr<prueba::Operador> op;
};

TEST_F(MenuTest, EveryCommandOpensItsDialogForAUserHoldingOnlyItsModule) {
    std::set<int> enTabla, enMenu;
    for (const Caso& c : kCasos) enTabla.insert(c.id);
    for (const Comando& c : Comandos()) enMenu.insert(c.id);
    ASSERT_EQ(enTabla, enMenu) << "every command of the menu has its case";

    for (const Caso& c : kCasos) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " " + (c.dialogo ? c.dialogo : "sin diálogo"));
        const Comando* comando = BuscarComando(c.id);
        ASSERT_NE(comando, nullptr);
        EXPECT_EQ(comando->modulo, c.modulo);
        soloModulo(c.modulo);
        if (c.dialogo) {
            wxTEST_DIALOG(prueba::elegir(ventana, c.id), ExpectVentana(c.dialogo));
        } else {
            wxTEST_DIALOG(prueba::elegir(ventana, c.id), prueba::noHabilitada());
        }
        EXPECT_EQ(gNivelTransaccion, 0) << "a dialog closed leaves no transaction open";
        EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u) << "only the main window is left";
    }
}

// Every dialog of the menu, as it opens: no label, field, selector, caption, frame title or grid
// column (title and every cell the dialog filled) narrower than what it shows, and no dialog larger
// than the screen.
TEST_F(MenuTest, EveryDialogOfTheMenuShowsItsTextsWhole) {
    Anchos anchos;
    int dialogos = 0;
    for (const Caso& c : kCasos) {
        if (!c.dialogo) continue;
        SCOPED_TRACE(std::string("id ") + std::to_string(c.id) + " " + c.dialogo);
        soloModulo(c.modulo);
        anchos.olvida();
        wxTEST_DIALOG(prueba::elegir(ventana, c.id), ExpectVentana(c.dialogo, [&](wxDialog* dlg) {
                          ++dialogos;
                          anchos.revisa(dlg);
                          anchos.cabe(dlg);
                      }));
        EXPECT_TRUE(anchos.cortes().empty()) << c.dialogo << " corta:" << juntos(anchos.cortes());
    }
    EXPECT_EQ(dialogos, 77);
    std::cout << "revisados: " << dialogos << " diálogos, " << anchos.controles << " controles, " << anchos.columnas
              << " columnas, " << anchos.celdas << " celdas" << std::endl;
}

// A day's count lines as the tabulation report shows them: the instrument of the largest bill
// whole beside its value.
TEST_F(MenuTest, TheTabulationShowsEveryInstrumentWhole) {
    soloModulo(303);
    const std::string folio = prueba::admin(
        "SELECT folio FROM centro.foliocaja WHERE poliza IS NOT NULL ORDER BY fecha DESC, folio DESC LIMIT 1");
    ASSERT_FALSE(folio.empty()) << "the demo registers folios";
    const std::string fecha = prueba::admin("SELECT fecha FROM centro.foliocaja WHERE folio = " + folio);
    const std::string serie = prueba::admin("SELECT serie FROM centro.foliocaja WHERE folio = " + folio);
    const std::string linea = prueba::admin(
        "INSERT INTO centro.tabulacion (sucursal, instrumento, cantidad, valor, importe, transaccion) "
        "SELECT " + std::to_string(gSucursalID) + ", 1, 3, 1000, 3000, " + folio + " RETURNING id");
    Anchos anchos;
    wxTEST_DIALOG(prueba::elegir(ventana, 20), ExpectVentana("dlgTabulacionGrid", [&](wxDialog* dlg) {
                      auto* tabulacion = dynamic_cast<dlgTabulacionGrid*>(dlg);
                      ASSERT_NE(tabulacion, nullptr);
                      const int anio = std::stoi(fecha.substr(0, 4)), mes = std::stoi(fecha.substr(5, 2)),
                                dia = std::stoi(fecha.substr(8, 2));
                      tabulacion->desde->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dia),
                                                             static_cast<wxDateTime::Month>(mes - 1), anio));
                      tabulacion->serie->ChangeValue(wxString::FromUTF8(serie));
                      tabulacion->FillGrid();
                      procesarEventos();
                      bool billete = false;
                      for (int r = 0; r < tabulacion->grid->GetNumberRows(); ++r)
                          billete = billete || tabulacion->grid->GetCellValue(r, 4) == "BILLETE DE 1000";
                      EXPECT_TRUE(billete) << "the count line of the day is shown";
                      anchos.revisa(dlg);
                  }));
    prueba::admin("DELETE FROM centro.tabulacion WHERE id = " + linea);
    EXPECT_TRUE(anchos.cortes().empty()) << "corta:" << juntos(anchos.cortes());
}

// A loan in force of the demo branch copied for the operator as its collector, with one
// instalment due today and unpaid: a pending collection item of the operator.
class CuotaDeHoy {
public:
    explicit CuotaDeHoy(const std::string& serie) {
        id_ = prueba::admin(
            "SET search_path = public, centro; "
            "WITH nuevo AS (INSERT INTO prestamo OVERRIDING SYSTEM VALUE "
            "  SELECT (jsonb_populate_record(NULL::prestamo, to_jsonb(p) || jsonb_build_object("
            "    'prestamoid', nextval(pg_get_serial_sequence('centro.prestamo', 'prestamoid')), "
            "    'gestor', '" + serie + "', 'promotor', '" + serie + "', 'clave', 'MENU" + serie + "'))).* "
            "  FROM prestamo p WHERE p.estatus = 3 ORDER BY p.prestamoid LIMIT 1 RETURNING prestamoid) "
            "INSERT INTO amortizacion (prestamoid, noamortizacion, fecha, saldo, capital, interesnormal, iva, total) "
            "SELECT prestamoid, 1, current_date, 0, 800, 80, 12.8, 892.8 FROM nuevo RETURNING prestamoid");
    }
    ~CuotaDeHoy() { prueba::admin("DELETE FROM centro.prestamo WHERE prestamoid = " + id_); }
    CuotaDeHoy(const CuotaDeHoy&) = delete;
    CuotaDeHoy& operator=(const CuotaDeHoy&) = delete;

private:
    std::string id_;
};

// The clock's poll as the program wires it: the count of the user's items due today opens the
// collection alert registered by the executable, and only when there is one.
TEST_F(MenuTest, ThePollOpensTheCollectionAlertOnlyWhenAnItemIsDueToday) {
    soloModulo(807);
    ventana->ConsultaAlerta();   // nothing due: no window (the guard fails any modal)
    EXPECT_FALSE(gAlertaMostrada);

    CuotaDeHoy cuota(op->serie);
    bool mostradaAbierta = false;
    wxTEST_DIALOG(ventana->ConsultaAlerta(),
                  ExpectVentana("dlgAlerta", [&](wxDialog*) { mostradaAbierta = gAlertaMostrada; }));
    EXPECT_TRUE(mostradaAbierta) << "no second alert while this one is on screen";
    EXPECT_FALSE(gAlertaMostrada) << "closing the alert lets the next poll run";
}

}  // namespace
