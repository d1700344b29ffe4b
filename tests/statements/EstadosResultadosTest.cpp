// The income statements by fiscal year and by branch, the entity statement and the figures
// validation against the demo branch's books: the statements sent, thirteen blocks or one per
// branch spread over the columns without writing past the grid, the branch chosen by its
// ISO-8859-1 name, a refused call's text under "Error", and the exports (PDF through qpdf and
// pdftotext, CSV read back).
#include <wx/checkbox.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "../admin/PruebaAdmin.h"
#include "../admin/ReportesAdminPrueba.h"
#include "BloquesColumnas.h"
#include "Caches.h"
#include "SegundaConexion.h"
#include "dlgEdoResultadosEj.h"
#include "dlgEdoResultadosSuc.h"
#include "dlgREstadoEntidad.h"
#include "dlgRValidacionCifras.h"

namespace {

std::string enCentro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

// A refusal under "Error" that may come or not: its text is kept for the case to judge.
class EstadosResultadosTest : public prueba::ReporteAdminTest {
protected:
    EstadosResultadosTest() : ReporteAdminTest({606, 616, 617, 636}) {}
    void SetUp() override {
        ReporteAdminTest::SetUp();
        loadSucursales();
        enviadas.clear();
    }
    void TearDown() override {
        gMapSucursales.erase(kIdAcentuada);
        ReporteAdminTest::TearDown();
    }
    // Chooses an entry of the branch selector as the user does: the selection, then its event.
    static void eligeSucursal(DialogoReporte& dlg, const wxString& nombre) {
        const int n = dlg.sucursal->FindString(nombre);
        ASSERT_NE(n, wxNOT_FOUND) << nombre.utf8_string();
        dlg.sucursal->SetSelection(n);
        wxCommandEvent ev(wxEVT_COMBOBOX, dlg.sucursal->GetId());
        ev.SetEventObject(dlg.sucursal);
        dlg.sucursal->GetEventHandler()->ProcessEvent(ev);
    }
    // A cached branch with an accented name that the server's branch table does not hold (before
    // the dialog is built, so that its selector offers it): the server refuses it.
    static void sucursalAcentuada() {
        Sucursal s;
        s.id = kIdAcentuada;
        s.nombre = l1(kAcentuada);
        gMapSucursales[kIdAcentuada] = s;
    }
    // The demo's year whose January is open and holds vouchers.
    static const std::string& anio() { return prueba::anioDemo(); }
    static constexpr int kIdAcentuada = 9877;
    static constexpr const char* kAcentuada = "PEÑA ÁLAMO";
};

// The thirteen blocks of the statement by fiscal year over the grid's fourteen columns.
TEST(RepartirBloques, ThirteenBlocksNeverReachPastTheCloseColumn) {
    const struct {
        int filas;
        size_t filasRejilla;
    } casos[] = {{26, 2}, {27, 2}, {12, 0}, {0, 0}};
    for (const auto& c : casos) {
        ReportRowArray filas;
        for (int i = 0; i < c.filas; ++i) filas.push_back({TextoReporte("L" + std::to_string(i)), TextoReporte(std::to_string(i))});
        const ReportRowArray rejilla = RepartirBloques(filas, 13);
        ASSERT_EQ(rejilla.size(), c.filasRejilla) << c.filas << " rows";
        for (size_t r = 0; r < rejilla.size(); ++r) {
            ASSERT_EQ(rejilla[r].size(), 14u) << c.filas << " rows";
            EXPECT_EQ(rejilla[r][0].utf8(), "L" + std::to_string(r)) << "the labels come from the first block";
            EXPECT_EQ(rejilla[r][1].utf8(), std::to_string(r)) << "ENERO";
            EXPECT_EQ(rejilla[r][13].utf8(), std::to_string(24 + r)) << "CIERRE, the thirteenth block";
        }
    }
}

TEST_F(EstadosResultadosTest, TheStatementByYearSpreadsItsThirteenBlocksAndExportsThem) {
    // Tests running beside this one post vouchers to the open year: the demo branch's vouchers
    // are held still (a share lock, which lets every read through) from the fill to the checks.
    prueba::SegundaConexion quieto(prueba::SegundaConexion::comoAdministrador());
    // A commit beside it may hold one table and want the other. The lock is waited for less than
    // the server waits before looking for deadlocks, so such a commit only waits: this side gives
    // up, lets go of what it took, and asks again.
    PQclear(PQexec(quieto.get(), "SET lock_timeout = '200ms'"));
    bool detenidas = false;
    for (int intento = 0; intento < 100 && !detenidas; ++intento) {
        PGresult* candado = PQexec(quieto.get(), "BEGIN; LOCK TABLE centro.poliza, centro.movipoliza IN SHARE MODE");
        detenidas = PQresultStatus(candado) == PGRES_COMMAND_OK;
        PQclear(candado);
        if (!detenidas) PQclear(PQexec(quieto.get(), "ROLLBACK"));
    }
    ASSERT_TRUE(detenidas) << PQerrorMessage(quieto.get());
    dlgEdoResultadosEj dlg(nullptr);
    dlg.ejercicio->ChangeValue(anio());
    dlg.FillGrid();
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from redoresultados_ej(1," + anio() + ",0);"});
    const int lineas = std::stoi(enCentro("SELECT count(*) FROM estadolinea WHERE estado = 'RESULTADOS'"));
    ASSERT_EQ(dlg.grid->GetNumberRows(), lineas);
    ASSERT_EQ(dlg.grid->GetNumberCols(), 14);
    const std::string sql = "SELECT importe FROM redoresultados_ej(1, " + anio() + ", 0) WITH ORDINALITY x(e, importe, n) WHERE n = ";
    EXPECT_EQ(dlg.grid->GetCellValue(0, 0), wxString::FromUTF8(enCentro("SELECT etiqueta FROM redoresultados_ej(1, " + anio() + ", 0) LIMIT 1")));
    EXPECT_EQ(dlg.grid->GetCellValue(0, 1).utf8_string(), formatMoney(std::stod(enCentro(sql + "1"))));
    EXPECT_EQ(dlg.grid->GetCellValue(lineas - 1, 13).utf8_string(),
              formatMoney(std::stod(enCentro(sql + std::to_string(13 * lineas)))))
        << "the year's close: the last line of the thirteenth block";

    // All branches, in thousands.
    eligeSucursal(dlg, "<CONSOLIDADO>");
    dlg.casillas[dlgEdoResultadosEj::kIdMiles]->SetValue(true);
    enviadas.clear();
    dlg.FillGrid();
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from redoresultados_ej(0," + anio() + ",1);"});

    prueba::herramienta(dlg, dlgEdoResultadosEj::kIdPdf);
    prueba::herramienta(dlg, dlgEdoResultadosEj::kIdCsv);
    ASSERT_TRUE(prueba::pdfValido(archivo("edoresultados_ej.pdf")));
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("edoresultados_ej.pdf")), "ESTADO DE RESULTADOS x EJERCICIO " + anio()));
    const auto csv = prueba::lineasCrLf(prueba::leerArchivo(archivo("edoresultados_ej.csv")));
    ASSERT_EQ(csv.size(), static_cast<size_t>(lineas) + 1);
    EXPECT_EQ(csv[0], " |ENERO|FEBRERO|MARZO|ABRIL|MAYO|JUNIO|JULIO|AGOSTO|SEPTIEMBRE|OCTUBRE|NOVIEMBRE|DICIEMBRE|CIERRE");
}

