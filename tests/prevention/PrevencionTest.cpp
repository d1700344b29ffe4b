// The prevention dialogs against the real server: the branch preset upper-cased and found again,
// a refused report shown under "Error", the layout files byte for byte, the watch-list load line
// by line and the two editors' paths. A month of 2031 of its own is planted for the reports and
// removed afterwards; the tests run alone (they change the shared prevention parameters).
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../admin/PruebaAdmin.h"
#include "../admin/ReportesAdminPrueba.h"
#include "Archivos.h"
#include "Caches.h"
#include "RejillaReporte.h"
#include "dlgAnalisisAlertas.h"
#include "dlgBusqueda.h"
#include "dlgClientePLD.h"
#include "dlgClientePLDGrid.h"
#include "dlgMonitoreoOperaciones.h"
#include "dlgParametrosPrevencion.h"
#include "dlgPersonasExpuestas.h"
#include "dlgROPI.h"
#include "dlgROPR.h"
#include "dlgRRiesgoComun.h"

namespace {

std::string enCentro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

// Clients, contracts and cash deposits of January 2031 (keys "PLDT-…"), written with the
// triggers and references off: only what the prevention reports read.
void planta() {
    enCentro(R"(
      SET session_replication_role = replica;
      INSERT INTO tipocambio VALUES ('2031-01-01', 20) ON CONFLICT (fecha) DO UPDATE SET pesospordolar = 20;
      INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, clave,
                           nombre, paterno, materno)
      VALUES (1, 'PR1', 1, 1, 1, 1, 1, 'PLDT-1', 'ÑANDÚ', 'PEÑA', 'LÓPEZ'), (1, 'PR1', 1, 1, 1, 1, 1, 'PLDT-2', 'LUIS', 'RELEVANTE', '');
      INSERT INTO listapld (lista, nombre, paterno, materno) VALUES (1, 'NANDU', 'PENA', 'LOPEZ') ON CONFLICT DO NOTHING;
      INSERT INTO contrato (sucursalid, promotor, producto, clienteid, nocontrato, fecha, vencimiento, ultimopagointeres, estatus)
      SELECT 1, 'PR1', (SELECT min(clave) FROM productop), id, 880000 + id, '2031-01-01', '2031-12-31', '2031-01-01', 1
        FROM cliente WHERE clave LIKE 'PLDT-%';
      INSERT INTO foliocaja (folio, sucursal, serie, fecha, estatus)
      SELECT 8800000 + c.id, 1, 'CJ1', '2031-01-10', 1 FROM cliente c WHERE c.clave LIKE 'PLDT-%';
      INSERT INTO movimiento (folio, serie, fecha, tipo, clienteid, contratoid, producto, cuenta, deposito, efectivo, saldo)
      SELECT 8800000 + k.id, 'CJ1', '2031-01-10', 'DE', k.id, c.contratoid, c.producto, '2101',
             CASE k.clave WHEN 'PLDT-1' THEN 150.5 ELSE 400000 END, CASE k.clave WHEN 'PLDT-1' THEN 150.5 ELSE 400000 END, 0
        FROM cliente k JOIN contrato c ON c.clienteid = k.id WHERE k.clave LIKE 'PLDT-%';
      SET session_replication_role = DEFAULT)");
}

void quita() {
    enCentro(R"(
      SET session_replication_role = replica;
      DELETE FROM movimiento WHERE clienteid IN (SELECT id FROM cliente WHERE clave LIKE 'PLDT-%');
      DELETE FROM foliocaja WHERE folio >= 8800000 AND folio < 8900000;
      DELETE FROM contrato WHERE clienteid IN (SELECT id FROM cliente WHERE clave LIKE 'PLDT-%');
      DELETE FROM clientepld WHERE cliente IN (SELECT id FROM cliente WHERE clave LIKE 'PLDT-%');
      DELETE FROM cliente WHERE clave LIKE 'PLDT-%';
      DELETE FROM listapld WHERE paterno IN ('PENA', 'O''BRIEN', 'CARGADA', 'RECHAZADA', 'Tres');
      DELETE FROM tipocambio WHERE fecha >= '2031-01-01';
      SET session_replication_role = DEFAULT)");
}

