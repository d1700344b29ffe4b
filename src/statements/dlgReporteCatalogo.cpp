/*
 * Lists the accounts between two chosen ones, with a mark on those that take postings. The two
 * selectors are the whole input: Leer cuts their texts with cotaCatalogo, queries the server and
 * assembles each row by hand, because the result's columns are not in the grid's order.
 */
#include "dlgReporteCatalogo.h"

#include <wx/odcombo.h>

#include "CuentasEstado.h"
#include "Registro.h"

namespace {
// What a selector sends: the first 40 characters of its text (the server takes the account it names).
std::string cotaCatalogo(const wxOwnerDrawnComboBox* selector) { return toLatin1(selector->GetValue()).substr(0, 40); }
}  // namespace

dlgReporteCatalogo::dlgReporteCatalogo(wxWindow* parent) : DialogoReporte(parent, "Catalogo de Cuentas") {
    Descripcion d;
    barraDeCuentas(d, kIdBuscarInicial, kIdBuscarFinal);
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.archivos("catalogo");
    d.muestraRechazo = true;
    const wxArrayString cuentas = listaDeCuentas();
    d.selectores(4, {{Selector::Lista, "Cuenta Inicial:", kIdCuentaInicial, cuentas, 200, "Cuenta Inicial"},
                     {Selector::Lista, "     Cuenta Final:", kIdCuentaFinal, cuentas, 200, "Cuenta Final"}});
    const auto T = Formato::Texto;
    Columna afectable{"A", 30, T, "A", 5};
    // The grid column is only 30 wide and is headed "A"; the CSV has room for the word.
    afectable.tituloCsv = "Afectable";
    d.rejilla(wxSize(810, 500), {{"Cuenta", 150, T, "Cuenta", 30}, afectable, {"Nombre", 600, T, "Nombre", 165}});
    construye(d);
    enlazaCuenta(this, kIdCuentaInicial, kIdBuscarInicial, "Cuenta Inicial");
    enlazaCuenta(this, kIdCuentaFinal, kIdBuscarFinal, "Cuenta Final");
}

ReportRowArray dlgReporteCatalogo::Leer() {
    // The text is cut after the conversion to Latin-1, where a character is one byte, so 40 bytes
    // are 40 characters and no accented letter is split. q comes last, so the cut cannot undo its
    // work.
    const Resultado& r = ejecutar(sqlf("select * from rcatalogo('%s', '%s');", q(cotaCatalogo(listas[kIdCuentaInicial])).c_str(),
                                       q(cotaCatalogo(listas[kIdCuentaFinal])).c_str()));
    ReportRowArray filas;
    filas.reserve(static_cast<size_t>(r.rows()));
    // Takes columns 0, 5 and 2 in that order. A 1 in column 5 gives "*"; another value gives a
    // blank, so the cell is still filled.
    for (int i = 0; i < r.rows(); ++i)
        filas.push_back({TextoReporte(r.value(i, 0)), TextoReporte(enteroDe(r.value(i, 5)) == 1 ? "*" : " "),
                         TextoReporte(r.value(i, 2))});
    return filas;
}
