// A bank movement (cheque, deposit, commission or transfer) on a checkbook, tied to the journal
// voucher written with it and to that voucher's line on the bank account.
#pragma once

#include <string>

#include "Registro.h"

class MoviBanco : public Registro {
public:
    MoviBanco() { Clear(); }

    int id;
    int columna1;        // carried as read (branch); 0 for a new movement
    int columna2;        // carried as read (client)
    int columna3;        // carried as read (contract)
    std::string serie;
    int columna5;        // carried as read (cash-desk folio)
    Fecha fecha{1900, 1, 1};
    int periodo;         // period of its voucher
    int poliza;          // its voucher
    int chequera;
    int movCargo;        // voucher line of the bank debit (0 when the bank line is a credit)
    int movAbono;        // voucher line of the bank credit (0 when the bank line is a debit)
    int columna12;       // read, not sent (1 in force, 0 cancelled)
    int columna13;       // read, not sent (1 reconciled)
    int columna14;       // read, not sent (cheque number)
    std::string columna15;   // carried as read (reference)
    std::string noDocumento; // "CH-" and six digits for a cheque
    std::string beneficiario;
    std::string tipo;    // "CH", "DE", "CO" or "TR"

    static constexpr size_t kSerie = 3;
    static constexpr size_t kReferencia = 20;
    static constexpr size_t kNoDocumento = 20;
    static constexpr size_t kBeneficiario = 100;
    static constexpr size_t kTipo = 2;

    void Clear();
    void FromRow(int fila = 0);
    void SetSerie(const std::string& t) { modified |= cambiaTexto(serie, t, kSerie); }
    void SetFecha(const Fecha& f) { modified |= cambiaFecha(fecha, f); }
    void SetNoDocumento(const std::string& t) { modified |= cambiaTexto(noDocumento, t, kNoDocumento); }
    void SetBeneficiario(const std::string& t) { modified |= cambiaTexto(beneficiario, t, kBeneficiario); }
    void SetTipo(const std::string& t) { modified |= cambiaTexto(tipo, t, kTipo); }
    void SetPeriodo(int v) { modified |= cambiaValor(periodo, v); }
    void SetPoliza(int v) { modified |= cambiaValor(poliza, v); }
    void SetChequera(int v) { modified |= cambiaValor(chequera, v); }
    void SetMovCargo(int v) { modified |= cambiaValor(movCargo, v); }
    void SetMovAbono(int v) { modified |= cambiaValor(movAbono, v); }

    void AddNew();
    void Update();
    void Select();
    // The checkbook's next cheque number into noDocumento ("CH-000042"); modified is left alone.
    void NextCheque(int chequeraId);

    static void Cancel(long movimiento);
    static void SetConciliado(long movimiento, int marca);

private:
    std::string argumentos() const;
};
