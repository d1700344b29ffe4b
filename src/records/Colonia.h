// A colonia (neighbourhood) of a municipality, with its postal code. Catalogue twins: AddNew and
// Update write the catalogue of every branch, AddNewLocal and UpdateLocal only the session's.
#pragma once

#include "Registro.h"

class Colonia : public Registro {
public:
    int id = 0;
    int tipo = 0;        // type of settlement; the editor stores 9
    int municipio = 0;
    std::string nombre;  // 80 characters
    int cp = 0;

    static constexpr size_t kNombre = 80;

    void FromRow(int fila);
    void SetNombre(const std::string& t) { modified |= cambiaTexto(nombre, t, kNombre); }
    void SetTipo(int v) { modified |= cambiaValor(tipo, v); }
    void SetMunicipio(int v) { modified |= cambiaValor(municipio, v); }
    void SetCp(int v) { modified |= cambiaValor(cp, v); }

    bool Validate() const;
    void AddNew();
    void AddNewLocal();
    void Update();
    void UpdateLocal();

private:
    void inserta(const char* funcion);
    void actualiza(const char* funcion);
};