class PrevencionTest : public prueba::ReporteAdminTest {
protected:
    PrevencionTest() : ReporteAdminTest({1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 200}) {}
    void SetUp() override {
        ReporteAdminTest::SetUp();
        quita();
        planta();
        for (void (*cargar)() : {loadSucursales, loadNivelesRiesgo, loadParametrosPLD}) cargar();
        enviadas.clear();
    }
    void TearDown() override {
        quita();
        ReporteAdminTest::TearDown();
    }
    std::string ultima(const std::string& funcion) const {
        for (auto it = enviadas.rbegin(); it != enviadas.rend(); ++it)
            if (it->find(funcion) != std::string::npos) return *it;
        return "";
    }
    static void enero(DialogoReporte& dlg) {
        dlg.desde->SetValue(wxDateTime(1, wxDateTime::Jan, 2031));
        dlg.hasta->SetValue(wxDateTime(31, wxDateTime::Jan, 2031));
    }
};

// The login branch's name with lower-case letters: every prevention report shows it upper-cased
// and still sends that branch, not 0 (a consolidated report under a branch's name).
TEST_F(PrevencionTest, UpperCasedPresetFindsTheLoginBranch) {
    gNombreSucursal = "Centro";
    struct Caso {
        const char* funcion;
        std::function<std::unique_ptr<DialogoReporte>()> crea;
        int actualizar;
    };
    const std::vector<Caso> casos = {
        {"sanalisisalertas", [] { return std::make_unique<dlgAnalisisAlertas>(nullptr); }, dlgAnalisisAlertas::kIdActualizar},
        {"smonitoreooperaciones", [] { return std::make_unique<dlgMonitoreoOperaciones>(nullptr); },
         dlgMonitoreoOperaciones::kIdActualizar},
        {"rriesgocomun", [] { return std::make_unique<dlgRRiesgoComun>(nullptr); }, dlgRRiesgoComun::kIdActualizar},
        {"ropi", [] { return std::make_unique<dlgROPI>(nullptr); }, ReporteOperaciones::kIdActualizar},
        {"ropp", [] { return std::make_unique<dlgROPP>(nullptr); }, ReporteOperaciones::kIdActualizar},
        {"ropr", [] { return std::make_unique<dlgROPR>(nullptr); }, ReporteOperaciones::kIdActualizar},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.funcion);
        auto dlg = c.crea();
        EXPECT_EQ(dlg->sucursal->GetValue(), "CENTRO");
        enero(*dlg);
        prueba::herramienta(*dlg, c.actualizar);
        const std::string resto = std::string(c.funcion) == "ropr" ? ",10000.000000);" : ");";
        EXPECT_EQ(ultima(std::string(c.funcion) + "("),
                  std::string("select * from ") + c.funcion + "(1,'2031-01-01', '2031-01-31'" + resto);
        prueba::eligeTexto(dlg->sucursal, "<CONSOLIDADO>");
        prueba::herramienta(*dlg, c.actualizar);
        EXPECT_TRUE(prueba::contiene(ultima(std::string(c.funcion) + "("), "(0,'2031-01-01'")) << "consolidated";
    }
}

// A deposit dated before the first exchange rate: the report says so instead of showing nothing.
TEST_F(PrevencionTest, MissingRateIsShownUnderErrorNotAsAnEmptyReport) {
    enCentro("UPDATE movimiento SET fecha = '1990-01-10' WHERE clienteid = (SELECT id FROM cliente WHERE clave = 'PLDT-1')");
    dlgROPI dlg(nullptr);
    dlg.desde->SetValue(wxDateTime(1, wxDateTime::Jan, 1990));
    dlg.hasta->SetValue(wxDateTime(31, wxDateTime::Jan, 2031));
    wxTEST_DIALOG(prueba::herramienta(dlg, ReporteOperaciones::kIdActualizar),
                  prueba::error(wxString::FromUTF8("No hay tipo de cambio del dólar al 10/01/1990")));
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0);
}

