// A notice of the notice board, attached to a client and in force until its validity date.
#pragma once

#include "Registro.h"

class Tablon : public Registro {
public:
    Tablon() { Clear(); }

    int id;
    int sucursal;
    std::string serie;
    int cliente;
    Fecha fecha{1900, 1, 1};
    std::string texto;
    int vigencia;
    Fecha fechaVigencia{1900, 1, 1};

    static constexpr size_t kSerie = 3;
    static constexpr size_t kTexto = 255;

    void Clear();
    void FromRow(int fila);
    void SetSerie(const std::string& t) { modified |= cambiaTexto(serie, t, kSerie); }
    void SetFecha(const Fecha& f) { modified |= cambiaFecha(fecha, f); }
    void SetTexto(const std::string& t) { modified |= cambiaTexto(texto, t, kTexto); }
    void SetFechaVigencia(const Fecha& f) { modified |= cambiaFecha(fechaVigencia, f); }

    bool Validate() const;
    void AddNew();
    void Update();
    void Select();
};
