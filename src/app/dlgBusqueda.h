// The client search: a client found by key or group, given name and surnames, picked with a
// double click. The choice comes back in the six result texts below, emptied whenever the dialog
// is built, so a dialog closed without a choice leaves them empty.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxGrid;
class wxGridEvent;
class wxTextCtrl;

extern wxString gClaveCliente;            // "Clave" of the chosen row
extern wxString gNombreCompletoCliente;   // "Paterno", "Materno" and "Nombre" joined by blanks
extern wxString gNombresCliente;          // "Nombre"
extern wxString gPaternoCliente;          // "Paterno"
extern wxString gMaternoCliente;          // "Materno"
extern wxString gGrupoCliente;            // "Grupo": the name of the client's group

class dlgBusqueda : public wxDialog {
public:
    explicit dlgBusqueda(wxWindow* parent);
    ~dlgBusqueda() override;

    // Tool 0 and F2: a new search, when there is something to search for.
    void OnActualizar(wxCommandEvent& event);
    // A double click on a row: its client becomes the choice and the dialog closes.
    void OnCellLeftDClick(wxGridEvent& event);
    // Fills the grid from sbusquedacliente with the four fields as typed. Nothing happens while
    // the key is the branch homoclave (or empty) and the three names are empty (trailing blanks
    // do not count in this test).
    void FillGrid();
    // Whether the fields hold something to search for.
    bool HayBusqueda() const;

    enum { kIdActualizar = 0 };

    wxTextCtrl* clave;
    wxTextCtrl* nombre;
    wxTextCtrl* paterno;
    wxTextCtrl* materno;
    wxGrid* grid;
};