// The three layout files: nothing before a refresh, then the server's values joined by ";",
// CR LF after every line, UTF-8 without a byte-order mark ("Ñ" as C3 91).
TEST_F(PrevencionTest, LayoutFilesCarryTheServersValuesByteForByte) {
    struct Caso {
        const char* funcion;
        std::function<std::unique_ptr<DialogoReporte>()> crea;
        int campos;
    };
    const std::vector<Caso> casos = {
        {"ropi", [] { return std::make_unique<dlgROPI>(nullptr); }, 41},
        {"ropp", [] { return std::make_unique<dlgROPP>(nullptr); }, 41},
        {"ropr", [] { return std::make_unique<dlgROPR>(nullptr); }, 32},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.funcion);
        const std::string archivo = this->archivo(std::string(c.funcion) + ".003");
        auto dlg = c.crea();
        // Written, not opened, and the officer is told where.
        const auto guardado = [&] {
            return prueba::ExpectMensaje(wxString::Format(L"Se guardó %s.003 en %s", c.funcion, wxGetCwd()),
                                         L"Información", wxICON_INFORMATION);
        };
        wxTEST_DIALOG(prueba::herramienta(*dlg, ReporteOperaciones::kIdLayout), guardado());
        EXPECT_EQ(prueba::leerArchivo(archivo), "") << "before any refresh: 0 bytes";
        enero(*dlg);
        prueba::herramienta(*dlg, ReporteOperaciones::kIdActualizar);
        wxTEST_DIALOG(prueba::herramienta(*dlg, ReporteOperaciones::kIdLayout), guardado());
        const std::string argumentos = std::string("(1, '2031-01-01', '2031-01-31'") +
                                       (std::string(c.funcion) == "ropr" ? ", 10000)" : ")");
        const std::string esperado = enCentro("SELECT coalesce(string_agg(array_to_string(ARRAY(SELECT value FROM "
                                              "json_each_text(row_to_json(r))), ';') || E'\\r\\n', '' ORDER BY r.folio), '') "
                                              "FROM " + std::string(c.funcion) + argumentos + " r");
        EXPECT_EQ(prueba::leerArchivo(archivo), esperado);
        for (const std::string& linea : prueba::lineasCrLf(prueba::leerArchivo(archivo)))
            EXPECT_EQ(std::count(linea.begin(), linea.end(), ';'), c.campos - 1) << linea;
        if (std::string(c.funcion) != "ropp") {
            EXPECT_NE(esperado, "") << "the planted month meets the rule";
        }
    }
    EXPECT_TRUE(prueba::contiene(prueba::leerArchivo(archivo("ropi.003")), "\xC3\x91" "AND\xC3\x9A;PE\xC3\x91" "A;L\xC3\x93PEZ;"));
    EXPECT_TRUE(abiertos.empty()) << "a layout file is not opened";
}

