// A selector over a reference cache, as the loan dialogs use it: its list is the cache's entries
// in the cache's order (never sorted), so a pick finds its entry by its position in the list; or,
// where the shown text is what counts, by comparing that text with each entry's in key order
// (first match). A cached id shown in a control is looked up without adding it to the cache.
#pragma once

#include <wx/arrstr.h>
#include <wx/odcombo.h>

#include "Forma.h"
#include "SelectorReporte.h"

// A read-only drop-down `ancho` pixels wide with the shared button pictures, one entry per cache
// entry in the cache's order, each shown as `texto(record)` says. Nothing is shown at first.
template <class M, class F>
wxOwnerDrawnComboBox* CrearSelectorCache(wxWindow* padre, int id, int ancho, const M& mapa, F texto) {
    wxArrayString textos;
    for (const auto& par : mapa) textos.Add(texto(par.second));
    return CrearLista(padre, id, ancho, textos);
}

// The entry a pick chose, by the position of the picked entry (enPosicion); end() when the cache
// is shorter.
template <class M>
auto entradaElegida(M& mapa, int posicion) -> decltype(mapa.begin()) {
    return enPosicion(mapa, posicion);
}

// The first entry, in key order, whose text equals `mostrado`; end() when none does.
template <class M, class F>
auto entradaConTexto(M& mapa, const wxString& mostrado, F texto) -> decltype(mapa.begin()) {
    for (auto it = mapa.begin(); it != mapa.end(); ++it)
        if (texto(it->second) == mostrado) return it;
    return mapa.end();
}

// Shows a text in a read-only selector: its entry selected when the list holds it, otherwise the
// text alone (a key as stored, an account typed elsewhere), with no entry selected. No event.
inline void ponTexto(wxOwnerDrawnComboBox* selector, const wxString& texto) {
    const int i = texto.empty() ? wxNOT_FOUND : selector->FindString(texto, true);
    if (i != wxNOT_FOUND) {
        selector->SetSelection(i);
    } else {
        selector->SetSelection(wxNOT_FOUND);
        selector->SetText(texto);
    }
}

// The text of a cached key, or the empty text when the cache does not hold it (the cache is not
// touched).
template <class M, class K, class F>
wxString textoDeClave(const M& mapa, const K& clave, F texto) {
    auto it = mapa.find(clave);
    return it == mapa.end() ? wxString() : wxString(texto(it->second));
}
