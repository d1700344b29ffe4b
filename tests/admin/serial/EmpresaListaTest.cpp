// The company list against the real server: it lists the companies by id with the id hidden,
// refuses to edit without a row, opens the editor on the clicked row and deletes after the
// question.
#include "../PruebaAdmin.h"

#include <unistd.h>

#include "dlgEmpresa.h"
#include "dlgEmpresasGrid.h"

namespace {

using prueba::ExpectDialogo;
using prueba::herramienta;

class EmpresaListaTest : public ::testing::Test {
protected:
    void SetUp() override {
        id = prueba::admin("SET search_path = public, centro; INSERT INTO empresa (estadoid, municipioid, coloniaid, "
                           "nombreempresa, calle, noexterior, codigopostal) VALUES (17, 17007, 67, '" + marca +
                           " S.A.', 'UNO', '1', 62140) RETURNING empresaid");
        loadEmpresas();
    }
    void TearDown() override {
        prueba::admin("SET search_path = public, centro; DELETE FROM empresa WHERE nombreempresa LIKE '" + marca + "%'");
    }
    const std::string marca = "LISTA" + std::to_string(getpid());
    prueba::SesionAdmin sesion{"EL", {202}};
    std::string id;
};

TEST_F(EmpresaListaTest, TheListOpensTheEditorOnTheClickedRowAndDeletesAfterTheQuestion) {
    dlgEmpresasGrid lista(nullptr);
    EXPECT_EQ(lista.grid->GetColSize(0), 0) << "the id column is hidden";
    EXPECT_EQ(lista.grid->GetColLabelValue(1), "Nombre ");
    // The rows of the reloaded cache; rows beyond them (companies other tests removed meanwhile)
    // keep what an earlier fill left.
    auto ids = prueba::columna(lista.grid, 0);
    ASSERT_GE(ids.size(), static_cast<size_t>(gNumEmpresas));
    ids.resize(gNumEmpresas);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a) < std::stoi(b);
    })) << "in id order";

    wxTEST_DIALOG(herramienta(&lista, dlgEmpresasGrid::kIdEditar), prueba::error("Seleccione el registro a Editar"));
    sesion.enviadas.clear();
    herramienta(&lista, dlgEmpresasGrid::kIdEliminar);   // no row clicked: nothing at all
    EXPECT_TRUE(sesion.enviadas.empty());

    const int r = prueba::filaCon(lista.grid, 0, wxString::FromUTF8(id));
    ASSERT_GE(r, 0);
    prueba::clic(lista.grid, r);
    wxTEST_DIALOG(prueba::dobleClic(lista.grid, r), ExpectDialogo<dlgEmpresa>([&](dlgEmpresa* d) {
                      EXPECT_EQ(d->nombre->GetValue(), wxString::FromUTF8(marca + " S.A."));
                      EXPECT_EQ(d->empresa.id, std::stoi(id));
                  }));

    const int filas = lista.grid->GetNumberRows();
    const int antes = gNumEmpresas;
    sesion.enviadas.clear();
    wxTEST_DIALOG(herramienta(&lista, dlgEmpresasGrid::kIdEliminar),
                  prueba::eliminar("Esta Usted Seguro de Eliminar la empresa", wxID_NO));
    EXPECT_TRUE(sesion.enviadas.empty()) << "No sends nothing";
    wxTEST_DIALOG(herramienta(&lista, dlgEmpresasGrid::kIdEliminar),
                  prueba::eliminar("Esta Usted Seguro de Eliminar la empresa", wxID_YES));
    EXPECT_EQ(prueba::queEmpiezan(sesion.enviadas, "SELECT * from dempresa(" + id + ")").size(), 1u);
    EXPECT_EQ(prueba::admin("SET search_path = public, centro; SELECT count(*) FROM empresa WHERE empresaid = " + id), "0");
    EXPECT_EQ(gNumEmpresas, antes - 1);
    EXPECT_EQ(gMapEmpresas.count(std::stoi(id)), 0u);
    EXPECT_EQ(lista.grid->GetNumberRows(), filas - 1);
    EXPECT_EQ(prueba::filaCon(lista.grid, 0, wxString::FromUTF8(id)), -1);
}

}  // namespace