TEST_F(EstadosResultadosTest, TheStatementByBranchHasTheColumnsOfItsOpeningAndExportsThem) {
    // Other tests add and remove branches meanwhile, and the server reads the active ones at each
    // fill: the case is run again until the branches the dialog opened with are those of its fill.
    for (int intento = 0; intento < 5; ++intento) {
        const std::string antes = prueba::sucursalesActivas();
        const int activas = std::stoi(enCentro("SELECT count(*) FROM ssucursal(NULL::integer) WHERE estatus = 1"));
        const std::string primera = enCentro("SELECT nombre FROM ssucursal(NULL::integer) WHERE estatus = 1 LIMIT 1");
        dlgEdoResultadosSuc dlg(nullptr);
        dlg.ejercicio->ChangeValue(anio());
        dlg.periodo->ChangeValue("1");
        enviadas.clear();
        // A branch added or removed during the fill may make the server refuse it (a branch whose
        // schema is not there yet): that refusal is shown and the case is run again; a refusal
        // while the branches stood still is a failure.
        wxString rechazo;
        wxTEST_DIALOG(dlg.FillGrid(), prueba::RechazoPosible(rechazo).Optional());
        if (prueba::sucursalesActivas() != antes) continue;
        ASSERT_TRUE(rechazo.empty()) << rechazo.utf8_string();
        ASSERT_EQ(dlg.grid->GetNumberCols(), activas + 1);
        EXPECT_EQ(dlg.grid->GetColLabelValue(1).utf8_string(), primera);
        EXPECT_EQ(enviadas, std::vector<std::string>{"select * from redoresultados_suc(" + anio() + ",1,0);"});
        const int lineas = std::stoi(enCentro("SELECT count(*) FROM estadolinea WHERE estado = 'RESULTADOS'"));
        EXPECT_EQ(dlg.grid->GetNumberRows(), lineas);

        // The exports head their columns with the names read at opening: no branch query again.
        enviadas.clear();
        prueba::herramienta(dlg, dlgEdoResultadosSuc::kIdPdf);
        prueba::herramienta(dlg, dlgEdoResultadosSuc::kIdCsv);
        EXPECT_TRUE(enviadas.empty()) << enviadas.front();
        ASSERT_TRUE(prueba::pdfValido(archivo("edoresultados_suc.pdf")));
        EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("edoresultados_suc.pdf")),
                                     "ESTADO DE RESULTADOS POR SUCURSAL. EJERCICIO " + anio() + " PERIODO 1"));
        const auto csv = prueba::lineasCrLf(prueba::leerArchivo(archivo("edoresultados_suc.csv")));
        ASSERT_EQ(csv.size(), static_cast<size_t>(lineas) + 1);
        // The heading: an empty field for the labels, then each branch's name followed by "|".
        std::string encabezado = "|";
        for (int c = 1; c <= activas; ++c) encabezado += dlg.grid->GetColLabelValue(c).utf8_string() + "|";
        EXPECT_EQ(csv[0], encabezado);
        EXPECT_EQ(csv[0].rfind("|" + primera + "|", 0), 0u) << csv[0];
        return;
    }
    FAIL() << "las sucursales activas cambiaron durante cada intento";
}

