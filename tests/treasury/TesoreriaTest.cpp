// The treasury's dialogs under Xvfb against the real server: a cheque saved whole with its voucher
// and a refused one that leaves nothing, the bank line that follows the type chosen after the
// amount and refuses deletion, an existing movement on its own checkbook, a cheque raised past its
// checkbook's balance refused whole and a lower one saved, the list's tools
// without a row and its cancel, the checkbook editor and its cache, the reconciliation's round
// trip, the report's exports and the cheque printout's page and lines; in the consolidated list
// and reconciliation, a SUR movement whose id is also CENTRO's is never acted on from CENTRO.
#include "PruebaAdmin.h"
#include "TextosEnteros.h"
#include "ReportesAdminPrueba.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <wx/dcsvg.h>
#include <wx/modalhook.h>
#include <wx/printdlg.h>
#include <wx/timer.h>
#include <wx/grid.h>

#include "../reports/ApoyoReportes.h"
#include "Caches.h"
#include "PartidasPoliza.h"
#include "PaginaCarta.h"
#include "QuickPrint.h"
#include "RejillaReporte.h"
#include "SelectorCache.h"
#include "SelectorReporte.h"
#include "dlgChequera.h"
#include "dlgChequerasGrid.h"
#include "dlgConciliacion.h"
#include "dlgGMoviBanco.h"
#include "dlgMoviBanco.h"
#include "dlgRMovsTesoreria.h"

namespace {

using prueba::ExpectMensaje;
using prueba::herramienta;

ExpectMensaje mensaje(const wxString& texto) { return ExpectMensaje(texto, "Mensaje", wxICON_NONE); }

// The message after a new movement: "Registro Exitoso" and its voucher as the server numbered it
// at the commit, read from the movements of the checkbook when the message is shown.
class ExitoConPoliza : public wxExpectModalBase<wxMessageDialog, ExitoConPoliza> {
public:
    explicit ExitoConPoliza(int chequera) : chequera_(chequera) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        const std::string poliza = prueba::admin("SELECT z.tipo || '-' || z.numero FROM centro.movibanco b JOIN centro.poliza z "
                                                 "ON z.id = b.poliza WHERE b.chequera = " + std::to_string(chequera_) +
                                                 " ORDER BY b.id DESC LIMIT 1");
        EXPECT_FALSE(poliza.empty());
        EXPECT_EQ(dlg->GetMessage(), wxString::FromUTF8("Registro Exitoso\nPóliza: " + poliza));
        EXPECT_EQ(dlg->GetTitle(), "Mensaje");
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "mensaje \"Registro Exitoso\" con la póliza"; }

private:
    int chequera_;
};

MoviPoliza linea(const std::string& cuenta, double cargo, double abono) {
    MoviPoliza m;
    m.sucursal = gSucursalID;
    m.SetCuenta(cuenta);
    m.SetCargo(cargo);
    m.SetAbono(abono);
    m.isNew = true;
    return m;
}

class TesoreriaTest : public ::testing::Test {
protected:
    TesoreriaTest() {
        consulta("DELETE FROM chequera WHERE nocuenta = " + prueba::lit(noCuenta));
        chequera = std::stoi(consulta("SELECT ichequera(" + std::to_string(gSucursalID) + ", '1102-01', " +
                                      prueba::lit(noCuenta) + ", 'BANCO DE PRUEBA', date_trunc('month', current_date)::date, 1000, 0, 40, 0)"));
        loadChequeras();
    }
    ~TesoreriaTest() override {
        gMapMoviPoliza.clear();
        const std::string suyas = "(SELECT poliza FROM movibanco WHERE chequera = " + std::to_string(chequera) + ")";
        const std::string marca = "'TESORERIA " + std::to_string(getpid()) + "%'";
        consulta("CREATE TEMP TABLE borrar AS SELECT id FROM poliza WHERE id IN " + suyas + " OR concepto LIKE " + marca +
                 "; DELETE FROM movibanco WHERE chequera = " + std::to_string(chequera) +
                 "; DELETE FROM movipoliza WHERE poliza IN (SELECT id FROM borrar); DELETE FROM poliza WHERE id IN (SELECT id FROM borrar);"
                 " DELETE FROM chequera WHERE id = " + std::to_string(chequera));
    }
    std::string consulta(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }
    std::string concepto(const std::string& que) { return "TESORERIA " + std::to_string(getpid()) + " " + que; }
    // A movement of today written on the server the way the editor writes it.
    long movimiento(const std::string& tipo, double importe, const std::string& que) {
        const bool deposito = tipo == "DE";
        const std::string cantidad = std::to_string(importe);
        const std::string poliza = consulta(
            "SELECT fregistrapoliza(" + std::to_string(gSucursalID) + ", current_date, '" + (deposito ? "I" : "E") + "', " +
            prueba::lit(concepto(que)) + ", " + prueba::lit(sesion.operador.serie) + ", ARRAY[ROW('1102-01', " +
            (deposito ? cantidad + ", 0" : "0, " + cantidad) + ", '', ''), ROW('5402', " + (deposito ? "0, " + cantidad : cantidad + ", 0") +
            ", '', '')]::tpartidapoliza[])");
        const std::string banco = "(SELECT min(id) FROM movipoliza WHERE poliza = " + poliza + " AND cuenta = '1102-01')";
        const std::string documento = tipo == "CH" ? "'CH-' || lpad(fchequesiguiente(" + std::to_string(chequera) + ")::text, 6, '0')" : "'FICHA'";
        return std::stol(consulta("SELECT imovibanco(0, 0, 0, " + prueba::lit(sesion.operador.serie) + ", 0, current_date, 0, " + poliza +
                                  ", " + std::to_string(chequera) + ", " + (deposito ? banco : "0") + ", " + (deposito ? "0" : banco) +
                                  ", '', " + documento + ", 'BENEFICIARIO', '" + tipo + "')"));
    }
    std::string cuentaMovimientos() {
        return consulta("SELECT count(*) FROM movibanco WHERE chequera = " + std::to_string(chequera));
    }

    prueba::SesionAdmin sesion{"TS", {400, 401, 402, 403, 601}};
    const std::string noCuenta = "TS-" + std::to_string(getpid());
    int chequera = 0;
};

