// What the report dialogs of the prevention menu share: the branch selector showing the login
// branch upper-cased and found again whatever its case, a refused query shown under "Error" (a
// missing exchange rate never reads as a report without operations), help section 261, and the
// query "select * from <función>(<sucursal>,'<desde>', '<hasta>'<resto>);".
#pragma once

#include "DialogoReporte.h"

class ReportePrevencion : public DialogoReporte {
public:
    int sucursalID = 0;   // the branch of the last query

protected:
    ReportePrevencion(wxWindow* parent, const wxString& titulo) : DialogoReporte(parent, titulo) {}

    // The common part of the description: the report's ids, help section 261, the branch and the
    // two dates (their ids in that order), the upper-cased branch and the refusal shown.
    static Descripcion descripcion(int idActualizar, int idPdf, int idCsv, int idAyuda, int idSucursal, int idDesde,
                                   int idHasta);
    // Runs the report function for the chosen branch and dates; `resto` goes after the second date
    // (the relevant report's amount). Throws the server's refusal.
    void consulta(const char* funcion, const std::string& resto = std::string());
};

// The ids of the reports whose only parameters are the branch and the two dates (the alert
// analysis and the common-risk report).
struct IdsReporteFechas {
    enum {
        kIdPdf = 10005, kIdCsv = 10006, kIdActualizar = 10007, kIdSucursal = 10008, kIdDesde = 10009,
        kIdHasta = 10010, kIdAyuda = 10011
    };
};

// The picture of the tools that write or load a list file.
wxBitmap imagenLayout();