// What the layout writer refuses: a value with the separator or a line end would change its
// line's number of fields; the message names the row, and no file is left: not even the one a
// previous report wrote, which could be sent in its place.
TEST_F(PrevencionTest, LayoutLineWithAnotherFieldCountIsRefusedNamingTheRow) {
    struct Caso {
        ReportRowArray filas;
        std::string mensaje;
    };
    const std::vector<Caso> casos = {
        {{{"1", "A"}, {"2", "B;C"}}, "La fila 2 del archivo " + archivo("x.003") + " tiene 3 campos en lugar de 2"},
        {{{"1", "A\r\nB"}}, "La fila 1 del archivo " + archivo("x.003") + " parte su línea en dos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        escribirLayout(archivo("x.003"), {{"MES", "ANTERIOR"}}, 2);
        ASSERT_TRUE(wxFileExists(archivo("x.003")));
        try {
            escribirLayout(archivo("x.003"), c.filas, 2);
            ADD_FAILURE() << "written";
        } catch (const ErrorZafre& e) {
            EXPECT_TRUE(prueba::contiene(fromLatin1(e.what()).utf8_string(), c.mensaje)) << e.what();
        }
        EXPECT_FALSE(wxFileExists(archivo("x.003")));
    }
}

// Monitoring: the store keeps key, name, type and amount; the id stays out of the exports.
TEST_F(PrevencionTest, MonitoringExportsKeyNameTypeAndAmount) {
    dlgMonitoreoOperaciones dlg(nullptr);
    enero(dlg);
    prueba::herramienta(dlg, dlgMonitoreoOperaciones::kIdActualizar);
    prueba::herramienta(dlg, dlgMonitoreoOperaciones::kIdCsv);
    EXPECT_EQ(prueba::leerArchivo(archivo("rmonitoreo.csv")),
              "CLAVE|NOMBRE|TIPO OPERACION|MONTO\r\nPLDT-1|\xC3\x91" "AND\xC3\x9A PE\xC3\x91" "A L\xC3\x93PEZ|DEPOSITO|150.50\r\n");
}

// The list load: a name with a quote and a good line both land, a list numbered other than 1 or 2
// lands as read and shows as PEP, a line whose list is no number or that lacks fields is refused
// (and counted) without being sent, a line the server refuses does not spoil the next one; the same
// whether the file's lines end in CR LF, LF or CR alone.
TEST_F(PrevencionTest, ListLoadCommitsEachLineAndCountsTheRefusedOnes) {
    for (const char* fin : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(fin));
        quita();
        planta();
        const std::string ruta = archivo("lista.csv");
        std::ofstream(ruta, std::ios::binary) << "PATRICK|O'BRIEN|||||1" << fin
                                                 << "NANDU|PENA|LOPEZ||||1" << fin  // already on list 1
                                                 << "ANA|RECHAZADA||||X|Y" << fin
                                                 << "MARIA|CARGADA|GOMEZ|MAGM800101AB1|MARY||2|extra" << fin << fin
                                                 << "SOLO|SEIS|CAMPOS|||" << fin
                                                 << "Fidel|Tres|Prueba|||EL TRES|7" << fin;
        dlgPersonasExpuestas dlg(nullptr);
        const auto carga = dlg.CargaArchivo(ruta);
        EXPECT_EQ(carga.cargados, 3);
        EXPECT_EQ(carga.rechazados, 3);
        EXPECT_EQ(enCentro("SELECT string_agg(nombre || ' ' || paterno || ' ' || lista, ',' ORDER BY paterno) FROM listapld "
                           "WHERE paterno IN ('O''BRIEN', 'CARGADA', 'RECHAZADA', 'Tres')"),
                  "MARIA CARGADA 2,PATRICK O'BRIEN 1,Fidel Tres 7");
        EXPECT_EQ(enCentro("SELECT tipolista || ' ' || alias2 FROM spersonasexpuestas() WHERE paterno = 'Tres'"), "PEP EL TRES");
        EXPECT_EQ(enCentro("SELECT count(*) FROM pg_stat_activity WHERE state = 'idle in transaction (aborted)'"), "0");
        dlg.FillGrid();
        EXPECT_GT(dlg.grid->GetNumberRows(), 0) << "the connection still answers";
    }
}

// The parameters editor: with nothing cached the record is new and F10 inserts it.
TEST_F(PrevencionTest, ParametersEditorInsertsWhenNothingIsCached) {
    gMapParametrosPLD.clear();
    gNumParametrosPLD = 0;
    dlgParametrosPrevencion dlg(nullptr);
    dlg.claveOrgano->ChangeValue("org-prueba");
    dlg.montoUSD->ChangeValue("2,500.00");
    wxTEST_DIALOG(prueba::tecla(dlg, dlgParametrosPrevencion::kIdGuardar), prueba::registrar(), prueba::exito());
    EXPECT_TRUE(prueba::contiene(ultima("parametropld"), "select * from iparametropld( 'ORG-PRUEBA'"));
    ASSERT_EQ(gNumParametrosPLD, 1);
    EXPECT_EQ(gMapParametrosPLD.begin()->second.claveOrgano, "ORG-PRUEBA");
    EXPECT_EQ(enCentro("SELECT montousd FROM parametropld WHERE claveorgano = 'ORG-PRUEBA'"), "2500.00");
    enCentro("DELETE FROM parametropld WHERE claveorgano = 'ORG-PRUEBA'");
}