TEST_F(TesoreriaTest, AChequeIsSavedWholeAndARefusedOneLeavesNothing) {
    struct Caso {
        const char* nombre;
        double contrapartida;
        const char* error;   // nullptr: saved
    };
    // Within the checkbook's balance of 1,000.00: a cheque above it is refused on its own.
    const Caso casos[] = {{"DESCUADRADO", 800.50, "No puede registrarse una poliza descuadrada, Verifique !!!"},
                          {"CUADRADO", 900.50, nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string antes = cuentaMovimientos();
        dlgMoviBanco dlg(nullptr, wxString(noCuenta), 0);
        EXPECT_EQ(dlg.chequeraID, chequera);
        prueba::eligeTexto(dlg.mov, "CH Cheque");
        EXPECT_EQ(dlg.noDocumento->GetValue(), "CH-000041");
        dlg.concepto->ChangeValue(wxString(concepto(c.nombre)));
        dlg.beneficiario->ChangeValue("PROVEEDOR");
        dlg.cantidad->SetValue("900.50");
        EXPECT_DOUBLE_EQ(gMapMoviPoliza[0].abono, 900.50);
        EXPECT_EQ(dlg.poliza.tipo, "E");
        gMapMoviPoliza[1] = linea("5402", c.contrapartida, 0);
        dlg.partidas->Llenar();
        if (c.error) {
            wxTEST_DIALOG(herramienta(&dlg, dlgMoviBanco::kIdGuardar), prueba::registrar(), prueba::error(c.error));
            EXPECT_EQ(cuentaMovimientos(), antes);
            EXPECT_EQ(consulta("SELECT count(*) FROM poliza WHERE concepto = " + prueba::lit(concepto(c.nombre))), "0");
        } else {
            wxTEST_DIALOG(herramienta(&dlg, dlgMoviBanco::kIdGuardar), prueba::registrar(), ExitoConPoliza(chequera));
            EXPECT_EQ(consulta("SELECT b.tipo || ' ' || b.nodocumento || ' ' || b.beneficiario || ' ' || (b.movabono = m.id) || ' ' ||"
                               " (SELECT count(*) FROM movipoliza WHERE poliza = z.id) || ' ' || z.tipo"
                               " FROM movibanco b JOIN poliza z ON z.id = b.poliza JOIN movipoliza m ON m.poliza = z.id AND m.cuenta = '1102-01'"
                               " WHERE b.chequera = " + std::to_string(chequera)),
                      "CH CH-000041 PROVEEDOR true 2 E");
        }
        EXPECT_EQ(gNivelTransaccion, 0);
    }
}

// A movement without its type or its concept is refused before "Registrar ?" and writes nothing.
TEST_F(TesoreriaTest, AMovementWithoutTypeOrConceptIsRefusedBeforeTheQuestion) {
    struct Caso {
        const char* que;
        const char* tipo;       // nullptr: none chosen
        const char* concepto;
        wxString error;
    };
    const Caso casos[] = {
        {"no type", nullptr, "SIN TIPO",
         wxString::FromUTF8("El tipo de movimiento \"\" no es válido: use CH (cheque), DE (depósito), CO (comisión) o TR (transferencia)")},
        {"no concept", "DE Deposito", "", "No ha especificado el concepto de la poliza"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        dlgMoviBanco dlg(nullptr, wxString(noCuenta), 0);
        if (c.tipo) prueba::eligeTexto(dlg.mov, c.tipo);
        dlg.concepto->ChangeValue(c.concepto);
        dlg.cantidad->SetValue("100");
        gMapMoviPoliza[1] = linea("5402", 0, 100);
        dlg.partidas->Llenar();
        sesion.enviadas.clear();
        wxTEST_DIALOG(herramienta(&dlg, dlgMoviBanco::kIdGuardar), prueba::error(c.error));
        EXPECT_TRUE(sesion.escritas().empty()) << sesion.escritas().front();
        EXPECT_EQ(cuentaMovimientos(), "0");
        EXPECT_EQ(gNivelTransaccion, 0);
    }
}

// The number a new movement is told by is its voucher's as the server numbered it at the commit:
// a voucher of the same type and month registered meanwhile takes the number the form proposed.
TEST_F(TesoreriaTest, ANewMovementIsToldByItsVoucherAsStored) {
    dlgMoviBanco dlg(nullptr, wxString(noCuenta), 0);
    prueba::eligeTexto(dlg.mov, "DE Deposito");
    dlg.concepto->ChangeValue(wxString(concepto("NUMERADO")));
    dlg.beneficiario->ChangeValue("CLIENTE");
    dlg.cantidad->SetValue("150");
    gMapMoviPoliza[1] = linea("5402", 0, 150);
    dlg.partidas->Llenar();
    auto anterior = gObservadorSentencias;
    gObservadorSentencias = [&](const std::string& sql) {
        if (anterior) anterior(sql);
        if (sql.find("ipolizamovimiento(") != std::string::npos) movimiento("DE", 10, "OTRA ESTACION");
    };
    wxTEST_DIALOG(herramienta(&dlg, dlgMoviBanco::kIdGuardar), prueba::registrar(), ExitoConPoliza(chequera));
    gObservadorSentencias = anterior;
    EXPECT_EQ(consulta("SELECT z.numero FROM poliza z WHERE z.concepto = " + prueba::lit(concepto("NUMERADO"))),
              std::to_string(dlg.poliza.numero + 1))
        << "the other movement took the number proposed";
}

// Registering a reconciliation with no movement listed is refused before the question.
TEST_F(TesoreriaTest, AReconciliationWithNothingListedIsRefusedBeforeTheQuestion) {
    dlgConciliacion dlg(nullptr);
    prueba::eligeTexto(dlg.cuenta, wxString(noCuenta));
    herramienta(&dlg, dlgConciliacion::kIdActualizar);
    ASSERT_EQ(dlg.grid->GetNumberRows(), 0);
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&dlg, dlgConciliacion::kIdRegistrar),
                  prueba::error(wxString::FromUTF8("No hay movimientos que conciliar: elija la cuenta y el periodo y actualice (F2)")));
    EXPECT_TRUE(sesion.escritas().empty());
}

