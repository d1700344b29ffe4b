// The address of an editor: colonia, municipality and state selectors fed from the caches, and the
// postal code the chosen colonia gives (never typed: a typed one would not be kept). A state lists
// its municipalities and empties the colonias, a municipality lists its colonias; each choice is
// traced and handed to the editor's record. An editor with an address derives from it beside its
// shape, so the controls are its own members.
#pragma once

#include <functional>

#include "Forma.h"

class CascadaDomicilio {
public:
    enum class Nivel { Estado, Municipio, Colonia };
    // A choice: the level, the chosen id and, for a colonia, its postal code.
    using AlElegir = std::function<void(Nivel nivel, int id, long cp)>;

    struct Ids {
        int colonia, municipio, estado, cp;
    };

    // Adds "Estado:", "Municipio:", "Colonia:" and "C.P.:" to the frame, in that order, and binds
    // the selectors on `dialogo`. With `entradaVacia` the colonia and municipality lists start
    // with one empty entry.
    void construyeDomicilio(wxWindow* dialogo, MarcoCampos& marco, Ids ids, bool entradaVacia, AlElegir alElegir);

    // Shows a record's address. A state, municipality or colonia no longer in its catalogue
    // leaves its selector (and those below it) empty.
    void muestraDomicilio(int estado, int municipio, int colonia, long cp);

    wxOwnerDrawnComboBox* colonia = nullptr;
    wxOwnerDrawnComboBox* municipio = nullptr;
    wxOwnerDrawnComboBox* estado = nullptr;
    wxTextCtrl* cp = nullptr;

    // The choices written into a record with estado, municipio, colonia and cp, which each choice
    // marks modified.
    template <class R>
    static AlElegir domicilioDe(R& registro) {
        return [&registro](Nivel nivel, int id, long elCp) {
            switch (nivel) {
            case Nivel::Estado: registro.estado = id; break;
            case Nivel::Municipio: registro.municipio = id; break;
            case Nivel::Colonia:
                registro.colonia = id;
                registro.cp = static_cast<decltype(registro.cp)>(elCp);
                break;
            }
            registro.modified = true;
        };
    }

private:
    void OnEstado(wxCommandEvent& event);
    void OnMunicipio(wxCommandEvent& event);
    void OnColonia(wxCommandEvent& event);

    AlElegir alElegir_;
};
