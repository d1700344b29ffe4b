// A guarantor of a loan: a child of the loan, written with it.
#pragma once

#include "Registro.h"

// Keeps a guarantor's data together with the flags that say whether it has to be written. Changes
// should go through the setters or Asigna, because a direct assignment to a public member does not
// raise modified.
class Aval : public RegistroHijo {
public:
    // The numeric members have no initialisers, so Clear is what gives them a defined value.
    Aval() { Clear(); }

    // Maximum text widths, shared by the setters and FromRow so that typed and loaded values
    // follow the same limits.
    static constexpr size_t kNombre = 80, kApellido = 20, kCalle = 80, kNumero = 10, kEntreCalles = 80,
                            kReferencia = 80, kTelefono = 20, kHorario = 20, kObservaciones = 254,
                            kParentesco = 20;

    int avalid;
    int empresaid;
    // Has to be above 0 before a write, as do empresaid and tipoviviendaid; Validate throws
    // otherwise.
    int prestamoid;
    int clienteid;        // when the guarantor is a client, else 0
    int tipoviviendaid;
    std::string nombre, paterno, materno, calle, noexterior, nointerior, entrecalles, referencia;
    int coloniaid;
    std::string telefonocasa, telefonotrabajo, celular, telefonorecados;
    int tienetrabajo;     // 1 yes
    int negociopropio;    // 1 yes
    std::string horariotrabajo, horariodomicilio;
    // Asigna deduces one type from both arguments, so these need a double: Asigna(ingreso, 0.0)
    // compiles, Asigna(ingreso, 0) does not.
    double ingreso, ingresoextra, gasto;
    std::string observaciones, parentesco, nombreadicional, paternoadicional, maternoadicional;

    void Clear();   // everything 0 or empty; a cleared guarantor is not marked new
    // Replaces every field and lowers the flags, so unsaved changes are lost.
    void FromRow(int fila);

    // The setters add to modified with |=, so an unchanged text never lowers a flag that an
    // earlier change raised. The right side is evaluated even when the flag is already true, so
    // the text is still stored.
    void SetNombre(const std::string& t) { modified |= cambiaTexto(nombre, t, kNombre); }
    void SetPaterno(const std::string& t) { modified |= cambiaTexto(paterno, t, kApellido); }
    void SetMaterno(const std::string& t) { modified |= cambiaTexto(materno, t, kApellido); }
    void SetCalle(const std::string& t) { modified |= cambiaTexto(calle, t, kCalle); }
    void SetNoExterior(const std::string& t) { modified |= cambiaTexto(noexterior, t, kNumero); }
    void SetNoInterior(const std::string& t) { modified |= cambiaTexto(nointerior, t, kNumero); }
    void SetEntreCalles(const std::string& t) { modified |= cambiaTexto(entrecalles, t, kEntreCalles); }
    void SetReferencia(const std::string& t) { modified |= cambiaTexto(referencia, t, kReferencia); }
    void SetTelefonoCasa(const std::string& t) { modified |= cambiaTexto(telefonocasa, t, kTelefono); }
    void SetTelefonoTrabajo(const std::string& t) { modified |= cambiaTexto(telefonotrabajo, t, kTelefono); }
    void SetCelular(const std::string& t) { modified |= cambiaTexto(celular, t, kTelefono); }
    void SetTelefonoRecados(const std::string& t) { modified |= cambiaTexto(telefonorecados, t, kTelefono); }
    void SetHorarioTrabajo(const std::string& t) { modified |= cambiaTexto(horariotrabajo, t, kHorario); }
    void SetHorarioDomicilio(const std::string& t) { modified |= cambiaTexto(horariodomicilio, t, kHorario); }
    void SetObservaciones(const std::string& t) { modified |= cambiaTexto(observaciones, t, kObservaciones); }
    void SetParentesco(const std::string& t) { modified |= cambiaTexto(parentesco, t, kParentesco); }
    void SetNombreAdicional(const std::string& t) { modified |= cambiaTexto(nombreadicional, t, kNombre); }
    void SetPaternoAdicional(const std::string& t) { modified |= cambiaTexto(paternoadicional, t, kApellido); }
    void SetMaternoAdicional(const std::string& t) { modified |= cambiaTexto(maternoadicional, t, kApellido); }
    // Ids, yes/no values and amounts: assigned under the same rule.
    template <class T>
    void Asigna(T& miembro, T valor) { modified |= cambiaValor(miembro, valor); }

    // Returns true or throws ErrorZafre; it never returns false, so callers must be ready for the
    // exception.
    bool Validate() const;
    void AddNew();
    void Update();
    void Delete();

private:
    // Leaves out avalid, which Update puts in front and AddNew does not send.
    std::string valores() const;   // columns 1 to 29 as the writers send them
};
