// What both client files (the individual's and the legal person's) share: the client at a
// position of the cache, the opener, the status table and its key rules, the régimen rule, the
// resets of the address cascade and the selectors that hand a catalogue id to the record.
#pragma once

#include <wx/colour.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "Caches.h"
#include "Cliente.h"
#include "Forma.h"

// The colours of the client files: what a file needs, and what the user cannot choose.
const wxColour kAmarilloCliente(255, 255, 200);
const wxColour kGrisCliente(237, 236, 235);

template <class W>
W* amarillo(W* control) {
    control->SetBackgroundColour(kAmarilloCliente);
    return control;
}

// A yellow selector after its label, filled with one text per entry of a cache, in key order.
template <class M, class F>
wxOwnerDrawnComboBox* selectorDe(MarcoCampos& marco, const wxString& etiqueta, int id, int pixeles, const M& mapa,
                                 F texto) {
    auto* s = amarillo(marco.selector(etiqueta, id, pixeles));
    llenaSelector(s, mapa, texto);
    return s;
}
// The text of an entry for a selector: its description, or its name.
template <class E>
wxString descripcionEntrada(const E& e) { return fromLatin1(e.descripcion); }
template <class E>
wxString nombreEntrada(const E& e) { return fromLatin1(e.nombre); }

// The client at a position of gMapClientes counted from the highest id downwards (the order of
// the client list), or null past the end.
const Cliente* clienteEnPosicion(int posicion);

// Opens a client file modally. A position past the end of the cache opens nothing ("Seleccione
// el registro a Editar"); a server error while the file is built (the application number, the
// last reason of removal) is shown under "Error" and the file does not open.
template <class D>
void abreExpediente(wxWindow* padre, int posicion) {
    if (posicion != -1 && clienteEnPosicion(posicion) == nullptr) {
        muestraError(padre, "Seleccione el registro a Editar");
        return;
    }
    try {
        D dlg(padre, posicion);
        dlg.ShowModal();
    } catch (const ErrorZafre& e) {
        muestraFallo(padre, e);
    }
}

// The statuses a file may take: a new one 1 or 2; 1 → 2 or 4; 2 → 3; 3 → 2; any other stays.
std::vector<int> estatusOfrecidos(bool nuevo, int actual);
// Fills the status selector with those statuses' descriptions (gMapEstatusCliente, id order).
void llenaEstatus(wxOwnerDrawnComboBox* selector, bool nuevo, int actual);

// The régimen rule: a married client (civil status 2) may take every régimen but 1; any other
// only régimen 1. Refills the selector with those descriptions in id order.
std::vector<int> regimenesOfrecidos(int estadoCivil);
void aplicaRegimen(wxOwnerDrawnComboBox* selector, int estadoCivil);

// The address cascade on the record: a new state leaves municipality, colonia and postal code
// unchosen; a new municipality the colonia and postal code (the individual's file also its
// locality, whose list it refills). The record is marked modified.
void reiniciaPorEstado(Cliente& cliente);
void reiniciaPorMunicipio(Cliente& cliente);

// The status chosen: 3 enables the reason of removal; 2 gives a client without a key one new
// key of its branch (asked once, shown and stored); 1 and 4 blank the key to " ". A refusal of
// the server is shown under "Error" and changes no key.
void aplicaEstatus(wxWindow* dialogo, Cliente& cliente, wxTextCtrl* clave, wxOwnerDrawnComboBox* motivoBaja);
// The branch chosen while the status is 2: the key of the new branch, shown (the save stores it).
void aplicaSucursal(wxWindow* dialogo, Cliente& cliente, wxTextCtrl* clave);

// A number member of the record takes a value, marking it modified when it changes.
void asigna(Cliente& cliente, int& miembro, int valor);

// Binds a selector whose n-th entry is the n-th entry of `mapa`: a choice traces the position
// and "<traza><id>" and hands the id to `guarda`. A position past the map does nothing.
template <class M>
void porPosicion(wxWindow* dialogo, wxOwnerDrawnComboBox* selector, const M& mapa, const std::string& traza,
                 std::function<void(int id)> guarda) {
    dialogo->Bind(wxEVT_COMBOBOX, [&mapa, traza, guarda](wxCommandEvent& ev) {
        Trazar("", ev.GetSelection());
        auto it = enPosicion(mapa, ev.GetSelection());
        if (it == mapa.end()) return;
        Trazar(traza, it->second.id);
        guarda(it->second.id);
    }, selector->GetId());
}

// The same for a selector found by its text (the entry whose description equals it).
template <class M>
void porDescripcion(wxWindow* dialogo, wxOwnerDrawnComboBox* selector, const M& mapa, const std::string& traza,
                    std::function<void(int id)> guarda) {
    dialogo->Bind(wxEVT_COMBOBOX, [selector, &mapa, traza, guarda](wxCommandEvent& ev) {
        Trazar("", ev.GetSelection());
        const std::string texto = toLatin1(selector->GetValue());
        for (const auto& par : mapa)
            if (par.second.descripcion == texto) {
                Trazar(traza, par.second.id);
                guarda(par.second.id);
                return;
            }
    }, selector->GetId());
}

// The description of a catalogue entry by id, or an empty text.
template <class M>
wxString descripcionDe(const M& mapa, int id) {
    auto it = mapa.find(id);
    return it == mapa.end() ? wxString() : fromLatin1(it->second.descripcion);
}
// The name of an entry by id (states, municipalities, localities, occupations, companies,
// branches), or an empty text.
template <class M>
wxString nombreDe(const M& mapa, int id) {
    auto it = mapa.find(id);
    return it == mapa.end() ? wxString() : fromLatin1(it->second.nombre);
}
// The name of the user of a series (whatever its branch), or an empty text.
wxString nombrePromotor(const std::string& serie);
// Binds the promoter selector: the first user whose name is the chosen text gives its series.
void enlazaPromotor(wxWindow* dialogo, wxOwnerDrawnComboBox* selector, Cliente& cliente);
// The names of the login branch's users, in series order.
void llenaPromotores(wxOwnerDrawnComboBox* selector);

// A date picker's day as the record's date (a year below 100 becomes 19yy above 24, else 20yy).
class wxDatePickerCtrl;
Fecha fechaDe(const wxDatePickerCtrl* selector);
// A record's date into a picker (1 January 1900 for a date the picker cannot show).
void muestraFecha(wxDatePickerCtrl* selector, const Fecha& fecha);
// A date picker of the client files: drop-down calendar, from 1 January 1900, showing today.
wxDatePickerCtrl* creaFecha(wxWindow* padre, int id, int ceros);
