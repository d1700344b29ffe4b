// The ledger's dialogs under Xvfb against the real server: the voucher lines by row number when a
// line was deleted, a refused save that leaves nothing and a retry that saves the voucher whole,
// the list's cancel and copy and its "no selection" cases, "poliza.pdf", the fiscal-year close
// refused at its third call, the transfer's "<CONSOLIDADO>" and the periods processed with each
// row's own year and month; what a form lacks refused before its question, a new voucher told
// with the number the server gave it, and another branch's voucher listed but refused.
#include "PruebaAdmin.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include <wx/grid.h>

#include "../reports/ApoyoReportes.h"
#include "Archivos.h"
#include "ErroresRegistrados.h"
#include "Forma.h"
#include "ImpresionPoliza.h"
#include "PartidasPoliza.h"
#include "dlgCatalogo.h"
#include "dlgCopiarPoliza.h"
#include "dlgEjercicio.h"
#include "dlgMoviPoliza.h"
#include "dlgPeriodo.h"
#include "dlgPoliza.h"
#include "dlgPolizas.h"
#include "dlgTraspasaSaldos.h"
#include "RejillaPeriodos.h"
#include "SelectorCache.h"
#include "SelectorReporte.h"
#include "CampoFecha.h"

namespace {

using prueba::ExpectDialogo;
using prueba::ExpectMensaje;
using prueba::herramienta;

// The concept that marks this process's vouchers.
std::string conceptoPrueba(const std::string& que) { return "PRUEBA CONTAB " + std::to_string(getpid()) + " " + que; }

// The line belongs to the login branch, and the fields not set here, such as the new and deleted
// marks, stay as MoviPoliza's defaults leave them.
MoviPoliza linea(const std::string& cuenta, double cargo, double abono, const std::string& referencia) {
    MoviPoliza m;
    m.sucursal = gSucursalID;
    m.cuenta = cuenta;
    m.cargo = cargo;
    m.abono = abono;
    m.referencia = referencia;
    return m;
}

// Matches a box by its text, the title "Mensaje" and the absence of an icon, so the same text
// shown as an error or a question fails the test.
ExpectMensaje mensaje(const wxString& texto) { return ExpectMensaje(texto, "Mensaje", wxICON_NONE); }

// The message after a new voucher: "Registro Exitoso" and the voucher whose concept is given, with
// the type and number the server stored, read when the message is shown.
class ExitoConPoliza : public wxExpectModalBase<wxMessageDialog, ExitoConPoliza> {
public:
    // The concept is kept by value because the expectation is built before the tool is pressed and
    // used only when the box opens.
    explicit ExitoConPoliza(std::string concepto) : concepto_(std::move(concepto)) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        // The number can't be given to the expectation beforehand, since the server assigns it
        // during the save. The voucher is found by its concept, so each test that uses this class
        // needs a concept of its own.
        const std::string poliza = prueba::admin("SELECT tipo || '-' || numero FROM centro.poliza WHERE concepto = " +
                                                 prueba::lit(concepto_));
        EXPECT_FALSE(poliza.empty());
        EXPECT_EQ(dlg->GetMessage(), wxString::FromUTF8("Registro Exitoso\nPóliza: " + poliza));
        EXPECT_EQ(dlg->GetTitle(), "Mensaje");
        EXPECT_EQ(dlg->GetMessageDialogStyle() & wxICON_MASK, wxICON_NONE);
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "mensaje \"Registro Exitoso\" con la póliza"; }

private:
    std::string concepto_;
};

// The dialogs share the global gMapMoviPoliza, so a test that uses voucher lines clears it before
// it fills it, and the destructor empties it for the next test. Vouchers are marked by concept and
// branches by number, which lets the destructor remove them even when an assertion ends a test
// early.
class ContabilidadTest : public ::testing::Test {
protected:
    ~ContabilidadTest() override {
        gMapMoviPoliza.clear();
        // The space before the % closes the process number: without it, process 123 would also
        // match, and delete, the vouchers of process 1234.
        const std::string marca = "'PRUEBA CONTAB " + std::to_string(getpid()) + " %'";
        // The lines go first because they are found through their voucher's concept; once the
        // vouchers were deleted, the subquery would find none of them.
        prueba::admin("DELETE FROM centro.movipoliza WHERE poliza IN (SELECT id FROM centro.poliza WHERE concepto LIKE " +
                      marca + "); DELETE FROM centro.poliza WHERE concepto LIKE " + marca);
        borraPeriodosDePrueba();
        for (int s : registradas) prueba::quitarSucursal(s);
    }
    // Registers branches of the test's own (9201 and up) in the branch table.
    void registra(std::initializer_list<int> sucursales) {
        for (int s : sucursales) {
            prueba::registrarSucursal(s);
            registradas.push_back(s);
        }
    }
    // Holds what registra() added, so the destructor takes out these branches and no others.
    std::vector<int> registradas;
    // The periods the tests open for branches of their own (9201 and up), in years nobody uses.
    static void borraPeriodosDePrueba() {
        // Tests that open periods also call this at their start, so rows left by an interrupted
        // run don't alter their counts.
        prueba::admin("DELETE FROM centro.periodo WHERE sucursal BETWEEN 9201 AND 9211 AND ejercicio IN (2070, 2071)");
    }
    // A voucher of today in the login branch written by the server, under the operator's series.
    long polizaDelServidor(const std::string& concepto, int lineas = 2) {
        // Writes lineas - 1 debits of 10 and one credit that balances them. With 3 lines there are
        // two debits and a credit of 20; with 74 there are 73 debits and a credit of 730. The
        // debits carry the references R1, R2 and so on, and the credit has none.
        std::string partidas;
        for (int i = 1; i < lineas; ++i) partidas += "ROW('1101-01', 10, 0, 'R" + std::to_string(i) + "', 'LINEA'),";
        partidas += "ROW('3101', 0, " + std::to_string(10 * (lineas - 1)) + ", '', 'ABONO')";
        // stol turns the returned id into a number and throws if the answer is not one, so a test
        // can't go on with a voucher that was not written.
        return std::stol(prueba::admin("SET search_path = public, centro; SELECT fregistrapoliza(" + std::to_string(gSucursalID) +
                                       ", current_date, 'D', " + prueba::lit(concepto) + ", " + prueba::lit(sesion.operador.serie) +
                                       ", ARRAY[" + partidas + "]::tpartidapoliza[])"));
    }
    // The search path is set in the same call as the statement, so the SQL can name tables and
    // functions without their schema.
    std::string consulta(const std::string& sql) { return prueba::admin("SET search_path = public, centro; " + sql); }

