/*
 * Lists the municipalities of one state. OnEstado stores the state's id and refills the grid,
 * Llenar queries the server with that id, and the same id goes to the editor as the owner of a new
 * municipality.
 */
#include "dlgGMunicipios.h"

#include <wx/grid.h>

#include "Ayuda.h"
#include "Caches.h"
#include "dlgMunicipio.h"

dlgGMunicipios::dlgGMunicipios(wxWindow* parent) : DialogoLista(parent, "Catalogo de municipios") {
    // Rows come sorted by name, so the editor is opened by the key in the hidden first column
    // rather than by row position.
    Descripcion d{wxDefaultSize, EstiloBarra::TextoAlLado,
                  herramientasCatalogo("Municipio"), wxSize(430, 400), {{wxString(), 0}, {"Nombre Municipio", 400}}, 0, kIdAyuda,
                  kAyudaColoniasMunicipios, kIdActualizar, Edicion::PorClave};
    construye(d, [this](wxSizer* sizer) {
        MarcoCampos marco(this, sizer);
        estado = marco.selector("Estado :", kIdEstado, 300);
        llenaSelector(estado, gMapEstados, [](const Estado& e) { return fromLatin1(e.nombre); });
    });
    Bind(wxEVT_COMBOBOX, &dlgGMunicipios::OnEstado, this, kIdEstado);
}

void dlgGMunicipios::Llenar() {
    Trazar("Llena Grid");
    // The format %li reads a long, so the int is widened to match it.
    leerSinError(sqlf("select * from smunicipio(%li) order by nombremunicipio;", static_cast<long>(estadoElegido)));
    reemplazaFilas(gResultado.rows());
    for (int i = 0; i < gResultado.rows(); ++i) ponFila(i, {gResultado.value(i, 0), gResultado.value(i, 2)});
    gResultado.clear();
}

void dlgGMunicipios::OnEstado(wxCommandEvent& event) {
    const int n = event.GetSelection();
    Trazar("", n);
    auto e = enPosicion(gMapEstados, n);
    // A selection outside the map keeps the former state, and the grid is then refilled for that
    // one.
    if (e != gMapEstados.end()) {
        Trazar("Estado ", e->first);
        estadoElegido = e->first;
    }
    LlenaGrid();
}

bool dlgGMunicipios::PuedeAgregar() {
    Trazar("", fila);
    if (estadoElegido != 0) return true;
    muestraError(this, "Seleccione el Estado");
    return false;
}

void dlgGMunicipios::AbrirEditor(int id) {
    dlgMunicipio editor(this, id, estadoElegido);
    editor.ShowModal();
}
