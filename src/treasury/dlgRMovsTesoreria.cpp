/*
 * Describes the bank movements report to its base class and supplies its rows and PDF title. The
 * constructor declares the selectors, the columns and the export name; Leer() turns the selectors
 * into the rmovstesoreria query and returns the formatted rows. The user picks a bank account
 * number, which Leer() translates through gMapChequeras into the ledger account the query takes.
 */
#include "dlgRMovsTesoreria.h"

#include "Ayuda.h"
#include "Caches.h"
#include "Chequera.h"
#include "SelectorReporte.h"

dlgRMovsTesoreria::dlgRMovsTesoreria(wxWindow* parent) : DialogoReporte(parent, "Reporte de movimientos bancarios") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaReporteTesoreria;
    d.archivos("movstesoreria");
    d.sucursalMayusculas = true;
    wxArrayString cuentas;
    // The list offers bare account numbers without ids, so Leer() has to find the checkbook again
    // by that text.
    for (const auto& [id, chequera] : gMapChequeras) cuentas.Add(fromLatin1(chequera.noCuenta));
    d.selectores(8, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Ejercicio, "     Ejercicio:", kIdCampo},
                     {Selector::Periodo, "     Periodo:", kIdCampo},
                     {Selector::Lista, "Cuenta:", kIdCuenta, cuentas, 200, "Cuenta"}});
    d.rejilla(wxSize(980, 400), {{"Fecha", 100, Formato::Fecha, "FECHA", 20},
                                 {"Movimiento", 300, Formato::Texto, "MOVIMIENTO", 60},
                                 {"Tipo Movimiento", 150, Formato::Texto, "TIPO MOVIMIENTO", 40},
                                 {"Saldo Inicial", 100, Formato::Dinero, "SALDO INICIAL", 20},
                                 {"Depositos", 100, Formato::Dinero, "DEPOSITOS", 20},
                                 {"Retiros", 100, Formato::Dinero, "RETIROS", 20},
                                 {"Saldo Final", 100, Formato::Dinero, "SALDO FINAL", 20}});
    construye(d);
}

ReportRowArray dlgRMovsTesoreria::Leer() {
    Trazar("Llena Grid");
    // The preset is the login branch upper-cased: it names that branch whatever the case of its
    // cached name.
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    const std::string noCuenta = toLatin1(listas[kIdCuenta]->GetValue());
    // If several checkbooks share the number, the last one in map order decides. Trailing blanks
    // of the ledger account are cut before it is sent.
    for (const auto& [id, chequera] : gMapChequeras)
        if (chequera.noCuenta == noCuenta) cuentaContable = trimRightCopy(chequera.cuenta);
    ejecutar(sqlf("select * from rmovstesoreria(%i, %i, '%s', %i);", ejercicioElegido(), periodoElegido(),
                      q(cuentaContable).c_str(), sucursalID));
    // One format for each column declared in the constructor, in the same order: the date, two
    // texts and four amounts. A column added there needs its format here.
    return FilasDeResultado(gResultado, {Formato::Fecha, Formato::Texto, Formato::Texto, Formato::Dinero, Formato::Dinero,
                                         Formato::Dinero, Formato::Dinero});
}

wxString dlgRMovsTesoreria::TituloPdf() const {
    return wxString::Format("MOVIMIENTOS BANCARIOS EJERCICIO %i PERIODO %i", ejercicioElegido(), periodoElegido());
}