    // As a member, the session outlives the destructor's body, so the cleanup there runs before
    // the session ends.
    prueba::SesionAdmin sesion{"CT", {600, 601, 602, 603, 637}};
};

TEST_F(ContabilidadTest, LinesAreReachedByTheirRowAmongTheLinesNotDeleted) {
    gMapMoviPoliza.clear();
    // The references name the map's keys, which lets the grid show which key each row stands for.
    gMapMoviPoliza[0] = linea("1101-01", 5, 0, "CERO");
    gMapMoviPoliza[1] = linea("1101-01", 7, 0, "UNO");
    gMapMoviPoliza[2] = linea("3101", 0, 12, "DOS");
    // A deleted line stays in the map with its key. From here row 0 is key 1 and row 1 is key 2,
    // so code that took the row for the key would reach the wrong line.
    gMapMoviPoliza[0].deleted = true;
    dlgPoliza dlg(nullptr, Poliza());
    wxGrid* grid = dlg.partidas->grid;
    EXPECT_EQ(grid->GetCellValue(0, 5), "UNO");
    EXPECT_EQ(grid->GetCellValue(1, 5), "DOS");
    EXPECT_EQ(grid->GetCellValue(2, 0), "");
    // The grid is padded with blank rows up to a minimum, which is why a row without a line, such
    // as row 5 below, can be clicked.
    EXPECT_EQ(grid->GetNumberRows(), PartidasPoliza::kFilasMinimas);
    // The deleted line's 5 is left out. Counting it would give 5 + 7 = 12, equal to the credits,
    // and the voucher would look balanced when it is not.
    EXPECT_EQ(dlg.partidas->totalCargos->GetValue(), "7.00");
    EXPECT_EQ(dlg.partidas->totalAbonos->GetValue(), "12.00");

    prueba::clic(grid, 0);
    // Expectations are used up in the order written. The editor's callback presses its save tool
    // while the editor is still open, and the question that follows takes the next expectation.
    wxTEST_DIALOG(herramienta(&dlg, PartidasPoliza::kIdEditar), ExpectDialogo<dlgMoviPoliza>([](dlgMoviPoliza* d) {
                      EXPECT_EQ(d->clave, 1);
                      EXPECT_EQ(d->referencia->GetValue(), "UNO");
                      d->referencia->ChangeValue("EDITADA");
                      herramienta(d, dlgMoviPoliza::kIdGuardar);
                  }),
                  prueba::registrar());
    EXPECT_EQ(gMapMoviPoliza[1].referencia, "EDITADA");
    EXPECT_EQ(gMapMoviPoliza[0].referencia, "CERO") << "the deleted line is not the row's";

    prueba::clic(grid, 1);
    wxTEST_DIALOG(herramienta(&dlg, PartidasPoliza::kIdEliminar),
                  ExpectMensaje("Eliminar Partida ?", "Pregunta", wxICON_QUESTION, wxID_YES));
    // Row 1 leads to key 2, which is only marked; a row taken as the key would have marked key 1.
    EXPECT_TRUE(gMapMoviPoliza[2].deleted);
    EXPECT_FALSE(gMapMoviPoliza[1].deleted);
    // The grid is filled again at once: key 1 is the one line left, so row 1 is blank.
    EXPECT_EQ(grid->GetCellValue(1, 0), "");

    // A row without a line: " Editar" refuses, the double click makes a new line after all others.
    prueba::clic(grid, 5);
    wxTEST_DIALOG(herramienta(&dlg, PartidasPoliza::kIdEditar), prueba::error("Seleccione el registro"));
    wxTEST_DIALOG(prueba::dobleClic(grid, 5), ExpectDialogo<dlgMoviPoliza>([](dlgMoviPoliza* d) {
                      EXPECT_FALSE(d->editando);
                      // The account is entered with its name, as a pick from the list would leave
                      // it, and the line must keep the number alone.
                      ponTexto(d->cuenta, "5402 RENTA");
                      d->cargo->SetValue("3");
                      herramienta(d, dlgMoviPoliza::kIdGuardar);
                  }),
                  prueba::registrar());
    // Keys 0 and 2 are marked as deleted but still occupied, so the new line takes 3. Reusing a
    // key would overwrite a line that the save may still have to deal with.
    ASSERT_EQ(gMapMoviPoliza.count(3), 1u);
    EXPECT_EQ(gMapMoviPoliza[3].cuenta, "5402");
    EXPECT_TRUE(gMapMoviPoliza[3].isNew);
}

