// A line of a journal voucher: a debit or a credit to a posting account. The lines of the voucher
// being edited live in gMapMoviPoliza, written by the voucher's insert and update.
#pragma once

#include <string>

#include "Registro.h"

class MoviPoliza : public RegistroHijo {
public:
    MoviPoliza() { Clear(); }

    int id;
    int sucursal;
    int periodo;      // the voucher's period
    int poliza;       // the voucher's id
    std::string cuenta;
    double cargo;     // "Debe"
    double abono;     // "Haber"
    std::string referencia;
    std::string concepto;
    int columna9;     // carried as read (the operation that wrote the line); 0 for a typed line

    static constexpr size_t kCuenta = 40;
    static constexpr size_t kReferencia = 20;
    static constexpr size_t kConcepto = 255;

    void Clear();
    void FromRow(int fila);
    void SetCuenta(const std::string& t) { modified |= cambiaTexto(cuenta, t, kCuenta); }
    void SetReferencia(const std::string& t) { modified |= cambiaTexto(referencia, t, kReferencia); }
    void SetConcepto(const std::string& t) { modified |= cambiaTexto(concepto, t, kConcepto); }
    void SetSucursal(int v) { modified |= cambiaValor(sucursal, v); }
    void SetPeriodo(int v) { modified |= cambiaValor(periodo, v); }
    void SetPoliza(int v) { modified |= cambiaValor(poliza, v); }
    void SetCargo(double v) { modified |= cambiaValor(cargo, v); }
    void SetAbono(double v) { modified |= cambiaValor(abono, v); }

    bool Validate() const;
    void AddNew();
    void Update();
    void Delete();
};

// The lines of the voucher being edited, keyed 0, 1, 2… in the order they were loaded or added.
extern ListaHijos<MoviPoliza> gMapMoviPoliza;
