// A state: a row of the states cache, read only.
#pragma once

#include "Registro.h"

class Estado : public Registro {
public:
    int id = 0;
    std::string clave;   // 10 characters
    std::string nombre;  // 80 characters

    static constexpr size_t kClave = 10;
    static constexpr size_t kNombre = 80;

    void FromRow(int fila);
};