TEST_F(EstadosResultadosTest, TheEntityStatementSendsTheBranchChosenByItsLatin1Name) {
    sucursalAcentuada();
    dlgREstadoEntidad dlg(nullptr);
    dlg.ejercicio->ChangeValue(anio());
    dlg.periodo->ChangeValue("1");
    dlg.FillGrid();
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from restadoentidad(1," + anio() + ",1);"})
        << "the login branch's id before any choice";
    const int n = std::stoi(enCentro("SELECT count(*) FROM restadoentidad(1, " + anio() + ", 1)"));
    ASSERT_EQ(dlg.grid->GetNumberRows(), n);
    EXPECT_EQ(dlg.grid->GetCellValue(0, 4).utf8_string(),
              formatMoney(std::stod(enCentro("SELECT cargosacumulados FROM restadoentidad(1, " + anio() + ", 1) LIMIT 1"))));

    // The accented name is found in ISO-8859-1; the server does not know that branch and says so.
    eligeSucursal(dlg, wxString::FromUTF8(kAcentuada));
    EXPECT_EQ(dlg.sucursalID, kIdAcentuada);
    enviadas.clear();
    wxTEST_DIALOG(dlg.FillGrid(), prueba::ExpectError(wxString::FromUTF8("La sucursal 9877 no existe en el catálogo de sucursales")));
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from restadoentidad(" + std::to_string(kIdAcentuada) + "," + anio() + ",1);"});
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0) << "a refused call empties the grid";

    eligeSucursal(dlg, "<CONSOLIDADO>");
    EXPECT_EQ(dlg.sucursalID, 0);
    eligeSucursal(dlg, "CENTRO");
    EXPECT_EQ(dlg.sucursalID, 1);
    dlg.FillGrid();
    prueba::herramienta(dlg, dlgREstadoEntidad::kIdPdf);
    prueba::herramienta(dlg, dlgREstadoEntidad::kIdCsv);
    ASSERT_TRUE(prueba::pdfValido(archivo("estadoentidad.pdf")));
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("estadoentidad.pdf")), "ESTADO DE LA ENTIDAD DEL EJERCICIO " + anio() + " PERIODO 1"));
    const auto csv = prueba::lineasCrLf(prueba::leerArchivo(archivo("estadoentidad.csv")));
    ASSERT_EQ(csv.size(), static_cast<size_t>(n) + 1);
    EXPECT_EQ(csv[0], "Cuenta|Nombre|Cargos|Abonos|Cargos Acumulados|Abonos Acumulados");
}

