// The access log of a user against the real server: the log rows each login writes and rows of
// other moments, shown for the chosen dates, exported as PDF and CSV; a refused or failed query
// leaves an empty grid and nothing on the screen.
#include <wx/datectrl.h>
#include <wx/filefn.h>

#include <string>
#include <vector>

#include "PruebaAdmin.h"
#include "RejillaReporte.h"
#include "ReportesAdminPrueba.h"
#include "dlgLogAccesoGrid.h"
#include "dlgUsuarioGrid.h"

namespace {

using Filas = std::vector<std::vector<std::string>>;

// Each test works with two users: op, whose log is shown, and otro, whose rows must stay out of
// it. The log of both is cleared around every test, so exact row counts can be expected.
class LogAccesoTest : public prueba::ReporteAdminTest {
protected:
    LogAccesoTest() : ReporteAdminTest({102}) {}

    // The log is cleared before the base prepares the test, so rows left by an interrupted run
    // cannot be counted. This relies on op and otro being ready once the fixture is constructed.
    void SetUp() override {
        borrarLog();
        ReporteAdminTest::SetUp();
    }
    // The reverse order of SetUp: deleting last also takes any row written while the base
    // finishes.
    void TearDown() override {
        ReporteAdminTest::TearDown();
        borrarLog();
    }
    // Limited to the two series, so the log of other users on the server is untouched.
    void borrarLog() { prueba::admin("DELETE FROM public.logacceso WHERE serie IN ('" + op->serie + "', '" + otro.serie + "')"); }

    // A log row of a user at a moment of the server's local time.
    void acceso(const prueba::Operador& quien, const std::string& momento, int modulo, const std::string& descripcion,
                int permitido) {
        // The values are joined into the statement as they are, so callers must pass texts without
        // quotes. The moment is cast to a plain timestamp, which keeps fractions of a second for
        // the tests at the edge of a day.
        prueba::admin("INSERT INTO public.logacceso (fecha, serie, usuarioid, sucursal, modulo, descripcion, equipo, acceso) "
                      "VALUES ('" + momento + "'::timestamp, '" + quien.serie + "', '" + quien.login + "', 1, " +
                      std::to_string(modulo) + ", '" + descripcion + "', '127.0.0.1', " + std::to_string(permitido) + ")");
    }
    // Only moves the pickers; the rows change at the next refresh.
    static void fechas(dlgLogAccesoGrid& dlg, const wxDateTime& desde, const wxDateTime& hasta) {
        dlg.desde->SetValue(desde);
        dlg.hasta->SetValue(hasta);
    }
    std::string nombre() const { return op->serie + " OPERADOR DE PRUEBA"; }

