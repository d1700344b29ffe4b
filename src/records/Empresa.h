// A company (employer) that clients and guarantors name, with its address.
#pragma once

#include "Registro.h"

// Holds one company row in memory and tracks whether it was edited. Setters cut texts to the
// widths below and raise modified; saving and reloading are in the .cpp.
class Empresa : public Registro {
public:
    int id = 0;
    int estado = 0;
    int municipio = 0;
    int colonia = 0;
    std::string nombre;       // 100 characters
    std::string calle;        // 80
    std::string noExterior;   // 10
    std::string noInterior;   // 10
    std::string entreCalles;  // 80
    std::string referencia;   // 80
    int cp = 0;               // the postal code of the chosen colonia

    // FromRow and the setters share these widths, so loaded and typed texts are cut alike. kNumero
    // serves both the exterior and the interior number.
    static constexpr size_t kNombre = 100;
    static constexpr size_t kCalle = 80;
    static constexpr size_t kNumero = 10;
    static constexpr size_t kEntreCalles = 80;
    static constexpr size_t kReferencia = 80;

    void FromRow(int fila);
    // The |= always makes the call, even when modified is already true; a short-circuiting ||
    // would skip the assignment.
    void SetNombre(const std::string& t) { modified |= cambiaTexto(nombre, t, kNombre); }
    void SetCalle(const std::string& t) { modified |= cambiaTexto(calle, t, kCalle); }
    void SetNoExterior(const std::string& t) { modified |= cambiaTexto(noExterior, t, kNumero); }
    void SetNoInterior(const std::string& t) { modified |= cambiaTexto(noInterior, t, kNumero); }
    void SetEntreCalles(const std::string& t) { modified |= cambiaTexto(entreCalles, t, kEntreCalles); }
    void SetReferencia(const std::string& t) { modified |= cambiaTexto(referencia, t, kReferencia); }
    void SetEstado(int v) { modified |= cambiaValor(estado, v); }
    void SetMunicipio(int v) { modified |= cambiaValor(municipio, v); }
    void SetColonia(int v) { modified |= cambiaValor(colonia, v); }
    // Independent of SetColonia: whoever changes the colonia must set its postal code too.
    void SetCp(int v) { modified |= cambiaValor(cp, v); }

    bool Validate() const;
    void AddNew();
    void Update();
    void Delete();
    void Select();
};
