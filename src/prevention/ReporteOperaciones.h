// The regulator's operation reports: unusual (dlgROPI), worrying (dlgROPP) and relevant (dlgROPR).
// Each runs its report function for a branch (or all) and two dates (the relevant one also above
// an amount in dollars) and passes the server's values through unchanged to the grid, a landscape
// PDF (its columns in bands of 13, each band fitting the page), a pipe-separated CSV and the
// ";"-separated layout file "<función>.003" (" LAYOUT", written without opening it).
#pragma once

#include "ReportePrevencion.h"

class ReporteOperaciones : public ReportePrevencion {
public:
    enum {
        kIdPdf = 10005, kIdCsv = 10006, kIdLayout = 10007, kIdActualizar = 10008, kIdSucursal = 10009,
        kIdDesde = 10010, kIdHasta = 10011, kIdAyuda = 10012, kIdMonto = 10013
    };

    // Writes the rows of the last refresh to the layout file; a row that would not carry one
    // field per column is refused under "Error" and no file is written.
    void GeneraLayout(wxCommandEvent& event);

protected:
    // `funcion` names the report function and the files; `titulo` the dialog; `tituloPdf` the
    // PDF title before its dates; `relevantes`: the 32 columns and the amount of the relevant report.
    ReporteOperaciones(wxWindow* parent, const char* funcion, const wxString& titulo, const wxString& tituloPdf,
                       bool relevantes);

    ReportRowArray Leer() override;
    wxString TituloPdf() const override;

private:
    std::string funcion_;
    wxString tituloPdf_;
    int columnas_;
};

class dlgROPI : public ReporteOperaciones {
public:
    explicit dlgROPI(wxWindow* parent)
        : ReporteOperaciones(parent, "ropi", "Reporte de operaciones inusuales",
                             "REPORTE DE OPERACIONES INUSUALES DEL ", false) {}
};

class dlgROPP : public ReporteOperaciones {
public:
    explicit dlgROPP(wxWindow* parent)
        : ReporteOperaciones(parent, "ropp", "Reporte de operaciones preocupantes",
                             "REPORTE DE OPERACIONES PREOCUPANTES DEL ", false) {}
};