TEST_F(ContabilidadTest, TheLineEditorKeepsOneAmountAndTwentyCharactersOfReference) {
    gMapMoviPoliza.clear();
    Poliza poliza;
    // The map is empty and -1 is no line's key, so the editor starts a new line.
    dlgMoviPoliza d(nullptr, &poliza, -1);
    // SetValue sends the text event, as typing does, while ChangeValue would not. The amounts go
    // 75 credit, then 150 debit, which resets the credit to 0.00, then 20 credit, which resets the
    // debit.
    d.abono->SetValue("75.00");
    d.cargo->SetValue("150");
    EXPECT_EQ(d.abono->GetValue(), "0.00");
    d.abono->SetValue("20");
    EXPECT_EQ(d.cargo->GetValue(), "0.00");
    // The line keeps 20 characters of reference: the field takes 20 and never more.
    d.referencia->SetValue(wxString(20, 'X'));
    EXPECT_EQ(d.referencia->GetValue().length(), 20u);
    d.referencia->SetValue(wxString(21, 'X'));
    // A text that is too long may be cut or refused whole by the field, so the check is for at
    // most 20 and not for exactly 20.
    EXPECT_LE(d.referencia->GetValue().length(), 20u);
    // The one expectation here is the error, so a question asked before it would fail the test.
    // The map must stay empty: a refused line is not stored.
    wxTEST_DIALOG(herramienta(&d, dlgMoviPoliza::kIdGuardar), prueba::error("No ha especificado la cuenta"));
    EXPECT_TRUE(gMapMoviPoliza.empty());
}

TEST_F(ContabilidadTest, AnExistingAccountKeepsItsNumberAndANameTakesWhatTheServerKeeps) {
    // The cache's keys are account numbers padded with blanks to 40 characters: "3204" is followed
    // by 36 of them. The bare number would not be found.
    const int posicion = posicionDe(gMapCatalogo, sqlf("%-40s", "3204"));
    ASSERT_GE(posicion, 0);
    dlgCatalogo existente(nullptr, posicion);
    EXPECT_FALSE(existente.cuenta->IsEditable());
    EXPECT_EQ(existente.rubro->GetSelection(), 2);
    dlgCatalogo nueva(nullptr, -1);
    EXPECT_TRUE(nueva.cuenta->IsEditable());
    nueva.nombre->SetValue(wxString(120, 'N'));
    // Of the 120 characters the field keeps the first 100.
    EXPECT_EQ(nueva.nombre->GetValue().length(), 100u);
}

TEST_F(ContabilidadTest, ANewAccountTypedInSmallLettersIsKeptAndCachedInCapitals) {
    // The server keeps an account number in capitals; the cache must hold the same key, or the
    // account typed "4199-q…" would be listed and looked up under a number the books lack.
    const std::string numero = "4199-q" + std::to_string(getpid() % 100000);
    const std::string mayusculas = MayusculasLatin1(numero);
    dlgCatalogo d(nullptr, -1);
    // The blanks around the number are part of the test: a key cached with the leading blank would
    // not match the padded key looked for below.
    d.cuenta->ChangeValue(" " + numero + " ");
    d.nombre->ChangeValue("CUENTA EN MINUSCULAS");
    prueba::elige(d.rubro, 3);
    prueba::elige(d.naturaleza, 1);
    prueba::elige(d.tipo, 1);
    ponTexto(d.acumula, "4100");
    d.soloLocal->SetValue(true);
    wxTEST_DIALOG(herramienta(&d, dlgCatalogo::kIdGuardar), prueba::registrar(), prueba::exito());
    // Comparing in capitals also finds a row stored in small letters, and string_agg lists every
    // match. A second row, or one in the wrong case, therefore changes the text compared.
    EXPECT_EQ(consulta("SELECT string_agg(btrim(cuenta) || '<' || btrim(cuentapadre), ',') FROM catalogo "
                       "WHERE upper(cuenta) = " + prueba::lit(mayusculas)),
              mayusculas + "<4100");
    EXPECT_EQ(gMapCatalogo.count(sqlf("%-40s", mayusculas.c_str())), 1u) << "the cache keeps the number as the server";
    // The number as typed must be absent too; otherwise one account would appear in the cache
    // twice.
    EXPECT_EQ(gMapCatalogo.count(sqlf("%-40s", numero.c_str())), 0u);
    // The cache is global and the fixture's cleanup doesn't touch accounts, so the test removes
    // its own from the cache and then from the table. The checks above don't stop the test, so
    // these lines run even if one fails.
    gMapCatalogo.erase(sqlf("%-40s", mayusculas.c_str()));
    prueba::admin("DELETE FROM centro.catalogo WHERE cuenta = " + prueba::lit(mayusculas));
}

TEST_F(ContabilidadTest, AnUnbalancedVoucherLeavesNothingAndTheRetrySavesItWhole) {
    const std::string concepto = conceptoPrueba("DESCUADRADA");
    gMapMoviPoliza.clear();
    gMapMoviPoliza[0] = linea("1101-01", 100, 0, "A");
    gMapMoviPoliza[1] = linea("3101", 0, 90, "B");
    dlgPoliza dlg(nullptr, Poliza());
    prueba::elige(dlg.tipo, 0);
    // Once the type is chosen, the form must already show a number for the voucher.
    EXPECT_FALSE(dlg.numero->GetValue().empty());
    dlg.concepto->ChangeValue(wxString::FromUTF8(concepto));
    // Debits of 100 against credits of 90. The imbalance is told after the question has been
    // accepted, so the checks below make sure that the attempt leaves neither a transaction open
    // nor a row behind.
    wxTEST_DIALOG(herramienta(&dlg, dlgPoliza::kIdGuardar), prueba::registrar(),
                  prueba::error("No puede registrarse una poliza descuadrada, Verifique !!!"));
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(consulta("SELECT count(*) FROM poliza WHERE concepto = " + prueba::lit(concepto)), "0");
    // Looks for lines whose voucher doesn't exist, which a search by concept could not find.
    EXPECT_EQ(consulta("SELECT count(*) FROM movipoliza WHERE referencia IN ('A', 'B') AND poliza NOT IN (SELECT id FROM poliza)"),
              "0");

    // Row 1 is the credit of 90; raising it to 100 balances the voucher.
    prueba::clic(dlg.partidas->grid, 1);
    wxTEST_DIALOG(herramienta(&dlg, PartidasPoliza::kIdEditar), ExpectDialogo<dlgMoviPoliza>([](dlgMoviPoliza* d) {
                      d->abono->SetValue("100");
                      herramienta(d, dlgMoviPoliza::kIdGuardar);
                  }),
                  prueba::registrar());
    // The retry uses the same dialog and the same map. If the refused attempt had marked its lines
    // as saved, they would be skipped now and missing from the rows read below.
    wxTEST_DIALOG(herramienta(&dlg, dlgPoliza::kIdGuardar), prueba::registrar(), ExitoConPoliza(concepto));
    // Ordering by id also checks that the lines were stored in the map's order, and the condition
    // on the type shows that the entry at position 0 is stored as 'D'.
    EXPECT_EQ(consulta("SELECT string_agg(btrim(m.cuenta) || ' ' || m.cargo || ' ' || m.abono || ' ' || m.referencia, ', ' "
                       "ORDER BY m.id) FROM poliza z JOIN movipoliza m ON m.poliza = z.id WHERE z.concepto = " +
                       prueba::lit(concepto) + " AND z.tipo = 'D' AND z.serie = " + prueba::lit(sesion.operador.serie)),
              "1101-01 100.00 0.00 A, 3101 0.00 100.00 B");
}

