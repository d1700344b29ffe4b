/*
 * Narrows the colonias down by state and municipality. OnEstado reloads the municipality cache and
 * its selector, OnMunicipio turns the selection into an id and refills the grid, and PuedeAgregar
 * and AbrirEditor work from the ids those handlers stored. The state cache must be filled before
 * the dialog opens.
 */
#include "dlgGColonias.h"

#include <wx/grid.h>

#include "Ayuda.h"
#include "Caches.h"
#include "dlgColonia.h"

dlgGColonias::dlgGColonias(wxWindow* parent) : DialogoLista(parent, "Catalogo de colonias") {
    // The rows are sorted by name, so a row number says nothing about the cache's key order;
    // editing therefore goes by the key in the zero-width first column.
    Descripcion d{wxDefaultSize, EstiloBarra::TextoAlLado,
                  herramientasCatalogo("Colonia"), wxSize(530, 400), {{wxString(), 0}, {"Nombre Colonia", 500}}, 0, kIdAyuda,
                  kAyudaColoniasMunicipios, kIdActualizar, Edicion::PorClave};
    construye(d, [this](wxSizer* sizer) {
        MarcoCampos marco(this, sizer);
        estado = marco.selector("Estado :", kIdEstado, 300);
        llenaSelector(estado, gMapEstados, [](const Estado& e) { return fromLatin1(e.nombre); });
        municipio = marco.selector("Municipio:", kIdMunicipio, 400);
    });
    Bind(wxEVT_COMBOBOX, &dlgGColonias::OnEstado, this, kIdEstado);
    Bind(wxEVT_COMBOBOX, &dlgGColonias::OnMunicipio, this, kIdMunicipio);
}

void dlgGColonias::Llenar() {
    Trazar("Llena Grid");
    leerSinError(sqlf("select * from scolonia(%li) order by nombrecolonia;", municipioElegido));
    reemplazaFilas(gResultado.rows());
    for (int i = 0; i < gResultado.rows(); ++i) ponFila(i, {gResultado.value(i, 0), gResultado.value(i, 3)});
    gResultado.clear();
}

void dlgGColonias::OnEstado(wxCommandEvent& event) {
    const int n = event.GetSelection();
    Trazar("", n);
    // Both choices are dropped before the lookup, since a municipality of the former state must
    // not receive new colonias.
    estadoElegido = 0;
    municipioElegido = 0;
    auto e = enPosicion(gMapEstados, n);
    if (e == gMapEstados.end()) return;
    Trazar("Estado ", e->first);
    estadoElegido = e->first;
    loadMunicipios(e->first);
    llenaSelector(municipio, gMapMunicipios, [](const Municipio& m) { return fromLatin1(m.nombre); });
    municipio->SetValue(wxString());
}

void dlgGColonias::OnMunicipio(wxCommandEvent& event) {
    const int n = event.GetSelection();
    Trazar("", n);
    municipioElegido = 0;
    // The selection is a position in gMapMunicipios, 0 being the lowest key, so the map must still
    // hold what OnEstado loaded into the selector.
    auto m = enPosicion(gMapMunicipios, n);
    if (m != gMapMunicipios.end()) {
        Trazar("Municipio ", m->first);
        municipioElegido = m->first;
    }
    LlenaGrid();
}

bool dlgGColonias::PuedeAgregar() {
    Trazar("", fila);
    if (estadoElegido == 0) {
        muestraError(this, "Seleccione el Estado");
        return false;
    }
    // Checked after the state, because the municipality selector is filled from the chosen state.
    if (municipioElegido == 0) {
        muestraError(this, "Seleccione el Municipio");
        return false;
    }
    return true;
}

void dlgGColonias::AbrirEditor(int id) {
    dlgColonia editor(this, id, municipioElegido);
    editor.ShowModal();
}
