// Who is connected to the program's database: one row per session with its login role and its
// workstation's address, from sconexionesactivas. Opened from the main menu (module 103); filled
// when it opens and again with "Actualizar". It exports nothing and changes nothing.
#pragma once

#include <wx/dialog.h>

class RejillaReporte;

class dlgConexionesActivasGrid : public wxDialog {
public:
    explicit dlgConexionesActivasGrid(wxWindow* parent);
    ~dlgConexionesActivasGrid() override;

    void OnActualizar(wxCommandEvent& event);   // tool 0
    // Reads the sessions of the database of the login (gBD) into the grid; a refused query
    // leaves it empty, a session over the server's own socket shows no address.
    void FillGrid();

    enum { kIdActualizar = 0, kIdAyuda = 1 };

    RejillaReporte* grid;
};

// The section of the active connections in the help book.
constexpr int kAyudaConexionesActivas = 14;