TEST_F(ContabilidadTest, TheListCancelsAndCopiesTheChosenVoucherAndRefusesNoChoice) {
    const std::string concepto = conceptoPrueba("LISTA");
    // Written before the list is built, so the first listing already has it.
    const long id = polizaDelServidor(concepto);
    dlgPolizas lista(nullptr);
    EXPECT_EQ(lista.GetTitle(), "Polizas");
    // No row clicked, and a row past the grid's end, are no choice.
    wxTEST_DIALOG(herramienta(&lista, dlgPolizas::kIdEditar), prueba::error("Seleccione el registro a Editar"));
    wxTEST_DIALOG(herramienta(&lista, dlgPolizas::kIdCopiar), prueba::error("Seleccione la poliza a Copiar"));
    // The chosen row is set directly to one the grid doesn't have, which a click could not do. The
    // tools must check the row against the grid before they read a cell.
    lista.fila = lista.grid->GetNumberRows() + 3;
    wxTEST_DIALOG(herramienta(&lista, dlgPolizas::kIdCancelar), prueba::error("Seleccione el registro a Editar"));
    wxTEST_DIALOG(herramienta(&lista, dlgPolizas::kIdPdf), prueba::error("Seleccione el registro a Editar"));

    // The row is found by its concept in column 6, and column 0 holds the id by which the voucher
    // is opened.
    const int fila = prueba::filaCon(lista.grid, 6, wxString::FromUTF8(concepto));
    ASSERT_GE(fila, 0);
    EXPECT_EQ(lista.grid->GetCellValue(fila, 0), std::to_string(id));
    prueba::clic(lista.grid, fila);

    // " Editar" opens the voucher with its own lines, whatever the list held before.
    gMapMoviPoliza.clear();
    // A line of no voucher is left in the shared map. If the editor did not load the voucher's own
    // lines, its first row would show AJENA instead of R1.
    gMapMoviPoliza[0] = linea("9999", 1, 0, "AJENA");
    wxTEST_DIALOG(herramienta(&lista, dlgPolizas::kIdEditar), ExpectDialogo<dlgPoliza>([&](dlgPoliza* d) {
                      EXPECT_EQ(d->poliza.id, id);
                      EXPECT_FALSE(d->poliza.isNew);
                      EXPECT_EQ(d->tipo->GetValue(), "Diario");
                      EXPECT_EQ(d->partidas->grid->GetCellValue(0, 5), "R1");
                  }));
    // " Nueva" opens an empty voucher.
    wxTEST_DIALOG(herramienta(&lista, dlgPolizas::kIdNueva), ExpectDialogo<dlgPoliza>([](dlgPoliza* d) {
                      EXPECT_TRUE(d->poliza.isNew);
                      EXPECT_EQ(d->partidas->grid->GetCellValue(0, 0), "");
                  }));

    prueba::clic(lista.grid, prueba::filaCon(lista.grid, 0, std::to_string(id)));
    // The next number is asked for before the copy is made, because the copy uses it up and the
    // answer would then be one higher.
    const std::string siguiente = consulta("SELECT fnopolizasiguiente(" + std::to_string(gSucursalID) +
                                           ", 'D', extract(year FROM current_date)::int, extract(month FROM current_date)::int)");
    wxTEST_DIALOG(herramienta(&lista, dlgPolizas::kIdCopiar), ExpectDialogo<dlgCopiarPoliza>([](dlgCopiarPoliza* d) {
                      EXPECT_FALSE(d->serie->IsEditable());
                      herramienta(d, dlgCopiarPoliza::kIdCopiar);
                  }),
                  prueba::registrar(),
                  ExpectMensaje(wxString::FromUTF8(sesion.operador.serie + "-" + siguiente), "Copia Exito", wxICON_NONE));
    // Two vouchers now have the concept and four lines between them: the original's two and the
    // copy's two.
    EXPECT_EQ(consulta("SELECT count(*) || ' ' || sum((SELECT count(*) FROM movipoliza m WHERE m.poliza = z.id)) "
                       "FROM poliza z WHERE concepto = " + prueba::lit(concepto)),
              "2 4");

    // The copy has the same concept, so from here the original can only be told apart by its id.
    prueba::clic(lista.grid, prueba::filaCon(lista.grid, 0, std::to_string(id)));
    wxTEST_DIALOG(herramienta(&lista, dlgPolizas::kIdCancelar),
                  ExpectMensaje("Cancelar la Poliza ?", "Pregunta", wxICON_QUESTION, wxID_YES), mensaje("Registro Exitoso"));
    // Cancelling keeps the voucher's row and sets its status to 0.
    EXPECT_EQ(consulta("SELECT estatus FROM poliza WHERE id = " + std::to_string(id)), "0");
    // There is no new click before this second press, so the choice must survive the first cancel.
    // The question is asked again and the refusal comes after it.
    wxTEST_DIALOG(herramienta(&lista, dlgPolizas::kIdCancelar),
                  ExpectMensaje("Cancelar la Poliza ?", "Pregunta", wxICON_QUESTION, wxID_YES),
                  prueba::error(wxString::FromUTF8("La póliza D-" + consulta("SELECT numero FROM poliza WHERE id = " +
                                                                              std::to_string(id)) +
                                                   " ya está cancelada")));
    EXPECT_EQ(gNivelTransaccion, 0);
}

