/*
 * Lists the movements of a range of accounts between two dates and adds blank separator rows for
 * the exports. Leer sends the filters to the server, formats the whole result, then copies it row
 * by row into a second array where the blanks are inserted. That copy walks the raw result and the
 * formatted rows with one index, so both must keep the same length and order.
 */
#include "dlgReporteAuxiliarMov.h"

#include <wx/odcombo.h>

#include "CamposContables.h"
#include "CuentasEstado.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgReporteAuxiliarMov::dlgReporteAuxiliarMov(wxWindow* parent) : DialogoReporte(parent, "Auxiliar de Movimientos") {
    Descripcion d;
    barraDeCuentas(d, kIdBuscarInicial, kIdBuscarFinal);
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    // The PDF and the CSV have different base names, so they are set one by one and not through
    // archivos.
    d.archivoPdf = "auxiliarmov.pdf";
    d.archivoCsv = "auxiliarmovimientos.csv";
    d.codificacionCsv = Codificacion::Latin1;
    const wxArrayString cuentas = listaDeCuentas();
    wxArrayString filtros;
    // Leer sends the position of the chosen entry and not its text, so reordering or inserting
    // entries changes what the server is asked for.
    for (const char* f : {"<TODAS>", "CON MOVIMIENTOS", "CON MOVIMIENTOS Y SALDO NO CERO"}) filtros.Add(f);
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::FechaInicial, "     Fecha Inicial:", kIdDesde},
                     {Selector::FechaFinal, "    Fecha Final:", kIdHasta},
                     {Selector::Lista, "Cuenta Inicial:", kIdCuentaInicial, cuentas, 200, "Cuenta Inicial"},
                     {Selector::Lista, "     Cuenta Final:", kIdCuentaFinal, cuentas, 200, "Cuenta Final"},
                     {Selector::Lista, "     Filtrar:", kIdFiltro, filtros, 250, "Filtrar"}});
    const auto T = Formato::Texto, D = Formato::Dinero;
    Columna tipo{"T", 35, T, "Tipo", 8, Alineacion::Centro};
    // Sets the CSV heading apart from the "Tipo" given in the braces.
    tipo.tituloCsv = "T";
    Columna numero{"No.", 50, T, "No", 8, Alineacion::Derecha};
    numero.tituloCsv = "No.";
    numero.enRejilla = Alineacion::Derecha;
    d.rejilla(wxSize(1200, 500), {{"Cuenta", 200, T, "Cuenta", 23},
                                  {"Fecha", 95, Formato::Fecha, "Fecha", 15},
                                  {"Serie", 50, T, "Serie", 8, Alineacion::Centro},
                                  tipo,
                                  numero,
                                  {"Concepto", 250, T, "Concepto", 60},
                                  {"Saldo Inicial", 125, D, "Saldo Inicial", 20},
                                  {"Debe", 125, D, "Debe", 20},
                                  {"Haber", 125, D, "Haber", 20},
                                  {"Saldo Final", 125, D, "Saldo Final", 20}});
    construye(d);
    enlazaCuenta(this, kIdCuentaInicial, kIdBuscarInicial, "Cuenta Inicial");
    enlazaCuenta(this, kIdCuentaFinal, kIdBuscarFinal, "Cuenta Final");
}

ReportRowArray dlgReporteAuxiliarMov::Leer() {
    sucursalID = SucursalPorNombre(sucursal->GetValue());
    const Resultado& r = ejecutar(sqlf("select * from rauxiliarmovant(%i,'%s','%s','%s','%s', %i);", sucursalID,
                                       q(cuentaDeTexto(listas[kIdCuentaInicial]->GetValue())).c_str(),
                                       q(cuentaDeTexto(listas[kIdCuentaFinal]->GetValue())).c_str(),
                                       FechaServidor(desde).c_str(), FechaServidor(hasta).c_str(),
                                       posicionElegida(kIdFiltro)));
    const auto T = Formato::Texto, D = Formato::Dinero;
    ReportRowArray leidas = FilasDeResultado(r, {T, Formato::Fecha, T, T, T, T, D, D, D, D});
    // After each account's totals row, an empty line in the exports (the grid shows none).
    ReportRowArray filas;
    // Upper bound: each row read can bring at most one blank, so 5 rows give no more than 10.
    filas.reserve(leidas.size() * 2);
    for (int i = 0; i < r.rows(); ++i) {
        // The row is moved out of leidas, so the test below looks at r and not at the emptied row.
        filas.push_back(std::move(leidas[static_cast<size_t>(i)]));
        // Column 5, counting from 0, is the concept. The prefix is 7 + 1 + 3 = 11 characters, so a
        // text that goes on after it still matches, and a shorter one simply compares unequal.
        if (r.value(i, 5).compare(0, 11, "TOTALES ...") == 0) {
            Trazar("Totales ...");
            // Must come before the push: size() is then the index the blank row is about to take.
            // With 3 rows already in filas, the mark falls on row 3.
            soloEnExportacion(filas.size());
            // As wide as the ten columns of the grid.
            filas.push_back(ReportRow(10));
        }
    }
    return filas;
}

wxString dlgReporteAuxiliarMov::TituloPdf() const {
    return "AUXILIAR DE MOVIMIENTOS DEL " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta) + " - " + sucursal->GetValue();
}
