// Every report prints its amounts right-aligned: each PDF is drawn from two rows whose amounts
// differ in length and read back with the words' positions, so an amount column printed centred
// or left-aligned shows two right edges where there should be one. The report dialogs of the kit
// are driven through their declared columns; the other printouts (the dialogs that print their own
// tables, and the amortization table) through the rows they print. And every one prints clear of
// itself: from the demo branch's data and from rows of the longest texts, no two words overprint
// and none runs off the page.
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/statbox.h>
#include <wx/toolbar.h>

#include "PruebaAdmin.h"
#include "ReportesAdminPrueba.h"
#include "Caches.h"
#include "DocumentosPrestamo.h"
#include "ImpresionPoliza.h"
#include "MoviPoliza.h"
#include "ReporteOperaciones.h"
#include "dlgAltasBajasGrid.h"
#include "dlgAnalisisAlertas.h"
#include "dlgAuxiliarGrid.h"
#include "dlgBalanceGralxEjercicioGrid.h"
#include "dlgBalanceGralxSucursalGrid.h"
#include "dlgBalanzaGrid.h"
#include "dlgCarteraVencidaGrid.h"
#include "dlgCobranzaEsperada.h"
#include "dlgConciliacion.h"
#include "dlgConsultaHD.h"
#include "dlgConsultaPRD.h"
#include "dlgConsultaPRDGrupal.h"
#include "dlgConsultaSaldos.h"
#include "dlgCorteCaja.h"
#include "dlgEdoResultadosEj.h"
#include "dlgEdoResultadosSuc.h"
#include "dlgEstadisticoGrid.h"
#include "dlgFoliosGrid.h"
#include "dlgGestionGrid.h"
#include "dlgLogAccesoGrid.h"
#include "dlgMonitoreoOperaciones.h"
#include "dlgParteSocialGrid.h"
#include "dlgPersonasExpuestas.h"
#include "dlgPolizas.h"
#include "dlgPrestamosGrid.h"
#include "dlgRActUsuario.h"
#include "dlgRAnaliticoMovs.h"
#include "dlgRAnexosdelCatalogo.h"
#include "dlgRAutorizaciones.h"
#include "dlgRInversiones.h"
#include "dlgRLibrodeMayor.h"
#include "dlgREstadoEntidad.h"
#include "dlgRMovsTesoreria.h"
#include "dlgROPR.h"
#include "dlgRRiesgoComun.h"
#include "dlgRSaldosInversiones.h"
#include "dlgRValidacionCifras.h"
#include "dlgRecuperacionFecha.h"
#include "dlgReporteAuxiliarMov.h"
#include "dlgReporteCatalogo.h"
#include "dlgReporteDiario.h"
#include "dlgSaldoCtasGrid.h"
#include "dlgSaldosClientesGrid.h"
#include "dlgSaldosPrestamosGrid.h"
#include "dlgSimuladorProductosGrid.h"
#include "dlgTabulacionGrid.h"

