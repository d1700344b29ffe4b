// A savings or investment product: its key, its ledger accounts, rate, terms, amounts and what it
// allows. One product serves every branch; its writers are the catalogue-change ("c") functions.
#pragma once

#include "Registro.h"

class Productop : public Registro {
public:
    Productop() { Clear(); }

    static constexpr size_t kClave = 4;
    static constexpr size_t kCuenta = 40;
    static constexpr size_t kDescripcion = 40;

    std::string clave;
    std::string ctaPasivo, ctaISR, ctaIDE, ctaIntPagado, ctaOrdenDeudor, ctaOrdenAcreedor;
    long clasificacion;
    std::string rendimiento;   // key of the product that takes the yield; empty for none
    std::string descripcion;
    bool manejaSaldo, aceptaDepositos, aceptaRetiros, aplicaIDE, aplicaISR, manejaCuentaOrden;
    double tasaInteres;
    int plazoInicial;
    int plazoFinal;
    double montoInicial;
    double montoFinal;
    int plazoDefault;          // days the contract editor adds to the contract date
    bool retiroRendimientoMensual;
    std::string ctaIntDevengado, ctaIntDevNoPagado;

    void Clear();   // everything empty or 0, modified false, isNew true
    void FromRow(int fila);

    void SetClave(const std::string& t) { modified |= cambiaTexto(clave, t, kClave); }
    void SetRendimiento(const std::string& t) { modified |= cambiaTexto(rendimiento, t, kClave); }
    void SetDescripcion(const std::string& t) { modified |= cambiaTexto(descripcion, t, kDescripcion); }
    void SetCtaPasivo(const std::string& t) { modified |= cambiaTexto(ctaPasivo, t, kCuenta); }
    void SetCtaISR(const std::string& t) { modified |= cambiaTexto(ctaISR, t, kCuenta); }
    void SetCtaIDE(const std::string& t) { modified |= cambiaTexto(ctaIDE, t, kCuenta); }
    void SetCtaIntPagado(const std::string& t) { modified |= cambiaTexto(ctaIntPagado, t, kCuenta); }
    void SetCtaOrdenDeudor(const std::string& t) { modified |= cambiaTexto(ctaOrdenDeudor, t, kCuenta); }
    void SetCtaOrdenAcreedor(const std::string& t) { modified |= cambiaTexto(ctaOrdenAcreedor, t, kCuenta); }
    void SetCtaIntDevengado(const std::string& t) { modified |= cambiaTexto(ctaIntDevengado, t, kCuenta); }
    void SetCtaIntDevNoPagado(const std::string& t) { modified |= cambiaTexto(ctaIntDevNoPagado, t, kCuenta); }
    // Numbers and yes/no values: assigned under the same rule.
    template <class T>
    void Asigna(T& miembro, T valor) { modified |= cambiaValor(miembro, valor); }

    // The insert takes the key back as the server stored it.
    void AddNew();
    void Update();
    // Removes the product of a key (the record's own when none is given); an empty key sends nothing.
    void Delete(const std::string& producto);
    void Delete() { Delete(clave); }
    // By the key in the record.
    void Select();

private:
    std::string sentencia(const char* funcion) const;
};
