// The application dialogs under Xvfb against the server: the group application saved from its
// grid (members with an amount keyed under the application's key) and told by the numbers it took, the authorisation a user
// without module 505 cannot choose, and the individual application's client lookup and a loan
// that is gone.
#include "PruebaAdmin.h"

#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <memory>

#include "Caches.h"
#include "ConducePrestamos.h"
#include "dlgAval.h"
#include "dlgBusqueda.h"
#include "dlgGarantia.h"
#include "dlgPrestamo.h"
#include "SelectorCache.h"
#include "CamposPrestamo.h"
#include "dlgPrestamoGrupal.h"

namespace {

using prueba::admin;
using prueba::elige;
using prueba::eligeTexto;
using prueba::herramienta;

using prueba::aval;
using prueba::cargaCatalogosPrestamo;
using prueba::garantia;

// Works the group and individual application dialogs against the server and compares fields,
// message boxes and stored rows. A test calls abre first: it starts a session with the modules the
// case needs and then loads the catalogues the dialogs choose from. Numbers of saved applications
// go into solicitudes, and the destructor deletes their loans before ending the session. Counts
// are limited to the session's own operator, since other tests may be saving loans meanwhile.
// PaginasSolicitudTest adds the clearing of the global guarantor and collateral lists that the
// individual application's pages work on.
class DialogosSolicitudTest : public ::testing::Test {
protected:
    prueba::CandadoSolicitudes candado;   // first made, last gone
    // The loans a test saved go before its operator does.
    ~DialogosSolicitudTest() override {
        for (const std::string& n : solicitudes) admin("DELETE FROM centro.prestamo WHERE nosolicitud = " + n);
        // Reset here, after the deletes, because the member's own destruction would leave the
        // order to the declarations.
        sesion.reset();
    }
    void abre(const char* etiqueta, std::initializer_list<int> modulos) {
        // The module list decides what the operator may do: without 505 an authorisation is
        // refused.
        sesion = std::make_unique<prueba::SesionAdmin>(etiqueta, modulos);
        cargaCatalogosPrestamo();
    }
    std::unique_ptr<prueba::SesionAdmin> sesion;
    std::vector<std::string> solicitudes;
};

// Combo boxes are chosen by the text they show, so a status id is turned into its catalogue
// description, converted from Latin-1.
wxString estatus(int id) { return fromLatin1(gMapEstatusPrestamo[id].descripcion); }

// A message box answered with OK, its text and caption kept for the test to compare afterwards
// with what the server stored.
class GuardaMensaje : public wxExpectModalBase<wxMessageDialog, GuardaMensaje> {
public:
    // OnInvoked is const and cannot fill members, so the results go out through pointers; both
    // strings must live until the dialog has been answered.
    GuardaMensaje(wxString* texto, wxString* titulo) : texto_(texto), titulo_(titulo) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        *texto_ = dlg->GetMessage();
        *titulo_ = dlg->GetTitle();
        // Returned as the box's answer, so the code that opened it goes on as if OK had been
        // pressed.
        return wxID_OK;
    }

private:
    wxString* texto_;
    wxString* titulo_;
};

using prueba::llenaGrupal;

