// The client and account searches against the real server: what each search sends, what the grid
// shows, and the result texts after a choice and after a close.
#include "PruebaApp.h"

#include <unistd.h>

#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <string>
#include <vector>

#include "BaseDatosPrueba.h"
#include "Caches.h"
#include "Sentencias.h"
#include "Sesion.h"
#include "Valores.h"
#include "dlgBusqueda.h"
#include "dlgBusquedaCuenta.h"

namespace {

// The searches are driven without a mouse: grid and tool events are built by hand and handed to
// the window's handler, which runs before the call returns. An observer collects the statements
// sent, and the tests compare them with the grid and with the global result texts left after the
// dialog ends. The client tests insert their own rows and delete them afterwards; the first
// account tests put a schema of their own ahead on the search path, and the last ones use the demo
// chart.
void dobleClic(wxGrid* grid, int fila) {
    wxGridEvent ev(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, fila, 0);
    grid->GetEventHandler()->ProcessEvent(ev);
}

void clic(wxGrid* grid, int fila) {
    wxGridEvent ev(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, fila, 0);
    grid->GetEventHandler()->ProcessEvent(ev);
}

// The event starts at the child window named "toolbar" and, being a command event, propagates up
// to the dialog when the bar does not handle it.
void herramienta(wxDialog& dlg, int id) {
    wxCommandEvent ev(wxEVT_TOOL, id);
    wxWindow* barra = dlg.FindWindow("toolbar");
    ev.SetEventObject(barra);
    barra->GetEventHandler()->ProcessEvent(ev);
}

// Whether a window shows a static text with this label.
bool tieneTexto(wxWindow* w, const wxString& texto) {
    // The search goes down through the descendants depth first; the window passed in is not itself
    // compared.
    for (wxWindow* hijo : w->GetChildren()) {
        if (wxDynamicCast(hijo, wxStaticText) && hijo->GetLabel() == texto) return true;
        if (tieneTexto(hijo, texto)) return true;
    }
    return false;
}

// Cells are turned into UTF-8 std::string so that whole columns can be compared with literals and
// printed on failure.
std::vector<std::string> columna(wxGrid* grid, int c) {
    std::vector<std::string> v;
    for (int r = 0; r < grid->GetNumberRows(); ++r) v.push_back(grid->GetCellValue(r, c).utf8_string());
    return v;
}

// Clients of the demo branch made for one test (keys CEN<pid>01 to CEN<pid>25), found by a surname
// no one else has: 22 with the maternal surname "ARIZA", 3 with "BÁEZ", two of these in a group of
// the test.
class BusquedaClienteTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::conectarUsuario();
        // Set before any dialog is built, because the key field starts with this value.
        gHomoclave = "CEN";
        // The process id keeps apart the rows of runs that share the database, and lets TearDown
        // delete by surname alone.
        marca = "MUÑOZ" + std::to_string(getpid());
        const std::string s = prueba::env("ZAFRE_SUCURSAL") + ".";
        // The number is padded to two digits in the key but not in the name: with process id 4321,
        // n = 2 gives key CEN432102 and name JOSÉ 2.
        std::string sql = "INSERT INTO " + s + "cliente (sucursal, promotor, medioentero, motivoingreso, tipocliente, "
                          "tipopersona, estatus, clave, nombre, paterno, materno) SELECT 1, 'PR1', 1, 1, 1, 1, 2, "
                          "'CEN' || " + std::to_string(getpid()) + " || lpad(n::text, 2, '0'), 'JOSÉ ' || n, '" + marca +
                          "', CASE WHEN n <= 3 THEN 'BÁEZ' ELSE 'ARIZA' END FROM generate_series(1, 25) n";
        prueba::admin(sql);
        grupo = "GRUPO BUSQUEDA " + std::to_string(getpid());
        // The id returned by the insert is kept as text and pasted into the later statements that
        // add and delete the members.
        idGrupo = prueba::admin("INSERT INTO " + s + "grupo (sucursal, nombre, integrantes, horapago) VALUES (1, '" +
                                grupo + "', 2, '09:00') RETURNING id");
        // JOSÉ 3 is left out on purpose, so one of the three BÁEZ clients has an empty group cell
        // to check.
        prueba::admin("INSERT INTO " + s + "integrante (cliente, grupo, numero, activo) SELECT id, " + idGrupo +
                      ", row_number() OVER (ORDER BY id), 1 FROM " + s + "cliente WHERE paterno = '" + marca +
                      "' AND materno = 'BÁEZ' AND nombre <> 'JOSÉ 3'");
        // Installed last, so enviadas starts without anything sent during the setup.
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        // The observer writes into a member of this test, so it is removed before the
        // disconnection and before the member goes away.
        gObservadorSentencias = nullptr;
        desconectar();
        const std::string s = prueba::env("ZAFRE_SUCURSAL") + ".";
        // The member rows go first, since they point to both the group and the clients.
        prueba::admin("DELETE FROM " + s + "integrante WHERE grupo = " + idGrupo + "; DELETE FROM " + s +
                      "grupo WHERE id = " + idGrupo + "; DELETE FROM " + s + "cliente WHERE paterno = '" + marca + "'");
    }
    void buscar(dlgBusqueda& dlg) { herramienta(dlg, dlgBusqueda::kIdActualizar); }

    std::string marca, grupo, idGrupo;
    std::vector<std::string> enviadas;
};

