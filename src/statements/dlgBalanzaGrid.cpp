/*
 * Shows the trial balance by period or by dates and opens an account's ledger from it. Leer runs
 * on each fill: it picks the query by the "Por Fechas" box, records the branch used, marks the
 * rows that count and appends their totals. The grid's highlighting reads those marks while it
 * draws, and AbreAuxiliar reuses the recorded branch. OnPorFechas only switches which fields can
 * be edited; it does not refill the grid.
 */
#include "dlgBalanzaGrid.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/utils.h>

#include <memory>

#include "Registro.h"
#include "SelectorReporte.h"
#include "Valores.h"
#include "dlgAuxiliarGrid.h"

dlgBalanzaGrid::dlgBalanzaGrid(wxWindow* parent) : DialogoReporte(parent, L"Balanza de Comprobación") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.archivos("balanza");
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Ejercicio, "  Ejercicio:", kIdEjercicio},
                     {Selector::Periodo, "  Periodo:", kIdPeriodo},
                     {Selector::FechaInicial, "Fecha Inicial:", kIdDesde},
                     {Selector::FechaFinal, "  Fecha Final:", kIdHasta},
                     {Selector::Casilla, " Por Fechas", kIdPorFechas}});
    const auto T = Formato::Texto, D = Formato::Dinero;
    d.rejilla(wxSize(1000, 550), {{"Cuenta", 150, T, "Cuenta", 25},
                                  {"Nombre", 325, T, "Nombre", 79},
                                  {"Saldo Inicial", 125, D, "Saldo Inicial", 24},
                                  {"Debe", 125, D, "Cargos", 24},
                                  {"Haber", 125, D, "Abonos", 24},
                                  {"Saldo Final", 125, D, "Saldo Final", 24}});
    construye(d);
    // The box starts unchecked, so the period fields are in use and the dates wait for
    // OnPorFechas.
    desde->Disable();
    hasta->Disable();
    Bind(wxEVT_CHECKBOX, &dlgBalanzaGrid::OnPorFechas, this, kIdPorFechas);
    // The totals row has no mark: with 50 accounts marcadas has 50 entries and that row is index
    // 50, so the bounds test is what keeps it from being read past the end.
    grid->Resaltar([this](int fila) { return fila >= 0 && static_cast<size_t>(fila) < marcadas.size() && marcadas[static_cast<size_t>(fila)]; },
                   wxColour(255, 255, 200));
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) { AbreAuxiliar(e.GetRow()); });
    // Comes last because the first fill needs the selectors and the grid from construye.
    FillGrid();
}

bool dlgBalanzaGrid::porFechas() const { return casillas.at(kIdPorFechas)->GetValue(); }

ReportRowArray dlgBalanzaGrid::Leer() {
    // Totals and marks are reset before the query, so a refused one leaves no marks or sums of the
    // previous fill.
    totalDebe = totalHaber = 0;
    marcadas.clear();
    // Kept as a member so that a ledger opened later uses the branch of the rows on screen, even
    // if the selector has changed since.
    sucursalID = SucursalPorNombre(sucursal->GetValue());
    // The dates go as day/month/year texts, which the server reads day first whatever its style.
    const std::string sql =
        porFechas() ? sqlf("select * from sbalanza('%s','%s','0','99999',0,%i);", FechaTitulo(desde).utf8_string().c_str(),
                           FechaTitulo(hasta).utf8_string().c_str(), sucursalID)
                    : sqlf("select * from sbalanza(%i,%i,'0','99999',0,%i);", ejercicioElegido(), periodoElegido(),
                           sucursalID);
    // A refused query reaches the report, which empties the grid and shows the server's text.
    const Resultado& r = ejecutar(sql);
    // The last list says which result columns fill the six grid columns. Columns 1 and 2 are left
    // out; column 2 is read below for the marks and totals.
    ReportRowArray filas = FilasDeResultado(r, {Formato::Texto, Formato::Texto, Formato::Dinero, Formato::Dinero,
                                                Formato::Dinero, Formato::Dinero},
                                            {0, 3, 4, 5, 6, 7});
    marcadas.assign(static_cast<size_t>(r.rows()), false);
    for (int i = 0; i < r.rows(); ++i) {
        marcadas[static_cast<size_t>(i)] = enteroDe(r.value(i, 2)) == 1;
        // Only rows with "1" in column 2 are added. Debits of 1,000 and 500 on such rows and 600
        // on a row with "2" give 1,500.
        if (r.value(i, 2) != "1") continue;
        totalDebe += parseMoney(r.value(i, 5));
        totalHaber += parseMoney(r.value(i, 6));
    }
    filas.push_back({"", "SUMAS .....", "", formatMoney(totalDebe), formatMoney(totalHaber), ""});
    return filas;
}

wxString dlgBalanzaGrid::TituloPdf() const {
    if (porFechas()) return L"Balanza de Comprobación del " + FechaTitulo(desde) + " al " + FechaTitulo(hasta);
    return L"Balanza de Comprobación Ejercicio " + ejercicio->GetValue() + "  Periodo " + periodo->GetValue();
}

void dlgBalanzaGrid::OnPorFechas(wxCommandEvent&) {
    Trazar("Por fechas");
    const bool fechas = porFechas();
    desde->Enable(fechas);
    hasta->Enable(fechas);
    // A disabled field keeps its value, and AbreAuxiliar still takes the year and period from
    // these two while the dates are active.
    for (wxTextCtrl* campo : {ejercicio, periodo}) {
        campo->Enable(!fechas);
        campo->SetBackgroundColour(fechas ? wxColour(237, 236, 235) : wxColour(255, 255, 255));
    }
}

void dlgBalanzaGrid::AbreAuxiliar(int fila) {
    if (fila < 0 || static_cast<size_t>(fila) >= grid->Filas().size()) return;
    Trazar("Buscar auxiliar contable si la cuenta es afectable Row " + std::to_string(fila) + "   Col 0");
    const wxString cuenta = grid->Filas()[static_cast<size_t>(fila)][0].wx();
    Trazar(cuenta.utf8_string());
    // Declared outside the block so the dialog outlives the busy cursor: its constructor reads the
    // rows inside, and ShowModal runs after the cursor is restored.
    std::unique_ptr<dlgAuxiliarGrid> auxiliar;
    {
        // Busy only while the ledger reads its rows.
        wxBusyCursor ocupado;
        auxiliar = std::make_unique<dlgAuxiliarGrid>(this, cuenta, ejercicioElegido(), periodoElegido(), sucursalID);
    }
    auxiliar->ShowModal();
}