TEST_F(DialogosSolicitudTest, AGroupApplicationAuthorisedInTheDialogKeysTheMembersWithAnAmount) {
    abre("DSG", {501, 505});
    dlgPrestamoGrupal d(nullptr, -1);
    llenaGrupal(d);
    EXPECT_EQ(d.estatus->GetCount(), 2u) << "a new application is captured or authorised";
    eligeTexto(d.estatus, estatus(2));
    const wxString referencia = d.referencia->GetValue();
    // Choosing authorised already shows a key, before anything is saved.
    EXPECT_FALSE(referencia.empty());
    d.gridIntegrantes->SetCellValue(0, dlgPrestamoGrupal::kColMonto, "1000");
    // Row 1 keeps no amount, so it must not become a loan; the stored keys end in -1 and -3.
    d.gridIntegrantes->SetCellValue(2, dlgPrestamoGrupal::kColMonto, "500");
    // Both kinds of quote in one text, to see that it reaches the table unchanged and does not
    // break the statement that stores it.
    d.gridArticulos->SetCellValue(0, 4, L"ESTUFA \"MABE\" 'SEMINUEVA'");
    wxString texto, titulo;
    wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrupal::kIdGuardar), prueba::registrar(), GuardaMensaje(&texto, &titulo));
    const std::string n = d.noSolicitud->GetValue().utf8_string();
    // Noted before the comparisons, so that the loans are deleted whatever these give.
    solicitudes.push_back(n);
    // Read again after the save; the key shown earlier was only checked for not being empty.
    const std::string r = d.referencia->GetValue().utf8_string();
    // The application number and its key, as stored, are told with "Registro Exitoso".
    EXPECT_EQ(texto.utf8_string(),
              "Registro Exitoso\nSolicitud: " + admin("SELECT DISTINCT nosolicitud FROM centro.prestamo WHERE clave LIKE " +
                                                       prueba::lit(r + "-%")) +
                  "\nReferencia: " + admin("SELECT DISTINCT regexp_replace(btrim(clave), '-[0-9]+$', '') FROM centro.prestamo WHERE nosolicitud = " + n));
    EXPECT_EQ(titulo, wxString::FromUTF8("Información"));
    // The second loan's text ends in a blank because that member has no article, and the blank
    // before it still stands.
    EXPECT_EQ(admin("SELECT string_agg(clave || ' ' || monto || ' ' || articulo, ',' ORDER BY clave) FROM centro.prestamo "
                    "WHERE nosolicitud = " + n),
              r + "-1 1000.00 ESTUFA \"MABE\" 'SEMINUEVA'," + r + "-3 500.00 ");
    // DISTINCT leaves a single 2 only if every stored member has that status.
    EXPECT_EQ(admin("SELECT string_agg(DISTINCT estatus::text, ',') FROM centro.prestamo WHERE nosolicitud = " + n), "2");
}

TEST_F(DialogosSolicitudTest, ACapturedGroupApplicationIsToldByItsNumberAndHasNoKeyYet) {
    abre("DSC", {501, 505});
    dlgPrestamoGrupal d(nullptr, -1);
    llenaGrupal(d);
    eligeTexto(d.estatus, estatus(1));
    d.gridIntegrantes->SetCellValue(0, dlgPrestamoGrupal::kColMonto, "1000");
    // The tail of a query, shared by the three below, that keeps to this operator's loans.
    const std::string suyos = "FROM centro.prestamo WHERE usuario = " + prueba::lit(gSerieUsuario);
    // The highest id before the save, or 0 when the operator has no loans; what lies above it
    // afterwards was stored by this save.
    const std::string antes = admin("SELECT coalesce(max(prestamoid), 0) " + suyos);
    wxString texto, titulo;
    wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrupal::kIdGuardar), prueba::registrar(), GuardaMensaje(&texto, &titulo));
    // Taken from the table and not from the dialog, so the message is compared with an independent
    // value. Members stored under different numbers would appear here as a list and fail the
    // comparison.
    const std::string n = admin("SELECT string_agg(DISTINCT nosolicitud::text, ',') " + suyos + " AND prestamoid > " + antes);
    solicitudes.push_back(n);
    EXPECT_EQ(texto.utf8_string(), "Registro Exitoso\nSolicitud: " + n);
    // A null key and one of blanks both count as no key, so the count is 0 in either form.
    EXPECT_EQ(admin("SELECT count(*) " + suyos + " AND prestamoid > " + antes + " AND coalesce(btrim(clave), '') <> ''"), "0");
}

