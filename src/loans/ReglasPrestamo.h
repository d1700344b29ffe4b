// The rules the individual and group loan applications share, apart from their windows: the
// schedule dates, which numbers a save draws, the member keys of a group application, the lookups
// of a member, and the two saves. Each save is whole or nothing: a refused write leaves the record,
// its guarantor and collateral lists and the server as they were, so that saving again writes
// everything.
#pragma once

#include <string>
#include <vector>

#include "Prestamo.h"

// Maturity and first payment of a schedule: delivery + period × instalments, delivery + period.
struct FechasPlan {
    Fecha vencimiento;
    Fecha primerPago;
};
FechasPlan calculaFechas(const Fecha& entrega, int noAmortizaciones, int periodoDias);

// What a save draws before it writes: a new application number, and the loan key: a new one
// (the loan is being authorised), none, or the one it has (kept on every other move).
enum class ClaveAlGuardar { Nueva, Vacia, Conserva };
struct Numeracion {
    bool nuevaSolicitud;
    ClaveAlGuardar clave;
};
Numeracion decideNumeracion(bool esNuevo, int estatusInicial, int estatus);

// The key of a member's loan in a group application: the application's key, "-" and the member
// number; no key while the application has none.
std::string claveIntegrante(const std::string& referencia, const std::string& numero);

// Lookups of the application dialogs. Each answers 0 (or 0.0) when the server has no row for it.
int buscaClienteId(const std::string& clave);                  // fbuscaclienteid
int buscaIntegranteId(int grupo, int cliente);                  // fbuscaintegranteid
int buscaEntero(const char* funcion, int cliente);              // fcicloprestamo and the ratings
double calculaReciprocidad(const std::string& producto, const std::string& clave, double monto);

// Writes an individual loan with its guarantors and collateral in one transaction (AddNew or
// Update). When the server refuses, the loan record and both child lists are put back as they
// were before the write and the error goes on to the caller.
void guardaPrestamoIndividual(Prestamo& prestamo);

// One member row of a group application as the dialog shows it.
struct FilaIntegrante {
    int prestamoid = 0;           // the member's loan; 0 for a member not saved yet
    std::string numero;           // member number, as shown
    std::string claveCliente;
    double monto = 0;
    double reciprocidad = 0;
    double scoring = 0;
    int buro = 0;
    int ciclo = 0;
    int tipoIntegrante = 0;       // id; 0 keeps the loan's
    std::string articulo, noSerie, factura;
};

// Writes a group application in one transaction: a loan for every member row whose amount is
// above 0 (with the shared terms of `comun`, its client, member, amounts, ratings, article and
// key), the deletion of an existing member loan whose amount became 0. Child lists are emptied
// before each member's write. Nothing is kept when any member is refused; after the commit each
// row holds its loan's id (0 for a deleted one). `referencia` is the application's key.
void guardaPrestamoGrupal(const Prestamo& comun, bool esNuevo, int estatusInicial, const std::string& referencia,
                          std::vector<FilaIntegrante>& filas);