TEST_F(TesoreriaTest, TheBankLineFollowsATypeChosenAfterTheAmountAndIsNeverDeleted) {
    dlgMoviBanco dlg(nullptr, wxString(noCuenta), 0);
    prueba::eligeTexto(dlg.mov, "CH Cheque");
    dlg.cantidad->SetValue("200");
    EXPECT_DOUBLE_EQ(gMapMoviPoliza[0].abono, 200);
    prueba::eligeTexto(dlg.mov, "DE Deposito");
    EXPECT_DOUBLE_EQ(gMapMoviPoliza[0].cargo, 200);
    EXPECT_DOUBLE_EQ(gMapMoviPoliza[0].abono, 0);
    EXPECT_EQ(dlg.poliza.tipo, "I");
    EXPECT_EQ(dlg.partidas->totalCargos->GetValue(), "200.00");

    prueba::clic(dlg.partidas->grid, 0);
    wxTEST_DIALOG(herramienta(&dlg, PartidasPoliza::kIdEliminar),
                  prueba::error(wxString::FromUTF8("La partida de la cuenta de banco no puede eliminarse")));
    EXPECT_FALSE(gMapMoviPoliza[0].deleted);
}

TEST_F(TesoreriaTest, AnAccountThatNamesNoCheckbookIsRefused) {
    dlgMoviBanco dlg(nullptr, "NO EXISTE", 0);
    EXPECT_EQ(dlg.chequeraID, 0);
    const std::string antes = consulta("SELECT count(*) FROM movibanco");
    wxTEST_DIALOG(herramienta(&dlg, dlgMoviBanco::kIdGuardar), prueba::error("Seleccione la cuenta de banco"));
    EXPECT_EQ(consulta("SELECT count(*) FROM movibanco"), antes);
}

TEST_F(TesoreriaTest, AnExistingMovementKeepsItsOwnCheckbook) {
    const long id = movimiento("DE", 300, "EXISTENTE");
    const std::string otra = trimRightCopy(gMapChequeras.begin()->second.noCuenta);
    dlgMoviBanco dlg(nullptr, wxString(otra), id);
    EXPECT_EQ(dlg.chequeraID, chequera);
    EXPECT_EQ(dlg.cuenta->GetValue(), wxString(noCuenta));
    EXPECT_EQ(dlg.cantidad->GetValue(), "300.00");
    EXPECT_EQ(dlg.mov->GetValue(), "DE Deposito");
    dlg.beneficiario->ChangeValue("OTRO");
    wxTEST_DIALOG(herramienta(&dlg, dlgMoviBanco::kIdGuardar), prueba::registrar(), mensaje("Registro Exitoso"));
    EXPECT_EQ(consulta("SELECT chequera || ' ' || beneficiario FROM movibanco WHERE id = " + std::to_string(id)),
              std::to_string(chequera) + " OTRO");
}