TEST_F(DialogosSolicitudTest, DecliningTheQuestionClosesWithoutSavingAnyMember) {
    abre("DSD", {501, 505});
    dlgPrestamoGrupal d(nullptr, -1);
    llenaGrupal(d);
    eligeTexto(d.estatus, estatus(1));
    d.gridIntegrantes->SetCellValue(0, dlgPrestamoGrupal::kColMonto, "1000");
    // This operator's loans only: other tests save loans at the same time.
    const std::string suyos =
        "SELECT count(*) FROM centro.prestamo WHERE usuario = " + prueba::lit(gSerieUsuario);
    const std::string antes = admin(suyos);
    // Just one box is expected: after No there is neither a success message nor an error.
    wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrupal::kIdGuardar), prueba::registrar(wxID_NO));
    EXPECT_EQ(admin(suyos), antes);
}

// The question expected on closing with changes, answered as told; wording, caption and icon have
// to match too.
prueba::ExpectMensaje descartar(int respuesta) {
    return prueba::ExpectMensaje(wxString::FromUTF8("Los cambios no se han guardado. ¿Desea cerrar sin guardarlos?"),
                                 "Pregunta", wxICON_QUESTION, respuesta);
}

// An application shown, touched by `cambia` (nullptr: nothing), then closed by Escape or its close
// box without saving: with something typed it asks first; No keeps it open with what was typed.
TEST_F(DialogosSolicitudTest, ClosingAnApplicationWithSomethingTypedAsksBeforeLosingIt) {
    abre("DSE", {501, 505});
    struct Caso {
        const char* caso;
        // Changes the dialog before it is closed; left empty, the dialog is closed as it opened.
        std::function<void(dlgPrestamoGrupal&)> cambia;
        bool conEscape;
        // Whether closing has to ask first.
        bool pregunta;
    };
    const std::vector<Caso> casos = {
        {"nothing touched, Escape", nullptr, true, false},
        {"nothing touched, close box", nullptr, false, false},
        {"a group with its members chosen, Escape", [](dlgPrestamoGrupal& d) { llenaGrupal(d); }, true, true},
        {"a member's amount typed, close box",
         [](dlgPrestamoGrupal& d) {
             llenaGrupal(d);
             d.gridIntegrantes->SetCellValue(0, dlgPrestamoGrupal::kColMonto, "1000");
         },
         false, true},
        {"a rate typed, Escape", [](dlgPrestamoGrupal& d) { d.tasaNormal->ChangeValue("3.5"); }, true, true},
        {"typed and typed back, Escape",
         [](dlgPrestamoGrupal& d) {
             // The starting text is put back at the end, so the check has to compare values; a
             // flag set at the first keystroke would ask here.
             const wxString antes = d.tasaNormal->GetValue();
             d.tasaNormal->ChangeValue("3.5");
             d.tasaNormal->ChangeValue(antes);
         },
         true, false},
    };
    const std::string suyos = "SELECT count(*) FROM centro.prestamo WHERE usuario = " + prueba::lit(gSerieUsuario);
    const std::string antes = admin(suyos);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dlgPrestamoGrupal d(nullptr, -1);
        PermitirModal permitir(d);
        // ShowModal does not return until the dialog closes, so the steps are queued first and run
        // inside its event loop. Capturing by reference holds because the call returns within the
        // same turn of the loop.
        d.CallAfter([&] {
            // Both branches need the same type, hence the cast that drops the result of Close.
            auto cierra = [&] { c.conEscape ? escape(&d) : (void)d.Close(); };
            if (c.cambia) c.cambia(d);
            // An unexpected question here would have no one to answer it, so the absence of
            // changes is checked before closing.
            if (!c.pregunta) {
                EXPECT_FALSE(d.HayCambiosSinGuardar());
                cierra();   // nothing to lose: no question
                return;
            }
            // Closed twice: No must leave both the window and the changes in place, and only the
            // second answer, Yes, ends the dialog.
            wxTEST_DIALOG(cierra(), descartar(wxID_NO));
            EXPECT_TRUE(d.IsShown()) << "No keeps the application open";
            EXPECT_TRUE(d.HayCambiosSinGuardar()) << "with what was typed";
            wxTEST_DIALOG(cierra(), descartar(wxID_YES));
        });
        // Closing without saving gives the same result whether or not the question was asked.
        EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    }
    // One count taken around all the cases: not one of them may have stored a loan.
    EXPECT_EQ(admin(suyos), antes) << "nothing written";
}

