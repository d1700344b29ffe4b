// The user-activity report against the real server: vouchers written and cancelled under the
// user's series today and client status changes of another day, in a branch of the test's own
// inside the demo schema; what each choice of branch and user sends, what the grid shows, the PDF
// and the CSV, and an empty grid when the server refuses.
#include <unistd.h>

#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Caches.h"
#include "RejillaReporte.h"
#include "ReportesAdminPrueba.h"
#include "dlgRActUsuario.h"

namespace {

using Filas = std::vector<std::vector<std::string>>;

// Derived from the process id, so test processes running side by side work in different branches:
// pid 1234 gives 101234. The result lies between 100000 and 999999.
int sucursalPrueba() { return 100000 + getpid() % 900000; }
// Two ids only the cache holds: above every branch a test registers, and apart from another
// process's, so the server never has them.
int gemelaSinServidor() { return 2000000 + 2 * (getpid() % 900000); }

// Sets the search path in front of the statement, so table and function names without a schema are
// looked up in public and then in centro.
std::string enCentro(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

// Everything the test's branch wrote in the demo schema.
void borrarSucursal(int sucursal) {
    const std::string s = std::to_string(sucursal);
    // Voucher lines and client status rows are found through their voucher and client, so they are
    // deleted while those parents still exist.
    enCentro("DELETE FROM movipoliza WHERE poliza IN (SELECT id FROM poliza WHERE sucursal = " + s + ");"
             "DELETE FROM poliza WHERE sucursal = " + s + ";"
             "DELETE FROM consecutivopoliza WHERE sucursal = " + s + ";"
             "DELETE FROM periodo WHERE sucursal = " + s + ";"
             "DELETE FROM clienteestatus WHERE cliente IN (SELECT id FROM cliente WHERE sucursal = " + s + ");"
             "DELETE FROM cliente WHERE sucursal = " + s + ";");
}

// Fills in just the id and the name; the other members keep their defaults.
Sucursal sucursalEnCache(int id, const std::string& nombre) {
    Sucursal s;
    s.id = id;
    s.nombre = l1(nombre.c_str());
    return s;
}

// Gives each test a branch of its own on the server and caches filled by hand, and takes both away
// afterwards. The activity itself is written by actividad(), which a test calls when it needs
// rows.
class ActUsuarioTest : public prueba::ReporteAdminTest {
protected:
    ActUsuarioTest() : ReporteAdminTest({108}) {}

    void SetUp() override {
        sucursal = sucursalPrueba();
        // Clears what an interrupted run with the same process id may have left, which would
        // otherwise add to the counts the tests compare.
        borrarSucursal(sucursal);
        prueba::registrarSucursal(sucursal);
        ReporteAdminTest::SetUp();
        // Branches and users as the start-up loaders leave them, with a branch of the test; two
        // cached branches share a name, and a user of another branch is not offered.
        gMapSucursales = {{1, sucursalEnCache(1, "CENTRO")},
                          {sucursal, sucursalEnCache(sucursal, "PRUEBA ACTIVIDADES")},
                          {gemelaSinServidor(), sucursalEnCache(gemelaSinServidor(), "REPETIDA")},
                          {gemelaSinServidor() + 1, sucursalEnCache(gemelaSinServidor() + 1, "REPETIDA")}};
        loadUsuarios();
        // Added by hand after the load and placed in branch 2, while the dialog opens in branch 1.
        // The opening test checks that this user is not offered.
        Usuario ajeno;
        ajeno.serie = "~ZZ";
        ajeno.sucursal = 2;
        ajeno.nombre = "DE OTRA SUCURSAL";
        gMapUsuarios.emplace(ajeno.serie, ajeno);
        // Queries sent while setting up are forgotten, so a test counts just those of its dialog.
        enviadas.clear();
    }
    void TearDown() override {
        ReporteAdminTest::TearDown();
        gMapSucursales.clear();
        gMapUsuarios.clear();
        // The branch's rows go before the branch itself is removed.
        borrarSucursal(sucursal);
        prueba::quitarSucursal(sucursal);
    }

    // A voucher of the test's branch registered under a series; returns its id.
    std::string poliza(const std::string& serie) {
        // The two lines balance, 100 debit against 100 credit. The voucher is dated in 2050, yet
        // the report is expected to list it under today, the day it was registered.
        return enCentro("SELECT fregistrapoliza(" + std::to_string(sucursal) + ", '2050-03-10', 'D', 'PÓLIZA DE PRUEBA', '" +
                        serie + "', ARRAY[ROW('1102-01', 100, 0, '', '')::tpartidapoliza, "
                                "ROW('4302', 0, 100, '', '')::tpartidapoliza])");
    }
    // The activity of the fixture: three vouchers today, one of them cancelled, by the user; one
    // voucher by another user; two clients made active on 29/02/2024 by the user.
    void actividad() {
        // The vouchers below are dated 10/03/2050, so that month is opened for the branch first.
        enCentro("SELECT pabreperiodo(" + std::to_string(sucursal) + ", 2050, 3, 'TST')");
        poliza(op->serie);
        poliza(op->serie);
        // The inner call registers a third voucher and returns the id to cancel, so the user ends
        // with three registered and one cancelled.
        enCentro("SELECT pcancelapoliza(" + poliza(op->serie) + ", '" + op->serie + "')");
        poliza(otro.serie);
        const std::string s = std::to_string(sucursal);
        // generate_series(1, 2) makes two clients whose keys end in 1 and 2: branch 101234 gives
        // ACT1012341 and ACT1012342. Each then gets one status row dated 29/02/2024, which the
        // report adds up as two active clients.
        enCentro("INSERT INTO cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, tipopersona, estatus, "
                 "clave, nombre, paterno) SELECT " + s + ", 'PR1', 1, 1, 1, 1, 2, 'ACT' || " + s + " || n, 'CLIENTE ' || n, "
                 "'ACTIVIDAD' FROM generate_series(1, 2) n;"
                 "INSERT INTO clienteestatus (cliente, fecha, estatus, usuario) SELECT id, '2024-02-29', 2, '" + op->serie +
                 "' FROM cliente WHERE sucursal = " + s);
    }
    // nombre() is the text expected in the grid's user column and entrada() the entry expected in
    // the user selector; both read the same.
    std::string nombre() const { return op->serie + " OPERADOR DE PRUEBA"; }
    std::string entrada() const { return op->serie + " OPERADOR DE PRUEBA"; }

    int sucursal = 0;
    // A second user, whose voucher must stay out of a report on the first and appear when all
    // users are asked for.
    prueba::Operador otro{"RC", {}};
};

// Returns the entries in list order as UTF-8, so they compare directly with the literals of the
// tests.
std::vector<std::string> opciones(const wxOwnerDrawnComboBox* lista) {
    std::vector<std::string> v;
    for (unsigned i = 0; i < lista->GetCount(); ++i) v.push_back(lista->GetString(i).utf8_string());
    return v;
}

TEST_F(ActUsuarioTest, OpensWithTheBranchesTheUsersOfTheBranchAndAnEmptyGrid) {
    dlgRActUsuario dlg(nullptr);
    EXPECT_EQ(dlg.GetTitle(), "Reporte de actividades de usuario");
    // The shared name is expected twice: the selector lists one entry for each cached branch and
    // does not merge equal names.
    EXPECT_EQ(opciones(dlg.sucursal),
              (std::vector<std::string>{"<CONSOLIDADO>", "CENTRO", "PRUEBA ACTIVIDADES", "REPETIDA", "REPETIDA"}));
    EXPECT_EQ(dlg.sucursal->GetValue(), "CENTRO") << "the login branch";
    const auto usuarios = opciones(dlg.usuario);
    // An assertion that stops the test, because front() and begin() + 1 below need at least one
    // entry.
    ASSERT_FALSE(usuarios.empty());
    EXPECT_EQ(usuarios.front(), "<TODOS>");
    EXPECT_NE(std::find(usuarios.begin(), usuarios.end(), entrada()), usuarios.end());
    EXPECT_NE(std::find(usuarios.begin(), usuarios.end(), otro.serie + " OPERADOR DE PRUEBA"), usuarios.end());
    EXPECT_EQ(std::find(usuarios.begin(), usuarios.end(), "~ZZ DE OTRA SUCURSAL"), usuarios.end());
    EXPECT_TRUE(std::is_sorted(usuarios.begin() + 1, usuarios.end())) << "in series order";
    EXPECT_EQ(dlg.usuario->GetValue(), "");
    EXPECT_TRUE(dlg.desde->GetValue().IsSameDate(wxDateTime::Today()));
    EXPECT_TRUE(dlg.hasta->GetValue().IsSameDate(wxDateTime::Today()));
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0);
    ASSERT_EQ(dlg.grid->GetNumberCols(), 3);
    const char* titulos[] = {"Fecha", "Usuario", "Actividad"};
    const int anchos[] = {150, 300, 400};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(dlg.grid->GetColLabelValue(c), titulos[c]);
        EXPECT_EQ(dlg.grid->GetColSize(c), anchos[c]);
    }
    EXPECT_TRUE(enviadas.empty()) << "nothing is read until Actualizar";

