/*
 * Reports loan recoveries between two dates, filtered by branch, key range and promoter,
 * optionally grouped. The constructor describes the screen and the landscape printout to
 * DialogoReporte, Leer runs the query and converts gResultado, and titulo_ carries the dates of
 * that fill over to TituloPdf.
 */
#include "dlgRecuperacionFecha.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include "Ayuda.h"
#include "Registro.h"
#include "SelectorReporte.h"

dlgRecuperacionFecha::dlgRecuperacionFecha(wxWindow* parent) : DialogoReporte(parent, L"Recuperación por Fecha") {
    Descripcion d;
    d.actualizar = "F2-Actualizar";
    d.pdf = "PDF";
    d.csv = "CSV";
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaRecuperacion;
    d.muestraRechazo = true;
    d.conservaFilas = true;
    d.apaisado = true;
    d.archivos("recuperacionfecha");
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::FechaInicial, "     Fecha Inicial:", kIdDesde},
                     {Selector::FechaFinal, "     Fecha Final:", kIdHasta},
                     {Selector::Clave, "De la Clave:", kIdCampo, {}, 0, {}, kIdBuscar1},
                     {Selector::Clave, "     A la Clave:", kIdCampo, {}, 0, {}, kIdBuscar2},
                     {Selector::Vacio, " "},
                     {Selector::Usuario, "Promotor:", kIdPromotor, {}, 250},
                     {Selector::Casilla, "     Agrupar:", kIdAgrupar}});
    // Each printed width is a multiple of 16.25, a sixteenth of the total: Nombre and Grupo take
    // three parts, Monto two and the other eight one each, 3 + 3 + 2 + 8 = 16. Widening one column
    // means narrowing another.
    const auto T = Formato::Texto, D = Formato::Dinero;
    // The widths scaled to 260 mm, within the 263.4 mm between the landscape margins.
    d.rejilla(wxSize(1190, 400), {{"No.", 100, T, "REF.", 16.25},
                                  {"Clave", 100, T, "CLAVE", 16.25},
                                  {"Nombre", 300, T, "NOMBRE", 48.75},
                                  {"Grupo", 150, T, "GRUPO", 48.75},
                                  {"Monto", 100, D, "MONTO", 32.5},
                                  {"Tipo", 70, T, "TIPO", 16.25, Alineacion::Izquierda, true, true, {}, true,
                                   Alineacion::Derecha},
                                  {"Capital", 100, D, "CAPITAL", 16.25},
                                  {"Interes", 100, D, "INTERES", 16.25},
                                  {"Moratorio", 110, D, "MORATORIO", 16.25},
                                  {"IVA", 90, D, "IVA", 16.25},
                                  {"Atraso", 90, T, "ATRASO", 16.25, Alineacion::Centro}});
    construye(d);
}

ReportRowArray dlgRecuperacionFecha::Leer() {
    sucursalID = SucursalPorNombre(sucursal->GetValue());
    // The two key fields share one control id, so claves[0] and claves[1] rely on the order of the
    // constructor's selectors: the start of the range, then its end.
    ejecutar(sqlf("select * from frecuperacionfecha(%i, '%s', '%s', '%s', '%s', '%s', %i);", sucursalID,
                      FechaServidor(desde).c_str(), FechaServidor(hasta).c_str(),
                      q(toLatin1(claves[0]->GetValue())).c_str(), q(toLatin1(claves[1]->GetValue())).c_str(),
                      q(toLatin1(SerieElegida(usuario->GetValue()))).c_str(), casillas[kIdAgrupar]->GetValue() ? 1 : 0));
    // Comes after the query so that one that throws leaves the earlier title in place.
    titulo_ = L"RECUPERACIÓN POR FECHA DEL " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta);
    const auto T = Formato::Texto, D = Formato::Dinero;
    // No column map is given, so the query must return its columns in grid order: Monto, the
    // fifth, is money, Tipo is text, and the four amounts from Capital to IVA are money again.
    return FilasDeResultado(gResultado, {T, T, T, T, D, T, D, D, D, D, T});
}

// Prefers the dates of the last fill to those now in the selectors, which may have changed since;
// with no fill yet, the selectors are used.
wxString dlgRecuperacionFecha::TituloPdf() const {
    return titulo_.empty() ? L"RECUPERACIÓN POR FECHA DEL " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta) : titulo_;
}
