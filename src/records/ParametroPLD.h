// The institution's money-laundering prevention parameters.
#pragma once

#include "Registro.h"

// FromRow clears modified and isNew together, so a loaded record counts as stored and unchanged
// until a setter finds a difference.
class ParametroPLD : public Registro {
public:
    ParametroPLD() { isNew = false; }  // an empty record is not new until its editor says so

    int id = 0;
    std::string claveOrgano;
    std::string nombreAgente;   // 80 characters and the RFC 20: what the editor accepts
    std::string paternoAgente;
    std::string maternoAgente;
    std::string rfcAgente;
    std::string curpAgente;
    // It has no setter, so assigning it does not mark the record; code that changes it has to set
    // modified itself.
    double montoUSD = 0.0;
    std::string claveEntidad;

    // Shared by both keys, as kApellido is by both surnames; FromRow and the setters use the same
    // limits.
    static constexpr size_t kClave = 20;
    static constexpr size_t kNombre = 80;
    static constexpr size_t kApellido = 20;
    static constexpr size_t kRfc = 20;
    static constexpr size_t kCurp = 20;

    void FromRow(int fila);
    // The |= keeps earlier changes: setting a field to the value it already has cannot clear
    // modified.
    void SetClaveOrgano(const std::string& t) { modified |= cambiaTexto(claveOrgano, t, kClave); }
    void SetNombreAgente(const std::string& t) { modified |= cambiaTexto(nombreAgente, t, kNombre); }
    void SetPaternoAgente(const std::string& t) { modified |= cambiaTexto(paternoAgente, t, kApellido); }
    void SetMaternoAgente(const std::string& t) { modified |= cambiaTexto(maternoAgente, t, kApellido); }
    void SetRfcAgente(const std::string& t) { modified |= cambiaTexto(rfcAgente, t, kRfc); }
    void SetCurpAgente(const std::string& t) { modified |= cambiaTexto(curpAgente, t, kCurp); }
    void SetClaveEntidad(const std::string& t) { modified |= cambiaTexto(claveEntidad, t, kClave); }

    void AddNew();
    void Update();

private:
    void verifica() const;
    std::string argumentos() const;
};
