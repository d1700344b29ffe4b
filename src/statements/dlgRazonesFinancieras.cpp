/*
 * Builds the query for the ratios form; the branch goes first in the SQL although Consulta
 * receives it third.
 */
#include "dlgRazonesFinancieras.h"

#include "Sesion.h"

dlgRazonesFinancieras::dlgRazonesFinancieras(wxWindow* parent) : DialogoFormaEstado(parent, L"Razones Financieras", "razonesfinancieras") {}

std::string dlgRazonesFinancieras::Consulta(int ejercicio, int periodo, int sucursal, int miles) const {
    return sqlf("SELECT * FROM rrazones(%i,%i,%i,%i);", sucursal, ejercicio, periodo, miles);
}
