// A locality of a municipality: a row of the localities cache, read only.
#pragma once

#include "Registro.h"

class Localidad : public Registro {
public:
    int id = 0;
    int estado = 0;
    int municipio = 0;
    std::string clave;   // 4 characters: the locality's key within its municipality
    std::string nombre;  // 80 characters
    int ambito = 0;      // 1 urban, 2 rural

    static constexpr size_t kClave = 4;
    static constexpr size_t kNombre = 80;

    void FromRow(int fila);
};