// The editor's change of a registered cheque: the movement, its voucher's header and its changed
// lines in one transaction. A cheque raised past what its checkbook held without it (1,000.00) is
// refused when the transaction commits and leaves the cheque and the balance as they were; a
// lower one is saved.
TEST_F(TesoreriaTest, AChequeRaisedPastItsCheckbooksBalanceIsRefusedWhole) {
    {
        dlgMoviBanco dlg(nullptr, wxString(noCuenta), 0);
        prueba::eligeTexto(dlg.mov, "CH Cheque");
        dlg.concepto->ChangeValue(wxString(concepto("FONDOS")));
        dlg.beneficiario->ChangeValue("PROVEEDOR");
        dlg.cantidad->SetValue("100.00");
        gMapMoviPoliza[1] = linea("5402", 100, 0);
        dlg.partidas->Llenar();
        wxTEST_DIALOG(herramienta(&dlg, dlgMoviBanco::kIdGuardar), prueba::registrar(), ExitoConPoliza(chequera));
    }
    const long id = std::stol(consulta("SELECT id FROM movibanco WHERE chequera = " + std::to_string(chequera)));
    struct Caso {
        const char* importe;
        const char* error;   // nullptr: saved
        const char* saldo;   // the checkbook's balance after the save
        const char* cheque;  // the cheque's bank line after it
    };
    const std::string excede = "El cheque por 1,000,100.00 excede el saldo de la cuenta " + noCuenta +
                               " (1,000.00): registre antes un depósito o reduzca el importe";
    const Caso casos[] = {{"1000100.00", excede.c_str(), "900.00", "100.00"}, {"60.00", nullptr, "940.00", "60.00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.importe);
        dlgMoviBanco dlg(nullptr, wxString(noCuenta), id);
        ASSERT_EQ(gMapMoviPoliza.size(), 2u);
        dlg.cantidad->SetValue(c.importe);
        EXPECT_DOUBLE_EQ(gMapMoviPoliza[0].abono, std::stod(c.importe));
        gMapMoviPoliza[1].SetCargo(std::stod(c.importe));
        dlg.partidas->Llenar();
        if (c.error) {
            wxTEST_DIALOG(herramienta(&dlg, dlgMoviBanco::kIdGuardar), prueba::registrar(),
                          prueba::error(wxString::FromUTF8(c.error)));
        } else {
            wxTEST_DIALOG(herramienta(&dlg, dlgMoviBanco::kIdGuardar), prueba::registrar(), mensaje("Registro Exitoso"));
        }
        EXPECT_EQ(consulta("SELECT saldoactual FROM schequera(" + std::to_string(chequera) + ")"), c.saldo);
        EXPECT_EQ(consulta("SELECT m.abono FROM movibanco b JOIN movipoliza m ON m.poliza = b.poliza AND m.cuenta = '1102-01'"
                           " WHERE b.id = " + std::to_string(id)),
                  c.cheque);
        EXPECT_EQ(gNivelTransaccion, 0);
    }
}

TEST_F(TesoreriaTest, TheListsRowToolsNeedARowWithAMovementAndTheCancelTakesItOut) {
    const long id = movimiento("CH", 250, "LISTA");
    const wxString nombre = wxString(gNombreSucursal);
    gNombreSucursal = std::string(wxString(nombre).Lower().utf8_string());
    dlgGMoviBanco lista(nullptr);
    gNombreSucursal = std::string(nombre.utf8_string());
    EXPECT_EQ(lista.sucursalID, gSucursalID) << "the upper-cased preset names the login branch";
    prueba::eligeTexto(lista.cuenta, wxString(noCuenta));
    herramienta(&lista, dlgGMoviBanco::kIdActualizar);
    ASSERT_EQ(lista.grid->GetNumberRows(), 1);

    for (int fila : {-1, 5}) {
        lista.fila = fila;
        for (int tool : {int(dlgGMoviBanco::kIdEditar), int(dlgGMoviBanco::kIdCancelar), int(dlgGMoviBanco::kIdPoliza),
                         int(dlgGMoviBanco::kIdCheque)}) {
            SCOPED_TRACE(std::to_string(fila) + " " + std::to_string(tool));
            wxTEST_DIALOG(herramienta(&lista, tool), prueba::error("Seleccione el registro a Editar"));
        }
    }

    prueba::clic(lista.grid, 0);
    wxTEST_DIALOG(herramienta(&lista, dlgGMoviBanco::kIdCancelar),
                  ExpectMensaje("Cancelar la Movimiento ?", "Pregunta", wxICON_QUESTION, wxID_YES), mensaje("Registro Exitoso"));
    EXPECT_EQ(consulta("SELECT b.estatus || ' ' || z.estatus FROM movibanco b JOIN poliza z ON z.id = b.poliza WHERE b.id = " +
                       std::to_string(id)),
              "0 0");
    EXPECT_EQ(lista.grid->GetNumberRows(), 0);
}

TEST_F(TesoreriaTest, TheCheckbookEditorRefusesWhatIsMissingAndKeepsTheCacheAsTheServerHoldsIt) {
    const std::string nueva = "TN-" + std::to_string(getpid());
    consulta("DELETE FROM chequera WHERE nocuenta = " + prueba::lit(nueva));
    dlgChequera dlg(nullptr, -1);
    struct Paso {
        const char* campo;
        const char* valor;
        const char* error;
    };
    for (const Paso& p : {Paso{"", "", "No ha especificado la cuenta"}, Paso{"cuenta", "1102-01", "No ha especificado la NoCuenta"},
                          Paso{"nocuenta", nullptr, "No ha especificado el nombre del banco"}}) {
        if (std::string(p.campo) == "cuenta") ponTexto(dlg.cuenta, p.valor);
        if (std::string(p.campo) == "nocuenta") dlg.noCuenta->ChangeValue(wxString(nueva).Lower());
        wxTEST_DIALOG(herramienta(&dlg, dlgChequera::kIdGuardar), prueba::error(p.error));
    }
    dlg.banco->ChangeValue(wxString::FromUTF8("banco nuevo del niño"));
    dlg.saldoInicial->ChangeValue("2,500.00");
    dlg.saldoActual->ChangeValue("99");
    const int antes = gNumChequeras;
    wxTEST_DIALOG(herramienta(&dlg, dlgChequera::kIdGuardar), prueba::registrar(), prueba::exito());
    const int id = std::stoi(consulta("SELECT id FROM chequera WHERE nocuenta = " + prueba::lit(nueva)));
    EXPECT_EQ(gNumChequeras, antes + 1);
    ASSERT_EQ(gMapChequeras.count(id), 1u);
    EXPECT_EQ(gMapChequeras[id].banco, "BANCO NUEVO DEL NI\xD1O") << "the bank's name in capitals whole";
    EXPECT_DOUBLE_EQ(gMapChequeras[id].saldoActual, 2500.00) << "the current balance is the server's";
    consulta("DELETE FROM chequera WHERE id = " + std::to_string(id));
}

TEST_F(TesoreriaTest, TheReconciliationMarksAndUnmarksAndPrintsTheLastFill) {
    prueba::CarpetaTrabajo carpeta;
    carpeta.copiarLogo();
    setAbridorArchivos([](const wxString&) { return true; });
    const long primero = movimiento("DE", 700, "CONCILIA 1");
    const long segundo = movimiento("CH", 120, "CONCILIA 2");
    consulta("SELECT uconciliado(" + std::to_string(segundo) + ", 1)");
    dlgConciliacion dlg(nullptr);
    prueba::eligeTexto(dlg.cuenta, wxString(noCuenta));
    herramienta(&dlg, dlgConciliacion::kIdActualizar);
    ASSERT_EQ(dlg.grid->GetNumberRows(), 2);
    EXPECT_EQ(dlg.totalInicial->GetValue(), "1,000.00");
    EXPECT_EQ(dlg.totalRetiros->GetValue(), "120.00");
    for (int c = 3; c < dlgConciliacion::kColMarca; ++c) EXPECT_TRUE(dlg.grid->IsReadOnly(0, c)) << c;
    EXPECT_FALSE(dlg.grid->IsReadOnly(0, dlgConciliacion::kColMarca));

    herramienta(&dlg, dlgConciliacion::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido("conciliacion.pdf"));
    const std::string texto = prueba::textoPdf("conciliacion.pdf");
    for (const char* esperado : {"Sumas", "700.00", "120.00", "BENEFICIARIO"}) EXPECT_NE(texto.find(esperado), std::string::npos) << esperado;

    const int filaPrimero = prueba::filaCon(dlg.grid, 0, std::to_string(primero));
    const int filaSegundo = prueba::filaCon(dlg.grid, 0, std::to_string(segundo));
    dlg.grid->SetCellValue(filaPrimero, dlgConciliacion::kColMarca, "1");
    dlg.grid->SetCellValue(filaSegundo, dlgConciliacion::kColMarca, "");
    prueba::clic(dlg.grid, 0);
    EXPECT_EQ(dlg.totalFinal->GetValue(), "1,700.00");
    wxTEST_DIALOG(herramienta(&dlg, dlgConciliacion::kIdRegistrar), prueba::registrar(), prueba::exito());
    EXPECT_EQ(consulta("SELECT string_agg(conciliado::text, ' ' ORDER BY id) FROM movibanco WHERE id IN (" +
                       std::to_string(primero) + ", " + std::to_string(segundo) + ")"),
              "1 0");
    setAbridorArchivos(nullptr);
}

TEST_F(TesoreriaTest, TheReportChainsTheBalanceAndExportsWhatItShows) {
    prueba::CarpetaTrabajo carpeta;
    carpeta.copiarLogo();
    setAbridorArchivos([](const wxString&) { return true; });
    movimiento("DE", 500, "REPORTE 1");
    movimiento("CH", 200, "REPORTE 2");
    dlgRMovsTesoreria dlg(nullptr);
    prueba::eligeTexto(dlg.listas[dlgRMovsTesoreria::kIdCuenta], wxString(noCuenta));
    // The test's checkbook shares its ledger account with the demo's: its branch's only one this month.
    herramienta(&dlg, dlgRMovsTesoreria::kIdActualizar);
    EXPECT_EQ(dlg.cuentaContable, "1102-01");
    herramienta(&dlg, dlgRMovsTesoreria::kIdPdf);
    herramienta(&dlg, dlgRMovsTesoreria::kIdCsv);
    ASSERT_TRUE(prueba::pdfValido("movstesoreria.pdf"));
    EXPECT_NE(prueba::textoPdf("movstesoreria.pdf").find("SALDO FINAL"), std::string::npos);
    const auto lineas = prueba::lineasCrLf(prueba::leerArchivo("movstesoreria.csv"));
    ASSERT_GE(lineas.size(), 1u);
    EXPECT_EQ(lineas[0], "FECHA|MOVIMIENTO|TIPO MOVIMIENTO|SALDO INICIAL|DEPOSITOS|RETIROS|SALDO FINAL");
    ASSERT_EQ(lineas.size(), static_cast<size_t>(dlg.grid->GetNumberRows()) + 1);
    // Each row starts where the one before ended.
    for (int r = 1; r < dlg.grid->GetNumberRows(); ++r)
        EXPECT_EQ(dlg.grid->GetCellValue(r, 3), dlg.grid->GetCellValue(r - 1, 6)) << r;
    setAbridorArchivos(nullptr);
}

// SUR's treasury beside the session's (CENTRO): a checkbook of SUR and its deposits written from a
// SUR session through the server's writers, and a SUR movement whose id is also one of the test
// checkbook's movements in CENTRO (ids repeat between branches); SUR's rows are taken out after.
class TesoreriaOtraSucursalTest : public TesoreriaTest {
protected:
    TesoreriaOtraSucursalTest() {
        sur = std::stoi(consulta("SELECT id FROM public.sucursal WHERE clave = 'SUR'"));
        enSur("DELETE FROM chequera WHERE nocuenta = " + prueba::lit(noCuentaSur));
        chequeraSur = std::stoi(enSur("SELECT ichequera(" + std::to_string(sur) + ", '1102-01', " + prueba::lit(noCuentaSur) +
                                      ", 'BANCO DEL SUR', date_trunc('month', current_date)::date, 5000, 0, 0, 0)"));
    }
    ~TesoreriaOtraSucursalTest() override {
        const std::string suyas = "(SELECT poliza FROM movibanco WHERE chequera = " + std::to_string(chequeraSur) + ")";
        enSur("CREATE TEMP TABLE borrar AS SELECT id FROM poliza WHERE id IN " + suyas +
              "; DELETE FROM movibanco WHERE chequera = " + std::to_string(chequeraSur) +
              "; DELETE FROM movipoliza WHERE poliza IN (SELECT id FROM borrar); DELETE FROM poliza WHERE id IN (SELECT id FROM borrar);"
              " DELETE FROM chequera WHERE id = " + std::to_string(chequeraSur));
    }
    std::string enSur(const std::string& sql) { return prueba::admin("SET search_path = public, sur; " + sql); }
    // SUR's deposits of today, one after another until one takes an id of at least `hasta`; the last one's id.
    long depositosSur(long hasta) {
        return std::stol(enSur(
            "DO $$DECLARE v_poliza integer; v_id integer := 0; BEGIN\n"
            "  LOOP\n"
            "    v_poliza := fregistrapoliza(" + std::to_string(sur) + ", current_date, 'I', " + prueba::lit(concepto("SUR")) +
            ", 'GSU', ARRAY[ROW('1102-01', 75, 0, '', ''), ROW('4302', 0, 75, '', '')]::tpartidapoliza[]);\n"
            "    v_id := imovibanco(0, 0, 0, 'GSU', 0, current_date, 0, v_poliza, " + std::to_string(chequeraSur) +
            ", (SELECT min(m.id) FROM movipoliza m WHERE m.poliza = v_poliza AND m.cuenta = '1102-01'), 0, '', 'FICHA SUR',"
            " 'BENEFICIARIO SUR', 'DE');\n"
            "    EXIT WHEN v_id >= " + std::to_string(hasta) + ";\n"
            "  END LOOP;\n"
            "END$$; SELECT max(id) FROM movibanco WHERE chequera = " + std::to_string(chequeraSur)));
    }
    // A movement id both branches hold: SUR's reconciled deposit, and an unreconciled deposit of
    // the test checkbook in CENTRO.
    long idRepetido() {
        long idSur = depositosSur(0);
        long idCentro = movimiento("DE", 300, "MISMO ID");
        while (idCentro < idSur) idCentro = movimiento("DE", 5, "RELLENO");
        if (idSur < idCentro) idSur = depositosSur(idCentro);
        EXPECT_EQ(idSur, idCentro);
        enSur("SELECT uconciliado(" + std::to_string(idSur) + ", 1)");
        return idSur;
    }
    // Each branch's movement of that id: "estatus conciliado" in CENTRO, then in SUR.
    std::string estado(long id) {
        const std::string donde = " FROM movibanco WHERE id = " + std::to_string(id);
        return consulta("SELECT estatus || ' ' || conciliado" + donde) + " | " + enSur("SELECT estatus || ' ' || conciliado" + donde);
    }
    // The row of a branch's movement in a list whose branch of each row is `sucursales`.
    static int fila(wxGrid* grid, const std::vector<int>& sucursales, int sucursal, long id) {
        for (int r = 0; r < grid->GetNumberRows() && r < static_cast<int>(sucursales.size()); ++r)
            if (sucursales[static_cast<size_t>(r)] == sucursal && grid->GetCellValue(r, 0) == wxString::Format("%li", id))
                return r;
        return -1;
    }
    wxString rechazo(long id) const {
        return wxString::Format(L"El movimiento %li es de la sucursal SUR: ábralo en una sesión de esa sucursal", id);
    }

    int sur = 0;
    int chequeraSur = 0;
    const std::string noCuentaSur = "TSS-" + std::to_string(getpid());
};

// The consolidated list holds SUR's row beside CENTRO's of the same id: every tool on SUR's row,
// and a double click, is refused with the branch to open it in, and neither movement changes.
TEST_F(TesoreriaOtraSucursalTest, TheListRefusesAnotherBranchsMovementAndLeavesTheSessionsOfItsIdAlone) {
    prueba::CarpetaTrabajo carpeta;
    setAbridorArchivos([](const wxString&) { return true; });
    const long id = idRepetido();
    ASSERT_EQ(estado(id), "1 0 | 1 1");
    dlgGMoviBanco lista(nullptr);
    prueba::eligeTexto(lista.sucursal, kConsolidado);
    lista.serie->ChangeValue("");   // every series: SUR's movements are its users'
    herramienta(&lista, dlgGMoviBanco::kIdActualizar);
    EXPECT_EQ(lista.sucursalID, 0);
    ASSERT_EQ(lista.sucursales.size(), static_cast<size_t>(lista.grid->GetNumberRows()));
    const int filaSur = fila(lista.grid, lista.sucursales, sur, id);
    const int filaCentro = fila(lista.grid, lista.sucursales, gSucursalID, id);
    ASSERT_GE(filaSur, 0) << "the consolidated list holds SUR's movement";
    ASSERT_GE(filaCentro, 0);
    EXPECT_EQ(lista.grid->GetCellValue(filaSur, 1), "SUR");

    prueba::clic(lista.grid, filaSur);
    sesion.enviadas.clear();
    for (int tool : {int(dlgGMoviBanco::kIdEditar), int(dlgGMoviBanco::kIdCancelar), int(dlgGMoviBanco::kIdPoliza),
                     int(dlgGMoviBanco::kIdCheque)}) {
        SCOPED_TRACE(tool);
        wxTEST_DIALOG(herramienta(&lista, tool), prueba::error(rechazo(id)));
    }
    wxTEST_DIALOG(prueba::dobleClic(lista.grid, filaSur), prueba::error(rechazo(id)));
    EXPECT_TRUE(sesion.escritas().empty()) << sesion.escritas().front();
    EXPECT_EQ(estado(id), "1 0 | 1 1");

    // The session's movement of that id still opens.
    prueba::clic(lista.grid, filaCentro);
    wxTEST_DIALOG(herramienta(&lista, dlgGMoviBanco::kIdEditar), prueba::ExpectDialogo<dlgMoviBanco>([&](dlgMoviBanco* d) {
                      EXPECT_EQ(d->chequeraID, chequera);
                  }));
    setAbridorArchivos(nullptr);
}

// The consolidated reconciliation registers marks by id in the session's books: a changed mark on
// SUR's movement is refused before the question, and SUR's mark left as it came is never written
// onto CENTRO's movement of its id.
TEST_F(TesoreriaOtraSucursalTest, TheReconciliationNeverWritesAnotherBranchsMarkOnTheSessionsMovementOfItsId) {
    const long id = idRepetido();
    const long propio = movimiento("DE", 40, "PROPIO");
    dlgConciliacion dlg(nullptr);
    prueba::eligeTexto(dlg.sucursal, kConsolidado);
    dlg.serie->ChangeValue("");
    herramienta(&dlg, dlgConciliacion::kIdActualizar);
    ASSERT_EQ(dlg.sucursales.size(), static_cast<size_t>(dlg.grid->GetNumberRows()));
    const int filaSur = fila(dlg.grid, dlg.sucursales, sur, id);
    const int filaCentro = fila(dlg.grid, dlg.sucursales, gSucursalID, id);
    const int filaPropio = fila(dlg.grid, dlg.sucursales, gSucursalID, propio);
    ASSERT_GE(filaSur, 0) << "the consolidated reconciliation holds SUR's movement";
    ASSERT_GE(filaCentro, 0);
    ASSERT_GE(filaPropio, 0);
    EXPECT_EQ(dlg.grid->GetCellValue(filaSur, dlgConciliacion::kColMarca), "1");
    EXPECT_EQ(dlg.grid->GetCellValue(filaCentro, dlgConciliacion::kColMarca), "");

    // SUR's mark taken off: refused, nothing written.
    dlg.grid->SetCellValue(filaSur, dlgConciliacion::kColMarca, "");
    dlg.grid->SetCellValue(filaPropio, dlgConciliacion::kColMarca, "1");
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&dlg, dlgConciliacion::kIdRegistrar), prueba::error(rechazo(id)));
    EXPECT_TRUE(sesion.escritas().empty()) << sesion.escritas().front();
    EXPECT_EQ(estado(id), "1 0 | 1 1");
    EXPECT_EQ(consulta("SELECT conciliado FROM movibanco WHERE id = " + std::to_string(propio)), "0");

    // SUR's mark as it came: the session's own change is registered, and only it.
    dlg.grid->SetCellValue(filaSur, dlgConciliacion::kColMarca, "1");
    wxTEST_DIALOG(herramienta(&dlg, dlgConciliacion::kIdRegistrar), prueba::registrar(), prueba::exito());
    EXPECT_EQ(consulta("SELECT conciliado FROM movibanco WHERE id = " + std::to_string(propio)), "1");
    EXPECT_EQ(estado(id), "1 0 | 1 1") << "CENTRO's movement of SUR's id stays unreconciled";
}

