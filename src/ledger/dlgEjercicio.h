// "Ejercicio": closes a fiscal year. The server closes it for every branch that has not closed
// it yet; the dialog calls it once per ticked row of the listing, all in one transaction, so
// that a refusal leaves none of them closed.
#pragma once

#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "RejillaPeriodos.h"

class dlgEjercicio : public DialogoPeriodos {
public:
    enum { kIdActualizar = 10005, kIdCerrar = 10006, kIdEjercicio = 10007, kIdCuenta = 10008, kIdBuscar = 10009,
           kIdAyuda = 10010 };

    explicit dlgEjercicio(wxWindow* parent);

    void OnCerrar(wxCommandEvent& event);

    wxOwnerDrawnComboBox* cuenta = nullptr;
    wxTextCtrl* ejercicio = nullptr;

protected:
    std::string Listado() const override;
};
