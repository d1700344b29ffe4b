// A client's membership of a borrower group, under a member number.
#pragma once

#include "Registro.h"

class Integrante : public Registro {
public:
    int id = 0;
    int cliente = 0;
    int grupo = 0;
    int numero = 0;
    bool activo = false;

    void FromRow(int fila);
    // No validation here: the server decides (a member without a client is refused there).
    void AddNew();
    void Update();
};
