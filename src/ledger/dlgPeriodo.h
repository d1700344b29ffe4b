// "Periodos": opens or closes one accounting period for the branches ticked in the listing of
// the year and month typed. Each ticked row is processed with its own year and month.
#pragma once

#include <wx/textctrl.h>

#include "RejillaPeriodos.h"

class dlgPeriodo : public DialogoPeriodos {
public:
    enum { kIdActualizar = 10005, kIdAbrir = 10006, kIdCerrar = 10007, kIdEjercicio = 10008, kIdAyuda = 10009,
           kIdPeriodo = 10010 };

    explicit dlgPeriodo(wxWindow* parent);

    void OnAbrir(wxCommandEvent& event);
    void OnCerrar(wxCommandEvent& event);

    wxTextCtrl* ejercicio = nullptr;
    wxTextCtrl* periodo = nullptr;

protected:
    std::string Listado() const override;

private:
    // Opens (or closes) the period of every ticked row; false after showing a refusal.
    bool procesa(bool abrir);
};
