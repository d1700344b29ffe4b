/*
 * Links the selectors of an address so that each choice loads and lists the level below it. The
 * lists are filled from shared caches (gMapEstados, gMapMunicipios and the two colonia maps), and
 * a state or municipality is found again by its position in its map. A list and its map must
 * therefore match when a choice arrives. Each accepted choice goes to the callback given to
 * construyeDomicilio, which must run before the other methods.
 */
#include "CascadaDomicilio.h"

#include "Caches.h"

namespace {

wxString nombreMunicipio(const Municipio& m) { return fromLatin1(m.nombre); }
wxString nombreColonia(const Colonia& c) { return fromLatin1(c.nombre); }

}  // namespace

void CascadaDomicilio::construyeDomicilio(wxWindow* dialogo, MarcoCampos& marco, Ids ids, bool entradaVacia,
                                          AlElegir alElegir) {
    // The handlers call this without testing it, so it must not be empty. One made by domicilioDe
    // holds a reference, so its record must outlive the selectors' use.
    alElegir_ = std::move(alElegir);
    // Read from the top as it is chosen (and in this order under Tab): state, municipality, colonia.
    estado = marco.selector("Estado:", ids.estado, 300);
    llenaSelector(estado, gMapEstados, [](const Estado& e) { return fromLatin1(e.nombre); });
    municipio = marco.selector("Municipio:", ids.municipio, 400);
    if (entradaVacia) municipio->Append(wxString());
    colonia = marco.selector("Colonia:", ids.colonia, 400, true);
    if (entradaVacia) colonia->Append(wxString());
    cp = marco.texto("C.P.:", ids.cp, 11, 10);
    campoCalculado(cp);
    // The three handlers are told apart by id alone, so the ids must differ within the dialog.
    dialogo->Bind(wxEVT_COMBOBOX, &CascadaDomicilio::OnEstado, this, ids.estado);
    dialogo->Bind(wxEVT_COMBOBOX, &CascadaDomicilio::OnMunicipio, this, ids.municipio);
    dialogo->Bind(wxEVT_COMBOBOX, &CascadaDomicilio::OnColonia, this, ids.colonia);
}

// Setting a selection from code sends no wxEVT_COMBOBOX, so showing a record neither calls
// alElegir_ nor marks the record modified.
void CascadaDomicilio::muestraDomicilio(int elEstado, int elMunicipio, int laColonia, long elCp) {
    if (gMapEstados.count(elEstado)) {
        estado->SetSelection(posicionDe(gMapEstados, elEstado));
        loadMunicipios(elEstado);
        llenaSelector(municipio, gMapMunicipios, nombreMunicipio);
        if (gMapMunicipios.count(elMunicipio)) {
            municipio->SetSelection(posicionDe(gMapMunicipios, elMunicipio));
            loadColonias(elMunicipio);
            llenaSelector(colonia, gMapColoniasPorNombre, nombreColonia);
            // The list was filled from the map by name, so a position in gMapColonias would not
            // fit it: the id gives the name, and the name picks the entry.
            auto c = gMapColonias.find(laColonia);
            if (c != gMapColonias.end()) muestraEnSelector(colonia, fromLatin1(c->second.nombre));
        }
    }
    // The record's own code is shown even when its colonia is no longer found.
    cp->ChangeValue(wxString::Format("%li", elCp));
}

void CascadaDomicilio::OnEstado(wxCommandEvent& event) {
    const int n = event.GetSelection();
    Trazar("", n);
    auto e = enPosicion(gMapEstados, n);
    if (e == gMapEstados.end()) return;
    Trazar("Estado ", e->first);
    alElegir_(Nivel::Estado, e->first, 0);
    loadMunicipios(e->first);
    vaciaSelector(colonia);
    vaciaSelector(municipio);   // the old municipality's name is not left showing
    llenaSelector(municipio, gMapMunicipios, nombreMunicipio);
}

void CascadaDomicilio::OnMunicipio(wxCommandEvent& event) {
    const int n = event.GetSelection();
    Trazar("", n);
    // The empty entry a list may start with names no municipality.
    if (municipio->GetString(n).empty()) return;
    // The list is of the state shown; another selector (a birth place) may have loaded the
    // municipalities of another state since.
    auto e = enPosicion(gMapEstados, estado->GetSelection());
    // The state of the first cached municipality is taken as that of the whole cache.
    if (e != gMapEstados.end() && (gMapMunicipios.empty() || gMapMunicipios.begin()->second.estado != e->first))
        loadMunicipios(e->first);
    auto m = enPosicion(gMapMunicipios, n);
    if (m == gMapMunicipios.end()) return;
    Trazar("Municipio ", m->first);
    alElegir_(Nivel::Municipio, m->first, 0);
    loadColonias(m->first);
    vaciaSelector(colonia);
    llenaSelector(colonia, gMapColonias, nombreColonia);
}

void CascadaDomicilio::OnColonia(wxCommandEvent& event) {
    Trazar("", event.GetSelection());
    // Found by the text shown, not by position, because the list may have been filled from either
    // colonia map.
    auto c = gMapColoniasPorNombre.find(colonia->GetValue());
    if (c == gMapColoniasPorNombre.end()) return;
    Trazar("Colonia ", c->second.id);
    cp->ChangeValue(wxString::Format("%li", static_cast<long>(c->second.cp)));
    Trazar("C.P. ", c->second.cp);
    alElegir_(Nivel::Colonia, c->second.id, c->second.cp);
}
