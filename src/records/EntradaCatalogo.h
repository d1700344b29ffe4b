// The entry of a simple catalogue as the reference caches keep it: an id and the description
// shown in the selectors, cut to the catalogue's width (N counts the terminator of old).
#pragma once

#include "Registro.h"

template <size_t N>
struct EntradaCatalogo : Registro {
    EntradaCatalogo() { isNew = false; }

    int id = 0;
    std::string descripcion;

    static constexpr size_t kDescripcion = N - 1;

    void FromRow(int fila) {
        LectorFila f(fila);
        id = f.entero();
        descripcion = f.texto(kDescripcion);
        modified = isNew = false;
    }
};
