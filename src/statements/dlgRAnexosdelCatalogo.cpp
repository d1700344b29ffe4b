/*
 * Lists the accounts of a chosen range with their amounts for one period. The constructor collects
 * toolbar, selectors and columns in a Descripcion, and construye turns that into controls. Leer
 * reads the selectors afresh at each call, so the class keeps no copy of what was chosen.
 */
#include "dlgRAnexosdelCatalogo.h"

#include <wx/odcombo.h>

#include "CamposContables.h"
#include "CuentasEstado.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgRAnexosdelCatalogo::dlgRAnexosdelCatalogo(wxWindow* parent) : DialogoReporte(parent, "Anexos del Catalogo") {
    Descripcion d;
    barraDeCuentas(d, kIdBuscarInicial, kIdBuscarFinal);
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.archivos("anexosdelcatalogo");
    const wxArrayString cuentas = listaDeCuentas();
    d.selectores(4, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Vacio, " "},
                     {Selector::Ejercicio, "Ejercicio:", kIdEjercicio},
                     {Selector::Periodo, "     Periodo:", kIdPeriodo},
                     {Selector::Lista, "Cuenta Inicial:", kIdCuentaInicial, cuentas, 200, "Cuenta Inicial"},
                     {Selector::Lista, "     Cuenta Final:", kIdCuentaFinal, cuentas, 200, "Cuenta Final"}});
    const auto T = Formato::Texto, D = Formato::Dinero;
    d.rejilla(wxSize(880, 500), {{"Cuenta", 200, T, "Cuenta", 50},
                                 {"Nombre", 300, T, "Nombre", 75},
                                 {"Tipo", 50, T, "Tipo", 25},
                                 {"Mensual", 150, D, "Mensual", 25},
                                 {"Acumulado", 150, D, "Acumulado", 25}});
    construye(d);
    // Comes after construye, which creates the controls these ids refer to.
    enlazaCuenta(this, kIdCuentaInicial, kIdBuscarInicial, "Cuenta Inicial");
    enlazaCuenta(this, kIdCuentaFinal, kIdBuscarFinal, "Cuenta Final");
}

ReportRowArray dlgRAnexosdelCatalogo::Leer() {
    // The selector holds a name and the server function takes a number, so the name is looked up
    // at each fill.
    const int sucursalID = SucursalPorNombre(sucursal->GetValue());
    // The two accounts travel as quoted text, so each passes through q first; branch, year and
    // period are integers and go in bare.
    const Resultado& r = ejecutar(sqlf("select * from ranexosdelcatalogo(%i,'%s','%s',%i,%i);", sucursalID,
                                       q(cuentaDeTexto(listas[kIdCuentaInicial]->GetValue())).c_str(),
                                       q(cuentaDeTexto(listas[kIdCuentaFinal]->GetValue())).c_str(), ejercicioElegido(),
                                       periodoElegido()));
    const auto T = Formato::Texto, D = Formato::Dinero;
    // These five formats run parallel to the five columns declared in the constructor, so a column
    // added there needs its format here.
    return FilasDeResultado(r, {T, T, T, D, D});
}

wxString dlgRAnexosdelCatalogo::TituloPdf() const {
    return wxString::Format("ANEXOS DEL CATALOGO %i PERIODO %i", ejercicioElegido(), periodoElegido());
}
