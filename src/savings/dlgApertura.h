// "Apertura de Cuentas": a client found by key (or through the client search), the client's
// contracts, the contract editor for a new or the chosen contract, and the promissory note of
// the chosen contract filled by pdftk. A key that finds nobody leaves no client current; the note
// needs a chosen contract.
#pragma once

#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;
class wxTextCtrl;

class dlgApertura : public wxDialog {
public:
    explicit dlgApertura(wxWindow* parent);

    enum { kIdCampo = 10004, kIdBuscar = 10005, kIdNuevo = 10006, kIdEditar = 10007, kIdContrato = 10008,
           kIdAyuda = 10009 };
    static constexpr int kLargoClave = 20;

    void OnBuscar(wxCommandEvent& event);
    void OnNuevo(wxCommandEvent& event);
    void OnEditar(wxCommandEvent& event);
    void OnContrato(wxCommandEvent& event);
    void OnCeldaClick(wxGridEvent& event);

    wxTextCtrl* clave;
    wxTextCtrl* nombre;
    wxGrid* grid;
    int fila = -1;            // the chosen row
    long clienteID = 0;       // the client found
    long contratoID = 0;      // the chosen contract

private:
    // The client of the key field and its contracts. A new lookup starts the grid again with 10
    // empty rows and clears the choice; the refresh after the editor rewrites the rows it has.
    void Busca(bool nuevaBusqueda);
    void Refresca();
    void AbreEditor(long contrato);
};