// The parameters editor over the cached record: nothing changed, nothing asked; an empty key
// refused before the question.
TEST_F(PrevencionTest, ParametersEditorUpdatesTheFirstRecordOnlyWhenChanged) {
    dlgParametrosPrevencion dlg(nullptr);
    ASSERT_FALSE(dlg.parametro.isNew);
    prueba::tecla(dlg, dlgParametrosPrevencion::kIdGuardar);
    EXPECT_EQ(ultima("parametropld("), "") << "nothing changed: nothing sent";
    const wxString clave = dlg.claveOrgano->GetValue();
    dlg.claveOrgano->ChangeValue("");
    wxTEST_DIALOG(prueba::tecla(dlg, dlgParametrosPrevencion::kIdGuardar),
                  prueba::error("No ha especificado la clave del organismo"));
    dlg.claveOrgano->ChangeValue(clave);
    wxTEST_DIALOG(prueba::tecla(dlg, dlgParametrosPrevencion::kIdGuardar), prueba::registrar(), prueba::exito());
    EXPECT_TRUE(prueba::contiene(ultima("parametropld("), "select * from uparametropld("));
}

// The risk-level editor: a key no client has clears the client chosen before, so the save asks
// for one; a found key and a level register the entry.
TEST_F(PrevencionTest, RiskLevelEditorForgetsTheClientOfAKeyNotFound) {
    dlgClientePLD dlg(nullptr, -1);
    dlg.clave->ChangeValue("pldt-2");
    prueba::tecla(dlg, dlgClientePLD::kIdBuscar);
    EXPECT_EQ(dlg.nombre->GetValue(), "RELEVANTE LUIS");
    EXPECT_GT(dlg.clienteElegido, 0);
    dlg.clave->ChangeValue("NO-EXISTE");
    prueba::tecla(dlg, dlgClientePLD::kIdBuscar);
    EXPECT_EQ(dlg.nombre->GetValue(), "NO ENCONTRADO");
    prueba::eligeTexto(dlg.nivel, "ALTO");
    wxTEST_DIALOG(prueba::tecla(dlg, dlgClientePLD::kIdGuardar), prueba::error("No ha especificado la clave"));
    dlg.clave->ChangeValue("PLDT-2");
    prueba::tecla(dlg, dlgClientePLD::kIdBuscar);
    wxTEST_DIALOG(prueba::tecla(dlg, dlgClientePLD::kIdGuardar), prueba::registrar(), prueba::exito());
    EXPECT_EQ(enCentro("SELECT n.descripcion FROM clientepld p JOIN cliente k ON k.id = p.cliente "
                       "JOIN nivelriesgo n ON n.id = p.nivelriesgo WHERE k.clave = 'PLDT-2'"),
              "ALTO");
}

// The risk-level list: the search's key narrows it, a refresh shows every entry again with no row
// left over from the narrower fill.
TEST_F(PrevencionTest, RiskLevelListReplacesItsRowsOnEveryFill) {
    enCentro("INSERT INTO clientepld (cliente, nivelriesgo) SELECT id, 3 FROM cliente WHERE clave LIKE 'PLDT-%'");
    dlgClientePLDGrid dlg(nullptr);
    const int todas = dlg.grid->GetNumberRows();
    EXPECT_EQ(std::to_string(todas), enCentro("SELECT count(*) FROM clientepld"));
    gClaveCliente = "PLDT-1";
    dlg.LlenaGridPorClave();
    ASSERT_EQ(dlg.grid->GetNumberRows(), 1);
    EXPECT_EQ(dlg.grid->GetCellValue(0, 1), "PLDT-1");
    EXPECT_EQ(dlg.grid->GetCellValue(0, 3), "ALTO");
    dlg.LlenaGrid();
    EXPECT_EQ(dlg.grid->GetNumberRows(), todas);
}

}  // namespace

