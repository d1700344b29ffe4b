/*
 * Reads a voucher, turns it into rows of text and writes them as a PDF that is then opened.
 * imprimePoliza takes the id from the grid, has Poliza fill the header and gMapMoviPoliza, and
 * builds the table from that shared map, so the voucher read last is the one printed. The two
 * variants differ in how the voucher is found, in the closing signature and in the table layout. A
 * refused voucher read or a failed PDF ends the printing with a message, while a failed read of
 * the author or of the last change only leaves blanks.
 */
#include "ImpresionPoliza.h"

#include <wx/filefn.h>
#include <wx/grid.h>

#include <algorithm>

#include "Archivos.h"
#include "Caches.h"
#include "Catalogo.h"
#include "Forma.h"
#include "Poliza.h"
#include "Reportes.h"
#include "TablasReporte.h"
#include "Registro.h"
#include "Usuario.h"

namespace {

const char* const kArchivo = "poliza.pdf";

TextoReporte textoTipo(const std::string& tipo) {
    // An empty type is read as a blank, so it falls to the default and prints nothing instead of
    // indexing an empty text.
    switch (tipo.empty() ? ' ' : tipo[0]) {
    case 'D': return "DIARIO";
    case 'I': return "INGRESO";
    case 'E': return "EGRESO";
    case 'O': return "ORDEN";
    default: return "";
    }
}

std::string fechaImpresa(const Fecha& fecha) { return blankZeroDate(fecha.texto()); }

// The name of the user whose series wrote the voucher. The users the program read when it started
// name it without a trip to the server; a series they do not hold (a user added since) is read.
std::string nombreDelAutor(const std::string& seriePoliza) {
    Usuario autor;
    autor.Clear();
    if (!seriePoliza.empty()) {
        autor.serie = seriePoliza;
        // The series is padded to three characters for the lookup, so "A" becomes "A" and two
        // blanks; a longer one is left whole.
        autor.serie.resize(std::max<size_t>(autor.serie.size(), 3), ' ');
    }
    // An empty or blank series names no one: the name left by Clear is returned without a search
    // or a query.
    if (autor.serie.find_first_not_of(' ') == std::string::npos) return autor.nombre;
    auto leido = gMapUsuarios.find(autor.serie);
    if (leido != gMapUsuarios.end()) return leido->second.nombre;
    try {
        // Only the author's record: the printout needs its name, not the modules it may use.
        seleccionarPor(autor, sqlf("SELECT * FROM susuario('%s');", q(autor.serie).c_str()),
                       [&autor](int f) { autor.FromRow(f); });
    } catch (const ErrorZafre&) {
        // An author the server cannot read prints an empty name.
    }
    return autor.nombre;
}

}  // namespace

