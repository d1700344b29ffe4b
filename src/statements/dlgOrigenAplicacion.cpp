/*
 * Builds the query for the statement form, passing the branch first although Consulta receives it
 * third, after year and period.
 */
#include "dlgOrigenAplicacion.h"

#include "Sesion.h"

dlgOrigenAplicacion::dlgOrigenAplicacion(wxWindow* parent) : DialogoFormaEstado(parent, L"Origen - Aplicación", "origenaplicacion") {}

std::string dlgOrigenAplicacion::Consulta(int ejercicio, int periodo, int sucursal, int miles) const {
    return sqlf("SELECT * FROM rorigen_aplicacion(%i,%i,%i,%i);", sucursal, ejercicio, periodo, miles);
}
