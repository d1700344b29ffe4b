// "Ejercicio": closes a fiscal year. The server closes it for every branch that has not closed
// it yet; the dialog calls it once per ticked row of the listing, all in one transaction, so
// that a refusal leaves none of them closed.
#pragma once

#include <wx/dialog.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

class wxGrid;

class dlgEjercicio : public wxDialog {
public:
    enum { kIdActualizar = 10005, kIdCerrar = 10006, kIdEjercicio = 10007, kIdCuenta = 10008, kIdBuscar = 10009,
           kIdAyuda = 10010 };

    explicit dlgEjercicio(wxWindow* parent);

    void LlenaGrid();
    void OnCerrar(wxCommandEvent& event);

    wxOwnerDrawnComboBox* cuenta = nullptr;
    wxTextCtrl* ejercicio = nullptr;
    wxGrid* grid = nullptr;
};
