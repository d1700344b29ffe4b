// The access log of one user between two dates, from rlogacceso: who, when, what was asked for and
// whether the server let the user in; exported as "logacceso.pdf" and "logacceso.csv". The user
// list opens it for the selected user. Nothing is read until "Actualizar"; F1 opens nothing.
#pragma once

#include "DialogoReporte.h"

class dlgLogAccesoGrid : public DialogoReporte {
public:
    // `usuario`: the series of the user whose log is shown, kept for the life of the dialog.
    dlgLogAccesoGrid(wxWindow* parent, const wxString& usuario);

    enum { kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdDesde = 10008, kIdHasta = 10009, kIdAyuda = 10010 };

protected:
    // User, date and time to the minute, module, "Si" or "No".
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;

private:
    wxString usuario_;
};