TEST_F(DialogosSolicitudTest, ANewApplicationRefusedByValidationShowsNoApplicationNumber) {
    abre("DSV", {501, 505});
    dlgPrestamoGrupal d(nullptr, -1);
    llenaGrupal(d);
    eligeTexto(d.estatus, estatus(1));
    // This number is only a preview; it is not taken until the application is stored.
    EXPECT_NE(d.noSolicitud->GetValue(), "0") << "choosing the product shows the number the application would take";
    d.gridIntegrantes->SetCellValue(0, dlgPrestamoGrupal::kColMonto, "1000");
    // Emptied in the loan itself, past the combo box, so the form still looks complete and the
    // refusal comes from validation.
    d.prestamo.SetGestor("");
    // The error is the only box expected, so validation runs before the question whether to save.
    wxTEST_DIALOG(herramienta(&d, dlgPrestamoGrupal::kIdGuardar), prueba::error("No ha especificado el Gestor"));
    EXPECT_EQ(d.noSolicitud->GetValue(), "0") << "nothing was written: the application has no number yet";
}

TEST_F(DialogosSolicitudTest, WithoutModule505TheAuthorisationIsRefusedAndTheStatusShownIsTheOneKept) {
    // Module 505 is left out, which is the difference from the tests that authorise.
    abre("DSN", {501});
    dlgPrestamoGrupal d(nullptr, -1);
    llenaGrupal(d);
    eligeTexto(d.estatus, estatus(1));
    // The refusal comes while the status is being chosen, not at the save.
    wxTEST_DIALOG(eligeTexto(d.estatus, estatus(2)), prueba::error(L"No tiene acceso a la opción !!!"));
    // The loan and the combo box are checked separately, because going back in one alone would
    // show a status other than the one saved.
    EXPECT_EQ(d.prestamo.estatus, 1);
    EXPECT_EQ(d.estatus->GetValue(), estatus(1));
    EXPECT_TRUE(d.referencia->GetValue().empty());
}

TEST_F(DialogosSolicitudTest, AKeyNoClientHasLeavesTheApplicationWithoutClient) {
    abre("DSI", {501});
    dlgPrestamo d(nullptr, -1);
    d.clave->ChangeValue("CEN000012");
    herramienta(&d, dlgPrestamo::kIdBuscar);
    // A client is found first, so that there is one to lose when the next key finds nobody.
    EXPECT_EQ(d.clienteID, 12);
    d.clave->ChangeValue("NADIE");
    herramienta(&d, dlgPrestamo::kIdBuscar);
    EXPECT_EQ(d.nombre->GetValue(), "NO ENCONTRADO");
    EXPECT_EQ(d.clienteID, 0) << "the previous client is not kept";
}

TEST_F(DialogosSolicitudTest, ALoanThatIsGoneOpensAsANewApplicationWithEmptyLists) {
    abre("DSV", {501});
    // The lists hold a loaded loan's guarantors and collateral.
    Prestamo otro;
    // Taken from the guarantor table, so the loan is known to have at least one.
    otro.prestamoid = std::stoi(admin("SELECT min(prestamoid) FROM centro.aval"));
    // Reading a loan also fills the global lists, which is how another loan's entries could be
    // left in them.
    otro.Select();
    // Without entries here the checks for empty lists below would prove nothing.
    ASSERT_FALSE(gMapAvales.empty());
    // Well above the highest id in use, so loans saved meanwhile by other tests do not reach it.
    const int ido = std::stoi(admin("SELECT max(prestamoid) + 1000 FROM centro.prestamo"));
    dlgPrestamo d(nullptr, ido);
    EXPECT_TRUE(d.prestamo.isNew);
    // The dialog keeps the id it was asked for even though it treats the loan as new.
    EXPECT_EQ(d.prestamo.prestamoid, ido);
    EXPECT_TRUE(gMapAvales.empty());
    EXPECT_TRUE(gMapGarantias.empty());
}