    prueba::Operador otro{"RB", {}};
};

// A fixed day in the past keeps the rows of these tests apart from logins, which are logged under
// the current date.
const wxDateTime k5Marzo(5, wxDateTime::Mar, 2024);

TEST_F(LogAccesoTest, OpensEmptyAndExportsOnlyTheHeadersBeforeTheFirstRefresh) {
    dlgLogAccesoGrid dlg(nullptr, wxString::FromUTF8(op->serie));
    EXPECT_EQ(dlg.GetTitle(), "Log de Accesos al Sistema");
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0);
    ASSERT_EQ(dlg.grid->GetNumberCols(), 5);
    const char* titulos[] = {"A", "Usuario", "Fecha", "Modulo", "Acceso"};
    // Column 0 exists with width 0, so the user does not see it; the exports leave it out too.
    const int anchos[] = {0, 260, 150, 550, 80};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(dlg.grid->GetColLabelValue(c), titulos[c]);
        EXPECT_EQ(dlg.grid->GetColSize(c), anchos[c]);
    }
    EXPECT_EQ(dlg.grid->GetRowLabelSize(), 0);
    EXPECT_TRUE(dlg.desde->GetValue().IsSameDate(wxDateTime::Today()));
    EXPECT_TRUE(dlg.hasta->GetValue().IsSameDate(wxDateTime::Today()));

    prueba::herramienta(dlg, dlgLogAccesoGrid::kIdCsv);
    prueba::herramienta(dlg, dlgLogAccesoGrid::kIdPdf);
    EXPECT_TRUE(enviadas.empty()) << "nothing is read until Actualizar";
    // Without rows the CSV still carries its header line, while the PDF below has its title but no
    // table header.
    EXPECT_EQ(prueba::leerArchivo(archivo("logacceso.csv")), "USUARIO|FECHA|MODULO|ACCESO\r\n");
    ASSERT_TRUE(prueba::pdfValido(archivo("logacceso.pdf")));
    const std::string texto = prueba::textoPdf(archivo("logacceso.pdf"));
    const std::string hoy = Fecha::Today().texto();
    EXPECT_TRUE(prueba::contiene(texto, "BITACORA DE ACCESOS DEL " + hoy + " AL " + hoy)) << texto;
    EXPECT_FALSE(prueba::contiene(texto, "USUARIO")) << "no table without rows";
    // The files are recorded in the order they were opened, which is the order of the two tools
    // pressed above.
    EXPECT_EQ(abiertos, (std::vector<std::string>{"logacceso.csv", "logacceso.pdf"}));
}

// Six rows go in and three must come out: two fall just outside the day and one belongs to another
// user.
TEST_F(LogAccesoTest, RefreshShowsTheUsersRowsOfTheChosenDaysToTheMinute) {
    acceso(*op, "2024-03-04 23:59:59.9", 0, "INICIO DE SESIÓN", 1);      // the day before
    acceso(*op, "2024-03-05 00:00:00", 0, "INICIO DE SESIÓN", 1);
    // An empty description with a module number: the grid must show the number followed by the
    // module's name, 102 Catálogo de usuarios.
    acceso(*op, "2024-03-05 10:23:45.678", 102, "", 1);
    acceso(otro, "2024-03-05 11:00:00", 0, "INICIO DE SESIÓN", 1);     // another user
    // The last millisecond of the day still belongs to it, so an upper limit of 23:59:59 would
    // lose this row. Its final 0 must be shown as No.
    acceso(*op, "2024-03-05 23:59:59.999", 0, "DEMASIADAS SESIONES (4 ABIERTAS, SE PERMITEN 3)", 0);
    acceso(*op, "2024-03-06 00:00:00", 0, "INICIO DE SESIÓN", 1);      // the day after

    dlgLogAccesoGrid dlg(nullptr, wxString::FromUTF8(op->serie));
    fechas(dlg, k5Marzo, k5Marzo);
    std::string traza;
    {
        prueba::CapturaSalida salida;
        prueba::herramienta(dlg, dlgLogAccesoGrid::kIdActualizar);
        traza = salida.texto();
    }
    const std::string sentencia = "select * from rlogacceso('" + op->serie + "', '2024-03-05', '2024-03-05' );";
    // Comparing the whole list also proves that opening the dialog and moving the pickers sent
    // nothing.
    EXPECT_EQ(enviadas, std::vector<std::string>{sentencia});
    EXPECT_EQ(traza, "Llena Grid\n" + sentencia + "\nActualizando datos\n");
    // Seconds are cut off, not rounded: 10:23:45.678 stays 10:23 and 23:59:59.999 stays 23:59.
    // Rows are expected in order of time.
    const Filas esperadas = {
        {"", nombre(), "2024-03-05 00:00", "INICIO DE SESIÓN", "Si"},
        {"", nombre(), "2024-03-05 10:23", "102 Catálogo de usuarios", "Si"},
        {"", nombre(), "2024-03-05 23:59", "DEMASIADAS SESIONES (4 ABIERTAS, SE PERMITEN 3)", "No"},
    };
    EXPECT_EQ(prueba::celdas(dlg.grid), esperadas);
    EXPECT_FALSE(dlg.grid->IsEditable());

    // The exports write the rows as the grid shows them, the last one included.
    prueba::herramienta(dlg, dlgLogAccesoGrid::kIdCsv);
    EXPECT_EQ(prueba::lineasCrLf(prueba::leerArchivo(archivo("logacceso.csv"))),
              (std::vector<std::string>{"USUARIO|FECHA|MODULO|ACCESO",
                                        nombre() + "|2024-03-05 00:00|INICIO DE SESIÓN|Si",
                                        nombre() + "|2024-03-05 10:23|102 Catálogo de usuarios|Si",
                                        nombre() + "|2024-03-05 23:59|DEMASIADAS SESIONES (4 ABIERTAS, SE PERMITEN 3)|No"}));
    dlg.desde->SetValue(wxDateTime(1, wxDateTime::Feb, 2024));   // not refreshed: the fill's title stays
    prueba::herramienta(dlg, dlgLogAccesoGrid::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("logacceso.pdf")));
    EXPECT_EQ(prueba::paginasPdf(archivo("logacceso.pdf")), 1);
    const std::string texto = prueba::textoPdf(archivo("logacceso.pdf"));
    // 01/02/2024 is how the picker's new date would be printed; its absence shows that the title
    // keeps the dates of the last fill.
    EXPECT_FALSE(prueba::contiene(texto, "01/02/2024")) << texto;
    // The last fragment is the end of the longest description, so a text cut short in its column
    // would be noticed.
    for (const char* parte : {"BITACORA DE ACCESOS DEL 05/03/2024 AL 05/03/2024", "USUARIO", "FECHA", "MODULO", "ACCESO",
                              "PÁGINA: 1/1", "CAJA POPULAR ZAFRE, S.C. DE A.P. DE R.L. DE C.V. - CENTRO",
                              "2024-03-05 10:23", "Catálogo de usuarios", "INICIO DE SESIÓN", "PERMITEN 3)"})
        EXPECT_TRUE(prueba::contiene(texto, parte)) << parte << "\n" << texto;
    EXPECT_EQ(abiertos, (std::vector<std::string>{"logacceso.csv", "logacceso.pdf"}));
}