    // Choosing in the selectors is traced.
    prueba::CapturaSalida salida;
    for (wxOwnerDrawnComboBox* lista : {dlg.sucursal, dlg.usuario}) {
        // The event is made by hand with the id and object of the selector, so its handler runs
        // without a user's click.
        wxCommandEvent ev(wxEVT_COMBOBOX, lista->GetId());
        ev.SetEventObject(lista);
        lista->GetEventHandler()->ProcessEvent(ev);
    }
    // The lines follow the order of the loop: the branch selector traces the first and the user
    // selector the second.
    EXPECT_EQ(salida.texto(), "Sucursal\nPromotores\n");
}

TEST_F(ActUsuarioTest, EachChoiceOfBranchUserAndDatesIsSentAsItStands) {
    struct Caso {
        const char* nombre;
        wxString sucursal;   // empty: as the dialog opens
        wxString usuario;    // empty: untouched
        wxDateTime desde, hasta;
        std::string esperada;   // with <suc> for the test's branch and <serie> for the user's series
        const char* rechazo = nullptr;   // the start of the server's refusal the report shows
    };
    // 2024 is a leap year, so 29 February exists and the pair crosses a month's end; swapped, the
    // same dates give the reversed period.
    const wxDateTime d1(29, wxDateTime::Feb, 2024), d2(3, wxDateTime::Mar, 2024);
    const std::vector<Caso> casos = {
        {"the login branch and no user", "", "", d1, d2, "select * from ractusuario(1, '2024-02-29', '2024-03-03', '' );"},
        {"every branch", "<CONSOLIDADO>", "", d1, d2, "select * from ractusuario(0, '2024-02-29', '2024-03-03', '' );"},
        {"a branch of the cache and every user", "PRUEBA ACTIVIDADES", "<TODOS>", d1, d2,
         "select * from ractusuario(<suc>, '2024-02-29', '2024-03-03', '<TODOS>' );"},
        {"a user sends its series alone", "CENTRO", "<entrada>", d1, d2,
         "select * from ractusuario(1, '2024-02-29', '2024-03-03', '<serie>' );"},
        {"a name two branches share takes the last", "REPETIDA", "", d1, d2,
         "select * from ractusuario(<suc+2>, '2024-02-29', '2024-03-03', '' );", "La sucursal "},
        {"a period the other way round goes as it is", "", "", d2, d1,
         "select * from ractusuario(1, '2024-03-03', '2024-02-29', '' );",
         "La fecha inicial (03/03/2024) es posterior a la final (29/02/2024)"},
    };
    // Replaces each marker until none is left; the loop ends because the values put in do not
    // contain the markers. "<suc+2>" is just a label for the second twin's id, not the test's
    // branch plus two, and "<suc>" does not match inside it because of the closing bracket.
    auto poner = [&](std::string s) {
        for (auto [marca, valor] : {std::pair<std::string, std::string>{"<suc>", std::to_string(sucursal)},
                                    {"<suc+2>", std::to_string(gemelaSinServidor() + 1)},
                                    {"<serie>", op->serie}})
            for (size_t p = s.find(marca); p != std::string::npos; p = s.find(marca)) s.replace(p, marca.size(), valor);
        return s;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new dialog for each case, so no choice carries over from the one before.
        dlgRActUsuario dlg(nullptr);
        if (!c.sucursal.empty()) dlg.sucursal->SetValue(c.sucursal);
        if (c.usuario == "<entrada>")
            dlg.usuario->SetValue(wxString::FromUTF8(entrada()));
        else if (!c.usuario.empty())
            dlg.usuario->SetValue(c.usuario);
        dlg.desde->SetValue(c.desde);
        dlg.hasta->SetValue(c.hasta);
        // Emptied after the selectors are set, so the list holds just what the refresh sends.
        enviadas.clear();
        if (c.rechazo) {
            // wxTEST_DIALOG answers the message box and fails the test if none appears, so the
            // refusal has to reach the user.
            wxTEST_DIALOG(prueba::herramienta(dlg, dlgRActUsuario::kIdActualizar),
                          prueba::ExpectError(wxString::FromUTF8(c.rechazo)));
        } else {
            prueba::herramienta(dlg, dlgRActUsuario::kIdActualizar);
        }
        // Comparing the whole list also proves that one query was sent and no more, in the refused
        // cases as well.
        EXPECT_EQ(enviadas, std::vector<std::string>{poner(c.esperada)});
    }
}

