/*
 * Supplies the income statement's title, base file name and fedoresultados call;
 * DialogoFormaEstado does the rest.
 */
#include "dlgEdoResultadosGrid.h"

#include "Sesion.h"

dlgEdoResultadosGrid::dlgEdoResultadosGrid(wxWindow* parent) : DialogoFormaEstado(parent, L"Estado de Resultados", "edoresultados") {}

std::string dlgEdoResultadosGrid::Consulta(int ejercicio, int periodo, int sucursal, int miles) const {
    return sqlf("SELECT * FROM fedoresultados(%i,%i,%i,%i);", ejercicio, periodo, sucursal, miles);
}