TEST_F(LogAccesoTest, ALoginOfTheUserAppearsInTodaysLog) {
    // Calls the server's login function directly, so the row is written by the server and not by
    // the test's own insert.
    Resultado r(PQexec(gConexion.get(), ("select flogin(1, '" + op->serie + "')").c_str()));
    ASSERT_FALSE(r.fallo()) << r.errorText();
    dlgLogAccesoGrid dlg(nullptr, wxString::FromUTF8(op->serie));
    dlg.FillGrid();
    ASSERT_EQ(dlg.grid->GetNumberRows(), 1);
    EXPECT_EQ(dlg.grid->GetCellValue(0, 1).utf8_string(), nombre());
    EXPECT_EQ(dlg.grid->GetCellValue(0, 2).utf8_string().substr(0, 10), Fecha::Today().textoBD());
    // Ten characters of date, a space and five of time make 16, so there are no seconds.
    EXPECT_EQ(dlg.grid->GetCellValue(0, 2).length(), 16u);
    EXPECT_EQ(dlg.grid->GetCellValue(0, 3).utf8_string(), "INICIO DE SESIÓN");
    EXPECT_EQ(dlg.grid->GetCellValue(0, 4), "Si");
}

TEST_F(LogAccesoTest, AnotherRefreshReplacesTheRowsAndARefusedOneEmptiesTheGridAndSaysWhy) {
    acceso(*op, "2024-03-05 09:00:00", 0, "INICIO DE SESIÓN", 1);
    acceso(*op, "2024-03-05 10:00:00", 0, "INICIO DE SESIÓN", 1);
    dlgLogAccesoGrid dlg(nullptr, wxString::FromUTF8(op->serie));
    fechas(dlg, k5Marzo, k5Marzo);
    dlg.FillGrid();
    dlg.FillGrid();
    // Two fills of two rows must leave two, not four: each fill replaces the previous rows. The
    // next line checks the same for the rows the grid keeps for itself.
    EXPECT_EQ(dlg.grid->GetNumberRows(), 2);
    EXPECT_EQ(dlg.grid->Filas().size(), 2u);

    // A date range the other way round and a permission taken away: the server's refusal is
    // shown, and the grid is left empty.
    fechas(dlg, k5Marzo, wxDateTime(4, wxDateTime::Mar, 2024));
    wxTEST_DIALOG(dlg.FillGrid(), prueba::ExpectError("La fecha inicial (05/03/2024) es posterior a la final (04/03/2024)"));
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0);
    // Fills the grid again so that the second refusal has rows to remove; on an empty grid the
    // check would prove nothing.
    fechas(dlg, k5Marzo, k5Marzo);
    dlg.FillGrid();
    ASSERT_EQ(dlg.grid->GetNumberRows(), 2);
    // The permission goes while the dialog is open, which shows that the server checks it at each
    // query and not just when the dialog opens.
    prueba::admin("DELETE FROM public.permisomodulo WHERE serie = '" + op->serie + "'");
    wxTEST_DIALOG(dlg.FillGrid(), prueba::ExpectError("No tiene permiso para "));
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0);
    EXPECT_TRUE(dlg.grid->Filas().empty());
    // After a refusal the export must not bring back the rows of the earlier fill: only the header
    // is written.
    prueba::herramienta(dlg, dlgLogAccesoGrid::kIdCsv);
    EXPECT_EQ(prueba::leerArchivo(archivo("logacceso.csv")), "USUARIO|FECHA|MODULO|ACCESO\r\n");
}