TEST_F(ActUsuarioTest, TheGridShowsWhatTheUserDidDayByDayAndTheExportsWriteIt) {
    actividad();
    dlgRActUsuario dlg(nullptr);
    dlg.sucursal->SetValue("PRUEBA ACTIVIDADES");
    dlg.usuario->SetValue(wxString::FromUTF8(entrada()));
    // Just the start date is moved; the end stays on today, so the period takes in both the
    // clients of 2024 and today's vouchers.
    dlg.desde->SetValue(wxDateTime(29, wxDateTime::Feb, 2024));
    std::string traza;
    {
        // The capture has a block of its own, so it covers the refresh alone and is over before
        // the assertions.
        prueba::CapturaSalida salida;
        prueba::herramienta(dlg, dlgRActUsuario::kIdActualizar);
        traza = salida.texto();
    }
    EXPECT_EQ(dlg.sucursalID, sucursal);
    ASSERT_EQ(enviadas.size(), 1u);
    // The query is traced exactly as sent, between the line that starts the fill and the one that
    // updates the data.
    EXPECT_EQ(traza, "Llena Grid\n" + enviadas[0] + "\nActualizando datos\n");
    const std::string hoy = Fecha::Today().texto();
    // Days run in ascending order with one row for each kind of activity. The cancelled voucher
    // still counts as registered, hence 3 and 1 rather than 2 and 1.
    const Filas esperadas = {
        {"29/02/2024", nombre(), "CLIENTES EN ESTATUS ACTIVO: 2"},
        {hoy, nombre(), "PÓLIZAS REGISTRADAS: 3"},
        {hoy, nombre(), "PÓLIZAS CANCELADAS: 1"},
    };
    EXPECT_EQ(prueba::celdas(dlg.grid), esperadas);
    EXPECT_FALSE(dlg.grid->IsEditable());

    // The CSV is expected with capital headings, fields split by a bar and CRLF line ends, in the
    // same row order as the grid.
    prueba::herramienta(dlg, dlgRActUsuario::kIdCsv);
    EXPECT_EQ(prueba::lineasCrLf(prueba::leerArchivo(archivo("actusuario.csv"))),
              (std::vector<std::string>{"FECHA|USUARIO|ACTIVIDAD", "29/02/2024|" + nombre() + "|CLIENTES EN ESTATUS ACTIVO: 2",
                                        hoy + "|" + nombre() + "|PÓLIZAS REGISTRADAS: 3",
                                        hoy + "|" + nombre() + "|PÓLIZAS CANCELADAS: 1"}));
    prueba::herramienta(dlg, dlgRActUsuario::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido(archivo("actusuario.pdf")));
    const std::string texto = prueba::textoPdf(archivo("actusuario.pdf"));
    // The title keeps its two blanks after "DEL" (the text extractor joins blanks: read the page's drawing).
    const auto expandido = prueba::correr("qpdf --qdf --object-streams=disable '" + archivo("actusuario.pdf") + "' -");
    EXPECT_TRUE(prueba::contiene(expandido.texto, "(ACTIVIDADES DE USUARIOS DEL  29/02/2024 AL " + hoy + ")"));
    for (const std::string& parte : {"ACTIVIDADES DE USUARIOS DEL 29/02/2024 AL " + hoy, std::string("FECHA"),
                                     std::string("USUARIO"), std::string("ACTIVIDAD"), nombre(),
                                     std::string("CLIENTES EN ESTATUS ACTIVO: 2"), std::string("PÓLIZAS REGISTRADAS: 3"),
                                     std::string("PÓLIZAS CANCELADAS: 1")})
        EXPECT_TRUE(prueba::contiene(texto, parte)) << parte << "\n" << texto;
    // Each export opens its file once, in the order the tools were used.
    EXPECT_EQ(abiertos, (std::vector<std::string>{"actusuario.csv", "actusuario.pdf"}));

    // Every user of the branch: the other user's voucher too, in its own row.
    dlg.usuario->SetValue("<TODOS>");
    dlg.FillGrid();
    const Filas todas = prueba::celdas(dlg.grid);
    // The three rows of the first user plus one for the other user's single voucher.
    EXPECT_EQ(todas.size(), 4u);
    EXPECT_NE(std::find(todas.begin(), todas.end(),
                        std::vector<std::string>{hoy, otro.serie + " OPERADOR DE PRUEBA", "PÓLIZAS REGISTRADAS: 1"}),
              todas.end());

    // Every branch: the test's rows are among those of the demo schema.
    dlg.sucursal->SetValue("<CONSOLIDADO>");
    // Back to the first user, so the rows looked for are again the three in esperadas. They are
    // searched for one by one instead of comparing the whole grid, because other branches may add
    // rows of their own.
    dlg.usuario->SetValue(wxString::FromUTF8(entrada()));
    dlg.FillGrid();
    // "<CONSOLIDADO>" resolves to branch 0, which the report takes as all branches.
    EXPECT_EQ(dlg.sucursalID, 0);
    const Filas consolidadas = prueba::celdas(dlg.grid);
    for (const auto& fila : esperadas)
        EXPECT_NE(std::find(consolidadas.begin(), consolidadas.end(), fila), consolidadas.end()) << fila[2];
}

