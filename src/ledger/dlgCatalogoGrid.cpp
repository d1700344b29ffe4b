/*
 * Lists the cached chart of accounts and opens the editor or deletes from it. Rows are filled in
 * the cache's order, so a row number doubles as the position dlgCatalogo expects. Editing refills
 * the grid from the cache, while a deletion goes to the database first and then takes out the
 * cache entry and the single row.
 */
#include "dlgCatalogoGrid.h"

#include <wx/grid.h>

#include "Ayuda.h"
#include "Catalogo.h"
#include "dlgCatalogo.h"

dlgCatalogoGrid::dlgCatalogoGrid(wxWindow* parent) : DialogoLista(parent, "Cuentas") {
    Descripcion d;
    d.tamanoBarra = wxSize(800, 50);
    d.herramientas = herramientasRegistro();
    // Entries 1 and 2 are edit and delete; they go to the handlers bound after construye instead
    // of the list's standard actions.
    d.herramientas[1].accion = Accion::Propia;
    d.herramientas[2].accion = Accion::Propia;
    d.tamanoGrid = wxSize(800, 400);
    d.columnas = {{"Cuenta", 200}, {"A", 20}, {"Nombre", 560}};
    d.idAyuda = kIdAyuda;
    d.seccion = kAyudaCatalogoCuentas;
    construye(d);
    Bind(wxEVT_TOOL, &dlgCatalogoGrid::OnEditarCuenta, this, kIdEditar);
    Bind(wxEVT_TOOL, &dlgCatalogoGrid::OnBorrar, this, kIdEliminar);
    LlenaGrid();
}

void dlgCatalogoGrid::Llenar() {
    reemplazaFilas(static_cast<int>(gMapCatalogo.size()));
    int r = 0;
    // The star marks accounts with code 1, which the editor's selector shows as "Afectable".
    for (const auto& [clave, cuenta] : gMapCatalogo)
        ponFila(r++, {cuenta.cuenta, cuenta.afectable == 1 ? "*" : " ", cuenta.nombre});
}

void dlgCatalogoGrid::AbrirEditor(int posicion) {
    dlgCatalogo editor(this, posicion);
    editor.ShowModal();
}

void dlgCatalogoGrid::OnEditarCuenta(wxCommandEvent&) {
    // A row past the grid's end (the last one deleted) is no choice either.
    if (!hayFila()) {
        muestraError(this, "Seleccione el registro a Editar");
        return;
    }
    AbrirEditor(fila);
    LlenaGrid();
    // Checked again because the refill may leave fewer rows than before; otherwise the cursor goes
    // back to the row that was edited.
    if (hayFila()) {
        grid->MakeCellVisible(fila, 0);
        grid->SetGridCursor(fila, 0);
    }
}

void dlgCatalogoGrid::OnBorrar(wxCommandEvent&) {
    if (!hayFila()) return;
    const std::string numero = to7Bit(toLatin1(grid->GetCellValue(fila, 0)));
    if (!preguntaSi(this, "Esta Usted Seguro de Borrar la Cuenta Contable", "Borrar", true)) return;
    try {
        Catalogo cuenta;
        cuenta.cuenta = sqlf("%-40s", numero.c_str());
        // A failure in Select or Delete leaves through the catch, before the cache and the grid
        // are changed.
        cuenta.Select();
        cuenta.Delete(cuenta.cuenta);
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    auto it = gMapCatalogo.find(numero);
    if (it != gMapCatalogo.end() && !it->second.cuenta.empty()) {
        gMapCatalogo.erase(it);
        // The counter drops only together with an entry really erased, which keeps it in step with
        // the map.
        --gNumCatalogo;
    }
    grid->DeleteRows(fila);
    grid->ForceRefresh();
}