// --- The client search and the guarantor and collateral pages of the individual application ----

class PaginasSolicitudTest : public DialogosSolicitudTest {
protected:
    // The lists are global, so entries left by an earlier test would appear in these grids.
    PaginasSolicitudTest() {
        gMapAvales.clear();
        gMapGarantias.clear();
    }
    // Runs before the base destructor, so the lists are emptied first and the loans deleted
    // afterwards.
    ~PaginasSolicitudTest() override {
        gMapAvales.clear();
        gMapGarantias.clear();
    }
    // The names each grid shows, row by row, joined by commas.
    static std::string filas(wxGrid* grid, int c) {
        std::string s;
        for (const std::string& f : prueba::columna(grid, c)) s += (s.empty() ? "" : ",") + f;
        return s;
    }
    std::string lista(const std::string& tabla, const std::string& campo, int prestamo) {
        // Sorted by the field itself, so the text does not depend on the order in which the rows
        // were stored.
        return admin("SELECT string_agg(" + campo + ", ',' ORDER BY " + campo + ") FROM centro." + tabla +
                     " WHERE prestamoid = " + std::to_string(prestamo));
    }
};

TEST_F(PaginasSolicitudTest, F3WithAnEmptyKeyTakesTheClientChosenInTheSearchOrNoneWhenItClosesWithoutChoice) {
    abre("DSB", {501});
    const std::string nombre = admin("SELECT paterno || ' ' || materno || ' ' || nombre FROM centro.cliente WHERE id = 12");
    dlgPrestamo d(nullptr, -1);
    d.clave->ChangeValue("");
    // With an empty key the same tool opens the search instead of looking a key up. The function
    // given looks for one client and double-clicks the first row, which chooses it and closes the
    // search.
    wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdBuscar), prueba::ExpectDialogo<dlgBusqueda>([](dlgBusqueda* b) {
                      b->clave->ChangeValue("CEN000012");
                      herramienta(b, dlgBusqueda::kIdActualizar);
                      prueba::dobleClic(b->grid, 0);
                  }));
    EXPECT_EQ(d.clave->GetValue(), "CEN000012");
    // Blanks at the ends are stripped because the dialog's text may carry some that the query's
    // does not.
    EXPECT_EQ(d.nombre->GetValue().Strip(wxString::both), wxString::FromUTF8(nombre));
    EXPECT_EQ(d.clienteID, 12);

    d.clave->ChangeValue("");
    // No steps are given this time, so the search closes with nothing chosen; client 12 from the
    // first search must go.
    wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdBuscar), prueba::ExpectDialogo<dlgBusqueda>());
    EXPECT_EQ(d.clave->GetValue(), "");
    EXPECT_EQ(d.clienteID, 0) << "a search left without a choice leaves no client";
}

