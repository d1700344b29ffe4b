/*
 * Describes a grid of loans overdue at one date and reads its rows from the rcarteravencida query.
 * The constructor puts the selectors and columns into a Descripcion, and construye builds the
 * dialog from it. Leer later turns the selectors into query arguments and returns the rows in the
 * order of those columns, so the column list and the two lists at the end of Leer have to change
 * together.
 */
#include "dlgCarteraVencidaGrid.h"

#include <wx/datectrl.h>
#include <wx/odcombo.h>

#include "Registro.h"
#include "ReportesCobranza.h"
#include "ColumnasCartera.h"
#include "SelectorReporte.h"

namespace {
wxString titulo(const wxDatePickerCtrl* fecha) { return "CARTERA VENCIDA DE PRESTAMOS AL " + FechaTitulo(fecha); }
}  // namespace

dlgCarteraVencidaGrid::dlgCarteraVencidaGrid(wxWindow* parent) : DialogoReporte(parent, "Cartera Vencida") {
    Descripcion d = DescripcionCobranza(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda, "carteravencida");
    d.apaisadoL2 = true;
    // Both Clave selectors carry kIdCampo, so the id can't tell them apart. Leer goes by position
    // instead: claves[0] is the lower end and claves[1] the upper.
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Fecha, "Fecha Final:", kIdFecha},
                     {Selector::Vacio, " "},
                     {Selector::Clave, "De la Clave:", kIdCampo, {}, 0, {}, kIdBuscar1},
                     {Selector::Clave, "     A la Clave:", kIdCampo, {}, 0, {}, kIdBuscar2},
                     {Selector::Vacio, " "},
                     {Selector::Usuario, "Promotor:", kIdPromotor, {}, 250},
                     {Selector::Descripciones, L"     Clasificación:", kIdClasificacion, EntradasClasificacionesCredito(), 300,
                      "Clasificacion"},
                     {Selector::Lista, "     Producto:", kIdProducto, EntradasProductosPrestamo(), 300, "Saldos Prestamos"}});
    const auto T = Formato::Texto, F = Formato::Fecha, D = Formato::Dinero;
    // Nothing is coloured; the delay and the overdue count are right-aligned as they come.
    auto dinero = [D](const wxString& t, int ancho, const wxString& pdf) {
        Columna c{t, ancho, D, pdf, 12, Alineacion::Derecha};
        c.negativoRojo = false;
        return c;
    };
    Columna atraso{"Atraso", 100, T, "ATRASO", 12, Alineacion::Derecha};
    atraso.enRejilla = Alineacion::Derecha;
    // The count is centred in the PDF by the last argument and right-aligned in the grid by
    // enRejilla.
    Columna vencidas{"Amort.Venc.", 100, T, "AMORT.VENC.", 12, Alineacion::Centro};
    vencidas.enRejilla = Alineacion::Derecha;
    // The PDF widths add up to 260: 92 for the first four columns and 14 times 12 for the rest.
    d.rejilla(wxSize(1190, 400), {{"Promotor", 150, T, "PROMOTOR", 20},
                                  {"Grupo", 150, T, "GRUPO", 20},
                                  {"Clave", 100, T, "CLAVE", 12},
                                  {"Nombre", 150, T, "NOMBRE", 40},
                                  {"Prestamo", 100, T, "PRESTAMO", 12},
                                  {"Entrega", 100, F, "ENTREGA", 12},
                                  {"Vencimiento", 100, F, "VENCIMIENTO", 12},
                                  dinero("Monto", 110, "MONTO"),
                                  dinero("Saldo", 110, "SALDO"),
                                  dinero("Imp.Amort.", 100, "IMP.AMORT."),
                                  atraso,
                                  vencidas,
                                  dinero("Cap.Venc.", 100, "CAP.VENC."),
                                  dinero("Interes", 100, "INTERES"),
                                  dinero("IVA", 100, "IVA"),
                                  dinero("Total Pago", 100, "TOTAL PAGO"),
                                  dinero("Garantia", 100, "GARANTIA"),
                                  dinero("Cap.Riesgo", 100, "CAP.RIESGO")});
    construye(d);
}

ReportRowArray dlgCarteraVencidaGrid::Leer() {
    sucursalID = SucursalElegidaSinMayusculas(sucursal->GetValue());
    // The arguments are positional: branch, date, the two keys, classification, product, promoter.
    ejecutar(sqlf("select * from rcarteravencida(%i, '%s', '%s', '%s', %i, '%s', '%s');", sucursalID,
                  FechaServidor(desde).c_str(), q(toLatin1(claves[0]->GetValue())).c_str(),
                  q(toLatin1(claves[1]->GetValue())).c_str(), posicionElegida(descripciones[0]),
                  q(toLatin1(SerieElegida(listas[kIdProducto]->GetValue()))).c_str(),
                  q(toLatin1(SerieElegida(usuario->GetValue()))).c_str()));
    // Kept at the moment of the query, so a date changed later without a new fill does not alter
    // the heading of the rows shown.
    titulo_ = titulo(desde);
    const auto T = Formato::Texto, F = Formato::Fecha, D = Formato::Dinero;
    // Entry i of both lists belongs to grid column i; the second list gives the result column.
    // Prestamo, the fifth grid column, comes from result column 4, after Clave and Nombre from 5
    // and 6.
    return FilasDeResultado(gResultado, {T, T, T, T, T, F, F, D, D, D, T, T, D, D, D, D, D, D},
                            {2, 3, 5, 6, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
}

// Before the first fill titulo_ is empty, and the heading follows the date picker.
wxString dlgCarteraVencidaGrid::TituloPdf() const { return titulo_.empty() ? titulo(desde) : titulo_; }