void imprimePoliza(wxWindow* padre, wxGrid* grid, int fila, VariantePoliza variante) {
    const bool lista = variante == VariantePoliza::Lista;
    if (lista) Trazar("", fila);
    if (fila < 0 || fila >= grid->GetNumberRows()) {
        muestraError(padre, "Seleccione el registro a Editar");
        return;
    }
    const long clave = enteroDe(fromLatin1(toLatin1(grid->GetCellValue(fila, 0))));

    Poliza poliza;
    quitarArchivo(kArchivo);  // the earlier printout goes first
    try {
        if (lista) {
            poliza.id = static_cast<int>(clave);
            if (clave > 0) poliza.Select();
        } else {
            poliza.SelectByMovimiento(clave);
        }
    } catch (const ErrorZafre& e) {
        muestraFallo(padre, e);
        return;
    }
    // This check must come before the rows are built, because the loop below prints whatever
    // gMapMoviPoliza holds.
    if (poliza.isNew) {
        // Nothing found: the lines list still holds another voucher's; it is not printed.
        gMapMoviPoliza.clear();
        muestraError(padre, lista ? wxString::FromUTF8("No se encontró la póliza")
                                  : wxString::FromUTF8("No se encontró la póliza del movimiento"));
        return;
    }

    ReportRowArray encabezado;
    encabezado.push_back({"FECHA:", fechaImpresa(poliza.fecha)});
    if (!lista) Trazar("Tipo de poliza de banco --> -" + poliza.tipo.substr(0, 1) + "-");
    encabezado.push_back({"TIPO:", textoTipo(poliza.tipo)});
    encabezado.push_back({"SERIE:", poliza.serie});
    // Padded with zeros to six digits: 15 prints as "000015", and a number of seven digits is
    // printed whole.
    encabezado.push_back({"NO:", std::string(wxString::Format("%06li", static_cast<long>(poliza.numero)).utf8_string())});
    encabezado.push_back({"CONCEPTO:", poliza.concepto});
    encabezado.push_back({"", ""});

    ReportRowArray filas;
    double cargos = 0, abonos = 0;
    for (const auto& [k, linea] : gMapMoviPoliza) {
        auto cuenta = gMapCatalogo.find(linea.cuenta);
        // An account the cache does not hold still prints its line, with an empty name, so the
        // totals always match the lines shown.
        filas.push_back({linea.cuenta, cuenta == gMapCatalogo.end() ? std::string() : cuenta->second.nombre,
                         linea.referencia, linea.concepto, formatMoney(linea.cargo), formatMoney(linea.abono)});
        cargos += linea.cargo;
        abonos += linea.abono;
    }
    filas.push_back({"", "", "", "TOTALES ....", formatMoney(cargos), formatMoney(abonos)});
    Trazar("llega aqui");

    const std::string nombreAutor = nombreDelAutor(poliza.serie);

    if (lista) {
        filas.push_back({"", "", "", "", "", ""});
        // The closing row must fill the table's six columns. These three cells come first, and the
        // query adds three more for each row it returns: user, date and an empty cell.
        ReportRow firma{"ELABORO:", nombreAutor, "MODIFICO:"};
        try {
            ejecutar(sqlf("select * from fultimousuariomodifico(%li);", static_cast<long>(poliza.id)), "query ");
            for (int r = 0; r < gResultado.rows(); ++r) {
                // The 1900 date is only a starting value, since Fecha has no default constructor.
                // An empty text from the server becomes "00/00/0000", which fechaImpresa prints as
                // a blank.
                Fecha cambio(1900, 1, 1);
                cambio.FromText(gResultado.value(r, 1));
                firma.push_back(gResultado.value(r, 0));
                firma.push_back(fechaImpresa(cambio));
                firma.push_back("");
            }
            if (gResultado.rows() == 0) firma.insert(firma.end(), {"", "", ""});
        } catch (const ErrorZafre&) {
            // The voucher is printed even when its last change cannot be read; the cells stay
            // empty.
            firma.insert(firma.end(), {"", "", ""});
        }
        gResultado.clear();
        // Only the first change returned is kept: two rows would make 3 + 6 = 9 cells, and the
        // last three are cut off.
        firma.resize(6);
        filas.push_back(firma);
    }

    // Titles, alignments, widths and each row of filas go by position, so a new column has to be
    // added to all of them, including the totals and signature rows.
    const ReportTitles titulos{"Cuenta", "Nombre de Cuenta", "Referencia", "Concepto", "Debe", "Haber"};
    const ReportAligns alineaciones{Alineacion::Izquierda, Alineacion::Izquierda, Alineacion::Izquierda,
                                    Alineacion::Izquierda, Alineacion::Derecha, Alineacion::Derecha};
    try {
        pdfReporte reporte("POLIZA");
        reporte.AliasNbPages("{nb}");
        printRows(reporte, encabezado, {30, 50}, ReportAligns(2, Alineacion::Izquierda), 2);
        if (lista) {
            // Both variants' widths add up to 202; the other one takes 5 from the account name and
            // gives them to the reference.
            printTable6(reporte, titulos, filas, {25, 65, 20, 50, 21, 21}, alineaciones);
        } else {
            printTable(reporte, titulos, filas, {25, 60, 25, 50, 21, 21}, alineaciones, 6);
            printBottomLine(reporte, {fromLatin1(nombreAutor)});
        }
        reporte.SaveAsFile(kArchivo);
    } catch (const ErrorZafre& e) {
        muestraError(padre, fromLatin1(e.what()));
        return;
    }
    abreOAvisa(kArchivo);
}
