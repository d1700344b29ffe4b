// A non-working day of a branch.
#pragma once

#include "Registro.h"

class Inhabil : public Registro {
public:
    Inhabil() { Clear(); }

    int id;
    int sucursal;
    Fecha fecha{1900, 1, 1};
    std::string concepto;   // 30 characters: the editor accepts 30, so the member holds them

    static constexpr size_t kConcepto = 30;

    void Clear();
    void FromRow(int fila);
    void SetFecha(const Fecha& f) { modified |= cambiaFecha(fecha, f); }
    void SetConcepto(const std::string& t) { modified |= cambiaTexto(concepto, t, kConcepto); }
    void SetSucursal(int v) { modified |= cambiaValor(sucursal, v); }

    bool Validate() const;
    void AddNew();
    void Update();
    void Delete();
    void Select();
};