// The demo's second branch keeps its own books, whose voucher ids repeat the session's: its
// vouchers are listed (chosen alone, or among all branches) but never edited, cancelled, copied
// or printed from this session, which would act on the session's voucher of that id.
TEST_F(ContabilidadTest, AnotherBranchsVoucherIsListedButRefusedBeforeAnythingRuns) {
    // Finds a month in which the other branch has a voucher whose id also exists in the session's
    // books; without that clash, acting on the wrong book would go unnoticed. The month comes from
    // the newest such voucher, and period 13, the one a year close adds, is left out.
    const std::string mes = prueba::admin(
        "SELECT q.ejercicio || ' ' || q.periodo FROM sur.poliza z JOIN sur.periodo q ON q.id = z.periodo "
        "WHERE z.id IN (SELECT id FROM centro.poliza) AND q.periodo <= 12 ORDER BY z.fecha DESC, z.id LIMIT 1");
    ASSERT_FALSE(mes.empty()) << "SUR has no voucher whose id CENTRO also has";
    // The answer is the year and the month with a blank between them, so "2026 5" gives "2026" and
    // "5".
    const std::string anio = mes.substr(0, mes.find(' ')), periodo = mes.substr(mes.find(' ') + 1);
    // Takes the lowest clashing id of that month, which need not be the voucher that supplied the
    // month.
    const std::string id = prueba::admin(
        "SELECT min(z.id) FROM sur.poliza z JOIN sur.periodo q ON q.id = z.periodo WHERE z.id IN (SELECT id FROM centro.poliza) "
        "AND q.ejercicio = " + anio + " AND q.periodo = " + periodo);
    const int sur = std::stoi(prueba::admin("SELECT id FROM sucursal WHERE esquema = 'sur'"));
    ASSERT_FALSE(EsSucursalDeSesion(sur));
    // What the vouchers of that id are in both books, and how many each book holds.
    const std::string estado = "SELECT (SELECT count(*) FROM centro.poliza) || ' ' || (SELECT count(*) FROM sur.poliza) || ' ' || "
                               "(SELECT estatus || fecha::text || concepto FROM centro.poliza WHERE id = " + id + ") || ' ' || "
                               "(SELECT estatus || fecha::text || concepto FROM sur.poliza WHERE id = " + id + ")";
    // The same query runs again at the end, so a change in either book's count, or in the status,
    // date or concept of either voucher, makes the two texts differ.
    const std::string antes = prueba::admin(estado);
    const wxString mensaje = wxString(L"La póliza ") + wxString::FromUTF8(id) + " es de la sucursal " + NombreSucursal(sur) +
                             L": ábrala en una sesión de esa sucursal";

    dlgPolizas lista(nullptr);
    // The filters are set by hand to the month found, and the type and series are opened up so
    // that neither hides the voucher. The list takes them when its refresh tool is pressed.
    lista.ejercicio->ChangeValue(anio);
    lista.periodo->ChangeValue(periodo);
    lista.tipo->SetSelection(lista.tipo->FindString("<TODAS>"));
    lista.serie->ChangeValue("");
    for (const wxString& sucursal : {NombreSucursal(sur), kConsolidado}) {
        SCOPED_TRACE(sucursal.utf8_string());
        lista.sucursal->SetValue(sucursal);
        herramienta(&lista, dlgPolizas::kIdActualizar);
        // lista.sucursales runs parallel to the grid, one entry for each row, and tells which
        // branch's books a row comes from.
        ASSERT_EQ(lista.sucursales.size(), static_cast<size_t>(lista.grid->GetNumberRows()));
        int fila = -1;
        // In the list of all branches the session's own voucher of the same id may appear too, so
        // the row must match both branch and id.
        for (int r = 0; r < lista.grid->GetNumberRows(); ++r)
            if (lista.sucursales[static_cast<size_t>(r)] == sur && lista.grid->GetCellValue(r, 0) == id) fila = r;
        ASSERT_GE(fila, 0) << "SUR's voucher " << id << " is not listed";
        EXPECT_EQ(lista.grid->GetCellValue(fila, 1), NombreSucursal(sur));
        prueba::clic(lista.grid, fila);
        // Refused before the editor, the question or the copy's dialog opens.
        for (int herramientaId : {dlgPolizas::kIdEditar, dlgPolizas::kIdCancelar, dlgPolizas::kIdCopiar, dlgPolizas::kIdPdf}) {
            SCOPED_TRACE(herramientaId);
            // The refusal is the one dialog expected, so an editor or a question opened before it
            // fails the test.
            wxTEST_DIALOG(herramienta(&lista, herramientaId), prueba::error(mensaje));
        }
        // The double click is another way into the voucher and must be refused as the tools are.
        wxTEST_DIALOG(prueba::dobleClic(lista.grid, fila), prueba::error(mensaje));
    }
    EXPECT_EQ(prueba::admin(estado), antes);
    EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(ContabilidadTest, ThePrintoutHasItsHeadingTotalsAndSignaturesAnd74LinesPutTheTotalsOnPage2) {
    prueba::CarpetaTrabajo carpeta;
    carpeta.copiarLogo();
    // The replacement reports success without starting a viewer. It is global, so it is put back
    // at the end.
    setAbridorArchivos([](const wxString&) { return true; });
    const std::string concepto = conceptoPrueba("IMPRESA");
    const long corta = polizaDelServidor(concepto, 3);
    const long larga = polizaDelServidor(concepto, 74);
    // The change date is set to a fixed day in another year, so finding 06/05/2031 shows that the
    // change is printed, with the day before the month, and not the voucher's own date.
    consulta("UPDATE poliza SET usuariomodifico = " + prueba::lit(sesion.operador.serie) +
             ", fechamodifico = '2031-05-06' WHERE id = " + std::to_string(corta));
    dlgPolizas lista(nullptr);

    prueba::clic(lista.grid, prueba::filaCon(lista.grid, 0, std::to_string(corta)));
    // The first printout in a folder without an earlier one logs nothing (no stray error box).
    auto* errores = new ErroresRegistrados;
    // SetActiveTarget hands back the earlier log without deleting it, so it can be restored after
    // the printout.
    wxLog* logAnterior = wxLog::SetActiveTarget(errores);
    herramienta(&lista, dlgPolizas::kIdPdf);
    // The messages are copied here because the next line frees the log that holds them.
    const std::vector<wxString> registrados = errores->mensajes;
    // Restoring the earlier log returns the recording one, which is then deleted.
    delete wxLog::SetActiveTarget(logAnterior);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(registrados.empty()) << registrados.front();
    ASSERT_TRUE(prueba::pdfValido("poliza.pdf"));
    const std::string texto = prueba::textoPdf("poliza.pdf");
    for (const std::string& esperado :
         {std::string("POLIZA"), std::string("FECHA:"), std::string("DIARIO"), std::string("CONCEPTO:"), concepto,
          std::string("TOTALES ...."), std::string("20.00"), std::string("ELABORO:"), std::string("OPERADOR DE PRUEBA"),
          std::string("MODIFICO:"), std::string("06/05/2031"), std::string("Nombre de Cuenta")})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado;

    prueba::clic(lista.grid, prueba::filaCon(lista.grid, 0, std::to_string(larga)));
    herramienta(&lista, dlgPolizas::kIdPdf);
    ASSERT_TRUE(prueba::pdfValido("poliza.pdf"));
    // The second printout replaces the first under the same name. The totals must be missing from
    // page 1 and present on page 2, where 73 debits of 10 make 730.00.
    EXPECT_EQ(prueba::paginasPdf("poliza.pdf"), 2);
    EXPECT_EQ(prueba::textoPdf("poliza.pdf", 1).find("TOTALES"), std::string::npos);
    const std::string segunda = prueba::textoPdf("poliza.pdf", 2);
    EXPECT_NE(segunda.find("TOTALES ...."), std::string::npos);
    EXPECT_NE(segunda.find("730.00"), std::string::npos);
    EXPECT_NE(segunda.find("Cuenta"), std::string::npos) << "the second page is headed by the column titles";
    setAbridorArchivos(nullptr);
}

// The author's name comes from the users read when the program started; a series they do not hold
// (a user added since) is still read from the server.
TEST_F(ContabilidadTest, ThePrintoutNamesItsAuthorFromTheUsersReadAtStartOrFromTheServer) {
    prueba::CarpetaTrabajo carpeta;
    setAbridorArchivos([](const wxString&) { return true; });
    const std::string concepto = conceptoPrueba("AUTOR");
    const long id = polizaDelServidor(concepto, 2);
    const std::string serie = consulta("SELECT serie FROM poliza WHERE id = " + std::to_string(id));
    dlgPolizas lista(nullptr);
    const int fila = prueba::filaCon(lista.grid, 0, std::to_string(id));
    ASSERT_GE(fila, 0);
    struct Caso {
        const char* que;
        bool enLaLista;        // the author among the users read at start
        bool leeDelServidor;   // its record read by the printout
    };
    for (const Caso& c : {Caso{"read at start", true, false}, Caso{"added since", false, true}}) {
        SCOPED_TRACE(c.que);
        // The users are read afresh for each case, so the second one lacks only the author erased
        // on the next line.
        loadUsuarios();
        if (!c.enLaLista) gMapUsuarios.erase(serie);
        // Drops the statements sent so far, so those examined below come from this printout alone.
        sesion.enviadas.clear();
        imprimePoliza(&lista, lista.grid, fila, VariantePoliza::Lista);
        ASSERT_TRUE(prueba::pdfValido("poliza.pdf"));
        EXPECT_NE(prueba::textoPdf("poliza.pdf").find("OPERADOR DE PRUEBA"), std::string::npos);
        // A read of the user is recognised by the name susuario( in a statement sent. The printed
        // name must be the same in both cases; only the way it is obtained differs.
        const bool leido = std::any_of(sesion.enviadas.begin(), sesion.enviadas.end(),
                                       [](const std::string& sql) { return sql.find("susuario(") != std::string::npos; });
        EXPECT_EQ(leido, c.leeDelServidor);
    }
    // The last case left the author out of the global map, so it is loaded again for the tests
    // that follow.
    loadUsuarios();
    setAbridorArchivos(nullptr);
}

TEST_F(ContabilidadTest, AYearCloseRefusedAtItsThirdCallClosesNoBranch) {
    borraPeriodosDePrueba();
    registra({9201, 9202, 9203, 9204});
    const std::string ramas = "9201, 9202, 9203";
    // December is opened and closed for three branches, and the fourth has no period yet, so
    // nothing stands in the way of the close until the third call.
    consulta("SELECT pabreperiodo(s, 2070, 12, 'TST'), pcierraperiodo(s, 2070, 12, 'TST') FROM unnest(ARRAY[" + ramas + "]) s");
    dlgEjercicio dlg(nullptr);
    dlg.ejercicio->ChangeValue("2070");
    herramienta(&dlg, dlgEjercicio::kIdActualizar);
    std::vector<int> filas;
    for (const char* s : {"9201", "9202", "9203"}) filas.push_back(prueba::filaCon(dlg.grid, kColSucursal, s));
    for (int f : filas) {
        ASSERT_GE(f, 0);
        EXPECT_EQ(dlg.grid->GetCellValue(f, kColPeriodo), "12");
        // Ticks the row, as the clerk would: the close works on the rows marked "1".
        dlg.grid->SetCellValue(f, kColProcesar, "1");
    }
    ponTexto(dlg.cuenta, "3204");
    // Before the third call another workstation opens December for a fourth branch.
    int llamadas = 0;
    auto anterior = gObservadorSentencias;
    // The earlier observer is called first, so whatever it does with each statement goes on. This
    // one refers to local variables and must be removed before the test returns.
    gObservadorSentencias = [&](const std::string& sql) {
        if (anterior) anterior(sql);
        // The count rises only for statements that name pcierraejercicio, because && skips the
        // increment for the others.
        if (sql.find("pcierraejercicio") != std::string::npos && ++llamadas == 3)
            consulta("SELECT pabreperiodo(9204, 2070, 12, 'TST')");
    };
    // The branch named in the refusal is not one of those ticked: an open period in any branch
    // holds up the year's close.
    wxTEST_DIALOG(herramienta(&dlg, dlgEjercicio::kIdCerrar),
                  ExpectMensaje("Cerrar ejercicio ?", "Pregunta", wxICON_QUESTION, wxID_YES),
                  prueba::error(L"La sucursal 9204 tiene abierto el periodo 12/2070: ciérrelo antes de cerrar el ejercicio"));
    gObservadorSentencias = anterior;
    EXPECT_EQ(llamadas, 3);
    EXPECT_EQ(gNivelTransaccion, 0);
    // Period 13 is what a close adds. Finding none shows that the first two calls, which had gone
    // through, were undone with the third.
    EXPECT_EQ(consulta("SELECT count(*) FROM periodo WHERE ejercicio = 2070 AND periodo = 13"), "0");
    EXPECT_EQ(consulta("SELECT count(*) FROM poliza WHERE concepto = 'CIERRE DEL EJERCICIO 2070'"), "0");

    // Closed for the fourth branch too, the same three calls close every branch once.
    consulta("SELECT pcierraperiodo(9204, 2070, 12, 'TST')");
    wxTEST_DIALOG(herramienta(&dlg, dlgEjercicio::kIdCerrar),
                  ExpectMensaje("Cerrar ejercicio ?", "Pregunta", wxICON_QUESTION, wxID_YES), prueba::exito());
    // Three branches were ticked, but the fourth gets its period 13 as well. A count above 4 would
    // mean that the repeated calls closed some branch twice.
    EXPECT_EQ(consulta("SELECT count(*) FROM periodo WHERE ejercicio = 2070 AND periodo = 13"), "4");
}

TEST_F(ContabilidadTest, TheConsolidatedPickNamesNoBranch) {
    dlgTraspasaSaldos dlg(nullptr);
    EXPECT_EQ(dlg.sucursalID, gSucursalID);
    prueba::eligeTexto(dlg.sucursal, "<CONSOLIDADO>");
    // The consolidated entry gives 0, which stands for no branch, and choosing a named branch
    // again must bring its number back.
    EXPECT_EQ(dlg.sucursalID, 0);
    prueba::eligeTexto(dlg.sucursal, wxString::FromUTF8(gNombreSucursal));
    EXPECT_EQ(dlg.sucursalID, gSucursalID);
}

// What a form lacks is refused before its question, in the server's words where the server has
// them, and nothing is written: the clerk is never asked to register what cannot be registered.
TEST_F(ContabilidadTest, WhatAFormLacksIsRefusedBeforeItsQuestion) {
    const long existente = polizaDelServidor(conceptoPrueba("A COPIAR"));
    struct Caso {
        const char* que;
        // The dialog lives inside this function, so the press is handed in as a callback and
        // happens before the dialog is destroyed.
        std::function<void(std::function<void(wxDialog*, int)>)> abre;   // builds the dialog, fills it, presses its tool
        wxString error;
    };
    // A null argument leaves that field as the dialog opened it, so each case shows which field is
    // missing.
    auto traspaso = [](const char* sucursal, const char* inicial, const char* ultima) {
        return [=](std::function<void(wxDialog*, int)> pulsa) {
            dlgTraspasaSaldos dlg(nullptr);
            if (sucursal) prueba::eligeTexto(dlg.sucursal, sucursal);
            if (inicial) ponTexto(dlg.cuentaInicial, inicial);
            if (ultima) ponTexto(dlg.cuentaFinal, ultima);
            pulsa(&dlg, dlgTraspasaSaldos::kIdProcesar);
        };
    };
    auto ejercicio = [](const char* anio, const char* cuenta) {
        return [=](std::function<void(wxDialog*, int)> pulsa) {
            dlgEjercicio dlg(nullptr);
            dlg.ejercicio->ChangeValue(anio);
            if (cuenta) ponTexto(dlg.cuenta, cuenta);
            pulsa(&dlg, dlgEjercicio::kIdCerrar);
        };
    };
    auto poliza = [](bool conTipo, const char* concepto) {
        return [=](std::function<void(wxDialog*, int)> pulsa) {
            // The lines are balanced, so the missing concept or type is the one thing that can be
            // refused.
            gMapMoviPoliza.clear();
            gMapMoviPoliza[0] = linea("1101-01", 10, 0, "A");
            gMapMoviPoliza[1] = linea("3101", 0, 10, "B");
            dlgPoliza dlg(nullptr, Poliza());
            if (conTipo) prueba::elige(dlg.tipo, 0);
            dlg.concepto->ChangeValue(concepto);
            pulsa(&dlg, dlgPoliza::kIdGuardar);
        };
    };
    // Where several fields are missing, the message shows which is checked first: the transfer
    // with no accounts is told of the initial one. An empty year is read as 0 and refused as such.
    const Caso casos[] = {
        {"transfer, <CONSOLIDADO>", traspaso("<CONSOLIDADO>", "1101-01 CAJA", "3101 CAPITAL"), "No ha especificado la sucursal"},
        {"transfer, no account", traspaso(nullptr, nullptr, nullptr), "No ha especificado la cuenta inicial"},
        {"transfer, no final account", traspaso(nullptr, "1101-01 CAJA", nullptr), "No ha especificado la cuenta final"},
        {"transfer, one account twice", traspaso(nullptr, "1101-01 CAJA", "1101-01 CAJA"),
         "La cuenta inicial y la final son la misma (1101-01): elija dos cuentas distintas"},
        {"year close, no account", ejercicio("2070", nullptr), "No ha especificado la cuenta"},
        {"year close, no year", ejercicio("", "3204"), wxString::FromUTF8("El ejercicio 0 no es válido")},
        {"copy, a date that does not exist",
         [existente](std::function<void(wxDialog*, int)> pulsa) {
             dlgCopiarPoliza dlg(nullptr, existente);
             // The text is typed straight into the date's field, since a date object could not
             // hold 31 February.
             TextoDeFecha(dlg.fecha)->ChangeValue("31/02/2026");
             pulsa(&dlg, dlgCopiarPoliza::kIdCopiar);
         },
         wxString::FromUTF8("La fecha \"31/02/2026\" no existe: escríbala como DD/MM/AAAA")},
        {"voucher, no concept", poliza(true, ""), "No ha especificado el concepto de la poliza"},
        {"voucher, no type", poliza(false, "SIN TIPO"), "No ha especificado el tipo de poliza"},
    };
    // Counted after the voucher to be copied was written, so the number must be the same at the
    // end.
    const std::string polizas = consulta("SELECT count(*) FROM poliza");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        sesion.enviadas.clear();
        // Only the error is expected, so a question shown before it fails the case.
        c.abre([&](wxDialog* dlg, int tool) { wxTEST_DIALOG(herramienta(dlg, tool), prueba::error(c.error)); });
        EXPECT_TRUE(sesion.escritas().empty()) << sesion.escritas().front();
        EXPECT_EQ(gNivelTransaccion, 0);
    }
    EXPECT_EQ(consulta("SELECT count(*) FROM poliza"), polizas);
    gMapMoviPoliza.clear();
}

