// The user list: the users of the server in series order, the editor on the chosen row, the
// refusal without a row and the access log of a user.
#include "PruebaAdmin.h"

#include "dlgUsuario.h"
#include "dlgUsuarioGrid.h"

namespace {

using prueba::ExpectDialogo;
using prueba::herramienta;

wxString gSerieDelLog;
void registraLog(wxWindow*, const wxString& serie) { gSerieDelLog = serie; }

TEST(UsuarioListaTest, ListsTheServersUsersInSeriesOrderAndOpensTheEditorOnTheChosenRow) {
    prueba::SesionAdmin sesion("UL", {102});
    gNumUsuarios = 2;   // the grid starts with the rows the cache held; the reload fills the rest
    dlgUsuarioGrid lista(nullptr);
    EXPECT_EQ(lista.GetTitle(), "Usuarios");
    // Other tests make users meanwhile: the list is compared with the cache it was filled from.
    const int total = gNumUsuarios;
    EXPECT_GE(total, 8) << "the cache is reloaded when the list opens: the demo users and the operator";
    ASSERT_EQ(lista.grid->GetNumberRows(), total);
    auto series = prueba::columna(lista.grid, 0);
    EXPECT_TRUE(std::is_sorted(series.begin(), series.end()));
    EXPECT_EQ(series.size(), gMapUsuarios.size());
    const int r = prueba::filaCon(lista.grid, 1, "CAJERO");
    ASSERT_GE(r, 0);
    EXPECT_EQ(lista.grid->GetCellValue(r, 0), "CJ1");
    EXPECT_EQ(lista.grid->GetCellValue(r, 2), wxString::FromUTF8("ROSA MARÍA PÉREZ GÓMEZ"));
    EXPECT_TRUE(lista.grid->IsReadOnly(r, 2));

    wxTEST_DIALOG(herramienta(&lista, dlgUsuarioGrid::kIdEditar), prueba::error("Seleccione el registro a Editar"));
    gAbrirLogAccesos = registraLog;
    gSerieDelLog.clear();
    herramienta(&lista, dlgUsuarioGrid::kIdLogAccesos);
    EXPECT_TRUE(gSerieDelLog.empty()) << "no row chosen: nothing happens";

    prueba::clic(lista.grid, r);
    auto esCajero = [](dlgUsuario* d) {
        EXPECT_EQ(d->usuarioID->GetValue(), "CAJERO");
        EXPECT_EQ(d->serie->GetValue(), "CJ1");
    };
    wxTEST_DIALOG(herramienta(&lista, dlgUsuarioGrid::kIdEditar), ExpectDialogo<dlgUsuario>(esCajero));
    wxTEST_DIALOG(prueba::dobleClic(lista.grid, r), ExpectDialogo<dlgUsuario>(esCajero));
    herramienta(&lista, dlgUsuarioGrid::kIdLogAccesos);
    EXPECT_EQ(gSerieDelLog, "CJ1") << "the access log of the chosen user";
    gAbrirLogAccesos = nullptr;
    EXPECT_EQ(lista.grid->GetNumberRows(), total) << "closing the editor without saving changes nothing";
}

}  // namespace
