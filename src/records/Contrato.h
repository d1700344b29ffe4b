// A client's savings or investment contract under a savings product, with its beneficiaries
// (gMapBeneficiarios), which are written in the contract's transaction. The contract's balance
// is the server's: only the cash desk moves money.
#pragma once

#include "Beneficiario.h"
#include "Registro.h"

class Contrato : public Registro {
public:
    Contrato() { Clear(); }

    static constexpr size_t kSerie = 3;
    static constexpr size_t kProducto = 7;
    static constexpr size_t kUsuario = 40;

    long contratoid;
    int sucursalid;            // the client's branch
    std::string promotor;
    std::string producto;
    long columna4;             // not edited: the contract this one renews; sent as 0
    long clienteid;
    std::string usuario;       // series of the user who saves it
    long columna7;             // not edited: the cash folio that funded an investment; sent as 0
    long nocontrato;
    Fecha fecha{1900, 1, 1};
    Fecha vencimiento{1900, 1, 1};
    double monto;
    double tasa;
    int accionvencimiento;     // 0 none, 1 capital and interest withdrawn, 2 interest, 3 reinvested
    Fecha ultimopagointeres{1900, 1, 1};
    int columna15;             // not edited: interest payments made; sent as 0
    int columna16;             // not edited: term in days; sent back as read
    long cuentaeje;            // linked main account (0 none)
    int estatus;

    void Clear();   // numbers 0, texts empty, dates 1900-01-01, modified false, isNew true
    void FromRow(int fila = 0);

    void SetPromotor(const std::string& t) { modified |= cambiaTexto(promotor, t, kSerie); }
    void SetProducto(const std::string& t) { modified |= cambiaTexto(producto, t, kProducto); }
    void SetUsuario(const std::string& t) { modified |= cambiaTexto(usuario, t, kUsuario); }
    void SetFecha(const Fecha& f) { modified |= cambiaFecha(fecha, f); }
    void SetVencimiento(const Fecha& f) { modified |= cambiaFecha(vencimiento, f); }
    template <class T>
    void Asigna(T& miembro, T valor) { modified |= cambiaValor(miembro, valor); }

    // Raises a maturity earlier than the contract date to it; a new contract's last interest
    // payment is its date.
    bool Validate();
    // The contract and its beneficiaries in one transaction. When the save fails the list of
    // beneficiaries is left as it was, so that saving again writes all of it again.
    void AddNew();
    void Update();
    // The contract by id, and its beneficiaries into gMapBeneficiarios.
    void Select();
};
