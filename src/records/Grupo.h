// A borrower group: clients who take loans together and pay at a fixed hour.
#pragma once

#include "Registro.h"

class Grupo : public Registro {
public:
    int id = 0;
    int sucursal = 0;
    std::string nombre;
    int integrantes = 0;
    std::string horaPago;

    static constexpr size_t kNombre = 50;
    static constexpr size_t kHoraPago = 5;

    void FromRow(int fila);
    void SetNombre(const std::string& t) { modified |= cambiaTexto(nombre, t, kNombre); }
    void SetHoraPago(const std::string& t) { modified |= cambiaTexto(horaPago, t, kHoraPago); }

    bool Validate() const;
    void AddNew();
    void Update();
    void Delete();
    void Select();
};

// Group and member statements are sent without a trace line (ejecutarSinTraza); a failure throws
// the server's text.
