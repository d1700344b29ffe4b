// The small catalogues loans use, as the reference caches hold them: an id and a description.
#pragma once

#include "Registro.h"

template <size_t N>
struct EntradaCatalogo {
    static constexpr size_t kDescripcion = N - 1;   // characters the description holds

    int id = 0;
    std::string descripcion;
    bool modified = false;
    bool isNew = false;

    // Column 0 the id, column 1 the description (cut to its width).
    void FromRow(int fila) {
        LectorFila f(fila);
        id = f.entero();
        descripcion = f.texto(kDescripcion);
        modified = isNew = false;
    }
};

struct EstatusPrestamo : EntradaCatalogo<41> {};
struct TipoTablaAmortizacion : EntradaCatalogo<41> {};
struct TipoGarantia : EntradaCatalogo<51> {};
struct ClasificacionCredito : EntradaCatalogo<81> {};
struct CondicionPago : EntradaCatalogo<81> {};
struct Finalidad : EntradaCatalogo<81> {};
