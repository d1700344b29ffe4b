// What the statement dialogs share: the account lists of a range with their "Buscar" tools, and
// the amount of a balance-sheet line as the grids show it.
#pragma once

#include <wx/arrstr.h>

#include <string>

#include "Sesion.h"
#include "TextoReporte.h"

#include "DialogoReporte.h"

// The toolbar of a report over a range of accounts: "Actualizar", "PDF" and "CSV" without keys,
// then the two "Buscar" tools of the first and last account lists.
void barraDeCuentas(DialogoReporte::Descripcion& d, int idBuscarInicial, int idBuscarFinal);

// Every cached account in key order as "<number> <first 40 characters of the name>".
wxArrayString listaDeCuentas();

// The "Buscar" tool `idBuscar` of a report fills its account list `idLista` from the account
// search; the trace `traza` and the account number follow a choice in the list.
void enlazaCuenta(DialogoReporte* dialogo, int idLista, int idBuscar, const std::string& traza);

// A balance-sheet amount: money text, or an empty cell when the server sends none (a period the
// branch has not opened).
TextoReporte importeBalance(const Resultado& r, int fila, int columna);

#include <vector>

// The columns of a statement by fiscal year: the labels (" ", 300 pixels, 40 mm), then "ENERO" to
// "DICIEMBRE" (100 pixels) and "CIERRE" (150) as money, 12 mm each, right-aligned in the PDF.
std::vector<DialogoReporte::Columna> columnasEjercicio();

// The toolbar of a report without keys or help: "Actualizar", "PDF" and "CSV".
void barraSinTeclas(DialogoReporte::Descripcion& d);

// A report of one fiscal year and period that keeps its branch id itself: "Actualizar", "PDF" and
// "CSV" without keys or help; the branch, year and period selectors; "select * from
// <funcion>(<branch>,<year>,<period>);" read in `formatos`; a refused call's text under "Error".
// The branch id is the login branch's at first; each choice in the selector traces "Sucursal" and
// takes the id of the first cached branch, in id order, whose name equals the choice in
// ISO-8859-1 ("Sucursal <id>" traced), or 0 for "<CONSOLIDADO>" and a name no branch has; the grid
// is not refilled.
class ReportePeriodoSucursal : public DialogoReporte {
public:
    enum { kIdEjercicio = 10004, kIdSucursal = 10005, kIdPdf = 10006, kIdCsv = 10007, kIdActualizar = 10008,
           kIdPeriodo = 10009, kIdAyuda = 10010 };

    int sucursalID;

protected:
    struct Definicion {
        wxString titulo;               // the dialog's
        wxString archivos;             // <archivos>.pdf and <archivos>.csv
        wxString etiquetaEjercicio;    // the year's label
        wxSize tamano;                 // the grid's
        std::vector<Columna> columnas;
        std::string funcion;           // the report function
        std::vector<Formato> formatos; // how its columns are read
        const char* tituloPdf;         // with the year and the period
    };
    ReportePeriodoSucursal(wxWindow* parent, Definicion forma);

    ReportRowArray Leer() override;
    wxString TituloPdf() const override;

private:
    Definicion forma_;
};