TEST_F(LogAccesoTest, TheUserTextTravelsEscaped) {
    acceso(*op, "2024-03-05 09:00:00", 0, "INICIO DE SESIÓN", 1);
    // The quotes inside the series must be doubled when sent, so that the whole text remains one
    // value. The row inserted above would match the plain series but not this longer one.
    dlgLogAccesoGrid dlg(nullptr, wxString::FromUTF8(op->serie + "' OR '1'='1"));
    fechas(dlg, k5Marzo, k5Marzo);
    dlg.FillGrid();
    ASSERT_EQ(enviadas.size(), 1u);
    EXPECT_EQ(enviadas[0], "select * from rlogacceso('" + op->serie + "'' OR ''1''=''1', '2024-03-05', '2024-03-05' );");
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0) << "a series nobody has";
}

TEST_F(LogAccesoTest, AnExportThatCannotBeWrittenIsReportedAndOpensNothing) {
    dlgLogAccesoGrid dlg(nullptr, wxString::FromUTF8(op->serie));
    // A directory with the file's name makes opening it for writing fail whatever the user's
    // permissions are.
    wxMkdir(wxString::FromUTF8(archivo("logacceso.csv")));   // a folder where the file should go
    wxTEST_DIALOG(prueba::herramienta(dlg, dlgLogAccesoGrid::kIdCsv),
                  prueba::ExpectError(wxString::FromUTF8("No se pudo escribir el archivo logacceso.csv")));
    EXPECT_TRUE(abiertos.empty());
}

