// "Deposito": the chooser of the credit movement F4 adds for the client: a normal deposit or an
// investment's deposit (the loan tools answer "Opción no habilitada" until the loans' cash-desk
// dialogs exist). It closes when the movement dialog it opened closes.
#pragma once

#include <wx/dialog.h>

#include <string>

class dlgDepositoi : public wxDialog {
public:
    dlgDepositoi(wxWindow* parent, long cliente, const char* clave);
    enum { kIdNormal = 0, kIdInversion = 1, kIdDispersionIndividual = 2, kIdDispersionGrupal = 3,
           kIdAbonoIndividual = 4, kIdAbonoGrupal = 5 };

    void OnNormal(wxCommandEvent& event);
    void OnInversion(wxCommandEvent& event);
    void OnNoHabilitada(wxCommandEvent& event);

private:
    long cliente_;
    std::string clave_;
};
