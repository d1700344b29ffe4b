/*
 * Opens or closes the accounting period of the ticked branches. The year and month fields only
 * select the listing; procesa takes branch, year and month from each ticked row and handles the
 * rows one at a time. Both buttons ask first, then opening ends the dialog while closing refills
 * the listing.
 */
#include "dlgPeriodo.h"

#include <wx/grid.h>

#include "Imagenes.h"
#include "Periodo.h"

dlgPeriodo::dlgPeriodo(wxWindow* parent) : DialogoPeriodos(parent, "Periodos") {
    construye({{kIdActualizar, " F2-Actualizar", " Actualizar", actualizar_xpm},
               separadorBarra(),
               {kIdAbrir, " Abrir", " Abrir", guardar_xpm},
               separadorBarra(),
               {kIdCerrar, " Cerrar", " Cerrar", guardar_xpm}},
              kIdActualizar, kIdAyuda, [this](MarcoCampos& marco) {
                  ejercicio = marco.texto("     Ejercicio:", kIdEjercicio, 11, 10);
                  ejercicio->ChangeValue(wxString::Format("%i", Fecha::Today().anio()));
                  periodo = marco.texto("     Periodo:", kIdPeriodo, 6, 5);
                  periodo->ChangeValue(wxString::Format("%i", Fecha::Today().mes()));
              });
    Bind(wxEVT_TOOL, &dlgPeriodo::OnAbrir, this, kIdAbrir);
    Bind(wxEVT_TOOL, &dlgPeriodo::OnCerrar, this, kIdCerrar);
    // Must follow construye, which creates the fields Listado reads and the grid to be filled.
    LlenaGrid();
}

std::string dlgPeriodo::Listado() const {
    return sqlf("select * from speriodos(%i, %i);", static_cast<int>(enteroDe(ejercicio->GetValue())),
                static_cast<int>(enteroDe(periodo->GetValue())));
}

bool dlgPeriodo::procesa(bool abrir) {
    // Rows go in order and the first refusal stops the loop. With rows 0, 2 and 5 ticked and 2
    // refused, row 0 has already been processed and row 5 is not sent.
    for (int r : filasMarcadas(grid)) {
        Periodo p;
        p.sucursal = enteroCelda(grid, r, kColSucursal);
        // The row's own year and month: those listed for its branch, whatever was typed since.
        p.ejercicio = enteroCelda(grid, r, kColEjercicio);
        p.periodo = enteroCelda(grid, r, kColPeriodo);
        p.SetUsuario(gSerieUsuario);
        try {
            abrir ? p.Open() : p.Close();
        } catch (const ErrorZafre& e) {
            muestraFallo(this, e);
            return false;
        }
    }
    avisaRegistroExitoso(this);
    return true;
}

void dlgPeriodo::OnAbrir(wxCommandEvent&) {
    if (!preguntaSi(this, "Abrir periodos ?")) return;
    // After a refusal the dialog stays open with its ticks, so the user can correct the choice and
    // try again.
    if (procesa(true)) Close(true);
}

void dlgPeriodo::OnCerrar(wxCommandEvent&) {
    if (!preguntaSi(this, "Cerrar periodos ?")) return;
    // The refill shows the new status and clears the ticks, so pressing the button again does not
    // repeat the same rows.
    if (procesa(false)) LlenaGrid();
}
