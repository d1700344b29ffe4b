// An instrument of the cash count as the instruments cache holds it: a note, a coin, the
// transfer or the cheque, with the face value of one piece.
#pragma once

#include "Registro.h"

class Instrumento : public Registro {
public:
    Instrumento() { isNew = false; }

    static constexpr size_t kNombre = 50;

    int id = 0;
    std::string nombre;
    double importe = 0;        // face value; 0 for what is counted by amount

    void FromRow(int fila);
};
