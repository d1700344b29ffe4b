/*
 * Reports debits, credits and balance per account over a range of periods. The branch follows its
 * own path: the constructor and the selector's handler set sucursalID, and Leer sends that member,
 * while accounts, year and periods are read from their controls at each fill. Amounts are declared
 * as text both in the grid and in Leer, which keeps the two consistent.
 */
#include "dlgRLibrodeMayor.h"

#include <wx/odcombo.h>

#include "CamposContables.h"
#include "CuentasEstado.h"
#include "Registro.h"
#include "SelectorReporte.h"

// The initializer overrides the header's default of 0, so a fill before any choice asks for
// gSucursalID and not for all branches.
dlgRLibrodeMayor::dlgRLibrodeMayor(wxWindow* parent) : DialogoReporte(parent, "Libro de mayor"), sucursalID(gSucursalID) {
    Descripcion d;
    barraDeCuentas(d, kIdBuscarInicial, kIdBuscarFinal);
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.archivos("librodemayor");
    d.muestraRechazo = true;
    const wxArrayString cuentas = listaDeCuentas();
    // Counting two cells per entry, the branch and the two blanks fill the first row of six, so
    // the year and both periods share the second and the accounts start the third.
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Vacio, " "},
                     {Selector::Vacio, " "},
                     {Selector::Ejercicio, "Ejercicio:", kIdEjercicio},
                     {Selector::Periodo, "     Periodo Inicial:", kIdPeriodoInicial},
                     {Selector::PeriodoFinal, "     Periodo Final:", kIdPeriodoFinal},
                     {Selector::Lista, "Cuenta Inicial:", kIdCuentaInicial, cuentas, 200, "Cuenta Inicial"},
                     {Selector::Lista, "     Cuenta Final:", kIdCuentaFinal, cuentas, 200, "Cuenta Final"}});
    const auto T = Formato::Texto;
    // The amounts as the server writes them, right-aligned.
    auto importe = [T](const char* titulo, int ancho) {
        Columna c{titulo, ancho, T, titulo, 25, Alineacion::Derecha};
        // The alignment in the braces does not reach enRejilla, so the same value is set again
        // here.
        c.enRejilla = Alineacion::Derecha;
        return c;
    };
    d.rejilla(wxSize(1120, 500), {{"Cuenta", 300, T, "Cuenta", 75}, importe("Cargos", 150), importe("Abonos", 150),
                                  importe("Saldo", 150), importe("Cargos Acumulados", 170),
                                  importe("Abonos Acumulados", 170)});
    construye(d);
    enlazaCuenta(this, kIdCuentaInicial, kIdBuscarInicial, "Cuenta Inicial");
    enlazaCuenta(this, kIdCuentaFinal, kIdBuscarFinal, "Cuenta Final");
    // The branch is looked up when it is chosen, not at each fill.
    sucursal->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        // The event is not skipped, so it ends at this handler and does not travel up to the
        // dialog. Nothing is refilled here: the new id counts from the next Leer.
        Trazar("Sucursal");
        sucursalID = SucursalPorNombre(sucursal->GetValue());
        Trazar("Sucursal ", sucursalID);
    });
}

ReportRowArray dlgRLibrodeMayor::Leer() {
    const Resultado& r = ejecutar(sqlf("select * from rlibrodemayor(%i,'%s','%s',%i,%i,%i);", sucursalID,
                                       q(cuentaDeTexto(listas[kIdCuentaInicial]->GetValue())).c_str(),
                                       q(cuentaDeTexto(listas[kIdCuentaFinal]->GetValue())).c_str(), ejercicioElegido(),
                                       periodoElegido(), periodoFinalElegido()));
    const auto T = Formato::Texto;
    return FilasDeResultado(r, {T, T, T, T, T, T});
}

wxString dlgRLibrodeMayor::TituloPdf() const {
    // The initial period is declared as a plain Selector::Periodo, so periodoElegido() is the
    // start of the range and periodoFinalElegido() its end.
    return wxString::Format("LIBRO DE MAYOR EJERCICIO %i DEL PERIODO %i AL  %i", ejercicioElegido(), periodoElegido(),
                            periodoFinalElegido());
}
