// A collateral entry of a loan: a child of the loan, written with it.
#pragma once

#include "Registro.h"

class Garantia : public RegistroHijo {
public:
    Garantia() { Clear(); }

    static constexpr size_t kNombrePropietario = 80, kUbicacion = 120, kTomo = 20, kRegistro = 20, kMarca = 23,
                            kSerie = 25;
    // Column of the engine number in the rows of sgarantias (the others are 0 to 18).
    static constexpr int kColumnaNoMotor = 19;

    int garantiaid;
    int prestamoid;
    int tipo;               // collateral type
    int contrato;           // savings contract pledged
    int columna10;          // read from column 10, sent fourth
    std::string nombrePropietario, ubicacion, noTomo, noRegistro;
    double valorComercial;
    int columna4;           // read from column 4, sent tenth
    std::string marcaAuto;
    int tipoAuto;
    int modeloAuto;
    double valorEBC;
    std::string noSerie, noMotor, noPoliza;
    Fecha fechaAvaluo{1900, 1, 1};
    Fecha ultimoAvaluo{1900, 1, 1};

    void Clear();   // everything 0 or empty, dates 1900-01-01, marked new
    void FromRow(int fila);

    void SetNombrePropietario(const std::string& t) { modified |= cambiaTexto(nombrePropietario, t, kNombrePropietario); }
    void SetUbicacion(const std::string& t) { modified |= cambiaTexto(ubicacion, t, kUbicacion); }
    void SetNoTomo(const std::string& t) { modified |= cambiaTexto(noTomo, t, kTomo); }
    void SetNoRegistro(const std::string& t) { modified |= cambiaTexto(noRegistro, t, kRegistro); }
    void SetMarcaAuto(const std::string& t) { modified |= cambiaTexto(marcaAuto, t, kMarca); }
    void SetNoSerie(const std::string& t) { modified |= cambiaTexto(noSerie, t, kSerie); }
    void SetNoMotor(const std::string& t) { modified |= cambiaTexto(noMotor, t, kSerie); }
    void SetNoPoliza(const std::string& t) { modified |= cambiaTexto(noPoliza, t, kSerie); }
    void SetFechaAvaluo(const Fecha& f) { modified |= cambiaFecha(fechaAvaluo, f); }
    void SetUltimoAvaluo(const Fecha& f) { modified |= cambiaFecha(ultimoAvaluo, f); }
    template <class T>
    void Asigna(T& miembro, T valor) { modified |= cambiaValor(miembro, valor); }

    bool Validate() const;
    void AddNew();
    void Update();
    void Delete();

private:
    std::string valores() const;   // prestamoid to ultimoAvaluo, in member order
};
