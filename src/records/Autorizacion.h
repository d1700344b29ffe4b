// An authorisation of an interest rebate on a loan, or of a withdrawal that needs approval: a
// supervisor grants it under a key the server makes, and a teller spends it once.
#pragma once

#include "Registro.h"

class Autorizacion : public Registro {
public:
    Autorizacion() { Clear(); }

    static constexpr size_t kSerie = 3;
    static constexpr size_t kMotivo = 23;
    static constexpr size_t kClave = 10;

    long autorizacionid;
    long prestamoid;          // the loan it is for; 0 for none
    std::string serie;        // who grants it
    Fecha fecha{1900, 1, 1};
    double interesnormal;     // normal interest that may be rebated
    double interesmoratorio;  // default interest that may be rebated
    int permiteretiro;        // "Permitir Retiro Reciprocidad": 1 ticked
    std::string motivo;
    int estatus;              // 0 not yet used, 1 used
    std::string clave;        // made by the server; read back only by a user who grants authorisations

    void Clear();   // ids 0, texts empty, date 1900-01-01, amounts 0, modified false, isNew true
    void FromRow(int fila = 0);

    void SetSerie(const std::string& t) { modified |= cambiaTexto(serie, t, kSerie); }
    void SetFecha(const Fecha& f) { modified |= cambiaFecha(fecha, f); }
    void SetMotivo(const std::string& t) { modified |= cambiaTexto(motivo, t, kMotivo); }
    void SetClave(const std::string& t) { modified |= cambiaTexto(clave, t, kClave); }
    template <class T>
    void Asigna(T& miembro, T valor) { modified |= cambiaValor(miembro, valor); }

    bool Validate() const;
    // The key is not sent: the server makes it (Select reads it back for a user who grants them).
    void AddNew();
    void Delete();
    void Select();
    // Spends a rebate's authorisation on the server with its key (clave, as typed), inside the
    // transaction of the payment of its loan that rebates it (alone the server refuses it, and a
    // withdrawal's is spent only by its withdrawal); sent whether or not the record changed.
    void UpdateEstatus();
};
