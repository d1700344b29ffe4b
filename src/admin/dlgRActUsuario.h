// What the users did in a branch between two dates, from ractusuario: one row per day, user and
// kind of work; exported as "actusuario.pdf" and "actusuario.csv". Opened from the main menu
// (module 108). Nothing is read until "Actualizar" (F2).
#pragma once

#include "DialogoReporte.h"

class dlgRActUsuario : public DialogoReporte {
public:
    explicit dlgRActUsuario(wxWindow* parent);

    enum {
        kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdUsuario = 10009,
        kIdDesde = 10012, kIdHasta = 10013, kIdAyuda = 10014
    };

    int sucursalID = 0;   // the branch of the last query

protected:
    // The activity of the chosen branch (0 for "<CONSOLIDADO>"), dates and user (its series,
    // "<TODOS>" or nothing).
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