TEST_F(PaginasSolicitudTest, GuarantorsAndCollateralAddedEditedAndDeletedInTheirPagesAreSavedWithTheLoan) {
    abre("DSP", {501});
    // Needed by the guarantor dialog's housing type and loaded here by this test itself.
    loadTiposVivienda();
    dlgPrestamo d(nullptr, -1);
    d.clave->ChangeValue("CEN000012");
    herramienta(&d, dlgPrestamo::kIdBuscar);
    ASSERT_EQ(d.clienteID, 12);
    eligeTexto(d.producto, textoDeClave(gMapProductoa, std::string("IND"), campos_prestamo::textoProducto));
    eligeTexto(d.estatus, estatus(1));
    for (wxOwnerDrawnComboBox* s : {d.promotor, d.gestor, d.finalidad, d.condicionPago}) elige(s, 0);
    d.monto->ChangeValue("5000");
    d.noAmortizaciones->SetValue("12");
    d.periodoDias->SetValue("14");

    // Nothing chosen yet: editing or deleting asks for a row.
    wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdEditarAval), prueba::error("Seleccione el registro"));
    wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdEliminarGarantia), prueba::error("Seleccione el registro"));

    for (const char* n : {"UNO", "DOS", "TRES"}) wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdNuevoAval), aval(n));
    for (const char* n : {"CASA", "TERRENO"}) wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdNuevaGarantia), garantia(n));
    // The rows come in the order they were added, and the blank at the end of a name is part of
    // the cell's text.
    EXPECT_EQ(filas(d.gridAvales, 2), "UNO PRUEBA ,DOS PRUEBA ,TRES PRUEBA ");
    EXPECT_EQ(d.gridGarantias->GetNumberRows(), 2);

    // A row chosen in each grid: each tool works on its own grid's row.
    prueba::clic(d.gridAvales, 1);
    prueba::clic(d.gridGarantias, 0);
    wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdEditarAval), aval("DOS BIS", "DOS"));
    wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdEditarGarantia), garantia("CASA SOLA", "CASA"));
    // No new click after the edit: the row edited stays chosen, so DOS BIS is the one deleted.
    wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdEliminarAval), prueba::ExpectMensaje("Eliminar Partida ?", "Pregunta",
                                                                                        wxICON_QUESTION, wxID_YES));
    // Row 1 is TERRENO; the edited CASA SOLA in row 0 has to remain.
    prueba::clic(d.gridGarantias, 1);
    wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdEliminarGarantia),
                  prueba::ExpectMensaje("Eliminar Partida ?", "Pregunta", wxICON_QUESTION, wxID_YES));
    EXPECT_EQ(filas(d.gridAvales, 2), "UNO PRUEBA ,TRES PRUEBA ");
    EXPECT_EQ(d.gridGarantias->GetNumberRows(), 1);

    wxTEST_DIALOG(herramienta(&d, dlgPrestamo::kIdGuardar), prueba::registrar(), prueba::exito());
    solicitudes.push_back(d.noSolicitud->GetValue().utf8_string());
    // The id is given by the save, and the rows of both tables are found through it.
    const int id = d.prestamo.prestamoid;
    ASSERT_GT(id, 0);
    // The query sorts by name, so TRES comes before UNO although the grid shows them the other way
    // round.
    EXPECT_EQ(lista("aval", "nombre", id), "TRES,UNO");
    EXPECT_EQ(lista("garantia", "nombrepropietario", id), "CASA SOLA");

    // Read back, the last listed guarantor (not only the first) can go, and the save removes it.
    dlgPrestamo otra(nullptr, id);
    EXPECT_EQ(filas(otra.gridAvales, 2), "UNO PRUEBA ,TRES PRUEBA ");
    EXPECT_EQ(otra.gridGarantias->GetNumberRows(), 1);
    // Row 1 is TRES, now read from the server and not just added in this dialog.
    prueba::clic(otra.gridAvales, 1);
    wxTEST_DIALOG(herramienta(&otra, dlgPrestamo::kIdEliminarAval),
                  prueba::ExpectMensaje("Eliminar Partida ?", "Pregunta", wxICON_QUESTION, wxID_YES));
    wxTEST_DIALOG(herramienta(&otra, dlgPrestamo::kIdGuardar), prueba::registrar(), prueba::exito());
    // The second save has to delete the stored row as well, not merely leave it out of the grid.
    EXPECT_EQ(lista("aval", "nombre", id), "UNO");
    // Saving a change to the guarantors must neither lose nor duplicate the collateral.
    EXPECT_EQ(lista("garantia", "nombrepropietario", id), "CASA SOLA");
}

}  // namespace