TEST_F(BusquedaClienteTest, TheDialogOpensWithTheHomoclaveTenEmptyRowsAndEmptyResults) {
    // All six texts start non-empty, so finding them empty later proves that building the dialog
    // cleared them.
    gClaveCliente = gNombreCompletoCliente = gNombresCliente = gPaternoCliente = gMaternoCliente = gGrupoCliente = "x";
    dlgBusqueda dlg(nullptr);
    EXPECT_EQ(dlg.GetTitle(), "Busqueda");
    for (const wxString* g : {&gClaveCliente, &gNombreCompletoCliente, &gNombresCliente, &gPaternoCliente,
                              &gMaternoCliente, &gGrupoCliente})
        EXPECT_TRUE(g->empty());
    EXPECT_EQ(dlg.clave->GetValue(), "CEN");
    EXPECT_EQ(dlg.grid->GetNumberRows(), 10);
    ASSERT_EQ(dlg.grid->GetNumberCols(), 5);
    const char* titulos[] = {"Clave", "Nombre", "Paterno", "Materno", "Grupo"};
    const int anchos[] = {120, 150, 150, 150, 150};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(dlg.grid->GetColLabelValue(c), titulos[c]);
        EXPECT_EQ(dlg.grid->GetColSize(c), anchos[c]);
    }
}

TEST_F(BusquedaClienteTest, NothingToSearchForSendsNothingAndKeepsTheGrid) {
    dlgBusqueda dlg(nullptr);
    buscar(dlg);
    // The homoclave followed by blanks and a surname of blanks alone still count as nothing typed,
    // as does an empty key below.
    dlg.clave->ChangeValue("CEN   ");
    dlg.paterno->ChangeValue("   ");
    buscar(dlg);
    dlg.clave->ChangeValue("");
    buscar(dlg);
    EXPECT_TRUE(enviadas.empty());
    EXPECT_EQ(dlg.grid->GetNumberRows(), 10);
}

