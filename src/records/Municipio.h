// A municipality of a state. Catalogue twins: AddNew and Update write the catalogue of every
// branch, AddNewLocal and UpdateLocal only the session's.
#pragma once

#include "Registro.h"

class Municipio : public Registro {
public:
    int id = 0;
    int estado = 0;
    std::string nombre;  // 80 characters

    static constexpr size_t kNombre = 80;

    void FromRow(int fila);
    void SetNombre(const std::string& t) { modified |= cambiaTexto(nombre, t, kNombre); }
    void SetEstado(int v) { modified |= cambiaValor(estado, v); }

    bool Validate() const;
    void AddNew();
    void AddNewLocal();
    void Update();
    void UpdateLocal();

private:
    void inserta(const char* funcion);
    void actualiza(const char* funcion);
};
