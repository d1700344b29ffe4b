// A beneficiary of a savings contract with its share. The beneficiaries of the contract being
// edited are the child list gMapBeneficiarios, written with the contract.
#pragma once

#include "Registro.h"

class Beneficiario : public RegistroHijo {
public:
    Beneficiario() { Clear(); }

    static constexpr size_t kNombre = 80;
    static constexpr size_t kApellido = 20;
    static constexpr size_t kParentesco = 20;

    long beneficiarioid;
    long contratoid;
    std::string nombre;
    std::string paterno;
    std::string materno;
    double porcentaje;   // share, in per cent
    std::string parentesco;

    void Clear();   // ids 0, texts empty, share 0, isNew set, the other flags clear
    void FromRow(int fila);

    void SetNombre(const std::string& t) { modified |= cambiaTexto(nombre, t, kNombre); }
    void SetPaterno(const std::string& t) { modified |= cambiaTexto(paterno, t, kApellido); }
    void SetMaterno(const std::string& t) { modified |= cambiaTexto(materno, t, kApellido); }
    void SetParentesco(const std::string& t) { modified |= cambiaTexto(parentesco, t, kParentesco); }
    void SetContratoid(long v) { modified |= cambiaValor(contratoid, v); }
    void SetPorcentaje(double v) { modified |= cambiaValor(porcentaje, v); }

    bool Validate() const;
    void AddNew();
    void Update();
    void Delete();
};

// The beneficiaries of the contract being edited, keyed 0, 1, 2… in the order they were entered.
extern ListaHijos<Beneficiario> gMapBeneficiarios;