TEST(QuickPrintTest, TheLogicalPageSpansTheAreaInsideTheMarginsOfLetter) {
    struct Caso {
        wxPrintOrientation orientacion;
        int ancho, alto;
    };
    for (const Caso& c : {Caso{wxPORTRAIT, 587, 792}, Caso{wxLANDSCAPE, 777, 602}}) {
        QuickPrint p("Impresion", 30.0f, "select 1;");
        p.orientation = c.orientacion;
        p.pageSetup.SetPaperId(wxPAPER_LETTER);
        p.OnBeginPrinting();
        EXPECT_EQ(p.logicalWidth, c.ancho) << c.orientacion;
        EXPECT_EQ(p.logicalHeight, c.alto) << c.orientacion;
    }
}

// The label of a window of the toolkit whose text is `texto`, searched through its children.
GtkWidget* etiqueta(GtkWidget* w, const char* texto) {
    if (GTK_IS_LABEL(w) && std::strcmp(gtk_label_get_text(GTK_LABEL(w)), texto) == 0) return w;
    GtkWidget* hallada = nullptr;
    if (GTK_IS_CONTAINER(w)) {
        GList* hijos = gtk_container_get_children(GTK_CONTAINER(w));
        for (GList* h = hijos; h != nullptr && hallada == nullptr; h = h->next) hallada = etiqueta(GTK_WIDGET(h->data), texto);
        g_list_free(hijos);
    }
    return hallada;
}

