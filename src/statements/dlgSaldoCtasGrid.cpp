/*
 * Shows the closing balance of the accounts, adds a totals row and leads from an account to its
 * ledger. Leer records the branch, year and period of the query in members, adds up the balances
 * and appends the sum; AbreAuxiliar later combines those members with the account on the clicked
 * row. GeneraPDF puts a raw print job ahead of the inherited PDF export.
 */
#include "dlgSaldoCtasGrid.h"

#include <wx/odcombo.h>
#include <wx/utils.h>

#include <memory>

#include "Recibos.h"
#include "SelectorReporte.h"
#include "Valores.h"
#include "dlgAuxiliarGrid.h"

namespace {
const char* const kImpresoraPrueba = "BIXOLON SRP-275";
}

dlgSaldoCtasGrid::dlgSaldoCtasGrid(wxWindow* parent) : DialogoReporte(parent, "Reporte de saldos de cuentas") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.archivos("saldoctas");
    d.muestraRechazo = true;
    d.selectores(6, {{Selector::Sucursal, "   Sucursal:", kIdSucursal},
                     {Selector::Ejercicio, "  Ejercicio:", kIdEjercicio},
                     {Selector::Periodo, "  Periodo:", kIdPeriodo}});
    d.rejilla(wxSize(800, 600), {{"Cuenta", 190, Formato::Texto, "Cuenta", 25},
                                 {"Nombre", 400, Formato::Texto, "Nombre", 79},
                                 {"Saldo Final", 165, Formato::Dinero, "Saldo Final", 24}});
    construye(d);
    // The handler bound last is tried first, so GeneraPDF runs ahead of one bound earlier for this
    // id and has to call OnPDF itself.
    Bind(wxEVT_TOOL, &dlgSaldoCtasGrid::GeneraPDF, this, kIdPdf);
    // The sum of the balances is never red: only the accounts are.
    grid->SinRojo([this](int fila) { return static_cast<size_t>(fila) + 1 == grid->Filas().size(); });
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) { AbreAuxiliar(e.GetRow(), e.GetCol()); });
}

ReportRowArray dlgSaldoCtasGrid::Leer() {
    // suma is a member, so without this a second fill would add to the total of the first.
    suma = 0;
    sucursalID = SucursalPorNombre(sucursal->GetValue());
    ejercicioLleno = ejercicioElegido();
    periodoLleno = periodoElegido();
    // There are no account selectors here, so the range is sent fixed, from '0' to '99999'.
    const Resultado& r =
        ejecutar(sqlf("select * from ssaldoctas(%i,%i,'0','99999',0,%i);", ejercicioLleno, periodoLleno, sucursalID));
    ReportRowArray filas = FilasDeResultado(r, {Formato::Texto, Formato::Texto, Formato::Dinero});
    // Adds the server's own values and not the cells already formatted in filas.
    for (int i = 0; i < r.rows(); ++i) suma += parseMoney(r.value(i, 2));
    // Must stay the last row, since the SinRojo rule knows it by position: with 3 accounts it is
    // row 3 of 4. An empty result still gives this row, with a sum of 0.
    filas.push_back({"", "SUMAS .....", formatMoney(suma)});
    return filas;
}

wxString dlgSaldoCtasGrid::TituloPdf() const { return "Saldo de Cuentas al " + wxString(Fecha::Today().texto()); }

void dlgSaldoCtasGrid::GeneraPDF(wxCommandEvent& event) {
    // 40 digits, a newline and a NUL make 42 bytes. The NUL is appended separately because
    // building a string from a literal stops at its terminator.
    static const std::string kLinea = std::string("1234567890123456789012345678901234567890\n") + '\0';
    printRawDocument(kLinea, kImpresoraPrueba, "MyPrintControl",
                     {"ok", "no se pudo abrir bixolon", "StartDocPrinter Successful OK", "ok StartPagePrinter Successful",
                      "WritePrinter Successful"});
    OnPDF(event);
}

void dlgSaldoCtasGrid::AbreAuxiliar(int fila, int columna) {
    // The negative test comes first, so the cast to size_t is never made on a negative row.
    if (fila < 0 || static_cast<size_t>(fila) >= grid->Filas().size()) return;
    Trazar("Buscar auxiliar contable si la cuenta es afectable Row " + std::to_string(fila) + "   Col " +
           std::to_string(columna));
    // The account is in column 0 whichever column was clicked; columna serves only the trace.
    const wxString cuenta = grid->Filas()[static_cast<size_t>(fila)][0].wx();
    Trazar(cuenta.utf8_string());
    // Declared outside the block so the ledger outlives the busy cursor and is still there for
    // ShowModal; it is freed when the method returns.
    std::unique_ptr<dlgAuxiliarGrid> auxiliar;
    {
        // Busy only while the ledger reads its rows.
        wxBusyCursor ocupado;
        auxiliar = std::make_unique<dlgAuxiliarGrid>(this, cuenta, ejercicioLleno, periodoLleno, sucursalID);
    }
    auxiliar->ShowModal();
}
