// A module of the system: the number a command or a guarded tool checks.
#pragma once

#include "Registro.h"

// A module of the catalogue: a read-only cache row.
class Modulo : public Registro {
public:
    Modulo() { isNew = false; }

    int id = 0;
    int departamento = 0;   // department given the module by default; 11 = every department
    std::string nombre;
    int menu = 0;           // tab of the user editor that lists it

    static constexpr size_t kNombre = 80;

    void FromRow(int fila);
};
