// "Dispersión Grupal": the disbursement of a group loan, one disbursement per member loan into
// the member's "AA" account the server names, added to the cart after a confirmation.
#pragma once

#include <wx/dialog.h>
#include <wx/odcombo.h>

#include <string>

#include "Dispersion.h"

class dlgDispercionGrupal : public wxDialog {
public:
    dlgDispercionGrupal(wxWindow* parent, long cliente, const char* clave);
    enum { kIdGuardar = 10007, kIdPrestamo = 10006 };

    void OnGuardar(wxCommandEvent& event);

    wxOwnerDrawnComboBox* prestamos = nullptr;
    Dispersion dispersion;

private:
    const long cliente_;
    const std::string clave_;
};
