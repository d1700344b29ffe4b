// What the editors of a loan's child lists (guarantors, collateral) share: the entry they edited
// goes back into its list, and the loan learns that it has something to write.
#pragma once

#include "Forma.h"
#include "Prestamo.h"

// A new entry (`edicion` false) goes under the number of entries, which is a free key (the keys
// run from 0 without gaps; a removed entry is only flagged); an edited one back under its key.
// The loan is marked modified for a new entry, or for an edited one that changed. Returns the key.
template <class H>
int devuelveALista(ListaHijos<H>& lista, const H& copia, int clave, bool edicion, Prestamo& prestamo,
                   const std::string& trazaNueva) {
    if (!edicion) {
        clave = static_cast<int>(lista.size());
        Trazar(trazaNueva, clave);
        prestamo.modified = true;
        lista[clave] = copia;
        return clave;
    }
    Trazar("Edicion actualizando partida ", clave);
    if (copia.modified) {
        prestamo.modified = true;
        Trazar("si hubo cambios");
    }
    lista.erase(clave);
    lista.emplace(clave, copia);
    return clave;
}
