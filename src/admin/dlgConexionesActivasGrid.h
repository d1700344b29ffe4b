// Who is connected to the program's database: one row per session with its login role and its
// workstation's address, from sconexionesactivas. Opened from the main menu (module 103); filled
// when it opens and again with "Actualizar". It exports nothing and changes nothing.
#pragma once

#include "DialogoReporte.h"

class dlgConexionesActivasGrid : public DialogoReporte {
public:
    explicit dlgConexionesActivasGrid(wxWindow* parent);

    enum { kIdActualizar = 0, kIdAyuda = 1 };

protected:
    // The sessions of the database of the login (gBD); a session over the server's own socket
    // shows no address.
    ReportRowArray Leer() override;
};
