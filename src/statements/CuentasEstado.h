// What the statement dialogs share: the account lists of a range with their "Buscar" tools, and
// the amount of a balance-sheet line as the grids show it.
#pragma once

#include <wx/arrstr.h>

#include <string>

#include "Sesion.h"
#include "TextoReporte.h"

#include "DialogoReporte.h"

// The toolbar of a report over a range of accounts: "Actualizar", "PDF" and "CSV" without keys,
// then the two "Buscar" tools of the first and last account lists.
void barraDeCuentas(DialogoReporte::Descripcion& d, int idBuscarInicial, int idBuscarFinal);

// Every cached account in key order as "<number> <first 40 characters of the name>".
wxArrayString listaDeCuentas();

// The "Buscar" tool `idBuscar` of a report fills its account list `idLista` from the account
// search; the trace `traza` and the account number follow a choice in the list.
void enlazaCuenta(DialogoReporte* dialogo, int idLista, int idBuscar, const std::string& traza);

// A balance-sheet amount: money text, or an empty cell when the server sends none (a period the
// branch has not opened).
TextoReporte importeBalance(const Resultado& r, int fila, int columna);
