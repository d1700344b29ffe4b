// An occupation, activity or line of business: a row of the occupations cache, read only.
#pragma once

#include "Registro.h"

class Ocupacion : public Registro {
public:
    int id = 0;
    int persona = 0;      // 1 individuals, 2 companies
    int nivelRiesgo = 0;  // 1 low, 2 medium, 3 high
    std::string nombre;   // 80 characters

    static constexpr size_t kNombre = 80;

    void FromRow(int fila);
};
