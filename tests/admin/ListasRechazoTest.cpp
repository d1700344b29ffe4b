// A list the server refuses says why: a period that is not one empties the list and shows the
// server's words, where the list once went silent. The reconciliation opens without a word (its
// first read is of year and period 0) and says why at a refresh.
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>

#include "PruebaAdmin.h"
#include "Caches.h"
#include "dlgConciliacion.h"
#include "dlgGMoviBanco.h"
#include "dlgPrestamoGrid.h"

namespace {

using prueba::herramienta;

class ListasRechazoTest : public ::testing::Test {
protected:
    ListasRechazoTest() { loadChequeras(); }
    prueba::SesionAdmin sesion{"LRZ", {401, 402, 501}};
};

// One list: its year and period fields, its refresh tool and its grid, each time from a dialog
// made afresh.
struct Lista {
    const char* nombre;
    std::function<std::unique_ptr<wxDialog>()> crea;
    std::function<wxTextCtrl*(wxDialog*)> ejercicio, periodo;
    std::function<wxGrid*(wxDialog*)> rejilla;
    int actualizar;
};

template <class D>
Lista lista(const char* nombre) {
    return {nombre, [] { return std::unique_ptr<wxDialog>(new D(nullptr)); },
            [](wxDialog* d) { return static_cast<D*>(d)->ejercicio; }, [](wxDialog* d) { return static_cast<D*>(d)->periodo; },
            [](wxDialog* d) { return static_cast<D*>(d)->grid; }, D::kIdActualizar};
}

TEST_F(ListasRechazoTest, ARefusedPeriodEmptiesTheListAndShowsTheServersWords) {
    const std::string hoy = prueba::admin("SELECT to_char(current_date, 'YYYY-MM')");
    for (const Lista& l : {lista<dlgPrestamoGrid>("prestamos"), lista<dlgGMoviBanco>("movimientos de banco"),
                           lista<dlgConciliacion>("conciliacion")}) {
        SCOPED_TRACE(l.nombre);
        const auto d = l.crea();   // opens without a word: a message here fails the test
        l.ejercicio(d.get())->ChangeValue(wxString::FromUTF8(hoy.substr(0, 4)));
        l.periodo(d.get())->ChangeValue("13");
        wxTEST_DIALOG(herramienta(d.get(), l.actualizar),
                      prueba::error(wxString::FromUTF8("El periodo 13 no es válido: los periodos son los meses, de 1 a 12")));
        EXPECT_EQ(l.rejilla(d.get())->GetNumberRows(), 0);
        l.ejercicio(d.get())->ChangeValue("0");
        l.periodo(d.get())->ChangeValue("1");
        wxTEST_DIALOG(herramienta(d.get(), l.actualizar),
                      prueba::error(wxString::FromUTF8("El ejercicio 0 no es válido: escriba un año entre 1900 y 2100")));
        // A period that is one reads again without a word.
        l.ejercicio(d.get())->ChangeValue(wxString::FromUTF8(hoy.substr(0, 4)));
        l.periodo(d.get())->ChangeValue(wxString::FromUTF8(hoy.substr(5, 2)));
        herramienta(d.get(), l.actualizar);
    }
}

}  // namespace
