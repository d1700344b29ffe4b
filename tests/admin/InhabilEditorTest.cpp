// The non-working days list and editor against the real server: a new day with the picker's date
// (today's when untouched) and the concept in capitals, an edit, the server's refusal of a date
// taken, the deletion after the question, and the cache the list shows.
#include "PruebaAdmin.h"

#include <unistd.h>

#include <wx/combo.h>
#include <wx/datectrl.h>

#include "dlgInhabil.h"
#include "dlgInhabilesGrid.h"

namespace {

using prueba::ExpectDialogo;
using prueba::herramienta;

// The process id held in marca ends every concept these tests type or insert, so the cleanup and
// the lookups find this run's rows among whatever else the table holds. Members are destroyed
// after TearDown, so marca is still valid there.
class InhabilEditorTest : public ::testing::Test {
protected:
    // The pattern works for rows saved by the editor, which come back in capitals, and for those
    // inserted directly, because digits have no capital form.
    void TearDown() override { prueba::admin("DELETE FROM public.inhabil WHERE concepto LIKE '%" + marca + "%'"); }
    // Dates of the far future that no other test uses: each test its own year, each process its day.
    wxDateTime fechaPropia(int desplazamiento = 0) const {
        // Process 12345 gives 12345 % 300 = 45, so with anio 2077 the date is 15 February 2077.
        // The largest sum used is 299 + 3, which stays inside the year and so never reaches the
        // year of another test.
        return wxDateTime(1, wxDateTime::Jan, anio) + wxDateSpan::Days(getpid() % 300 + desplazamiento);
    }
    // The columns go in as raw SQL, so expressions such as count(*) work; the concept is matched
    // exactly and must be given in capitals, as stored.
    std::string dia(const std::string& columnas, const std::string& concepto) {
        return prueba::admin("SELECT " + columnas + " FROM public.inhabil WHERE concepto = " + prueba::lit(concepto));
    }
    const std::string marca = std::to_string(getpid());
    // Not const: a test that needs another year assigns it before its first call to fechaPropia.
    int anio = 2077;
    prueba::SesionAdmin sesion{"IN", {104}};
};

TEST_F(InhabilEditorTest, NewDaysAreSavedWithThePickersDateAndListedFromTheCache) {
    dlgInhabilesGrid lista(nullptr);
    EXPECT_EQ(lista.GetTitle(), "Inhabiles");
    // Counts are compared with this starting value, since the server may already hold days of its
    // own.
    const int antes = gNumInhabiles;
    // The lambda runs in place of the user while the editor is modal. The save pressed inside it
    // raises the confirmation and then the success message, which the next two expectations answer
    // in that order.
    wxTEST_DIALOG(herramienta(&lista, dlgInhabilesGrid::kIdNuevo), ExpectDialogo<dlgInhabil>([&](dlgInhabil* d) {
                      EXPECT_EQ(d->GetTitle(), "Inhabil");
                      EXPECT_EQ(d->sucursal->GetValue(), fromLatin1(gNombreSucursal));
                      EXPECT_TRUE(d->fecha->GetValue().IsSameDate(wxDateTime::Today()));
                      d->fecha->SetValue(fechaPropia());
                      // The accented letter matters: it must be stored as Í, so the change to
                      // capitals has to reach beyond ASCII.
                      d->concepto->ChangeValue(wxString::FromUTF8("día de campo " + marca));
                      herramienta(d, dlgInhabil::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    const std::string concepto = "DÍA DE CAMPO " + marca;
    // Stops the test here if the row is missing, because stoi below throws on text that is not a
    // number.
    ASSERT_EQ(dia("count(*)", concepto), "1");
    EXPECT_EQ(dia("fecha::text || ' ' || sucursal", concepto),
              fechaPropia().FormatISODate().utf8_string() + " " + std::to_string(gSucursalID));
    const int id = std::stoi(dia("id", concepto));
    EXPECT_EQ(gNumInhabiles, antes + 1);
    ASSERT_EQ(gMapInhabiles.count(id), 1u);
    // The row is found by its id in column 0, as its position depends on the other days listed.
    const int r = prueba::filaCon(lista.grid, 0, wxString::Format("%i", id));
    ASSERT_GE(r, 0) << "the list shows the cache after the editor";
    EXPECT_EQ(lista.grid->GetCellValue(r, 1), fechaPropia().Format("%d/%m/%Y"));
    EXPECT_EQ(lista.grid->GetCellValue(r, 2), wxString::FromUTF8(concepto));

    // A day saved without touching the picker is today's.
    wxTEST_DIALOG(herramienta(&lista, dlgInhabilesGrid::kIdNuevo), ExpectDialogo<dlgInhabil>([&](dlgInhabil* d) {
                      d->concepto->ChangeValue(wxString::FromUTF8("hoy " + marca));
                      herramienta(d, dlgInhabil::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    // The server compares with its own current_date and answers a boolean, whose text is t.
    EXPECT_EQ(dia("fecha = current_date", "HOY " + marca), "t");
    EXPECT_EQ(gNumInhabiles, antes + 2);
}

TEST_F(InhabilEditorTest, EditingDeletingAndTheRefusalsKeepTheServerAndTheCacheInStep) {
    anio = 2078;
    const std::string uno = "UNO " + marca, dos = "DOS " + marca;
    // Offsets 0 and 1 give two consecutive days, so the date of the second can later be used as
    // the taken one.
    for (const auto& c : {std::make_pair(uno, 0), std::make_pair(dos, 1)})
        prueba::admin("INSERT INTO public.inhabil (sucursal, fecha, concepto) VALUES (" + std::to_string(gSucursalID) +
                      ", '" + fechaPropia(c.second).FormatISODate().utf8_string() + "', " + prueba::lit(c.first) + ")");
    // The rows were inserted behind the program's back; the cache must be read again before the
    // list is built from it.
    loadInhabiles();
    const int idUno = std::stoi(dia("id", uno));
    dlgInhabilesGrid lista(nullptr);
    wxTEST_DIALOG(herramienta(&lista, dlgInhabilesGrid::kIdEditar), prueba::error("Seleccione el registro a Editar"));
    sesion.enviadas.clear();
    herramienta(&lista, dlgInhabilesGrid::kIdEliminar);   // no row clicked: nothing at all
    EXPECT_TRUE(sesion.enviadas.empty());

    const int r = prueba::filaCon(lista.grid, 0, wxString::Format("%i", idUno));
    ASSERT_GE(r, 0);
    // This click chooses the row for the edit and also for the deletion further down, with no
    // second click between them.
    prueba::clic(lista.grid, r);
    // The date of the other day is taken: the server refuses it, the editor stays with the cache as it was.
    wxTEST_DIALOG(herramienta(&lista, dlgInhabilesGrid::kIdEditar), ExpectDialogo<dlgInhabil>([&](dlgInhabil* d) {
                      EXPECT_FALSE(d->inhabil.isNew);
                      EXPECT_EQ(d->concepto->GetValue(), wxString::FromUTF8(uno));
                      EXPECT_TRUE(d->fecha->GetValue().IsSameDate(fechaPropia()));
                      d->fecha->SetValue(fechaPropia(1));
                      // A nested expectation: the user confirms, the server refuses, and the
                      // editor stays open for another try within the same lambda.
                      wxTEST_DIALOG(herramienta(d, dlgInhabil::kIdGuardar), prueba::registrar(),
                                    prueba::error(L"El día " + fechaPropia(1).Format("%d/%m/%Y") +
                                                  L" ya está registrado como inhábil en la sucursal"));
                      EXPECT_EQ(gMapInhabiles[idUno].fecha.textoBD(), fechaPropia().FormatISODate().utf8_string());
                      // Offset 2 belongs to neither inserted row, so the second save from the same
                      // editor goes through.
                      d->fecha->SetValue(fechaPropia(2));
                      d->concepto->ChangeValue(wxString::FromUTF8("uno cambiado " + marca));
                      herramienta(d, dlgInhabil::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    EXPECT_EQ(dia("fecha::text", "UNO CAMBIADO " + marca), fechaPropia(2).FormatISODate().utf8_string());
    EXPECT_EQ(gMapInhabiles[idUno].concepto, "UNO CAMBIADO " + marca) << "the cache entry is replaced";
    EXPECT_EQ(lista.grid->GetCellValue(r, 2), wxString::FromUTF8("UNO CAMBIADO " + marca));

    // Taken after the edit, which replaces an entry and adds none, so the deletion alone accounts
    // for the difference of one.
    const int antes = gNumInhabiles;
    const int filas = lista.grid->GetNumberRows();
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&lista, dlgInhabilesGrid::kIdEliminar),
                  prueba::eliminar(L"Esta Usted Seguro de Eliminar el día Inhabil", wxID_NO));
    EXPECT_TRUE(sesion.enviadas.empty());
    wxTEST_DIALOG(herramienta(&lista, dlgInhabilesGrid::kIdEliminar),
                  prueba::eliminar(L"Esta Usted Seguro de Eliminar el día Inhabil", wxID_YES));
    // Matched by prefix and counted, so other statements sent along with the deletion do not
    // disturb the check.
    EXPECT_EQ(prueba::queEmpiezan(sesion.enviadas, "SELECT * from dinhabil(" + std::to_string(idUno) + ")").size(), 1u);
    EXPECT_EQ(prueba::admin("SELECT count(*) FROM public.inhabil WHERE id = " + std::to_string(idUno)), "0");
    EXPECT_EQ(gNumInhabiles, antes - 1);
    // count leaves the map alone, whereas [] would insert an empty entry for the missing id.
    EXPECT_EQ(gMapInhabiles.count(idUno), 0u);
    EXPECT_EQ(lista.grid->GetNumberRows(), filas - 1);
}

TEST_F(InhabilEditorTest, AnEmptyConceptIsRefusedAndNoSendsNothing) {
    anio = 2079;
    dlgInhabil d(nullptr, -1);
    d.fecha->SetValue(fechaPropia(3));
    sesion.enviadas.clear();
    // Only the error is expected: the concept is checked before the confirmation, so no question
    // may appear.
    wxTEST_DIALOG(herramienta(&d, dlgInhabil::kIdGuardar), prueba::error("No ha especificado el Concepto"));
    d.concepto->ChangeValue(wxString::FromUTF8(marca));
    wxTEST_DIALOG(herramienta(&d, dlgInhabil::kIdGuardar), prueba::registrar(wxID_NO));
    // Covers both attempts, since the list of statements was cleared before the first.
    EXPECT_TRUE(sesion.escritas().empty());
}

}  // namespace

namespace {

// The combo a date picker shows its text in (the generic picker GTK uses).
wxComboCtrl* textoDe(wxDatePickerCtrl* picker) {
    // Looks for the combo among the picker's children, then tries the picker itself; the result is
    // null when neither is one, which the caller asserts against.
    for (wxWindow* hijo : picker->GetChildren())
        if (auto* combo = dynamic_cast<wxComboCtrl*>(hijo)) return combo;
    return dynamic_cast<wxComboCtrl*>(static_cast<wxWindow*>(picker));
}

// Both 01 and 05 can be a day or a month, so a reading in the wrong order would give a valid but
// different date instead of an error.
TEST_F(InhabilEditorTest, ADateTypedDayFirstIsThatDayInThePickerTheRecordAndTheList) {
    dlgInhabilesGrid lista(nullptr);
    wxTEST_DIALOG(herramienta(&lista, dlgInhabilesGrid::kIdNuevo), ExpectDialogo<dlgInhabil>([&](dlgInhabil* d) {
                      wxComboCtrl* texto = textoDe(d->fecha);
                      ASSERT_NE(texto, nullptr);
                      texto->SetValue("01/05/2079");
                      EXPECT_EQ(d->fecha->GetValue().FormatISODate(), "2079-05-01") << "1 May, not 5 January";
                      d->concepto->ChangeValue(wxString::FromUTF8("tecleado " + marca));
                      herramienta(d, dlgInhabil::kIdGuardar);
                  }),
                  prueba::registrar(), prueba::exito());
    const std::string concepto = "TECLEADO " + marca;
    EXPECT_EQ(dia("fecha::text", concepto), "2079-05-01");
    // Found by concept in column 2, because this test never reads the new row's id.
    const int r = prueba::filaCon(lista.grid, 2, wxString::FromUTF8(concepto));
    ASSERT_GE(r, 0);
    EXPECT_EQ(lista.grid->GetCellValue(r, 1), "01/05/2079");
}

}  // namespace
