/*
 * Builds the operation reports from one table of headings. The constructor walks kEncabezados,
 * leaves out what the relevant report lacks and passes the resulting columns to the base dialog,
 * keeping their number in columnas_. Leer runs the report function and turns the result into rows
 * of that many texts. GeneraLayout writes the rows the grid already holds, without a new query, so
 * the constructor, Leer and the layout file must agree on columnas_.
 */
#include "ReporteOperaciones.h"

#include <wx/textctrl.h>

#include "Archivos.h"
#include "SelectorReporte.h"
#include "Valores.h"

namespace {

// The headings of one column for the grid, the PDF and the CSV, kept apart because their wording
// differs: "Tipo operacion", "TIPO OP." and "TIPO OPERACION" are the same column. The place in the
// array matters too, since the constants below the table index it.
struct Encabezado {
    const char* rejilla;
    const char* pdf;
    const char* csv;
};

// The 41 columns of the unusual and worrying reports; the relevant report has the same but the
// detection date (14) and the related account and description (34 to 41).
const Encabezado kEncabezados[] = {
    {"Tipo", "TIPO", "TIPO"},
    {"Periodo", "PERIODO", "PERIODO"},
    {"Folio", "FOLIO", "FOLIO"},
    {"Organo supervisor", "ORGANO SUP.", "ORGANO SUPERVISOR"},
    {"Clave del sujeto obligado", "CLAVE SO.", "CLAVE DEL SUJETO OBLIGADO"},
    {"Localidad", "LOCALIDAD", "LOCALIDAD"},
    {"Sucursal", "SUCURSAL", "SUCURSAL"},
    {"Tipo operacion", "TIPO OP.", "TIPO OPERACION"},
    {"Instrumento monetario", "INSTRUMENTO MON.", "INSTRUMENTO MONETARIO"},
    {"Numero de cuenta", "NUM. CUENTA", "NUMERO DE CUENTA"},
    {"Monto", "MONTO", "MONTO"},
    {"Moneda", "MONEDA", "MONEDA"},
    {"Fecha", "FECHA", "FECHA"},
    {"Fecha deteccion operacion", "FECHA DETEC.", "FECHA DETEC."},
    {"Nacionalidad", "NACIONALIDAD", "NACIONALIDAD"},
    {"Tipo de persona", "TIPO PERS.", "TIPO DE PERSONA"},
    {"Razon Social", "RAZON SOC.", "RAZON SOCIAL"},
    {"Nombre", "NOMBRE", "NOMBRE"},
    {"Paterno", "PATERNO", "PATERNO"},
    {"Materno", "MATERNO", "MATERNO"},
    {"RFC", "RFC", "RFC"},
    {"CURP", "CURP", "CURP"},
    {"Fecha Nacimiento", "FECHA NAC.", "FECHA NACIMIENTO"},
    {"Domicilio", "DOMICILIO", "DOMICILIO"},
    {"Colonia", "COLONIA", "COLONIA"},
    {"Ciudad", "CIUDAD", "CIUDAD"},
    {"Telefono", "TELEFONO", "TELEFONO"},
    {"Actividad economica", "ACTIVIDAD ECO.", "ACTIVIDAD ECONOMICA"},
    {"Agente", "AGENTE", "AGENTE"},
    {"Agente Paterno", "AGENTE P.", "AGENTE PATERNO"},
    {"Agente Materno", "AGENTE M.", "AGENTE MATERNO"},
    {"Agente RFC", "AGENTE RFC", "AGENTE RFC"},
    {"Agente CURP", "AGENTE CURP", "AGENTE CURP"},
    {"Consecutivo de cuentas", "CONSECUTIVO CTAS.", "CONSECUTIVO CTA."},
    {"Numero de cuenta", "NUM. CUENTA.", "NUM. CUENTA"},
    {"Clave del sujeto obligado", "CLAVE SUJETO", "CLAVE SUJETO"},
    {"Titular", "TITULAR", "TITULAR"},
    {"Titular Paterno", "TITULAR P.", "TITULAR P."},
    {"Titular Materno", "TITULAR M.", "TITULAR M."},
    {"Descripcion Operacion", "DESCRIPCION OP.", "DESCRIPCION OP."},
    {"Razon", "RAZON", "RAZON"},
};

// These indexes count from zero, while the comment above the table counts from one: its column 14
// is index 13 here. Inserting a heading before them means moving them.
constexpr int kMonto = 10;        // the amount: right-aligned in the PDF
constexpr int kDeteccion = 13;    // the column the relevant report lacks
// With index 13 skipped, the 32nd column kept is index 32, "Agente CURP"; indexes 33 to 40 are
// dropped.
constexpr int kRelevantes = 32;   // its number of columns

}  // namespace

