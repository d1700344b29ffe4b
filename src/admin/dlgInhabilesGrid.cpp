/*
 * Shows the non-working days held in gMapInhabiles and passes edits to dlgInhabil and deletions to
 * borraRegistro.
 */
#include "dlgInhabilesGrid.h"

#include "Ayuda.h"
#include "Caches.h"
#include "dlgInhabil.h"

dlgInhabilesGrid::dlgInhabilesGrid(wxWindow* parent) : DialogoLista(parent, "Inhabiles") {
    construye({wxSize(450, 50), EstiloBarra::TextoAbajo, herramientasRegistro(), wxSize(450, 300), {{"No", 0}, {"Fecha", 200}, {"Concepto", 230}}, gNumInhabiles, kIdAyuda,
               kAyudaCatalogosAdmin});
    eliminar = {"la Inhabil", L"Esta Usted Seguro de Eliminar el día Inhabil", "inhabil"};
    LlenaGrid();
}

void dlgInhabilesGrid::Llenar() {
    Trazar("Llena grid");
    // The cache is shown as it stands, with no reload here. Rows follow the map's key order, so a
    // row's number is also the day's position in the cache, which is what AbrirEditor gives the
    // editor.
    reservaFilas(static_cast<int>(gMapInhabiles.size()));
    int r = 0;
    for (const auto& [id, d] : gMapInhabiles)
        ponFila(r++, {std::to_string(id), blankZeroDate(d.fecha.texto()), d.concepto});
}

void dlgInhabilesGrid::AbrirEditor(int posicion) {
    dlgInhabil editor(this, posicion);
    editor.ShowModal();
}

void dlgInhabilesGrid::Borrar(int id) {
    borraRegistro<Inhabil>(id, gMapInhabiles, gNumInhabiles, &Inhabil::concepto, "el dia Inhabiles");
}
