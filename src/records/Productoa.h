// A loan product: its key, its 22 ledger accounts, formulas, rates, limits and options. One
// product serves every branch; its writers are the catalogue-change ("c") functions only.
#pragma once

#include "Registro.h"

// Keeps the columns as public members, but changes meant to be saved go through the setters or
// Asigna, since AddNew and Update send nothing while modified is false. FromRow fills the members
// directly and clears both flags. Text widths are enforced on the way in, both from a row and from
// a setter.
class Productoa : public Registro {
public:
    Productoa() { isNew = true; }

    static constexpr size_t kClave = 4;
    static constexpr size_t kCuenta = 40;
    static constexpr size_t kCuentaReciprocidad = 7;
    static constexpr size_t kDescripcion = 40;
    // Sizes the table in cuenta and the loops in FromRow and sentencia. Raising it without a new
    // table entry leaves a null pointer that those loops would follow, and the format in sentencia
    // lists the accounts one by one.
    static constexpr int kCuentas = 22;

    // Select and Delete do nothing while this is empty. Update sends only the current key, with no
    // former one beside it.
    std::string clave;
    std::string ctaActivoVigente, ctaActivoVencida, ctaNorDevVig, ctaNorDevVen, ctaMoraDevVig, ctaMoraDevVen,
        ctaActivoReserva, ctaPasivoIVA, ctaPasivoIDE, ctaInteresNormal, ctaInteresMoratorio, ctaIntNorNoCobVig,
        ctaIntMorNoCobVig, ctaIntNorNoCobVen, ctaIntMorNoCobVen, ctaGastosReserva, ctaOrdenDeudorNormal,
        ctaIntNorBon, ctaIntMorBon, ctaOrdenAcreedorNormal, ctaOrdenAcreedorMora, ctaOrdenDeudorMora;
    int formulaGastoCobranza = 0;
    int formulaSeguro = 0;
    int formulaMoratorio = 0;
    int formulaInteres = 0;
    int finalidad = 0;
    std::string cuentaReciprocidad;
    int tipoTablaAmortizacion = 0;
    std::string descripcion;
    double tasaNormal = 0;
    double tasaMoratoria = 0;
    int tantos = 0;
    int diasTraspaso = 0;
    bool aplicaIVA = false;
    bool aplicaSeguro = false;
    bool aplicaIDE = false;
    double porcentajeSeguro = 0;
    int noAvales = 0;
    double montoInicial = 0;
    double montoFinal = 0;
    int plazoMaximo = 0;
    bool cobAmortizacionCompleta = false;
    int clasificacion = 0;
    bool activo = false;

    // The 22 accounts in record order (positions 0 to 21).
    std::string* cuenta(int posicion);
    // Casting const away modifies nothing here, because the other overload only looks up an
    // address; the pointer comes back as const. sentencia needs this form, being const itself.
    const std::string* cuenta(int posicion) const { return const_cast<Productoa*>(this)->cuenta(posicion); }

    // Reads gResultado, so it must run before the result is cleared or replaced.
    void FromRow(int fila);

    // With |= a setter that changes nothing leaves an earlier change on record: setting a new key
    // and then the same key again keeps modified true.
    void SetClave(const std::string& t) { modified |= cambiaTexto(clave, t, kClave); }
    void SetDescripcion(const std::string& t) { modified |= cambiaTexto(descripcion, t, kDescripcion); }
    void SetCuentaReciprocidad(const std::string& t) {
        modified |= cambiaTexto(cuentaReciprocidad, t, kCuentaReciprocidad);
    }
    void SetCtaActivoVigente(const std::string& t) { setCuenta(ctaActivoVigente, t); }
    void SetCtaActivoVencida(const std::string& t) { setCuenta(ctaActivoVencida, t); }
    void SetCtaNorDevVig(const std::string& t) { setCuenta(ctaNorDevVig, t); }
    void SetCtaNorDevVen(const std::string& t) { setCuenta(ctaNorDevVen, t); }
    void SetCtaMoraDevVig(const std::string& t) { setCuenta(ctaMoraDevVig, t); }
    void SetCtaMoraDevVen(const std::string& t) { setCuenta(ctaMoraDevVen, t); }
    void SetCtaActivoReserva(const std::string& t) { setCuenta(ctaActivoReserva, t); }
    void SetCtaPasivoIVA(const std::string& t) { setCuenta(ctaPasivoIVA, t); }
    void SetCtaPasivoIDE(const std::string& t) { setCuenta(ctaPasivoIDE, t); }
    void SetCtaInteresNormal(const std::string& t) { setCuenta(ctaInteresNormal, t); }
    void SetCtaInteresMoratorio(const std::string& t) { setCuenta(ctaInteresMoratorio, t); }
    void SetCtaIntNorNoCobVig(const std::string& t) { setCuenta(ctaIntNorNoCobVig, t); }
    void SetCtaIntMorNoCobVig(const std::string& t) { setCuenta(ctaIntMorNoCobVig, t); }
    void SetCtaIntNorNoCobVen(const std::string& t) { setCuenta(ctaIntNorNoCobVen, t); }
    void SetCtaIntMorNoCobVen(const std::string& t) { setCuenta(ctaIntMorNoCobVen, t); }
    void SetCtaGastosReserva(const std::string& t) { setCuenta(ctaGastosReserva, t); }
    void SetCtaOrdenDeudorNormal(const std::string& t) { setCuenta(ctaOrdenDeudorNormal, t); }
    void SetCtaIntNorBon(const std::string& t) { setCuenta(ctaIntNorBon, t); }
    void SetCtaIntMorBon(const std::string& t) { setCuenta(ctaIntMorBon, t); }
    void SetCtaOrdenAcreedorNormal(const std::string& t) { setCuenta(ctaOrdenAcreedorNormal, t); }
    void SetCtaOrdenAcreedorMora(const std::string& t) { setCuenta(ctaOrdenAcreedorMora, t); }
    void SetCtaOrdenDeudorMora(const std::string& t) { setCuenta(ctaOrdenDeudorMora, t); }
    // Numbers, yes/no values and formula ids: assigned under the same rule.
    template <class T>
    void Asigna(T& miembro, T valor) { modified |= cambiaValor(miembro, valor); }

    void AddNew();
    void Update();
    void Delete();
    void Select();

private:
    // The account setters all end here. Writing through the pointer from cuenta skips this step
    // and leaves modified as it was.
    void setCuenta(std::string& miembro, const std::string& t) { modified |= cambiaTexto(miembro, t, kCuenta); }
    // funcion goes into the statement unescaped, so it has to be a fixed function name.
    std::string sentencia(const char* funcion) const;
};
