/*
 * Builds the statement for a client's loan balances at today's date and picks one loan's two
 * interest figures out of the answer.
 */
#include "SaldosPrestamos.h"

#include "Registro.h"
#include "ReglasCaja.h"
#include "Sesion.h"
#include "Valores.h"

std::string consultaSaldosPrestamos(long cliente) {
    return sqlf("select * from sconsultasaldoprestamos(%li,'%s');", cliente, hoyConsulta().c_str());
}

bool adeudoAlDia(long cliente, long prestamo, AdeudoAlDia& adeudo) {
    leerSinError(consultaSaldosPrestamos(cliente));
    bool hallado = false;
    // The scan ends at the first row whose column 0 is the loan; the shared gResultado is emptied
    // whether or not one was found.
    for (int r = 0; !gResultado.fallo() && r < gResultado.rows() && !hallado; ++r) {
        if (gResultado.longValue(r, 0) != prestamo) continue;
        adeudo.interes = parseMoney(gResultado.value(r, 7));
        adeudo.moratorio = parseMoney(gResultado.value(r, 8));
        hallado = true;
    }
    gResultado.clear();
    return hallado;
}