// The text a list shows for a row, as its cells draw it.
std::string textoDeFila(GtkWidget* lista, GtkTreeIter* fila) {
    gtk_cell_area_apply_attributes(gtk_cell_layout_get_area(GTK_CELL_LAYOUT(lista)),
                                   gtk_combo_box_get_model(GTK_COMBO_BOX(lista)), fila, FALSE, FALSE);
    std::string texto;
    GList* celdas = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(lista));
    for (GList* c = celdas; c != nullptr; c = c->next) {
        if (!GTK_IS_CELL_RENDERER_TEXT(c->data)) continue;
        gchar* t = nullptr;
        g_object_get(c->data, "text", &t, nullptr);
        if (t != nullptr) texto += t;
        g_free(t);
    }
    g_list_free(celdas);
    return texto;
}

// The text a list shows for its chosen row; empty while nothing is chosen.
std::string textoElegido(GtkWidget* lista) {
    GtkTreeIter fila;
    if (!GTK_IS_COMBO_BOX(lista) || !gtk_combo_box_get_active_iter(GTK_COMBO_BOX(lista), &fila)) return "";
    return textoDeFila(lista, &fila);
}

// The texts a list shows, row by row (a separator's is empty).
std::vector<std::string> textosDeLista(GtkWidget* lista) {
    std::vector<std::string> textos;
    if (!GTK_IS_COMBO_BOX(lista)) return textos;
    GtkTreeModel* modelo = gtk_combo_box_get_model(GTK_COMBO_BOX(lista));
    GtkTreeIter fila;
    for (gboolean hay = gtk_tree_model_get_iter_first(modelo, &fila); hay; hay = gtk_tree_model_iter_next(modelo, &fila))
        textos.push_back(textoDeFila(lista, &fila));
    return textos;
}