namespace {

// F1 of each prevention dialog opens its page of the help book.
TEST_F(PrevencionTest, F1OpensEachDialogsPage) {
    prueba::LibroAyuda libro;
    ASSERT_TRUE(libro.abierto);
    struct Caso {
        std::function<std::unique_ptr<wxDialog>()> crea;
        int ayuda;
        const char* pagina;
    };
    const std::vector<Caso> casos = {
        {[] { return std::make_unique<dlgParametrosPrevencion>(nullptr); }, dlgParametrosPrevencion::kIdAyuda, "Sucursales"},
        {[] { return std::make_unique<dlgClientePLDGrid>(nullptr); }, dlgClientePLDGrid::kIdAyuda, "Expedientes de clientes"},
        {[] { return std::make_unique<dlgClientePLD>(nullptr, -1); }, dlgClientePLD::kIdAyuda, "Nivel de riesgo del cliente"},
        {[] { return std::make_unique<dlgROPR>(nullptr); }, ReporteOperaciones::kIdAyuda, "Altas, Bajas, Re-Ingresos"},
        {[] { return std::make_unique<dlgPersonasExpuestas>(nullptr); }, dlgPersonasExpuestas::kIdAyuda,
         "Altas, Bajas, Re-Ingresos"},
    };
    for (const Caso& c : casos) {
        auto dlg = c.crea();
        SCOPED_TRACE(dlg->GetTitle().utf8_string());
        prueba::tecla(*dlg, c.ayuda);
        EXPECT_EQ(libro.pagina(), wxString::FromUTF8(c.pagina));
    }
}

}  // namespace

namespace {

// The operation reports' PDF prints its 41 (or 32) columns in bands of 13, each a table of its own
// on a new page, every column inside the landscape Letter page, every text legible.
TEST_F(PrevencionTest, OperationReportPdfPrintsItsColumnsInBandsThatFitThePage) {
    struct Caso {
        std::function<std::unique_ptr<DialogoReporte>()> crea;
        const char* archivo;
        int bandas;
        const char* ultima;   // the last column's title, on the last band's page
    };
    const std::vector<Caso> casos = {
        {[] { return std::make_unique<dlgROPI>(nullptr); }, "ropi.pdf", 4, "RAZON"},
        {[] { return std::make_unique<dlgROPR>(nullptr); }, "ropr.pdf", 3, "CURP"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        auto dlg = c.crea();
        enero(*dlg);
        prueba::herramienta(*dlg, ReporteOperaciones::kIdActualizar);
        ASSERT_EQ(dlg->grid->GetNumberRows(), 1);
        prueba::herramienta(*dlg, ReporteOperaciones::kIdPdf);
        const std::string pdf = archivo(c.archivo);
        ASSERT_TRUE(prueba::pdfValido(pdf));
        EXPECT_EQ(prueba::paginasPdf(pdf), c.bandas);
        const std::string segunda = prueba::textoPdf(pdf, 2);
        EXPECT_FALSE(prueba::contiene(segunda, "ORGANO")) << "the first band's columns stay on its page";
        EXPECT_TRUE(prueba::contiene(segunda, "NACIONALIDAD")) << segunda;
        for (int p = 1; p <= c.bandas; ++p)
            for (const prueba::Palabra& w : prueba::palabrasPdf(pdf, p)) EXPECT_LE(w.x1, 279.4) << w.texto << " p. " << p;
        // Legible: no text under the landscape table's Arial 7, over another or off the page, and
        // every cell printed whole.
        for (const std::string& f : prueba::ilegible(pdf, 7)) ADD_FAILURE() << f;
        for (const std::string& f : prueba::faltantes(pdf, prueba::textosDe(dlg->grid->Filas())))
            ADD_FAILURE() << "not printed whole: " << f;
        EXPECT_TRUE(prueba::contiene(prueba::textoPdf(pdf, c.bandas), c.ultima));
    }
}

}  // namespace
