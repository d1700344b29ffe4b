// "Deposito": the chooser of the credit movement F4 adds for the client: a normal deposit, an
// investment's deposit, a loan's disbursement or payment, individual or of a group. It closes
// when the movement dialog it opened closes.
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
    // Opens a movement dialog of the client, then closes.
    template <class D>
    void Abre(wxCommandEvent&) {
        {
            D d(this, cliente_, clave_.c_str());
            d.ShowModal();
        }
        Close();
    }

private:
    long cliente_;
    std::string clave_;
};