// The paper list of a page setup or print window: the list its "Tamaño del papel:" label names.
GtkWidget* listaDePapel(GtkWidget* ventana) {
    GtkWidget* rotulo = etiqueta(ventana, "Tamaño del papel:");
    return rotulo ? gtk_label_get_mnemonic_widget(GTK_LABEL(rotulo)) : nullptr;
}

// How many rows of a paper list read `texto`.
long filasQueDicen(const std::vector<std::string>& filas, const std::string& texto) {
    return std::count(filas.begin(), filas.end(), texto);
}

// GTK's own name of Letter in the language the tests run in ("US Letter").
std::string nombreGtkDeLetter() {
    GtkPaperSize* letter = gtk_paper_size_new(GTK_PAPER_NAME_LETTER);
    std::string nombre = gtk_paper_size_get_display_name(letter);
    gtk_paper_size_free(letter);
    return nombre;
}

// What the cheque's page setup window shows, read from the real window while it is shown, then
// answered: its paper's name and size, and the orientation.
struct PaginaMostrada {
    bool vista = false;
    std::string papel;                // as its list shows the paper chosen
    std::vector<std::string> papeles;  // every row of that list
    double ancho = 0, alto = 0;
};

// Runs `abre` (which shows the page setup window modally) and, once the window is up, reads it and
// answers `respuesta`.
PaginaMostrada leePaginaMostrada(const std::function<void()>& abre, int respuesta) {
    PaginaMostrada vista;
    wxTimer reloj;
    reloj.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GList* ventanas = gtk_window_list_toplevels();
        for (GList* v = ventanas; v != nullptr; v = v->next) {
            auto* ventana = static_cast<GtkWidget*>(v->data);
            if (!GTK_IS_PAGE_SETUP_UNIX_DIALOG(ventana) || !gtk_widget_get_visible(ventana))
                continue;
            GtkPageSetup* pagina = gtk_page_setup_unix_dialog_get_page_setup(GTK_PAGE_SETUP_UNIX_DIALOG(ventana));
            GtkPaperSize* papel = gtk_page_setup_get_paper_size(pagina);
            GtkWidget* lista = listaDePapel(ventana);
            vista = {true, textoElegido(lista), textosDeLista(lista), gtk_paper_size_get_width(papel, GTK_UNIT_MM),
                     gtk_paper_size_get_height(papel, GTK_UNIT_MM)};
            g_object_unref(pagina);
            reloj.Stop();
            gtk_dialog_response(GTK_DIALOG(ventana), respuesta);
            break;
        }
        g_list_free(ventanas);
    });
    reloj.Start(100);
    abre();
    reloj.Stop();
    return vista;
}