// Checks that the access log opened is the chosen user's: its refresh asks for that series.
class ExpectLogDe : public wxExpectModalBase<dlgLogAccesoGrid> {
public:
    // The list of statements is held by reference, so it must outlive this expectation; the series
    // is copied.
    ExpectLogDe(std::vector<std::string>& enviadas, const std::string& serie) : enviadas_(enviadas), serie_(serie) {}

protected:
    // Clearing the list is allowed in a const method because const applies to the reference
    // member, not to what it refers to.
    int OnInvoked(dlgLogAccesoGrid* dlg) const override {
        EXPECT_EQ(dlg->GetTitle(), "Log de Accesos al Sistema");
        // Drops what was sent before the log opened, so only its refresh is compared.
        enviadas_.clear();
        dlg->FillGrid();
        EXPECT_EQ(enviadas_, std::vector<std::string>{"select * from rlogacceso('" + serie_ + "', '" +
                                                      Fecha::Today().textoBD() + "', '" + Fecha::Today().textoBD() +
                                                      "' );"});
        // The single row is the login the calling test makes before opening the list.
        EXPECT_EQ(dlg->grid->GetNumberRows(), 1);
        // Becomes the result of the modal call, so the log ends without anyone closing it.
        return wxID_CANCEL;
    }

private:
    std::vector<std::string>& enviadas_;
    std::string serie_;
};

TEST_F(LogAccesoTest, TheUserListOpensTheLogOfTheChosenUser) {
    Resultado r(PQexec(gConexion.get(), ("select flogin(1, '" + op->serie + "')").c_str()));
    ASSERT_FALSE(r.fallo()) << r.errorText();
    dlgUsuarioGrid lista(nullptr);
    // Stays at -1 if the user is not listed, and the assertion after the loop then stops the test
    // before a click on an invalid row.
    int fila = -1;
    for (int i = 0; i < lista.grid->GetNumberRows(); ++i)
        if (lista.grid->GetCellValue(i, 0) == wxString::FromUTF8(op->serie)) fila = i;
    ASSERT_GE(fila, 0);
    // The tool acts on the row last clicked, so a click event is handed to the grid before the
    // tool is pressed.
    wxGridEvent clic(lista.grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, lista.grid, fila, 0);
    lista.grid->GetEventHandler()->ProcessEvent(clic);
    wxTEST_DIALOG(prueba::herramienta(lista, dlgUsuarioGrid::kIdLogAccesos), ExpectLogDe(enviadas, op->serie));
}

TEST_F(LogAccesoTest, F1OpensNothingHereAndTheBookHasItsSection) {
    prueba::LibroAyuda libro;
    ASSERT_TRUE(libro.abierto);
    dlgLogAccesoGrid dlg(nullptr, wxString::FromUTF8(op->serie));
    prueba::tecla(dlg, dlgLogAccesoGrid::kIdAyuda);
    // An empty page means that F1 displayed nothing; the section is then opened directly, to show
    // that the book does contain it.
    EXPECT_EQ(libro.pagina(), "");
    ASSERT_TRUE(gAyuda->DisplaySection(kAyudaLogAcceso));
    EXPECT_EQ(libro.pagina(), "Log de accesos al sistema");
}

}  // namespace

namespace {

TEST_F(LogAccesoTest, AnExportNoProgramOpensTellsWhereTheFileWasSaved) {
    // An opener that returns false stands for a file that was written but could not be shown,
    // which must lead to a message and not to an error.
    setAbridorArchivos([](const wxString&) { return false; });   // no viewer on this desktop
    dlgLogAccesoGrid dlg(nullptr, wxString::FromUTF8(op->serie));
    const std::pair<int, const char*> exportaciones[] = {{dlgLogAccesoGrid::kIdPdf, "logacceso.pdf"},
                                                         {dlgLogAccesoGrid::kIdCsv, "logacceso.csv"}};
    // These names hide the fixture's nombre() inside the loop, and the tool helper has to be
    // called with its namespace.
    for (const auto& [herramienta, nombre] : exportaciones) {
        SCOPED_TRACE(nombre);
        wxTEST_DIALOG(prueba::herramienta(dlg, herramienta),
                      prueba::ExpectMensaje(wxString::Format(L"Se guardó %s en %s", nombre, wxGetCwd()), L"Información",
                                            wxICON_INFORMATION));
        // The name is relative, so this looks in the current directory, the same one the message
        // gives.
        EXPECT_TRUE(wxFileExists(nombre));
    }
}

}  // namespace
