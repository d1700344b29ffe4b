/*
 * Lists the cached checkbooks and opens the editor on one of them. Rows are filled in the order of
 * gMapChequeras, and the editor finds its record by that same position, so the two orders must
 * stay equal.
 */
#include "dlgChequerasGrid.h"

#include "Ayuda.h"
#include "Chequera.h"
#include "dlgChequera.h"

dlgChequerasGrid::dlgChequerasGrid(wxWindow* parent) : DialogoLista(parent, "Chequeras") {
    Descripcion d;
    d.tamanoBarra = wxSize(450, 50);
    d.herramientas = {{kIdNuevo, "Nuevo", "Nuevo", imagenNuevo(), Accion::Nuevo},
                      {kIdEditar, "Editar", "Editar", imagenEditar(), Accion::Editar}};
    d.tamanoGrid = wxSize(450, 300);
    d.columnas = {{"No", 0}, {"Cuenta", 200}, {"Banco", 230}};
    d.filas = gNumChequeras;
    d.idAyuda = kIdAyuda;
    d.seccion = kAyudaChequeras;
    construye(d);
    LlenaGrid();
}

void dlgChequerasGrid::Llenar() {
    reservaFilas(static_cast<int>(gMapChequeras.size()));
    int r = 0;
    for (const auto& [id, chequera] : gMapChequeras)
        ponFila(r++, {std::to_string(id), chequera.noCuenta, chequera.banco});
}

void dlgChequerasGrid::AbrirEditor(int posicion) {
    // A row past the cache's entries (an empty surplus row) names no checkbook.
    if (posicion >= static_cast<int>(gMapChequeras.size())) {
        // Position -1, a new checkbook, passes this test because the size is cast to a signed int
        // before comparing.
        muestraError(this, "Seleccione el registro a Editar");
        return;
    }
    dlgChequera editor(this, posicion);
    editor.ShowModal();
}