// The cheque's page setup, the real window driven under Xvfb: Letter's size under the
// institution's name, "Carta" (the toolkit's dialog read "US Letter"), listed once among the
// papers, never under GTK's name; confirmed, the printout keeps Letter, portrait and its margins;
// cancelled, nothing is printed.
TEST(QuickPrintTest, ThePageSetupShowsLetterAsCartaAndKeepsIt) {
    struct Caso {
        const char* que;
        int respuesta;
        bool aceptado;
    };
    for (const Caso& c : {Caso{"confirmed", GTK_RESPONSE_OK, true}, Caso{"cancelled", GTK_RESPONSE_CANCEL, false}}) {
        SCOPED_TRACE(c.que);
        QuickPrint p("Impresion", 30.0f, "select 1;");
        bool aceptado = !c.aceptado;
        const PaginaMostrada vista = leePaginaMostrada([&] { aceptado = p.PageSetup(); }, c.respuesta);
        ASSERT_TRUE(vista.vista) << "the page setup window was not shown";
        EXPECT_EQ(vista.papel, "Carta");
        EXPECT_EQ(filasQueDicen(vista.papeles, "Carta"), 1) << prueba::juntos(vista.papeles);
        EXPECT_EQ(filasQueDicen(vista.papeles, nombreGtkDeLetter()), 0) << prueba::juntos(vista.papeles);
        EXPECT_NEAR(vista.ancho, 215.9, 0.05);
        EXPECT_NEAR(vista.alto, 279.4, 0.05);
        EXPECT_EQ(aceptado, c.aceptado);
        EXPECT_EQ(p.paperId, wxPAPER_LETTER);
        EXPECT_EQ(p.GetPrintData().GetPaperId(), wxPAPER_LETTER);
        EXPECT_EQ(p.orientation, wxPORTRAIT);
        EXPECT_EQ(p.marginLeft, 10);
        EXPECT_EQ(p.marginTop, 10);
        EXPECT_EQ(p.marginRight, 10);
        EXPECT_EQ(p.marginBottom, 5);
    }
}

// While alive, the toolkit's print dialog is shown for real (the guard cancels every modal
// dialog no test allowed, and this one is made inside the printer).
class PermitirImpresion : public wxModalDialogHook {
public:
    PermitirImpresion() { Register(); }
    PermitirImpresion(const PermitirImpresion&) = delete;
    PermitirImpresion& operator=(const PermitirImpresion&) = delete;

protected:
    int Enter(wxDialog* dlg) override {
        if (dynamic_cast<wxPrintDialogBase*>(dlg) != nullptr) permitido_ = std::make_unique<PermitirModal>(*dlg);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::unique_ptr<PermitirModal> permitido_;
};

// A cheque printed from its movement: the page setup, confirmed, then the print dialog, whose
// page tab names the paper; the print dialog is cancelled, nothing printed. Both windows name
// Letter "Carta" and list it once, and the paper the printer would receive stays GTK's Letter.
TEST_F(TesoreriaTest, TheChequesPrintDialogNamesThePaperCartaAsThePageSetupDoes) {
    const long id = movimiento("CH", 250, "carta");
    std::string enPagina, enImpresion, papelImpresion;
    std::vector<std::string> listaPagina, listaImpresion;
    int vueltas = 0;
    wxTimer reloj;
    reloj.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GList* ventanas = gtk_window_list_toplevels();
        for (GList* v = ventanas; v != nullptr; v = v->next) {
            auto* ventana = static_cast<GtkWidget*>(v->data);
            if (!gtk_widget_get_visible(ventana)) continue;
            if (GTK_IS_PAGE_SETUP_UNIX_DIALOG(ventana)) {
                enPagina = textoElegido(listaDePapel(ventana));
                listaPagina = textosDeLista(listaDePapel(ventana));
                gtk_dialog_response(GTK_DIALOG(ventana), GTK_RESPONSE_OK);
                break;
            }
            if (GTK_IS_PRINT_UNIX_DIALOG(ventana)) {
                enImpresion = textoElegido(listaDePapel(ventana));
                // The printers are listed a while after the window shows; the paper list with them.
                if (enImpresion.empty() && ++vueltas < 100) break;
                listaImpresion = textosDeLista(listaDePapel(ventana));
                GtkPageSetup* pagina = gtk_print_unix_dialog_get_page_setup(GTK_PRINT_UNIX_DIALOG(ventana));
                papelImpresion = gtk_paper_size_get_name(gtk_page_setup_get_paper_size(pagina));
                gtk_dialog_response(GTK_DIALOG(ventana), GTK_RESPONSE_CANCEL);
                reloj.Stop();
                break;
            }
        }
        g_list_free(ventanas);
    });
    reloj.Start(100);
    {
        const PermitirImpresion permitir;
        imprimeCheque(nullptr, id);
    }
    reloj.Stop();
    EXPECT_EQ(enPagina, "Carta");
    EXPECT_EQ(enImpresion, "Carta") << "the print dialog's \"Tamaño del papel:\"";
    // Each window lists the paper once, under that name alone.
    for (const auto* lista : {&listaPagina, &listaImpresion}) {
        EXPECT_EQ(filasQueDicen(*lista, "Carta"), 1) << prueba::juntos(*lista);
        EXPECT_EQ(filasQueDicen(*lista, nombreGtkDeLetter()), 0) << prueba::juntos(*lista);
    }
    EXPECT_EQ(papelImpresion, GTK_PAPER_NAME_LETTER);
}

TEST(QuickPrintTest, ItsLinesAreDrawnInOrderOnePage) {
    prueba::CarpetaTrabajo carpeta;
    QuickPrint p("Impresion", 30.0f, "select 1;");
    p.lineas = {"PRIMERA", "", "TERCERA"};
    p.pageSetup.SetPaperId(wxPAPER_LETTER);
    p.OnBeginPrinting();
    {
        wxSVGFileDC dc("cheque.svg", 816, 1056, 96);
        p.SetDC(&dc);
        p.SetPageSizePixels(816, 1056);
        p.SetPageSizeMM(216, 279);
        p.SetPPIPrinter(96, 96);
        p.SetPPIScreen(96, 96);
        p.SetPaperRectPixels(wxRect(0, 0, 816, 1056));
        EXPECT_TRUE(p.HasPage(1));
        EXPECT_FALSE(p.HasPage(2));
        EXPECT_TRUE(p.OnPrintPage(1));
        p.SetDC(nullptr);
    }
    const std::string svg = prueba::leerArchivo("cheque.svg");
    const size_t primera = svg.find("PRIMERA"), tercera = svg.find("TERCERA");
    ASSERT_NE(primera, std::string::npos);
    ASSERT_NE(tercera, std::string::npos);
    EXPECT_LT(primera, tercera);
    EXPECT_FALSE(p.OnPrintPage(1)) << "without a drawing surface nothing is printed";
}

}  // namespace
