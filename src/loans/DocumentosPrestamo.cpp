/*
 * Produces the printable documents of a loan, either by filling PDF templates with data from
 * server functions or by drawing amortisation tables. The public functions that need the branch or
 * the members first read the loan again with leePrestamo. Old outputs are then removed before new
 * ones are written, so after a failure no earlier document can be taken for the new one. Query
 * results share the global gResultado, so each helper copies what it needs and clears it before
 * the next query runs.
 */
#include "DocumentosPrestamo.h"

#include <wx/filefn.h>

#include <vector>

#include "Archivos.h"
#include "Forma.h"
#include "Prestamo.h"
#include "ProgresoFormas.h"
#include "Sucursal.h"
#include "TablasReporte.h"

namespace {

// Deletes the files of a pattern (earlier outputs of the same application) or one file.
void borraArchivos(const wxString& patron) {
    for (const wxString& archivo : archivosQueCoinciden(patron)) wxRemoveFile(archivo);
}

// Throws when the old file cannot be removed, typically because a viewer holds it open, which
// stops the caller before it fills or draws anything.
void borraArchivo(const wxString& archivo) {
    if (!quitarArchivo(archivo))
        throw ErrorZafre("No se pudo reemplazar " + std::string(archivo.mb_str(wxConvISO8859_1)) +
                         ": ciérrelo si está abierto");
}

// The loan as the server holds it now (its branch, application number and group).
Prestamo leePrestamo(long id) {
    // The id has to be set before Select, which looks the loan up by it; isNew still being true
    // afterwards means that no row was found.
    Prestamo p;
    p.prestamoid = static_cast<int>(id);
    p.Select();
    if (p.isNew) throw ErrorZafre("El préstamo ya no existe; actualice la lista");
    return p;
}

// The member loans of a group application, by loan id.
std::vector<long> prestamosIntegrantes(const Prestamo& p) {
    // The order by loan id fixes the numbers in the file names and the order of the pages in the
    // joined PDF.
    ejecutar(sqlf("select * from sintegrantesprestamo(%li,%li) order by prestamoid;", static_cast<long>(p.grupo),
                  static_cast<long>(p.noSolicitud)));
    std::vector<long> ids;
    for (int i = 0; i < gResultado.rows(); ++i) ids.push_back(gResultado.intValue(i, 0));
    gResultado.clear();
    // An empty group is an error here, so the callers have at least one file to join.
    if (ids.empty()) throw ErrorZafre("La solicitud grupal no tiene préstamos de integrantes");
    return ids;
}

// Fills a template with the FDF a function returns into `salida`.
void llenaForma(const wxString& nombre, const std::string& sql, const wxString& salida) {
    ejecutar(sql);
    if (gResultado.rows() == 0) {
        gResultado.clear();
        throw ErrorZafre("El servidor no devolvió datos para el formato " + std::string(nombre.mb_str()));
    }
    // The text is copied out before the result is cleared; the template, the FDF file and the
    // server data are then combined into the output.
    const wxString fdf = fromLatin1(gResultado.value(0, 0));
    gResultado.clear();
    Trazar(std::string(fdf.mb_str(wxConvISO8859_1)));
    llenarFormulario(nombre + ".pdf", nombre + ".fdf", fdf, salida);
}

// For documents of a single file: the name is the template's plus "1.pdf", so "pagaregrupal" gives
// "pagaregrupal1.pdf" and each run replaces the last, whichever loan it was for.
wxString formaUnica(const wxString& nombre, const std::string& sql) {
    const wxString salida = nombre + "1.pdf";
    borraArchivo(salida);
    llenaForma(nombre, sql, salida);
    return salida;
}

// The registration line of a branch for a kind of table: matched by the branch's tax id without
// trailing blanks; one blank when the institution registered none for it.
wxString notaRegistro(int sucursal, bool grupal) {
    Sucursal s;
    s.id = sucursal;
    s.Select();
    // Without this trimming, a tax id padded with blanks would not equal the one in the
    // registration table.
    std::string rfc = s.rfc;
    while (!rfc.empty() && std::isspace(static_cast<unsigned char>(rfc.back()))) rfc.pop_back();
    ejecutar("select * from sregistroprestamo();");
    wxString nota = " ";
    for (int i = 0; i < gResultado.rows(); ++i)
        if (gResultado.value(i, 0) == rfc) {
            // Column 1 holds the line for individual tables and column 2 the one for group tables;
            // the first row that matches wins.
            nota = fromLatin1(gResultado.value(i, grupal ? 2 : 1));
            break;
        }
    gResultado.clear();
    return nota;
}

// Parses the server's amount and formats it again, so the amounts in a table look alike.
TextoReporte dinero(const std::string& texto) {
    double valor = 0;
    parseMoney(valor, texto);
    return TextoReporte(formatMoney(valor));
}

}  // namespace