TEST_F(ActUsuarioTest, ARefusedQuerySaysWhyAndLeavesTheGridAndTheExportsEmpty) {
    actividad();
    dlgRActUsuario dlg(nullptr);
    dlg.sucursal->SetValue("PRUEBA ACTIVIDADES");
    dlg.desde->SetValue(wxDateTime(29, wxDateTime::Feb, 2024));
    dlg.FillGrid();
    // Makes sure the grid has rows before the refusal; otherwise finding it empty later would
    // prove nothing. No user was chosen, and all four rows still come.
    ASSERT_EQ(dlg.grid->GetNumberRows(), 4);
    // The permission is taken away on the server while the dialog is open, so the same selectors
    // that just worked are now refused.
    prueba::admin("DELETE FROM public.permisomodulo WHERE serie = '" + op->serie + "'");
    wxTEST_DIALOG(dlg.FillGrid(), prueba::ExpectError("No tiene permiso para "));
    // A refused fill must drop the earlier rows, so old data is not taken for the answer to the
    // new query.
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0);
    prueba::herramienta(dlg, dlgRActUsuario::kIdCsv);
    // With no rows the CSV is still written, holding just the heading line and its CRLF.
    EXPECT_EQ(prueba::leerArchivo(archivo("actusuario.csv")), "FECHA|USUARIO|ACTIVIDAD\r\n");
}

TEST_F(ActUsuarioTest, F2RefreshesAndF1OpensTheReportsSectionWhichLeadsToThisReport) {
    prueba::LibroAyuda libro;
    // Without the help book the page checks below would mean nothing, so the test stops here if it
    // did not open.
    ASSERT_TRUE(libro.abierto);
    dlgRActUsuario dlg(nullptr);
    prueba::tecla(dlg, dlgRActUsuario::kIdActualizar);
    // The log was emptied in SetUp() and opening the dialog sends nothing, so the single query is
    // the key's.
    EXPECT_EQ(enviadas.size(), 1u) << "F2 runs the query once";
    prueba::tecla(dlg, dlgRActUsuario::kIdAyuda);
    EXPECT_EQ(libro.pagina(), "Reportes");
    // F1 leads to the general reports page; the report's own section is then asked for directly,
    // to prove that it exists in the book and opens the page with the dialog's title.
    ASSERT_TRUE(gAyuda->DisplaySection(kAyudaActUsuario));
    EXPECT_EQ(libro.pagina(), "Reporte de actividades de usuario");
}

}  // namespace
