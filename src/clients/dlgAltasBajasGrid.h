// "Altas, Bajas, Re-Ingresos": the client files added, removed, re-entered or rejected between two
// dates (rabrclientes), by branch, promoter, client type and status; exported as the landscape
// "altasbajas.pdf" and "altasbajas.csv". Opened from the main menu (module 205). Nothing is read
// until "Actualizar" (F2).
#pragma once

#include "DialogoReporte.h"

class dlgAltasBajasGrid : public DialogoReporte {
public:
    explicit dlgAltasBajasGrid(wxWindow* parent);

    enum {
        kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdEstatus = 10009,
        kIdTipo = 10010, kIdPromotor = 10011, kIdDesde = 10012, kIdHasta = 10013, kIdAyuda = 10014
    };

    int sucursalID = 0;   // the branch of the last fill
    wxOwnerDrawnComboBox* tipo = nullptr;
    wxOwnerDrawnComboBox* estatus = nullptr;

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override;
};
