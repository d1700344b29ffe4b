// A journal voucher. Its lines are the process-wide gMapMoviPoliza; the voucher's insert and
// update write them in the same transaction and keep it only when the server finds it balanced.
#pragma once

#include <string>

#include "MoviPoliza.h"
#include "Registro.h"

class Poliza : public Registro {
public:
    Poliza() { Clear(); }

    int id;
    int sucursal;
    std::string serie;
    int periodo;              // accounting-period id (FindPeriodo)
    Fecha fecha{1900, 1, 1};
    std::string tipo;         // "D", "I", "E" or "O"
    int numero;               // NextNumero
    int numeroInterno;
    std::string tipoInterno;  // "P"
    std::string concepto;
    // A new voucher takes its number when the save commits instead of when its header is written
    // (a bank movement's): the month's voucher counter is then locked only while it commits.
    bool numeroAlConfirmar = false;

    static constexpr size_t kSerie = 3;
    static constexpr size_t kTipo = 3;
    static constexpr size_t kTipoInterno = 1;
    static constexpr size_t kConcepto = 255;

    void Clear();
    void FromRow(int fila = 0);
    void SetSerie(const std::string& t) { modified |= cambiaTexto(serie, t, kSerie); }
    void SetFecha(const Fecha& f) { modified |= cambiaFecha(fecha, f); }
    void SetTipo(const std::string& t) { modified |= cambiaTexto(tipo, t, kTipo); }
    void SetConcepto(const std::string& t) { modified |= cambiaTexto(concepto, t, kConcepto); }
    void SetTipoInternoP() { modified |= cambiaTexto(tipoInterno, "P", kTipoInterno); }
    void SetSucursal(int v) { modified |= cambiaValor(sucursal, v); }
    void SetPeriodo(int v) { modified |= cambiaValor(periodo, v); }
    void SetNumero(int v) { modified |= cambiaValor(numero, v); }
    void SetNumeroInterno(int v) { modified |= cambiaValor(numeroInterno, v); }

    bool Validate() const;
    void AddNew();
    void Update();
    void Select();
    void SelectByMovimiento(long movimiento);

    // The number the next voucher of the login branch, this type, year and month will take.
    int NextNumero(const std::string& tipoLetra, int anio, int mes);
    // The period of the login branch for a year and month (1 to 12); throws when there is none.
    void FindPeriodo(int anio, int mes);
    static bool IsCuadrada(long poliza);
    static bool Cancel(long poliza, const std::string& serieUsuario);
    // Copies a voucher to a new date; this record's id becomes the copy's.
    bool Duplicate(long poliza, const Fecha& nuevaFecha, const std::string& serieUsuario);

private:
    void recargarPartidas();
    void verificarCuadre(BloqueTransaccion& bloque);
};
