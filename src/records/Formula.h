// A calculation formula of the loan products, as the formulas cache holds it. Read only.
#pragma once

#include "Registro.h"

class Formula : public Registro {
public:
    Formula() { isNew = false; }

    static constexpr size_t kNombre = 50;
    static constexpr size_t kTexto = 256;

    int id = 0;
    std::string nombre;
    std::string texto;
    double valores[5] = {0, 0, 0, 0, 0};   // full precision: they are parameters, not money
    int tipo = 0;                          // 1 collection, 2 insurance, 3 default interest, 4 interest

    void FromRow(int fila);
};
