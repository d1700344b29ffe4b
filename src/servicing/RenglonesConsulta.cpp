/*
 * Turns the texts of one result row into display rows by fixed column numbers, without keeping any
 * state between calls. The instalment and control rows reach their columns through columna, and
 * the instalment amounts also pass through importe and formatMoney. The two block builders pair a
 * label list with a value list by index, so a label and its value must hold the same position in
 * both.
 */
#include "RenglonesConsulta.h"

#include "Valores.h"

namespace {
// A row shorter than expected gives empty texts for the missing columns instead of reading past
// the end.
std::string columna(const TextosFila& c, size_t i) { return i < c.size() ? c[i] : std::string(); }
double importe(const TextosFila& c, size_t i) { return parseMoney(columna(c, i)); }
}  // namespace

std::string fechaConsulta(const std::string& texto) { return blankZeroDate(Fecha::Parse(texto).texto()); }

std::string dineroConsulta(const std::string& texto) { return reformatMoney(texto); }

// Column 9 (IVA) is placed before column 8 (default interest), unlike the server's order. The
// total adds the four paid amounts: 100, 20, 5 and 3.20 in columns 6 to 9 give "128.20".
ReportRow RenglonPagado(const TextosFila& c, bool ultima) {
    return {fechaConsulta(columna(c, 1)),
            ultima ? std::string() : fechaConsulta(columna(c, 11)),
            columna(c, 13),
            formatMoney(importe(c, 6)),
            formatMoney(importe(c, 7)),
            formatMoney(importe(c, 9)),
            formatMoney(importe(c, 8)),
            "0.00",
            formatMoney(importe(c, 6) + importe(c, 7) + importe(c, 8) + importe(c, 9)),
            "0.00"};
}

// Each amount is the scheduled column less the paid one four places further on: 500 in column 2
// and 200 in column 6 leave "300.00". Nothing limits the result at zero, so an overpaid part shows
// as negative.
ReportRow RenglonPendiente(const TextosFila& c) {
    return {fechaConsulta(columna(c, 1)),
            "",
            columna(c, 13),
            formatMoney(importe(c, 2) - importe(c, 6)),
            formatMoney(importe(c, 3) - importe(c, 7)),
            formatMoney(importe(c, 5) - importe(c, 9)),
            formatMoney(importe(c, 4) - importe(c, 8)),
            "0.00",
            "0.00",
            "0.00"};
}

const std::vector<const char*>& EtiquetasIndividual() {
    static const std::vector<const char*> e = {
        "NOMBRE:",        "SEMANAS:",         "NO PRESTAMO:", "TASA:",           "FECHA INICIO:", "TERMINO:", "TASA MORA:",
        "MONTO CREDITO:", "BASE DE AHORROS:", "CAPITAL:",     "INT. ORDINARIO:", "IVA:",          "TOTAL:",   "GRUPO:"};
    return e;
}

const std::vector<const char*>& EtiquetasGrupal() {
    static const std::vector<const char*> e = {
        "GRUPO:",         "SEMANAS:",         "INTEGRANTES:", "TASA:",           "FECHA INICIO:", "TERMINO:", "TASA MORA:",
        "MONTO CREDITO:", "BASE DE AHORROS:", "CAPITAL:",     "INT. ORDINARIO:", "IVA:",          "TOTAL:"};
    return e;
}

ReportRowArray BloquePdf(const std::vector<const char*>& etiquetas, const TextosFila& valores) {
    ReportRowArray bloque;
    bloque.push_back(ReportRow(5));
    for (size_t i = 0; i < 7; ++i) {
        // Seven lines hold up to fourteen pairs: line i joins entry i with entry i + 7. With the
        // 13 group labels the last line has no entry 13, so its right side stays empty. The left
        // labels are read unchecked, so the list needs at least seven.
        const size_t d = i + 7;
        if (d < etiquetas.size())
            bloque.push_back({etiquetas[i], columna(valores, i), "", etiquetas[d], columna(valores, d)});
        else
            bloque.push_back({etiquetas[i], columna(valores, i), "", "", ""});
    }
    bloque.push_back(ReportRow(5));
    return bloque;
}

// The width must be at least 4 + hueco, since cells are written by index without a check. With
// hueco 2 the right pair lands in cells 4 and 5, so ancho has to be 6 or more.
ReportRowArray BloqueCsv(const std::vector<const char*>& etiquetas, const TextosFila& valores, int ancho, int hueco) {
    ReportRowArray bloque;
    for (size_t i = 0; i < 7; ++i) {
        ReportRow linea(static_cast<size_t>(ancho));
        linea[0] = etiquetas[i];
        linea[1] = columna(valores, i);
        const size_t d = i + 7;
        if (d < etiquetas.size()) {
            linea[static_cast<size_t>(2 + hueco)] = etiquetas[d];
            linea[static_cast<size_t>(3 + hueco)] = columna(valores, d);
        }
        bloque.push_back(std::move(linea));
    }
    return bloque;
}

ReportRow RenglonControlPagos(const TextosFila& c, int fila) {
    // Cutting by bytes equals cutting by characters here because the texts are ISO-8859-1; a
    // shorter or empty name passes unchanged.
    ReportRow r = {columna(c, 0), columna(c, 1), columna(c, 2).substr(0, 10)};
    for (size_t i = 3; i < 6; ++i) r.push_back(fila < 2 ? std::string() : columna(c, i));
    for (size_t i = 6; i < 22; ++i) r.push_back(columna(c, i));
    return r;
}

ReportRow RenglonControlAhorro(const TextosFila& c) {
    ReportRow r;
    for (size_t i = 0; i < 23; ++i) r.push_back(columna(c, i));
    r.push_back("");
    return r;
}