ReporteOperaciones::ReporteOperaciones(wxWindow* parent, const char* funcion, const wxString& titulo,
                                       const wxString& tituloPdf, bool relevantes)
    : ReportePrevencion(parent, titulo), funcion_(funcion), tituloPdf_(tituloPdf), columnas_(0) {
    Descripcion d = descripcion(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda, kIdSucursal, kIdDesde, kIdHasta);
    d.archivos(funcion);
    d.apaisado = true;
    // The 41 columns make bands of 13, 13, 13 and 2; the relevant report's 32 make 13, 13 and 6.
    d.columnasPorBanda = 13;
    d.extras = {{kIdLayout, " LAYOUT", "LAYOUT", imagenLayout()}};
    // This field is what makes importes non-empty, and Leer uses that to decide whether to send an
    // amount.
    if (relevantes) d.campos.push_back({Selector::Importe, "Mayor a (DLS):", kIdMonto, {}, 200, {}, wxID_ANY,
                                        wxString::FromUTF8(formatMoney(10000.0))});
    std::vector<Columna> columnas;
    for (int c = 0; c < static_cast<int>(std::size(kEncabezados)); ++c) {
        // The size test stops the relevant report once it has its 32 columns. After the skipped
        // date, grid positions lie one below the table index: index 14 lands at position 13.
        if (relevantes && (c == kDeteccion || columnas.size() == static_cast<size_t>(kRelevantes))) continue;
        const Encabezado& e = kEncabezados[c];
        Columna col{e.rejilla, 100, Formato::Texto, e.pdf, 20};
        col.tituloCsv = e.csv;
        if (c == kMonto) col.alineacion = Alineacion::Derecha;
        columnas.push_back(col);
    }
    // The count has to be taken before the vector is moved into the description on the next line.
    columnas_ = static_cast<int>(columnas.size());
    d.rejilla(wxSize(1180, 400), std::move(columnas));
    construye(d);
    Bind(wxEVT_TOOL, &ReporteOperaciones::GeneraLayout, this, kIdLayout);
}

ReportRowArray ReporteOperaciones::Leer() {
    // The amount travels with its own leading comma, because consulta places the text directly
    // after the second date.
    if (importes.empty())
        consulta(funcion_.c_str());
    else
        consulta(funcion_.c_str(), sqlf(",%f", parseMoney(toLatin1(importes[0]->GetValue()))));
    return FilasDeResultado(gResultado, std::vector<Formato>(static_cast<size_t>(columnas_), Formato::Texto));
}

wxString ReporteOperaciones::TituloPdf() const { return tituloPdf_ + FechaTitulo(desde) + " AL " + FechaTitulo(hasta); }

void ReporteOperaciones::GeneraLayout(wxCommandEvent&) {
    try {
        escribirLayout(wxString::FromUTF8(funcion_ + ".003"), grid->Filas(), columnas_);
    } catch (const ErrorZafre& e) {
        muestraError(this, fromLatin1(e.what()));
        // Leaving here keeps the notice below from announcing a file that was not written.
        return;
    }
    // Not opened: it goes to the regulator as it is. The officer is told where it is.
    avisaGuardado(wxString::FromUTF8(funcion_ + ".003"));
}
