// One line of a folio's cash count: pieces of an instrument received (count above 0) or paid out
// (below 0) at their face value.
#pragma once

#include "Registro.h"

class Tabulacion : public Registro {
public:
    static constexpr size_t kTexto1 = 10;
    static constexpr size_t kTexto2 = 20;
    static constexpr size_t kTexto3 = 23;

    long id = 0;
    int sucursal = 0;
    int instrumento = 0;
    double cantidad = 0;
    double valor = 0;
    double importe = 0;        // cantidad * valor
    std::string texto1, texto2, texto3;
    long transaccion = 0;      // folio

    void SetTransaccion(long v) { modified |= cambiaValor(transaccion, v); }

    bool Validate() const;
    void AddNew();
};
