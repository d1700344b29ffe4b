// What the client's loans in force owe today, as the loans' balance inquiry (F8) reads it: the
// inquiry's grid and the rebate's reason send the same statement, so they never tell two figures.
#pragma once

#include <string>

// The inquiry's statement for the client, at today's date.
std::string consultaSaldosPrestamos(long cliente);

// The interest and default interest one loan owes today, as the inquiry shows them.
struct AdeudoAlDia {
    double interes = 0;
    double moratorio = 0;
};
// False when the inquiry does not list the loan (or cannot be read): `adeudo` is left as it was.
bool adeudoAlDia(long cliente, long prestamo, AdeudoAlDia& adeudo);