wxString pagaresIndividuales(const PrestamoElegido& e) {
    const Prestamo p = leePrestamo(e.prestamoID);
    // Application 42 gives "pi00042-*.pdf". The pattern also catches files from an earlier run
    // with more members, which would otherwise stay behind.
    const wxString patron = wxString::Format("pi%05li-*.pdf", static_cast<long>(p.noSolicitud));
    borraArchivos(patron);
    borraArchivo("pagares.pdf");
    const std::vector<long> ids = e.grupal ? prestamosIntegrantes(p) : std::vector<long>{e.prestamoID};
    std::vector<wxString> notas;
    ProgresoFormas progreso(nullptr, L"Pagarés", L"Pagaré", ids.size());
    for (size_t k = 0; k < ids.size(); ++k) {
        progreso.Llenando(k);
        // Numbered from 0 in member order, so the first note of application 42 is
        // "pi00042-00.pdf".
        notas.push_back(wxString::Format("pi%05li-%02i.pdf", static_cast<long>(p.noSolicitud), static_cast<int>(k)));
        // The query takes the member's own loan id, but the branch and the application number in
        // the file name come from the loan selected in the list.
        llenaForma("pagareindividual",
                   sqlf("SELECT * FROM fpagareindividual(%li,%i,%i);", ids[k], p.sucursalid, 1), notas.back());
    }
    unirPdf(notas, "pagares.pdf");
    return "pagares.pdf";
}

wxString pagareGrupal(const PrestamoElegido& e) {
    const Prestamo p = leePrestamo(e.prestamoID);
    return formaUnica("pagaregrupal", sqlf("SELECT * FROM fpagaregrupal(%i,%i,%li);", p.sucursalid, e.grupoID,
                                           e.noSolicitud));
}

wxString contratoIndividual(const PrestamoElegido& e) {
    // Checked before anything is read or deleted, so a contract made earlier stays in place.
    if (e.grupal) throw ErrorZafre("El prestamo es grupal, no se puede generar formato, Verifique !!! ");
    const Prestamo p = leePrestamo(e.prestamoID);
    return formaUnica("contratoindividual",
                      sqlf("SELECT * FROM fcontratoindividual(%li,%i,%i);", e.prestamoID, p.sucursalid, 1));
}

wxString contratoGrupal(const PrestamoElegido& e) {
    const Prestamo p = leePrestamo(e.prestamoID);
    return formaUnica("contratogrupal", sqlf("SELECT * FROM fcontratogrupal(%i,%i,%i);", p.sucursalid, e.grupoID,
                                             static_cast<int>(e.noSolicitud)));
}

wxString solicitudGrupal(const PrestamoElegido& e) {
    return formaUnica("solicitudgrupal", sqlf("SELECT * FROM fsolicitudgrupal(%li);", e.noSolicitud));
}

// Runs the two queries one after the other, as both leave their rows in gResultado. Both output
// arrays are emptied first, so nothing from an earlier call is left in them if a query throws.
void renglonesTablaAmortizacion(const std::string& sqlGenerales, const std::string& sqlTabla, bool grupal,
                                ReportRowArray& generales, ReportRowArray& tabla) {
    generales.clear();
    tabla.clear();
    ejecutar(sqlGenerales);
    if (gResultado.rows() == 0) {
        gResultado.clear();
        throw ErrorZafre("El servidor no devolvió los datos generales del préstamo");
    }
    double tasa = 0;
    // Column 5 is an annual rate: 36 is shown below as 3.00% a month.
    parseMoney(tasa, gResultado.value(0, 5));
    // Reads the live gResultado, so it can be used only until the clear below.
    const auto& v = [](int c) { return gResultado.value(0, c); };
    generales = {{grupal ? "CLAVE GRUPO:" : "CLAVE:", TextoReporte(v(0))},
                 {"PRESTAMO:", TextoReporte(v(1))},
                 {"NOMBRE:", TextoReporte(v(2))},
                 {"PROMOTOR:", TextoReporte(v(3))},
                 {"MONTO:", dinero(v(4))},
                 {"TASA MENSUAL:", wxString::Format("%2.2f%%", tasa / 12)},
                 {"NUMERO DE PAGOS:", TextoReporte(v(6))},
                 {"TIPO DE PAGO:", wxString::Format("%i DIAS", atoi(v(7).c_str()))},
                 {"PLAZO:", wxString::Format("%i DIAS", atoi(v(8).c_str()))},
                 {"", ""}};
    gResultado.clear();
    ejecutar(sqlTabla);
    const int n = gResultado.rows();
    // The balance after each instalment: what the later ones still add up to.
    std::vector<double> saldo(n + 1, 0.0);
    // Runs backwards, adding each total to the sum of those after it. Totals of 100, 100 and 50
    // give saldo 250, 150, 50 and 0; the extra last element spares the final instalment a special
    // case.
    for (int i = n - 1; i >= 0; --i) {
        double total = 0;
        parseMoney(total, gResultado.value(i, 6));
        saldo[i] = saldo[i + 1] + total;
    }
    // Each row takes saldo[i + 1], the balance once its own instalment is paid, so the three rows
    // of that example show 150, 50 and 0. With no instalments both loops are skipped and the table
    // is just the closing empty row.
    for (int i = 0; i < n; ++i)
        tabla.push_back({TextoReporte(gResultado.value(i, 0)), TextoReporte(gResultado.value(i, 7)),
                         dinero(gResultado.value(i, 3)), dinero(gResultado.value(i, 4)), dinero(gResultado.value(i, 5)),
                         dinero(gResultado.value(i, 6)), TextoReporte(formatMoney(saldo[i + 1]))});
    gResultado.clear();
    tabla.push_back(ReportRow(7, TextoReporte("")));
}