TEST_F(BusquedaClienteTest, EachSearchSendsTheFieldsAsTypedAndShowsWhatTheServerFinds) {
    struct Caso {
        const char* nombre;
        wxString clave, nombreCliente, paterno, materno;
        std::string sentencia;   // UTF-8 here; sent in ISO-8859-1
        int filas;
    };
    const std::string p = std::to_string(getpid());
    const wxString m = wxString::FromUTF8(marca);
    const std::vector<Caso> casos = {
        {"a surname with the key left at the homoclave", "CEN", "", m, "",
         "select * from sbusquedacliente('CEN','','" + marca + "','');", 25},
        {"the beginning of a key in lower case, and no names", "cen" + p, "", "", "",
         "select * from sbusquedacliente('cen" + p + "','','','');", 25},
        {"a name fragment in lower case with accents", "", L"josé 2", m.Lower(), L"báez",
         "select * from sbusquedacliente('','josé 2','" + wxString::FromUTF8(marca).Lower().utf8_string() + "','báez');", 1},
        {"names typed in small letters without their accents or Ñ", "", "", "munoz" + p, L"baez",
         "select * from sbusquedacliente('','','munoz" + p + "','baez');", 3},
        {"trailing blanks are sent and ignored by the server", "", "", m + "   ", L"BÁEZ  ",
         "select * from sbusquedacliente('','','" + marca + "   ','BÁEZ  ');", 3},
        {"nothing found", "", "", "NADIE" + p, "", "select * from sbusquedacliente('','','NADIE" + p + "','');", 0},
        {"a group by its name", wxString::FromUTF8(grupo), "", "", "",
         "select * from sbusquedacliente('" + grupo + "','','','');", 2},
    };
    // A new dialog for each case keeps fields and rows of the previous search from leaking into
    // the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        enviadas.clear();
        dlgBusqueda dlg(nullptr);
        // ChangeValue sets the text without a text event, so only the tool can start the search.
        dlg.clave->ChangeValue(c.clave);
        dlg.nombre->ChangeValue(c.nombreCliente);
        dlg.paterno->ChangeValue(c.paterno);
        dlg.materno->ChangeValue(c.materno);
        buscar(dlg);
        // Exactly one statement is required before the first is read, so a search that sends none
        // stops the test here.
        ASSERT_EQ(enviadas.size(), 1u);
        // The expected text is converted to the bytes of the connection's encoding: é takes two
        // bytes in UTF-8 but one in ISO-8859-1.
        EXPECT_EQ(enviadas[0], l1(c.sentencia.c_str()));
        // The counts follow from the inserted rows: the surname alone finds 3 + 22 = 25. The
        // fragment "josé 2" also fits JOSÉ 20 to JOSÉ 25, but those are ARIZA, so adding "báez"
        // leaves only JOSÉ 2.
        EXPECT_EQ(dlg.grid->GetNumberRows(), c.filas);
        EXPECT_FALSE(dlg.grid->IsEditable());
    }
}

TEST_F(BusquedaClienteTest, TheGridGrowsAndShrinksWithTheResultsInNameOrder) {
    dlgBusqueda dlg(nullptr);
    dlg.paterno->ChangeValue(wxString::FromUTF8(marca));
    buscar(dlg);
    // The grid grows from its ten starting rows to 25 here and drops to 3 in the second search of
    // the same dialog, so no rows of an earlier result may remain.
    ASSERT_EQ(dlg.grid->GetNumberRows(), 25);
    const auto maternos = columna(dlg.grid, 3);
    EXPECT_EQ(maternos.front(), "ARIZA") << "by surnames, then name";
    EXPECT_EQ(maternos.back(), "BÁEZ");
    dlg.materno->ChangeValue(L"báez");
    buscar(dlg);
    ASSERT_EQ(dlg.grid->GetNumberRows(), 3);
    EXPECT_EQ(columna(dlg.grid, 1), (std::vector<std::string>{"JOSÉ 1", "JOSÉ 2", "JOSÉ 3"}));
    EXPECT_EQ(columna(dlg.grid, 4), (std::vector<std::string>{grupo, grupo, ""})) << "the group of each client";
}

