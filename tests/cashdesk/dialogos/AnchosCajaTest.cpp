// The loan windows of the cash desk show what they filled whole: every member's name, every
// column title and amount, the grid as wide as its columns.
#include "PruebaCaja.h"

#include <wx/dcscreen.h>

#include "Sesion.h"
#include "TextosEnteros.h"
#include "dlgAbonoGrupal.h"
#include "dlgAbonoIndividual.h"

namespace {

using namespace caja_prueba;

TEST(AnchosCajaTest, TheLoanPaymentsShowTheirMembersAndAmountsWhole) {
    prueba::SesionAdmin sesion{"CW", {301, 311, 312, 315}};
    loadInstrumentos();
    loadProductops();
    // Fields are sized in widths of "0" of the stock Swiss font, as the main window measures it.
    const int anchoCero = gAnchoCero;
    {
        wxScreenDC dc;
        dc.SetFont(*wxSWISS_FONT);
        gAnchoCero = dc.GetTextExtent("0").x;
    }
    struct Caso {
        const char* nombre;
        int cliente;
        std::function<void(dlgCaja&, prueba::Anchos&)> abre;
    };
    const Caso casos[] = {
        {"abono grupal", 41,
         [](dlgCaja& d, prueba::Anchos& anchos) {
             desdeElSelector<dlgAbonoGrupal>(d, dlgDepositoi::kIdAbonoGrupal, [&anchos](dlgAbonoGrupal* g) {
                 g->Show();
                 eligeInicio(g->prestamos, "GRP000001-1");
                 ASSERT_GT(g->miembros, 0);
                 procesarEventos();
                 anchos.revisa(g);
                 g->Hide();
             });
         }},
        {"abono individual", 6,
         [](dlgCaja& d, prueba::Anchos& anchos) {
             desdeElSelector<dlgAbonoIndividual>(d, dlgDepositoi::kIdAbonoIndividual, [&anchos](dlgAbonoIndividual* a) {
                 a->Show();
                 prueba::elige(a->prestamos, 0);
                 procesarEventos();
                 anchos.revisa(a);
                 a->Hide();
             });
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::Anchos anchos;
        {
            dlgCaja d(nullptr);
            PermitirModal permitir(d);
            d.CallAfter([&] {
                buscaCliente(d, c.cliente);
                c.abre(d, anchos);
                d.EndModal(wxID_CANCEL);
            });
            d.ShowModal();
        }
        Transaccion().Clear();
        EXPECT_TRUE(anchos.cortes().empty()) << c.nombre << " corta:" << prueba::juntos(anchos.cortes());
    }
    gAnchoCero = anchoCero;
}

}  // namespace
