// The money-laundering risk level of one client.
#pragma once

#include "Registro.h"

class ClientePLD : public Registro {
public:
    int id = 0;
    int cliente = 0;
    int nivelRiesgo = 0;

    // Fills the three columns from row 0 of the last result (the row asked for is not used).
    void FromRow(int fila = 0);
    void AddNew();
    void Update();
    void Select();

private:
    void verifica() const;
};