TEST_F(EstadosResultadosTest, TheFiguresValidationShowsTheServersTextsAndItsRefusals) {
    sucursalAcentuada();
    dlgRValidacionCifras dlg(nullptr);
    dlg.ejercicio->ChangeValue(anio());
    dlg.periodo->ChangeValue("2");
    dlg.FillGrid();
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from rvalidacioncifras(1," + anio() + ",2);"});
    const int lineas = std::stoi(enCentro("SELECT count(*) FROM estadolinea WHERE estado = 'RESULTADOS'"));
    ASSERT_EQ(dlg.grid->GetNumberRows(), lineas);
    EXPECT_EQ(dlg.grid->GetCellValue(0, 7).utf8_string(),
              enCentro("SELECT presupuesto FROM rvalidacioncifras(1, " + anio() + ", 2) LIMIT 1")) << "the budget as the server sends it";

    eligeSucursal(dlg, wxString::FromUTF8(kAcentuada));
    enviadas.clear();
    wxTEST_DIALOG(dlg.FillGrid(), prueba::ExpectError(wxString::FromUTF8("La sucursal 9877 no existe en el catálogo de sucursales")));
    EXPECT_EQ(enviadas, std::vector<std::string>{"select * from rvalidacioncifras(" + std::to_string(kIdAcentuada) + "," + anio() + ",2);"});

    eligeSucursal(dlg, "CENTRO");
    dlg.periodo->ChangeValue("13");
    wxTEST_DIALOG(dlg.FillGrid(), prueba::ExpectError(wxString::FromUTF8("El periodo 13 no es válido")));
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0);

    dlg.periodo->ChangeValue("2");
    dlg.FillGrid();
    prueba::herramienta(dlg, dlgRValidacionCifras::kIdPdf);
    prueba::herramienta(dlg, dlgRValidacionCifras::kIdCsv);
    ASSERT_TRUE(prueba::pdfValido(archivo("validacioncifras.pdf")));
    EXPECT_TRUE(prueba::contiene(prueba::textoPdf(archivo("validacioncifras.pdf")), "VALIDACION DE CIFRAS DEL EJERCICIO " + anio() + " PERIODO 2"));
    const auto csv = prueba::lineasCrLf(prueba::leerArchivo(archivo("validacioncifras.csv")));
    ASSERT_EQ(csv.size(), static_cast<size_t>(lineas) + 1);
    EXPECT_EQ(csv[0], "Concepto|Periodo 1|Periodo 2|Periodo 3|Periodo 4|Periodo 5|Periodo 6|Presupuesto|Variación");
}

}  // namespace