TEST_F(BusquedaClienteTest, ADoubleClickReturnsTheClientAndTheCloseBoxReturnsNothing) {
    {
        dlgBusqueda dlg(nullptr);
        PermitirModal permitir(dlg);
        // CallAfter queues the steps, and they run once ShowModal has started its event loop; the
        // double click then ends that loop. Called directly, they would act on a dialog that is
        // not yet modal.
        dlg.CallAfter([&] {
            dlg.paterno->ChangeValue(wxString::FromUTF8(marca));
            dlg.materno->ChangeValue(L"BÁEZ");
            // With both surnames and this name a single client matches, so row 0 is known to be
            // JOSÉ 2.
            dlg.nombre->ChangeValue(L"JOSÉ 2");
            buscar(dlg);
            dobleClic(dlg.grid, 0);
        });
        dlg.ShowModal();
    }
    EXPECT_EQ(gClaveCliente, wxString("CEN") << getpid() << "02");
    // The full name is paternal surname, maternal surname and given names, with one blank between
    // them.
    EXPECT_EQ(gNombreCompletoCliente, wxString::FromUTF8(marca + " BÁEZ JOSÉ 2"));
    EXPECT_EQ(gNombresCliente, wxString::FromUTF8("JOSÉ 2"));
    EXPECT_EQ(gPaternoCliente, wxString::FromUTF8(marca));
    EXPECT_EQ(gMaternoCliente, wxString::FromUTF8("BÁEZ"));
    EXPECT_EQ(gGrupoCliente, wxString::FromUTF8(grupo));

    {
        dlgBusqueda dlg(nullptr);
        PermitirModal permitir(dlg);
        dlg.CallAfter([&] { dobleClic(dlg.grid, 3); });   // one of the first empty rows
        dlg.ShowModal();
    }
    EXPECT_EQ(gClaveCliente, "");
    // An empty row is accepted as a choice: three empty names joined by two separators leave
    // exactly two blanks.
    EXPECT_EQ(gNombreCompletoCliente, "  ");

    // A leftover value, together with the two blanks from the previous choice, shows that a dialog
    // closed without choosing leaves the results empty rather than as they were.
    gClaveCliente = "antes";
    {
        dlgBusqueda dlg(nullptr);
        PermitirModal permitir(dlg);
        dlg.CallAfter([&] {
            dlg.paterno->ChangeValue(wxString::FromUTF8(marca));
            buscar(dlg);
            // Rows are listed by now, so closing is tested with clients available to return.
            dlg.Close();
        });
        dlg.ShowModal();
    }
    for (const wxString* g : {&gClaveCliente, &gNombreCompletoCliente, &gNombresCliente, &gPaternoCliente,
                              &gMaternoCliente, &gGrupoCliente})
        EXPECT_TRUE(g->empty()) << g->utf8_string();
}

// The account search over a chart of accounts of the test: a schema first on the path answers
// scatalogolike from a table of its own, out of order.
class BusquedaCuentaTest : public ::testing::Test {
protected:
    void SetUp() override {
        esquema = "prueba_cuentas_" + std::to_string(getpid());
        // The function answers in descending order, so ascending rows in the grid can only come
        // from the dialog. SECURITY DEFINER lets the session's user read the table through the
        // function without rights on the table itself. The char(40) accounts come back padded with
        // blanks, hence the Trim in the checks.
        prueba::admin(
            "CREATE SCHEMA " + esquema + "; GRANT USAGE ON SCHEMA " + esquema + " TO zafre_usuarios;"
            "CREATE TABLE " + esquema + ".cuenta (cuenta char(40), nombre varchar(120), afectable integer);"
            "INSERT INTO " + esquema + ".cuenta VALUES ('3101', 'CAÑA Y AZÚCAR', 1), ('1101', 'CAJA GENERAL', 0),"
            " ('2101', 'CAJA DE AHORRO', 1), ('4101', 'INGRESOS', 1);"
            "CREATE FUNCTION " + esquema + ".scatalogolike(p_texto text) RETURNS TABLE (cuenta char(40), cuentapadre "
            "char(40), nombre varchar, rubro integer, naturaleza integer, afectable integer, c6 integer, c7 integer, "
            "c8 date) LANGUAGE sql SECURITY DEFINER AS $$ SELECT c.cuenta, '<NINGUNA>'::char(40), c.nombre, 0, 0, "
            "c.afectable, 0, 1, current_date FROM " + esquema + ".cuenta c WHERE c.nombre ILIKE '%' || p_texto || '%' "
            "ORDER BY c.cuenta DESC $$;"
            "GRANT EXECUTE ON FUNCTION " + esquema + ".scatalogolike(text) TO zafre_usuarios;");
        prueba::conectarUsuario();
        // The path belongs to the session, so it is set after connecting. With the test's schema
        // first, the unqualified scatalogolike resolves to the function above.
        Resultado r(PQexec(gConexion.get(), ("SET search_path = " + esquema + ", public, centro").c_str()));
        ASSERT_FALSE(r.fallo()) << r.errorText();
        prueba::observarSentencias(enviadas);
    }
    void TearDown() override {
        gObservadorSentencias = nullptr;
        desconectar();
        // CASCADE takes the table and the function along with the schema; the raised message level
        // silences the notices about them.
        prueba::admin("SET client_min_messages = warning; DROP SCHEMA IF EXISTS " + esquema + " CASCADE");
    }
    // Tool "Buscar" with the text typed in its prompt and OK, or Cancel when the text is null.
    void buscar(dlgBusquedaCuenta& dlg, const wchar_t* texto) {
        class Respuesta : public wxExpectModalBase<wxTextEntryDialog> {
        public:
            explicit Respuesta(const wchar_t* t) : t_(t) {}
        protected:
            // This runs in place of showing the prompt, and its return value becomes the result of
            // the prompt's ShowModal.
            int OnInvoked(wxTextEntryDialog* d) const override {
                EXPECT_TRUE(tieneTexto(d, "Texto a Buscar:"));
                EXPECT_EQ(d->GetTitle(), "Busqueda");
                EXPECT_EQ(d->GetValue(), "");
                if (!t_) return wxID_CANCEL;
                d->SetValue(t_);
                return wxID_OK;
            }
        private:
            const wchar_t* t_;
        };
        // The tool event runs with the answer waiting; a prompt that never appears is reported as
        // a failure.
        wxTEST_DIALOG(herramienta(dlg, dlgBusquedaCuenta::kIdBuscar), Respuesta(texto));
    }

