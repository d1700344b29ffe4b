// "Origen - Aplicación": the sources and uses of funds from the previous year's close to the period (rorigen_aplicacion), filled into the form origenaplicacion.pdf.
#pragma once

#include "DialogoFormaEstado.h"

class dlgOrigenAplicacion : public DialogoFormaEstado {
public:
    explicit dlgOrigenAplicacion(wxWindow* parent);

protected:
    std::string Consulta(int ejercicio, int periodo, int sucursal, int miles) const override;
};