// The order of the calls is the order on the page: general block, schedule, note. The titles,
// widths and alignments each have seven entries, matching the cells renglonesTablaAmortizacion
// puts in a row.
void dibujaTablaAmortizacion(const wxString& archivo, bool grupal, const ReportRowArray& generales,
                             const ReportRowArray& tabla, const wxString& nota) {
    pdfReporte reporte(grupal ? "TABLA DE AMORTIZACION GRUPAL" : "TABLA DE AMORTIZACION INDIVIDUAL");
    reporte.AliasNbPages("{nb}");
    reporte.rowCount = 0;
    printRows(reporte, generales, {30, 50}, ReportAligns(2, Alineacion::Izquierda), 2);
    const ReportTitles titulos = grupal ? ReportTitles{"NO", "FECHA", "CAPITAL", "INTERES", "IVA", "TOTAL", "SALDO"}
                                        : ReportTitles{"No.", "Fecha", "Capital", "Interes", "IVA", "Total", "Saldo"};
    printTable(reporte, titulos, tabla, {10, 60, 25, 25, 25, 25, 25}, {Alineacion::Centro, Alineacion::Derecha,
                                                                       Alineacion::Derecha, Alineacion::Derecha,
                                                                       Alineacion::Derecha, Alineacion::Derecha,
                                                                       Alineacion::Derecha}, 7);
    printBottomNote(reporte, {nota});
    reporte.SaveAsFile(archivo);
}

wxString tablasIndividuales(const PrestamoElegido& e) {
    const Prestamo p = leePrestamo(e.prestamoID);
    borraArchivos(wxString::Format("ta%05li-*.pdf", static_cast<long>(p.noSolicitud)));
    borraArchivo("tablas.pdf");
    const std::vector<long> ids = e.grupal ? prestamosIntegrantes(p) : std::vector<long>{e.prestamoID};
    // Read once before the loop, since the members share the branch and so the registration line.
    const wxString nota = notaRegistro(p.sucursalid, e.grupal);
    std::vector<wxString> tablas;
    for (size_t k = 0; k < ids.size(); ++k) {
        ReportRowArray generales, tabla;
        // The tables are drawn as individual ones even for a group loan, one per member; e.grupal
        // decides only which loans are covered and which registration line is printed.
        renglonesTablaAmortizacion(sqlf("select * from sgeneralesprestamo(%li);", ids[k]),
                                   sqlf("select * from samortizacion(%i,0);", static_cast<int>(ids[k])), false,
                                   generales, tabla);
        tablas.push_back(wxString::Format("ta%05li-%02i.pdf", static_cast<long>(p.noSolicitud), static_cast<int>(k)));
        dibujaTablaAmortizacion(tablas.back(), false, generales, tabla, nota);
    }
    unirPdf(tablas, "tablas.pdf");
    return "tablas.pdf";
}

wxString tablaGrupal(const PrestamoElegido& e) {
    const Prestamo p = leePrestamo(e.prestamoID);
    borraArchivo("tablagrupal.pdf");
    ReportRowArray generales, tabla;
    // The group queries go by application number and group, not by loan id; the loan read above
    // serves to find the branch.
    renglonesTablaAmortizacion(sqlf("select * from sgeneralesprestamog(%li);", e.noSolicitud),
                               sqlf("select * from samortizaciongrupal(%i,%i);", e.grupoID, static_cast<int>(e.noSolicitud)),
                               true, generales, tabla);
    dibujaTablaAmortizacion("tablagrupal.pdf", true, generales, tabla, notaRegistro(p.sucursalid, true));
    return "tablagrupal.pdf";
}