namespace {

struct Caso {
    const char* nombre;
    std::function<DialogoReporte*()> crea;
    // Besides the money columns, the PDF titles of text columns that hold amounts, and the money
    // columns the report prints otherwise (a rate is no amount).
    std::set<std::string> tambien{};
    std::set<std::string> salvo{};
};

template <class D>
std::function<DialogoReporte*()> dialogo() {
    return [] { return new D(nullptr); };
}

const std::vector<Caso>& casos() {
    static const std::vector<Caso> lista = {
        {"balanza", dialogo<dlgBalanzaGrid>()},
        {"auxiliar de movimientos", dialogo<dlgReporteAuxiliarMov>()},
        {"balance por ejercicio", dialogo<dlgBalanceGralxEjercicioGrid>()},
        {"balance por sucursal", dialogo<dlgBalanceGralxSucursalGrid>()},
        {"resultados por ejercicio", dialogo<dlgEdoResultadosEj>()},
        {"resultados por sucursal", dialogo<dlgEdoResultadosSuc>()},
        {"libro de mayor", dialogo<dlgRLibrodeMayor>(),
         {"Cargos", "Abonos", "Saldo", "Cargos Acumulados", "Abonos Acumulados"}},
        {"diario", dialogo<dlgReporteDiario>()},
        {"saldos de cuentas", dialogo<dlgSaldoCtasGrid>()},
        {"anexos del catalogo", dialogo<dlgRAnexosdelCatalogo>()},
        {"validacion de cifras", dialogo<dlgRValidacionCifras>(),
         {"Periodo 1", "Periodo 2", "Periodo 3", "Periodo 4", "Periodo 5", "Periodo 6", "Presupuesto", "Variación"}},
        {"parte social", dialogo<dlgParteSocialGrid>()},
        {"saldos de inversiones", dialogo<dlgRSaldosInversiones>(), {}, {"TASA"}},
        {"saldos de clientes", dialogo<dlgSaldosClientesGrid>()},
        {"pagares", dialogo<dlgRInversiones>()},
        {"analisis de alertas", dialogo<dlgAnalisisAlertas>(), {"MONTO"}},
        {"saldos de prestamos", dialogo<dlgSaldosPrestamosGrid>(), {}, {"TASA"}},
        {"movimientos de tesoreria", dialogo<dlgRMovsTesoreria>()},
        {"cobranza esperada", dialogo<dlgCobranzaEsperada>()},
        {"cartera vencida", dialogo<dlgCarteraVencidaGrid>()},
        {"recuperacion por fecha", dialogo<dlgRecuperacionFecha>()},
        {"prestamos", dialogo<dlgPrestamosGrid>()},
        {"folios", dialogo<dlgFoliosGrid>()},
        {"estadistico", dialogo<dlgEstadisticoGrid>()},
        {"tabulacion", dialogo<dlgTabulacionGrid>()},
        {"autorizaciones", dialogo<dlgRAutorizaciones>()},
        {"gestion de cobranza", dialogo<dlgGestionGrid>()},
        {"estado de la entidad", dialogo<dlgREstadoEntidad>()},
        {"riesgo comun", dialogo<dlgRRiesgoComun>(), {"MONTO"}},
        {"monitoreo de operaciones", dialogo<dlgMonitoreoOperaciones>(), {"MONTO"}},
        {"operaciones relevantes", dialogo<dlgROPR>(), {"MONTO"}},
        {"operaciones inusuales", dialogo<dlgROPI>(), {"MONTO"}},
        {"operaciones preocupantes", dialogo<dlgROPP>(), {"MONTO"}},
    };
    return lista;
}

// Every report of the kit that prints a PDF (the credit bureau's and the credit analysis write their files only, the active
// connections nothing): those of
// amounts above and those of none, which print their texts only.
std::vector<Caso> todos() {
    std::vector<Caso> lista = casos();
    const std::vector<Caso> sinImportes = {
        {"altas y bajas", dialogo<dlgAltasBajasGrid>()},
        {"bitacora de acceso", [] { return new dlgLogAccesoGrid(nullptr, wxString::FromUTF8(gSerieUsuario)); }},
        {"personas expuestas", dialogo<dlgPersonasExpuestas>()},
        {"actividad de usuarios", dialogo<dlgRActUsuario>()},
        {"catalogo de cuentas", dialogo<dlgReporteCatalogo>()},
    };
    lista.insert(lista.end(), sinImportes.begin(), sinImportes.end());
    return lista;
}

// A printout outside the report kit: the texts of each row it prints, the positions of its
// amounts among them, and how it draws the PDF `pdf` (in the working folder) from given rows.
struct Impreso {
    const char* nombre;
    const char* pdf;
    size_t textos;
    std::vector<size_t> importes;
    std::function<void(const ReportRowArray&)> imprime;
};

void elige(wxOwnerDrawnComboBox* lista, const wxString& inicio) {
    for (unsigned i = 0; i < lista->GetCount(); ++i)
        if (lista->GetString(i).StartsWith(inicio)) {
            lista->SetSelection(static_cast<int>(i));
            return;
        }
    ADD_FAILURE() << "sin entrada " << inicio.utf8_string();
}

const std::vector<Impreso>& impresos() {
    static wxCommandEvent ev;
    // The movement details print the header block they hold (read from the server only when empty).
    const auto detalle = [](DetalleMovimientos& d, const ReportRowArray& filas) {
        d.bloque = {{"CLAVE:", "000001"}};
        d.rejilla->Mostrar(filas);
        d.OnPdf(ev);
    };
    // The balance inquiry prints the rows it holds for the loan chosen: demo client 12's
    // individual loan.
    const auto consulta = [](const ReportRowArray& filas, ReportRowArray dlgConsultaSaldos::*renglones, int herramienta) {
        dlgConsultaSaldos d(nullptr);
        d.txtClave->ChangeValue("CEN000012");
        prueba::herramienta(&d, dlgConsultaSaldos::kIdBuscarCliente);
        ASSERT_GT(d.gridPrestamos->GetNumberRows(), 0);
        prueba::clic(d.gridPrestamos, 0);
        d.*renglones = filas;
        prueba::herramienta(&d, herramienta);
    };
    static const std::vector<Impreso> lista = {
        {"auxiliar", "auxiliar.pdf", 11, {5, 6, 7, 8},
         [](const ReportRowArray& filas) {
             dlgAuxiliarGrid d(nullptr, "1", wxDateTime::Today().GetYear(), 1, 1);
             d.grid->Mostrar(filas);
             d.GeneraPDF(ev);
         }},
        {"conciliacion", "conciliacion.pdf", 9, {6, 7},
         [](const ReportRowArray& filas) {
             dlgConciliacion d(nullptr);
             d.impresion = filas;
             d.OnPdf(ev);
         }},
        {"corte de caja", "cortecaja.pdf", 15, {6, 7, 8, 9, 10, 11, 12, 13},
         [](const ReportRowArray& filas) {
             dlgCorteCaja d(nullptr);
             d.detalle->Mostrar(filas);
             d.OnPDF(ev);
         }},
        {"analitico de movimientos", "analiticomovs.pdf", 14, {6, 7, 8, 9, 10, 11, 12, 13},
         [](const ReportRowArray& filas) {
             dlgRAnaliticoMovs d(nullptr);
             d.detalle->Mostrar(filas);
             d.OnPDF(ev);
         }},
        {"simulador de prestamo", "simuladorprestamo.pdf", 7, {2, 3, 4, 5, 6},
         [](const ReportRowArray& filas) {
             dlgSimuladorProductosGrid d(nullptr);
             elige(d.productoPrestamo, "IND ");
             d.monto->ChangeValue("10000");
             d.noAmortizaciones->ChangeValue("3");
             d.periodo->ChangeValue("30");
             d.tasaPrestamo->ChangeValue("2");
             d.gridPrestamo->Mostrar(filas);
             d.OnPdfPrestamo(ev);
         }},
        {"simulador de captacion", "simuladorcaptacion.pdf", 5, {2, 3, 4},
         [](const ReportRowArray& filas) {
             dlgSimuladorProductosGrid d(nullptr);
             elige(d.productoCaptacion, "PAM ");
             d.monto->ChangeValue("5000");
             d.plazo->ChangeValue("90");
             d.tasaCaptacion->ChangeValue("6");
             d.gridCaptacion->Mostrar(filas);
             d.OnPdfCaptacion(ev);
         }},
        {"analitico de haberes", "detallemovimientos.pdf", 6, {3, 4, 5},
         [detalle](const ReportRowArray& filas) {
             dlgConsultaHD d(nullptr, 2, "AA", 0);
             detalle(d, filas);
         }},
        {"analitico de prestamo", "detalleprestamos.pdf", 8, {3, 4, 5, 6, 7},
         [detalle](const ReportRowArray& filas) {
             dlgConsultaPRD d(nullptr, 0);
             detalle(d, filas);
         }},
        {"analitico de prestamo grupal", "detalleprestamos.pdf", 9, {3, 4, 5, 6, 7, 8},
         [detalle](const ReportRowArray& filas) {
             dlgConsultaPRDGrupal d(nullptr, 0);
             detalle(d, filas);
         }},
        {"control de pagos individual", "controlpagoi.pdf", 10, {3, 4, 5, 6, 7, 8, 9},
         [consulta](const ReportRowArray& filas) {
             consulta(filas, &dlgConsultaSaldos::renglonesPagos, dlgConsultaSaldos::kIdControlPagosIndPdf);
         }},
        {"saldo de credito", "edoctai.pdf", 10, {3, 4, 5, 6, 7, 8, 9},
         [consulta](const ReportRowArray& filas) {
             consulta(filas, &dlgConsultaSaldos::renglonesSaldos, dlgConsultaSaldos::kIdEdoCtaIndPdf);
         }},
        {"tabla de amortizacion", "tabla.pdf", 7, {2, 3, 4, 5, 6},
         [](const ReportRowArray& filas) { dibujaTablaAmortizacion("tabla.pdf", false, {{"NOMBRE:", "X"}}, filas, "NOTA"); }},
        {"tabla de amortizacion grupal", "tabla.pdf", 7, {2, 3, 4, 5, 6},
         [](const ReportRowArray& filas) { dibujaTablaAmortizacion("tabla.pdf", true, {{"NOMBRE:", "X"}}, filas, "NOTA"); }},
    };
    return lista;
}

// Every module: each report may read what it reads at construction.
class ReportesAlineadosTest : public prueba::ReporteAdminTest {
protected:
    ReportesAlineadosTest()
        : ReporteAdminTest({101, 102, 103, 104, 106, 107, 108, 109, 200, 201, 202, 203, 204, 205, 300, 301, 302, 303, 304,
                            305, 306, 307, 308, 309, 310, 311, 312, 313, 315, 316, 317, 400, 401, 402, 403, 500, 501, 502,
                            503, 504, 505, 506, 600, 601, 602, 603, 606, 608, 609, 610, 611, 612, 613, 614, 615, 616, 617,
                            618, 619, 620, 621, 622, 623, 635, 636, 637, 700, 701, 702, 800, 801, 802, 803, 804, 805, 806,
                            807, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108}) {}
    void SetUp() override {
        ReporteAdminTest::SetUp();
        loadSucursales();
        loadUsuarios();
        loadCatalogo();
        loadProductoas();
        loadProductops();
        loadGrupos();
    }
};

std::string dosCifras(size_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The short and the long amount of the column numbered `c`.
std::pair<std::string, std::string> importesDeColumna(size_t c) { return {"1." + dosCifras(c), "77,7" + dosCifras(c) + ".00"}; }

// Both amounts of each column, found in the PDF's words, end at one right edge.
void compruebaImportes(const std::string& pdf, const std::vector<std::pair<std::string, std::string>>& importes,
                       const std::vector<std::string>& titulos) {
    ASSERT_TRUE(prueba::pdfValido(pdf));
    std::vector<prueba::Palabra> palabras;
    for (int p = 1; p <= prueba::paginasPdf(pdf); ++p)
        for (const prueba::Palabra& w : prueba::palabrasPdf(pdf, p)) palabras.push_back(w);
    for (size_t i = 0; i < importes.size(); ++i) {
        const prueba::Palabra corto = prueba::palabra(palabras, importes[i].first);
        const prueba::Palabra largo = prueba::palabra(palabras, importes[i].second);
        EXPECT_NEAR(corto.x1, largo.x1, 0.3) << titulos[i] << ": both amounts end at the column's right edge";
        EXPECT_GT(corto.x0 - largo.x0, 2.0) << titulos[i];
    }
}

TEST_F(ReportesAlineadosTest, EveryReportPrintsItsAmountsRightAligned) {
    for (const Caso& caso : casos()) {
        SCOPED_TRACE(caso.nombre);
        std::unique_ptr<DialogoReporte> dlg(caso.crea());
        // The parameters first, the toolbar below them.
        wxSizer* sizer = dlg->GetSizer();
        ASSERT_GE(sizer->GetItemCount(), 3u);
        EXPECT_NE(dynamic_cast<wxStaticBoxSizer*>(sizer->GetItem(size_t{0})->GetSizer()), nullptr);
        EXPECT_NE(dynamic_cast<wxToolBar*>(sizer->GetItem(size_t{1})->GetWindow()), nullptr);
        // Two rows: a short and a long amount in each amount column (numbered by the column, so each
        // is found again), nothing in the other columns.
        std::vector<std::pair<std::string, std::string>> importes;   // per amount column: short, long
        std::vector<std::string> titulos;
        ReportRow corta, larga;
        size_t c = 0;
        for (const DialogoReporte::Columna& col : dlg->columnasDeclaradas()) {
            if (!col.conDatos) continue;
            const std::string titulo = col.tituloPdf.utf8_string();
            const bool importe = !titulo.empty() && col.enPdf && !caso.salvo.count(titulo) &&
                                 (col.formato == Formato::Dinero || caso.tambien.count(titulo));
            if (importe) {
                importes.push_back(importesDeColumna(c));
                titulos.push_back(titulo);
            }
            corta.push_back(TextoReporte(importe ? importes.back().first : std::string()));
            larga.push_back(TextoReporte(importe ? importes.back().second : std::string()));
            ++c;
        }
        ASSERT_FALSE(importes.empty()) << "a report of amounts";
        dlg->grid->Mostrar({corta, larga, corta});
        abiertos.clear();
        wxCommandEvent ev;
        dlg->OnPDF(ev);
        ASSERT_EQ(abiertos.size(), 1u) << "the PDF is written and opened";
        compruebaImportes(abiertos.back(), importes, titulos);
    }
}

TEST_F(ReportesAlineadosTest, EveryOtherPrintoutPrintsItsAmountsRightAligned) {
    for (const Impreso& impreso : impresos()) {
        SCOPED_TRACE(impreso.nombre);
        // The same two rows: a short and a long amount in each amount column, nothing elsewhere.
        std::vector<std::pair<std::string, std::string>> importes;
        std::vector<std::string> titulos;
        ReportRow corta(impreso.textos, TextoReporte(std::string())), larga = corta;
        for (size_t c : impreso.importes) {
            importes.push_back(importesDeColumna(c));
            titulos.push_back("column " + std::to_string(c));
            corta[c] = TextoReporte(importes.back().first);
            larga[c] = TextoReporte(importes.back().second);
        }
        const std::string pdf = archivo(impreso.pdf);
        std::remove(pdf.c_str());
        impreso.imprime({corta, larga, corta});
        compruebaImportes(pdf, importes, titulos);
    }
}

// What overprints in a PDF, one failure naming the report and each fault.
void compruebaSinEncimados(const std::string& pdf) {
    ASSERT_TRUE(prueba::pdfValido(pdf));
    for (const std::string& f : prueba::encimados(pdf)) ADD_FAILURE() << f;
}

// The report's PDF as its tool makes it (the one file it opens lands in `abiertos`), with
// nothing printed over anything else.
void pdfSinEncimados(DialogoReporte& dlg, std::vector<std::string>& abiertos) {
    abiertos.clear();
    wxCommandEvent ev;
    dlg.OnPDF(ev);
    ASSERT_EQ(abiertos.size(), 1u) << "the PDF is written and opened";
    compruebaSinEncimados(abiertos.back());
}

// A text as long as a column may hold: a client's full name of the longest kind, or an amount of
// hundreds of millions, negative.
const char* const kTextoLargo = "MARIA DE LOS ANGELES GUADALUPE HERNANDEZ DEL CASTILLO Y SANCHEZ";
const char* const kImporteLargo = "-999,999,999.99";

TEST_F(ReportesAlineadosTest, EveryReportPrintsClearOfItselfFromTheDemoData) {
    for (const Caso& caso : todos()) {
        SCOPED_TRACE(caso.nombre);
        std::unique_ptr<DialogoReporte> dlg(caso.crea());
        // The demo's year back to today, the first entry of each list.
        if (dlg->desde) dlg->desde->SetValue(wxDateTime::Today().Subtract(wxDateSpan::Year()));
        for (auto& [id, lista] : dlg->listas)
            if (lista->GetSelection() < 0 && lista->GetCount() > 0) lista->SetSelection(0);
        dlg->FillGrid();
        pdfSinEncimados(*dlg, abiertos);
    }
}

TEST_F(ReportesAlineadosTest, EveryReportPrintsItsLongestTextsClearOfOneAnother) {
    for (const Caso& caso : todos()) {
        SCOPED_TRACE(caso.nombre);
        std::unique_ptr<DialogoReporte> dlg(caso.crea());
        ReportRow larga;
        for (const DialogoReporte::Columna& col : dlg->columnasDeclaradas())
            if (col.conDatos) larga.push_back(TextoReporte(col.formato == Formato::Dinero ? kImporteLargo : kTextoLargo));
        dlg->grid->Mostrar({larga, larga});
        pdfSinEncimados(*dlg, abiertos);
    }
}

TEST_F(ReportesAlineadosTest, EveryOtherPrintoutPrintsItsLongestTextsClearOfOneAnother) {
    for (const Impreso& impreso : impresos()) {
        SCOPED_TRACE(impreso.nombre);
        ReportRow larga(impreso.textos, TextoReporte(kTextoLargo));
        for (size_t c : impreso.importes) larga[c] = TextoReporte(kImporteLargo);
        const std::string pdf = archivo(impreso.pdf);
        std::remove(pdf.c_str());
        impreso.imprime({larga, larga});
        compruebaSinEncimados(pdf);
    }
}

// The voucher prints the lines it reads from the server: one of today whose debits and credits
// differ in length, printed from the voucher list.
TEST_F(ReportesAlineadosTest, TheVoucherPrintsItsDebitsAndCreditsRightAligned) {
    const std::string concepto = "PRUEBA ALINEACION " + std::to_string(getpid());
    const auto borra = [&] {
        prueba::admin("DELETE FROM centro.movipoliza WHERE poliza IN (SELECT id FROM centro.poliza WHERE concepto = " +
                      prueba::lit(concepto) + "); DELETE FROM centro.poliza WHERE concepto = " + prueba::lit(concepto));
    };
    const std::string id = prueba::admin(
        "SET search_path = public, centro; SELECT fregistrapoliza(1, current_date, 'D', " + prueba::lit(concepto) + ", " +
        prueba::lit(op->serie) +
        ", ARRAY[ROW('1101-01', 1.04, 0, '', 'A'), ROW('1101-01', 77704, 0, '', 'B'), ROW('1101-01', 1.01, 0, '', 'C'), "
        "ROW('3101', 0, 1.05, '', 'D'), ROW('3101', 0, 77705, '', 'E')]::tpartidapoliza[])");
    {
        dlgPolizas lista(nullptr);
        const int fila = prueba::filaCon(lista.grid, 0, id);
        EXPECT_GE(fila, 0) << "the voucher in the list";
        if (fila >= 0) {
            imprimePoliza(&lista, lista.grid, fila, VariantePoliza::Lista);
            compruebaImportes(archivo("poliza.pdf"), {importesDeColumna(4), importesDeColumna(5)}, {"Debe", "Haber"});
            compruebaSinEncimados(archivo("poliza.pdf"));
        }
    }
    gMapMoviPoliza.clear();
    borra();
}

// The year takes at most five characters and a period three, wherever a report asks for them.
TEST_F(ReportesAlineadosTest, YearAndPeriodFieldsTakeFiveAndThreeCharacters) {
    dlgBalanzaGrid balanza(nullptr);
    dlgRLibrodeMayor mayor(nullptr);
    // Typed one character at a time: those beyond the limit are refused.
    for (wxTextCtrl* campo : {balanza.ejercicio, balanza.periodo, mayor.ejercicio, mayor.periodo, mayor.periodoFinal}) {
        ASSERT_NE(campo, nullptr);
        campo->Clear();
        for (const char* cifra : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}) campo->WriteText(cifra);
    }
    EXPECT_EQ(balanza.ejercicio->GetValue(), "12345");
    EXPECT_EQ(balanza.periodo->GetValue(), "123");
    EXPECT_EQ(mayor.ejercicio->GetValue(), "12345");
    EXPECT_EQ(mayor.periodo->GetValue(), "123");
    EXPECT_EQ(mayor.periodoFinal->GetValue(), "123");
}

}  // namespace
