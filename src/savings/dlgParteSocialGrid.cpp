/*
 * Builds a report window from a description of its selectors and columns, and supplies the two
 * parts that depend on the user's choices: the rows and the PDF title. The constructor fills the
 * description and hands it to construye. Leer runs the query with the current choices and turns
 * the shared gResultado into formatted rows, while TituloPdf reads the year and period from the
 * selectors again each time it is called.
 */
#include "dlgParteSocialGrid.h"

#include <wx/odcombo.h>

#include "Ayuda.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgParteSocialGrid::dlgParteSocialGrid(wxWindow* parent) : DialogoReporte(parent, "Parte Social") {
    wxArrayString partes, movimientos;
    for (const char* e : {"COMPLETA", "INCOMPLETA"}) partes.Add(e);
    for (const char* e : {"DEPOSITOS", "RETIROS"}) movimientos.Add(e);
    // Inserting kTodos at position 0 moves the other entries down by one: COMPLETA becomes 1 and
    // INCOMPLETA 2, and likewise DEPOSITOS and RETIROS in the second list.
    partes.Insert(kTodos, 0);
    movimientos.Insert(kTodos, 0);
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaParteSocial;
    d.sucursalMayusculas = true;
    d.archivos("partesocial");
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Ejercicio, "     Ejercicio:", kIdEjercicio},
                     {Selector::Periodo, "     Periodo:", kIdEjercicio},
                     {Selector::Lista, "Parte Social:", kIdParteSocial, partes, 200, "ParteSocial"},
                     {Selector::Lista, "     Movimiento:", kIdMovimiento, movimientos, 200, "Movimiento"},
                     {Selector::Vacio, ""}});
    const auto D = Formato::Dinero;
    // The CSV keeps the heading its readers expect, misspelt: "SALDO INCIIAL".
    d.rejilla(wxSize(810, 400), {{"Clave", 100, Formato::Texto, "CLAVE", 20},
                                 {"Nombre", 250, Formato::Texto, "NOMBRE", 60},
                                 {"Saldo Inicial", 110, D, "SALDO INICIAL", 35, Alineacion::Derecha, true, true, "SALDO INCIIAL"},
                                 {"Depositos", 110, D, "DEPOSITOS", 25},
                                 {"Retiros", 110, D, "RETIROS", 25},
                                 {"Saldo Final", 110, D, "SALDO FINAL", 35}});
    construye(d);
}

ReportRowArray dlgParteSocialGrid::Leer() {
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    ejecutar(sqlf("select * from rpartesocial(%i,%i, %i,%i,%i);", sucursalID, ejercicioElegido(), periodoElegido(),
                      posicionElegida(kIdParteSocial), posicionElegida(kIdMovimiento)));
    // One format per result column, in the order of the six columns the constructor describes: two
    // texts, then four amounts.
    const auto T = Formato::Texto, D = Formato::Dinero;
    return FilasDeResultado(gResultado, {T, T, D, D, D, D});
}

wxString dlgParteSocialGrid::TituloPdf() const {
    return wxString::Format("PARTE SOCIAL EJERCICIO %i PERIODO %i", ejercicioElegido(), periodoElegido());
}