// The number a new voucher is told by is the one the server stored, not the one the form proposed:
// another voucher of the same type and month registered meanwhile takes the proposed one.
TEST_F(ContabilidadTest, ANewVoucherIsToldByTheNumberTheServerGaveIt) {
    const std::string concepto = conceptoPrueba("NUMERADA");
    gMapMoviPoliza.clear();
    gMapMoviPoliza[0] = linea("1101-01", 25, 0, "A");
    gMapMoviPoliza[1] = linea("3101", 0, 25, "B");
    dlgPoliza dlg(nullptr, Poliza());
    prueba::elige(dlg.tipo, 0);
    dlg.concepto->ChangeValue(wxString::FromUTF8(concepto));
    auto anterior = gObservadorSentencias;
    gObservadorSentencias = [&](const std::string& sql) {
        if (anterior) anterior(sql);
        // The other voucher is written just as the form's own is about to be saved, with the same
        // branch, type and month. It goes in through fregistrapoliza, which this search text
        // doesn't match, so the observer is not set off again. Its concept has the process's mark
        // and is cleaned up with the rest.
        if (sql.find("select ipoliza(") != std::string::npos) polizaDelServidor(conceptoPrueba("OTRA ESTACION"));
    };
    wxTEST_DIALOG(herramienta(&dlg, dlgPoliza::kIdGuardar), prueba::registrar(), ExitoConPoliza(concepto));
    gObservadorSentencias = anterior;
    // The dialog still holds the number it proposed. If that was 8, the other voucher took 8 and
    // this one must be stored as 9.
    EXPECT_EQ(consulta("SELECT numero FROM poliza WHERE concepto = " + prueba::lit(concepto)),
              std::to_string(dlg.poliza.numero + 1))
        << "the other voucher took the number proposed";
    gMapMoviPoliza.clear();
}

