// Gestures on the savings dialogs that more than one test makes.
#pragma once

#include "../admin/PruebaAdmin.h"

#include <string>

#include "dlgBeneficiario.h"
#include "dlgContrato.h"

namespace prueba {

// A beneficiary entered through the contract editor's " Nuevo".
inline void agregaBeneficiario(dlgContrato& d, const std::string& nombre, const std::string& paterno,
                               const char* porcentaje, const std::string& parentesco) {
    wxTEST_DIALOG(herramienta(&d, dlgContrato::kIdNuevoBeneficiario),
                  ExpectDialogo<dlgBeneficiario>([&](dlgBeneficiario* b) {
                      b->nombre->ChangeValue(wxString::FromUTF8(nombre));
                      b->paterno->ChangeValue(wxString::FromUTF8(paterno));
                      b->parentesco->ChangeValue(wxString::FromUTF8(parentesco));
                      b->porcentaje->ChangeValue(porcentaje);
                      herramienta(b, dlgBeneficiario::kIdGuardar);
                  }),
                  registrar());
}

}  // namespace prueba