    std::string esquema;
    std::vector<std::string> enviadas;
};

TEST_F(BusquedaCuentaTest, ASearchListsTheMatchesInAccountOrderAndMarksThePostableOnes) {
    dlgBusquedaCuenta dlg(nullptr);
    EXPECT_EQ(dlg.GetTitle(), "Cuentas");
    ASSERT_EQ(dlg.grid->GetNumberCols(), 3);
    EXPECT_EQ(dlg.grid->GetColLabelValue(1), "A");
    EXPECT_EQ(dlg.grid->GetColSize(2), 560);

    buscar(dlg, L"caja");
    EXPECT_EQ(enviadas, std::vector<std::string>{"SELECT * from scatalogolike('caja');"});
    // "caja" matches CAJA GENERAL and CAJA DE AHORRO whatever the case, because the function
    // compares with ILIKE.
    ASSERT_EQ(dlg.grid->GetNumberRows(), 2);
    EXPECT_EQ(dlg.grid->GetCellValue(0, 0).Trim(), "1101") << "ascending, whatever the server's order";
    // Account 1101 has afectable 0 and shows a single blank, not an empty cell; 2101 has 1 and
    // shows the asterisk.
    EXPECT_EQ(dlg.grid->GetCellValue(0, 1), " ");
    EXPECT_EQ(dlg.grid->GetCellValue(1, 1), "*");
    EXPECT_EQ(dlg.grid->GetCellValue(1, 2), "CAJA DE AHORRO");

    buscar(dlg, L"caña");
    EXPECT_EQ(enviadas.back(), l1("SELECT * from scatalogolike('caña');"));
    ASSERT_EQ(dlg.grid->GetNumberRows(), 1);
    EXPECT_EQ(dlg.grid->GetCellValue(0, 2), L"CAÑA Y AZÚCAR");

    enviadas.clear();
    buscar(dlg, nullptr);
    EXPECT_TRUE(enviadas.empty()) << "a cancelled prompt searches nothing";
    // The row of the previous search stays, so cancelling does not clear the grid either.
    EXPECT_EQ(dlg.grid->GetNumberRows(), 1);

    buscar(dlg, L"nada así");
    EXPECT_EQ(dlg.grid->GetNumberRows(), 0);
}