TEST_F(ContabilidadTest, PeriodsAreProcessedWithTheYearAndMonthOfTheirRow) {
    borraPeriodosDePrueba();
    registra({9211});
    // Opens March 2071 for the test's own branch, so the listing has a row in the state ABIERTO to
    // close.
    consulta("SELECT pabreperiodo(9211, 2071, 3, 'TST')");
    dlgPeriodo dlg(nullptr);
    dlg.ejercicio->ChangeValue("2071");
    dlg.periodo->ChangeValue("3");
    herramienta(&dlg, dlgPeriodo::kIdActualizar);
    const int f = prueba::filaCon(dlg.grid, kColSucursal, "9211");
    ASSERT_GE(f, 0);
    EXPECT_EQ(dlg.grid->GetCellValue(f, kColEstatus), "ABIERTO");
    dlg.grid->SetCellValue(f, kColProcesar, "1");
    // A year and month typed after the listing do not reach the rows listed.
    dlg.ejercicio->ChangeValue("2099");
    // ChangeValue sends no event and the refresh tool is not pressed, so the grid still shows
    // March 2071 while the fields say July 2099.
    dlg.periodo->ChangeValue("7");
    wxTEST_DIALOG(herramienta(&dlg, dlgPeriodo::kIdCerrar),
                  ExpectMensaje("Cerrar periodos ?", "Pregunta", wxICON_QUESTION, wxID_YES), prueba::exito());
    // Lists all the branch's periods, so one created or closed for 7/2099 would show up here. The
    // single row, now with status 0, is the one that was ticked.
    EXPECT_EQ(consulta("SELECT string_agg(ejercicio || '/' || periodo || ' ' || estatus, ',') FROM periodo WHERE sucursal = 9211"),
              "2071/3 0");
}

}  // namespace
