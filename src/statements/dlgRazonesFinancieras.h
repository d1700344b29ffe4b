// "Razones Financieras": the financial ratios of a period's close (rrazones), filled into the form razonesfinancieras.pdf.
#pragma once

#include "DialogoFormaEstado.h"

class dlgRazonesFinancieras : public DialogoFormaEstado {
public:
    explicit dlgRazonesFinancieras(wxWindow* parent);

protected:
    std::string Consulta(int ejercicio, int periodo, int sucursal, int miles) const override;
};
