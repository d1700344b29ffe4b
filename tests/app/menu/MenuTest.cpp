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
#include "TextosEnteros.h"
#include "Sesion.h"
#include "TopFrame.h"
#include "Valores.h"
#include "dlgTabulacionGrid.h"

namespace {

using prueba::Anchos;
using prueba::juntos;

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
    // `grupo`: the copy is a group's loan, the group named as given (written by its writer).
    explicit CuotaDeHoy(const std::string& serie, const std::string& grupo = "") {
        if (!grupo.empty()) grupo_ = prueba::admin("SET search_path = public, centro; SELECT igrupo(1, '" + grupo + "', 10, '09:30')");
        id_ = prueba::admin(
            "SET search_path = public, centro; "
            "WITH nuevo AS (INSERT INTO prestamo OVERRIDING SYSTEM VALUE "
            "  SELECT (jsonb_populate_record(NULL::prestamo, to_jsonb(p) || jsonb_build_object("
            "    'prestamoid', nextval(pg_get_serial_sequence('centro.prestamo', 'prestamoid')), "
            "    'gestor', '" + serie + "', 'promotor', '" + serie + "', 'clave', 'MENU" + serie + "', "
            "    'grupo', " + (grupo_.empty() ? std::string("p.grupo") : grupo_) + "))).* "
            "  FROM prestamo p WHERE p.estatus = 3 ORDER BY p.prestamoid LIMIT 1 RETURNING prestamoid) "
            "INSERT INTO amortizacion (prestamoid, noamortizacion, fecha, saldo, capital, interesnormal, iva, total) "
            "SELECT prestamoid, 1, current_date, 0, 700, 99.97, 16, 815.97 FROM nuevo RETURNING prestamoid");
    }
    ~CuotaDeHoy() {
        prueba::admin("DELETE FROM centro.prestamo WHERE prestamoid = " + id_);
        if (!grupo_.empty()) prueba::admin("DELETE FROM centro.grupo WHERE id = " + grupo_);
    }
    CuotaDeHoy(const CuotaDeHoy&) = delete;
    CuotaDeHoy& operator=(const CuotaDeHoy&) = delete;

private:
    std::string grupo_, id_;
};

// The clock's poll as the program wires it: the count of the user's items due today opens the
// collection alert registered by the executable, and only when there is one.
TEST_F(MenuTest, ThePollOpensTheCollectionAlertOnlyWhenAnItemIsDueToday) {
    soloModulo(807);
    ventana->ConsultaAlerta();   // nothing due: no window (the guard fails any modal)
    EXPECT_FALSE(gAlertaMostrada);

    // A group with a long name: its column grows, and the grid with it.
    CuotaDeHoy cuota(op->serie, "GRUPO SOLIDARIO DE MUJERES EMPRENDEDORAS DEL VALLE");
    bool mostradaAbierta = false;
    Anchos anchos;
    wxTEST_DIALOG(ventana->ConsultaAlerta(), ExpectVentana("dlgAlerta", [&](wxDialog* dlg) {
                      mostradaAbierta = gAlertaMostrada;
                      anchos.revisa(dlg);
                  }));
    EXPECT_TRUE(mostradaAbierta) << "no second alert while this one is on screen";
    EXPECT_TRUE(anchos.cortes().empty()) << "the alert shows its amounts whole:" << juntos(anchos.cortes());
    EXPECT_FALSE(gAlertaMostrada) << "closing the alert lets the next poll run";
}

}  // namespace
