// A checkbook: a bank account of a branch, its ledger account, start date, balances and the last
// cheque number given.
#pragma once

#include <map>
#include <string>

#include "Registro.h"

class Chequera : public Registro {
public:
    Chequera() { Clear(); }

    int id;
    int sucursal;
    std::string cuenta;     // ledger account
    std::string noCuenta;   // the bank's account number
    std::string banco;
    Fecha fechaInicio{1900, 1, 1};
    double saldoInicial;
    double saldoActual;
    int noCheque;
    double saldoConciliado;

    static constexpr size_t kCuenta = 40;
    static constexpr size_t kNoCuenta = 30;
    static constexpr size_t kBanco = 30;

    void Clear();
    void FromRow(int fila);
    void SetCuenta(const std::string& t) { modified |= cambiaTexto(cuenta, t, kCuenta); }
    void SetNoCuenta(const std::string& t) { modified |= cambiaTexto(noCuenta, t, kNoCuenta); }
    void SetBanco(const std::string& t) { modified |= cambiaTexto(banco, t, kBanco); }
    void SetFechaInicio(const Fecha& f) { modified |= cambiaFecha(fechaInicio, f); }
    void SetSucursal(int v) { modified |= cambiaValor(sucursal, v); }
    void SetSaldoInicial(double v) { modified |= cambiaValor(saldoInicial, v); }
    void SetSaldoActual(double v) { modified |= cambiaValor(saldoActual, v); }
    void SetNoCheque(int v) { modified |= cambiaValor(noCheque, v); }
    void SetSaldoConciliado(double v) { modified |= cambiaValor(saldoConciliado, v); }

    bool Validate() const;
    void AddNew();
    void Update();
    void Select();
};

// The checkbook cache: id → checkbook; filled at start-up.
extern std::map<int, Chequera> gMapChequeras;
extern int gNumChequeras;
