// "Estado de Resultados": the income statement of a period: per line the period's movement and the year to date (fedoresultados), filled into the form edoresultados.pdf.
#pragma once

#include "DialogoFormaEstado.h"

class dlgEdoResultadosGrid : public DialogoFormaEstado {
public:
    explicit dlgEdoResultadosGrid(wxWindow* parent);

protected:
    std::string Consulta(int ejercicio, int periodo, int sucursal, int miles) const override;
};
