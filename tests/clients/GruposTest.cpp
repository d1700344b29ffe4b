// Borrower groups under Xvfb on the real server: members numbered by position, a group and its
// members written together or not at all, keys nobody has refused by name, and a list sized to
// the groups the server has.
#include "PruebaClientes.h"

#include "Caches.h"
#include "dlgGrupo.h"
#include "dlgGrupoGrid.h"

namespace {

using prueba::herramienta;

// Drives the group editor and the group list through their tool commands, then asks the server in
// SQL what was really stored. The fixture opens a session with module 201 and derives a group name
// from its mark; tests create groups under that name, through the dialog or by calling the
// server's functions. Boxes that a command should open are listed in wxTEST_DIALOG in the order
// they must appear. The destructor removes the groups by the common start of their names.
class GruposTest : public ::testing::Test {
protected:
    // Must stay declared before `nombre`: members are built in declaration order, and the name
    // reads this session's mark.
    prueba::SesionClientes sesion{{201}};
    const std::string nombre = "GRUPO " + sesion.marca;

    ~GruposTest() override {
        // Runs before the members are destroyed, so the mark is still readable. The trailing %
        // also takes names with a suffix, such as nombre + " A" or nombre + " PEÑÓN".
        prueba::admin("SET search_path = public, centro; DELETE FROM grupo WHERE nombre LIKE 'GRUPO " + sesion.marca + "%'");
    }
    // The search path travels with the query, so bare table names resolve in public first and then
    // in centro.
    std::string sql(const std::string& consulta) { return prueba::admin("SET search_path = public, centro; " + consulta); }
    // Gives the stored members as number:key pairs in number order, for example
    // "1:CEN000041,2:CEN000042"; btrim drops blanks around the key so the text can be compared
    // exactly.
    std::string numeros(const std::string& grupo) {
        return sql("SELECT string_agg(i.numero || ':' || btrim(c.clave), ',' ORDER BY i.numero) FROM integrante i "
                   "JOIN cliente c ON c.id = i.cliente JOIN grupo g ON g.id = i.grupo WHERE g.nombre = '" + grupo + "'");
    }
    static void nuevoGrupo(dlgGrupo& d, const std::string& n) {
        d.nombre->ChangeValue(wxString::FromUTF8(n));
        d.horaPago->ChangeValue("10:00");
    }
};

TEST_F(GruposTest, ANewGroupNumbersItsMembersOneTwoThreeAndSavesThemTogether) {
    dlgGrupo d(nullptr, -1);
    nuevoGrupo(d, nombre);
    for (const char* clave : {"CEN000041", "CEN000042", "CEN000043"}) d.AgregaIntegrante(clave, "X");
    EXPECT_EQ(prueba::columna(d.grid, 1), (std::vector<std::string>{"1", "2", "3"}));
    wxTEST_DIALOG(herramienta(&d, dlgGrupo::kIdGuardar), prueba::registrar());
    EXPECT_EQ(numeros(nombre), "1:CEN000041,2:CEN000042,3:CEN000043");
    EXPECT_EQ(sql("SELECT integrantes FROM grupo WHERE nombre = '" + nombre + "'"), "3");
}

TEST_F(GruposTest, ANameTypedInSmallLettersIsSavedInCapitalsWholeAccentsAndEnyeIncluded) {
    struct Caso {
        const char* escrito;
        const char* guardado;
    };
    // Written in UTF-8 here; the record holds the ISO-8859-1 bytes of the capitals.
    for (const Caso& k : std::vector<Caso>{{"josé peña", "JOSÉ PEÑA"},
                                           {"las águilas de güémez", "LAS ÁGUILAS DE GÜÉMEZ"},
                                           {"ñandúes unidos", "ÑANDÚES UNIDOS"}}) {
        // Even the word "grupo" is typed in small letters below, so the whole stored name has to
        // come out in capitals, not just the part after the mark.
        const std::string guardado = nombre + " " + k.guardado;
        dlgGrupo d(nullptr, -1);
        nuevoGrupo(d, "grupo " + sesion.marca + " " + k.escrito);
        d.AgregaIntegrante("CEN000041", "X");
        wxTEST_DIALOG(herramienta(&d, dlgGrupo::kIdGuardar), prueba::registrar());
        // The record is compared in ISO-8859-1 and the server's row in UTF-8: PEÑA is four bytes
        // in the first and five in the second.
        EXPECT_EQ(d.grupo.nombre, l1(guardado.c_str())) << k.escrito;
        EXPECT_EQ(sql("SELECT count(*) FROM grupo WHERE nombre = '" + guardado + "'"), "1") << k.escrito;
    }
}

TEST_F(GruposTest, AGroupRenamedInSmallLettersKeepsItsNameInCapitalsWhole) {
    const std::string id = sql("SELECT igrupo(1, '" + nombre + "', 1, '09:00')");
    sql("SELECT iintegrante(41, " + id + ", 1, 1)");
    dlgGrupo d(nullptr, std::stoi(id));
    d.nombre->ChangeValue(wxString::FromUTF8("grupo " + sesion.marca + " peñón"));
    wxTEST_DIALOG(herramienta(&d, dlgGrupo::kIdGuardar), prueba::registrar());
    EXPECT_EQ(d.grupo.nombre, l1((nombre + " PEÑÓN").c_str()));
    // Looked up by id, not by name: this proves the existing row was renamed and not that another
    // group was inserted.
    EXPECT_EQ(sql("SELECT nombre FROM grupo WHERE id = " + id), nombre + " PEÑÓN");
}

TEST_F(GruposTest, TheNextMemberOfAFiveMemberGroupIsNumberSix) {
    const std::string id = sql("SELECT igrupo(1, '" + nombre + "', 5, '09:00')");
    // Clients 41 to 45 get numbers 1 to 5. row_number() yields a bigint, which PostgreSQL does not
    // narrow to integer by itself in a function call, hence the cast.
    sql("SELECT iintegrante(c.id, " + id + ", row_number() OVER (ORDER BY c.id)::int, 1) FROM cliente c "
        "WHERE c.id BETWEEN 41 AND 45");
    dlgGrupo d(nullptr, std::stoi(id));
    ASSERT_EQ(d.grid->GetNumberRows(), 5);
    d.AgregaIntegrante("CEN000046", "X");
    // Rows count from 0, so row 5 is the sixth member.
    EXPECT_EQ(d.grid->GetCellValue(5, 1), "6");
    EXPECT_EQ(d.grid->GetCellValue(5, 0), "0");
    d.grid->SetCellValue(0, 4, "0");   // the first member is taken out
    wxTEST_DIALOG(herramienta(&d, dlgGrupo::kIdGuardar), prueba::registrar());
    // The member taken out keeps its row and its number 1; nobody is renumbered to fill the place.
    EXPECT_EQ(numeros(nombre), "1:CEN000041,2:CEN000042,3:CEN000043,4:CEN000044,5:CEN000045,6:CEN000046");
    // One digit per member in number order: the leading 0 is member 1, now inactive, and the other
    // five stay active.
    EXPECT_EQ(sql("SELECT string_agg(activo::text, '' ORDER BY numero) FROM integrante WHERE grupo = " + id), "011111");
}

TEST_F(GruposTest, AMemberTheServerRefusesLeavesNeitherGroupNorMembers) {
    struct Caso {
        const char* que;
        std::vector<const char*> claves;
        const char* mensaje;
    };
    // In both cases the last key is the refused one, so deleting the last grid row is enough to
    // correct the group.
    for (const Caso& k : std::vector<Caso>{
             {"the same client active twice", {"CEN000041", "CEN000042", "CEN000041"}, "El cliente CEN000041 ya es integrante del grupo"},
             {"a key nobody has", {"CEN000041", "NO-EXISTE"}, "No se encontró el cliente con clave NO-EXISTE"}}) {
        SCOPED_TRACE(k.que);
        dlgGrupo d(nullptr, -1);
        nuevoGrupo(d, nombre);
        for (const char* c : k.claves) d.AgregaIntegrante(c, "X");
        // Two boxes in a row: the question is accepted first, and only then does the server's
        // refusal arrive.
        wxTEST_DIALOG(herramienta(&d, dlgGrupo::kIdGuardar), prueba::registrar(),
                      prueba::ErrorQueEmpieza(wxString::FromUTF8(k.mensaje)));
        EXPECT_EQ(sql("SELECT count(*) FROM grupo WHERE nombre = '" + nombre + "'"), "0");
        EXPECT_TRUE(d.grupo.isNew) << "the group is still new: a second save inserts it";
        // Corrected, the same dialog saves the group once, with its members once.
        d.grid->DeleteRows(static_cast<int>(k.claves.size()) - 1);
        wxTEST_DIALOG(herramienta(&d, dlgGrupo::kIdGuardar), prueba::registrar());
        // One key fewer than was entered: two members in the first case, one in the second. A
        // leftover from the refused attempt would raise the count.
        EXPECT_EQ(sql("SELECT count(*) FROM integrante i JOIN grupo g ON g.id = i.grupo WHERE g.nombre = '" + nombre + "'"),
                  std::to_string(k.claves.size() - 1));
        // The next case uses the same name and expects to find no group by it after the refusal.
        sql("DELETE FROM grupo WHERE nombre = '" + nombre + "'");
    }
}

// Nothing to ask about: the group without members is refused before "Registrar ?", naming what
// is missing and how to add it.
TEST_F(GruposTest, AGroupWithoutMembersIsRefusedBeforeTheQuestion) {
    dlgGrupo d(nullptr, -1);
    nuevoGrupo(d, nombre);
    // Only the error is expected, so a question shown before it would fail the test.
    wxTEST_DIALOG(herramienta(&d, dlgGrupo::kIdGuardar),
                  prueba::error("El grupo no tiene integrantes: agregue al menos uno con \"Nuevo\""));
    EXPECT_EQ(sql("SELECT count(*) FROM grupo WHERE nombre = '" + nombre + "'"), "0");
}

TEST_F(GruposTest, TheListShowsTheGroupsTheServerHasAndForgetsTheRowOnARefill) {
    sql("SELECT igrupo(1, '" + nombre + " A', 5, '09:00'), igrupo(1, '" + nombre + " B', 5, '09:00')");
    dlgGrupoGrid lista(nullptr);
    const int r = prueba::filaCon(lista.grid, 1, wxString::FromUTF8(nombre + " B"));
    ASSERT_GE(r, 0);
    wxTEST_DIALOG(herramienta(&lista, dlgGrupoGrid::kIdEditar), prueba::error("Seleccione el registro a Editar"));
    prueba::clic(lista.grid, r);
    // Deleted behind the list's back: the open grid still shows the row until the next refill.
    sql("DELETE FROM grupo WHERE nombre = '" + nombre + " B'");
    wxTEST_DIALOG(herramienta(&lista, dlgGrupoGrid::kIdNuevo), prueba::ExpectDialogo<dlgGrupo>());
    EXPECT_EQ(prueba::filaCon(lista.grid, 1, wxString::FromUTF8(nombre + " B")), -1)
        << "a group deleted elsewhere leaves the list";
    EXPECT_GE(prueba::filaCon(lista.grid, 1, wxString::FromUTF8(nombre + " A")), 0);
    EXPECT_EQ(lista.grid->GetNumberRows(), static_cast<int>(gMapGrupos.size())) << "the grid is as long as the cache";
    // Row r was clicked before the refill; keeping that index could select a different group in
    // the new list.
    EXPECT_EQ(lista.fila, -1);
}

}  // namespace
