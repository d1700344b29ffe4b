// The watch lists: every person the institution watches, from spersonasexpuestas (shown as the
// dialog opens), exported as "personasexpuestas.pdf" (landscape) and "personasexpuestas.csv";
// " Cargar listado" loads a "|"-separated list file line by line. Opened from the prevention menu
// (module 1103).
#pragma once

#include <string>

#include "ReportePrevencion.h"

class dlgPersonasExpuestas : public ReportePrevencion {
public:
    explicit dlgPersonasExpuestas(wxWindow* parent);

    enum {
        kIdPdf = 10005, kIdCsv = 10006, kIdCargar = 10007, kIdActualizar = 10008, kIdSucursal = 10009,
        kIdAyuda = 10010
    };

    // What one load did.
    struct Carga {
        int cargados = 0;
        int rechazados = 0;
    };

    // Asks for a list file and loads it (CargaArchivo), then says how many lines landed and were
    // refused and shows the lists again.
    void CargaListado(wxCommandEvent& event);
    // Loads each line of the file with seven fields or more (name or company, paternal surname,
    // maternal surname, RFC, two aliases, list number) through ilistapld, each in its own
    // transaction: a refused line is rolled back and the next one goes on. A line whose seventh
    // field does not start with a number is refused without being sent. Lines with fewer fields
    // send nothing and count nowhere. A file that cannot be read throws.
    Carga CargaArchivo(const wxString& ruta);

protected:
    ReportRowArray Leer() override;
    wxString TituloPdf() const override { return "PERSONAS EN LISTAS"; }
};
