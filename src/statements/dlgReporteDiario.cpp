/*
 * Lists journal lines between two dates, narrowed by branch, voucher type and series. The
 * constructor declares the filters and nine columns, builds them and then sets the starting type.
 * Leer turns the filters into one query at each fill and keeps the branch id in sucursalID; the
 * other filters stay in their controls, where TituloPdf reads the dates again.
 */
#include "dlgReporteDiario.h"

#include <wx/dateevt.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "Ayuda.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgReporteDiario::dlgReporteDiario(wxWindow* parent) : DialogoReporte(parent, "Reporte de Diario") {
    Descripcion d;
    d.actualizar = "F2-Actualizar";
    d.pdf = "PDF";
    d.csv = "CSV";
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaReporteDiario;
    d.archivos("reportediario");
    d.muestraRechazo = true;
    wxArrayString tipos;
    // Leer sends only the first character of the entry, so each must start with a different one: a
    // second type beginning with D could not be told from "Diario".
    for (const char* t : {"Diario", "Ingreso", "Egreso", "Orden", "<TODAS>"}) tipos.Add(t);
    d.selectores(8, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Vacio, " "},
                     {Selector::Vacio, " "},
                     {Selector::Vacio, " "},
                     {Selector::FechaInicial, "     Fecha Inicial:", kIdDesde},
                     {Selector::FechaFinal, "     Fecha Final:", kIdHasta},
                     {Selector::Lista, "  Tipo:", kIdTipo, tipos, 120, "Tipo"},
                     {Selector::Serie, "  Serie:", kIdSerie}});
    const auto T = Formato::Texto, D = Formato::Dinero;
    Columna nombre{"Nombre", 250, T, "NombreCuenta", 40};
    d.rejilla(wxSize(1140, 500), {{"NoPoliza", 100, T, "NoPoliza", 10},
                                  {"Serie", 50, T, "Serie", 10},
                                  {"Tipo", 50, T, "Tipo", 10},
                                  {"Fecha", 100, Formato::Fecha, "Fecha", 15},
                                  {"Cuenta", 200, T, "Cuenta", 40},
                                  nombre,
                                  {"Debe", 100, D, "Debe", 20},
                                  {"Haber", 100, D, "Haber", 20},
                                  {"Concepto", 200, T, "Concepto", 40}});
    construye(d);
    // Position 0 is "Diario", so the dialog starts on that type and not on "<TODAS>", the last
    // entry. The list exists only after construye.
    listas[kIdTipo]->SetSelection(0);
    // These two handlers only trace; the new date takes effect when Leer next reads the control.
    Bind(wxEVT_DATE_CHANGED, [](wxDateEvent&) { Trazar("Fecha Inicial"); }, kIdDesde);
    Bind(wxEVT_DATE_CHANGED, [](wxDateEvent&) { Trazar("Fecha Final"); }, kIdHasta);
    grid->SetFocus();
}

ReportRowArray dlgReporteDiario::Leer() {
    sucursalID = SucursalPorNombre(sucursal->GetValue());
    // The type's first letter: D, I, E or O, and "<" for every type.
    const std::string tipo = toLatin1(listas[kIdTipo]->GetValue()).substr(0, 1);
    // With no type selected, substr on an empty text gives an empty text and does not throw, so
    // the query is still formed. Type and series are texts and pass through q.
    const Resultado& r = ejecutar(sqlf("select * from rdiario(%i,'%s','%s','%s','%s');", sucursalID,
                                       FechaServidor(desde).c_str(), FechaServidor(hasta).c_str(), q(tipo).c_str(),
                                       q(toLatin1(serie->GetValue())).c_str()));
    const auto T = Formato::Texto, D = Formato::Dinero;
    // The order follows the grid's nine columns: the date is fourth, the two amounts seventh and
    // eighth.
    return FilasDeResultado(r, {T, T, T, Formato::Fecha, T, T, D, D, T});
}

wxString dlgReporteDiario::TituloPdf() const {
    return "REPORTE DE DIARIO DEL " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta);
}
