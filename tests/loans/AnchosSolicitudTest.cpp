// The group application shows its members whole once a group is chosen in it: every name, and
// the grids as wide as their columns.
#include "PruebaAdmin.h"

#include "ConducePrestamos.h"
#include "PruebaDialogos.h"
#include "TextosEnteros.h"
#include "dlgPrestamoGrupal.h"

namespace {

TEST(AnchosSolicitudTest, AGroupChosenInTheApplicationShowsEveryMemberWhole) {
    prueba::SesionAdmin sesion("DSW", {501, 505});
    prueba::cargaCatalogosPrestamo();
    dlgPrestamoGrupal d(nullptr, -1);
    d.Show();
    procesarEventos();
    prueba::llenaGrupal(d);
    procesarEventos();
    prueba::Anchos anchos;
    for (wxGrid* g : {d.gridIntegrantes, d.gridArticulos}) anchos.revisa(g->GetParent());
    EXPECT_TRUE(anchos.cortes().empty()) << "corta:" << prueba::juntos(anchos.cortes());
    d.Hide();
}

}  // namespace