TEST_F(BusquedaCuentaTest, TheAccountOfTheClickedRowStaysChosenAfterALaterSearchWithoutChoice) {
    gCuentaContable = "";
    {
        dlgBusquedaCuenta dlg(nullptr);
        PermitirModal permitir(dlg);
        dlg.CallAfter([&] {
            buscar(dlg, L"a");
            // "a" matches every name but INGRESOS; in ascending order the rows are 1101, 2101 and
            // 3101, so row 2 is 3101.
            clic(dlg.grid, 2);
            wxKeyEvent enter(wxEVT_KEY_DOWN);
            enter.m_keyCode = WXK_RETURN;
            dlg.grid->GetEventHandler()->ProcessEvent(enter);
            EXPECT_TRUE(dlg.IsModal()) << "Enter neither searches nor chooses";
            dobleClic(dlg.grid, 2);
        });
        dlg.ShowModal();
    }
    // Trim changes the string it is called on, so it works on a copy and the global keeps its
    // padding.
    EXPECT_EQ(wxString(gCuentaContable).Trim(), "3101");
    {
        dlgBusquedaCuenta dlg(nullptr);
        PermitirModal permitir(dlg);
        dlg.CallAfter([&] {
            buscar(dlg, L"caja");
            dlg.Close();
        });
        dlg.ShowModal();
    }
    EXPECT_EQ(wxString(gCuentaContable).Trim(), "3101") << "never cleared";
}

}  // namespace

namespace {

// The account search over the demo branch's chart of accounts.
class BusquedaCuentaCatalogoTest : public ::testing::Test {
protected:
    void SetUp() override { prueba::conectarUsuario(); }
    void TearDown() override { desconectar(); }
};

TEST_F(BusquedaCuentaCatalogoTest, TheGridStartsWithARowPerAccountAndShowsWhatTheServerMatches) {
    // The chart is loaded before the dialog is built, because the starting number of rows is taken
    // from gNumCatalogo.
    loadCatalogo();
    ASSERT_GT(gNumCatalogo, 0) << "the demo branch has a chart of accounts";
    dlgBusquedaCuenta dlg(nullptr);
    EXPECT_EQ(dlg.grid->GetNumberRows(), gNumCatalogo);
    EXPECT_EQ(dlg.grid->GetCellValue(0, 0), "");

    // FillGrid is called directly, which skips the prompt and its text dialog.
    dlg.FillGrid("caja");
    // The same server function supplies the expected rows. Collation "C" orders accounts by their
    // bytes, so the order does not depend on the database's locale.
    ejecutar("SELECT cuenta, afectable FROM scatalogolike('caja') ORDER BY cuenta COLLATE \"C\"");
    ASSERT_GT(gResultado.rows(), 0);
    ASSERT_EQ(dlg.grid->GetNumberRows(), gResultado.rows());
    for (int i = 0; i < gResultado.rows(); ++i) {
        EXPECT_EQ(dlg.grid->GetCellValue(i, 0), fromLatin1(gResultado.value(i, 0)));
        EXPECT_EQ(dlg.grid->GetCellValue(i, 1), gResultado.value(i, 1) == "1" ? "*" : " ") << gResultado.value(i, 0);
    }
    gResultado.clear();

    // A name typed in small letters without its accent finds the accounts written with it.
    dlg.FillGrid("titulos");
    ASSERT_GT(dlg.grid->GetNumberRows(), 0) << "the demo chart has its TÍTULOS accounts";
    bool conAcento = false;
    for (int i = 0; i < dlg.grid->GetNumberRows(); ++i) {
        wxString nombreCuenta = dlg.grid->GetCellValue(i, 2).Upper();
        // The accent is looked for before the replacement below removes it; one accented name is
        // enough to set the flag.
        conAcento = conAcento || nombreCuenta.Contains(L"TÍTULOS");
        nombreCuenta.Replace(L"Í", "I");
        EXPECT_TRUE(nombreCuenta.Contains("TITULOS")) << dlg.grid->GetCellValue(i, 2);
    }
    EXPECT_TRUE(conAcento);
}

}  // namespace
