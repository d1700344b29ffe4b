/*
 * Shows a group loan's payments with a total that the server's rows lack. The query gives eight
 * columns and the grid shows nine: a completion step passed to llena inserts the total before the
 * balance. totalAbono does the sum for both that step and conTotalAbono, and takes a function that
 * returns the text of a column, so it works on a raw result as well as on a row of cells.
 */
#include "dlgConsultaPRDGrupal.h"

#include "Forma.h"
#include "Registro.h"
#include "Sesion.h"
#include "Valores.h"

namespace {
// A payment's total: the texts 3 to 6 of its row (capital, interest, default interest and IVA),
// each to the cent.
template <class Texto>
std::string totalAbono(const Texto& texto) {
    // Columns 0 to 2 are the date, series and folio. With 100.00, 20.50, 0.00 and 3.28 in columns
    // 3 to 6, the total is 123.78.
    double total = 0;
    for (int c = 3; c <= 6; ++c) total += parseMoney(texto(c));
    return formatMoney(total);
}
}  // namespace

ReportRow conTotalAbono(const ReportRow& fila) {
    // Cells 0 to 6 are copied, the total becomes cell 7 and the old cell 7, the balance, becomes
    // cell 8. The row given must have at least eight cells.
    ReportRow r(fila.begin(), fila.begin() + 7);
    r.emplace_back(totalAbono([&](int c) { return toLatin1(fila[static_cast<size_t>(c)].wx()); }));
    r.push_back(fila[7]);
    return r;
}

dlgConsultaPRDGrupal::dlgConsultaPRDGrupal(wxWindow* parent, long prestamo)
    : DetalleMovimientos(parent, "Analitico de Abonos de Prestamo Grupales", wxSize(950, 300),
                         {{"Fecha", 100}, {"Serie", 50}, {"Folio", 70}, columnaDinero("Capital"), columnaDinero("Interes"),
                          columnaDinero("Moratorio"), columnaDinero("IVA"), columnaDinero("Total"), columnaDinero("Saldo")},
                         false,
                         {"detalleprestamos", "ANALITICO DE MOVIMIENTOS DE PRESTAMOS GRUPALES",
                          {"FECHA", "SERIE", "FOLIO", "CAPITAL", "INTERES", "MORATORIO", "IVA", "TOTAL", "SALDO"},
                          {20, 20, 20, 20, 20, 20, 20, 20, 20}, {Alineacion::Izquierda, Alineacion::Izquierda,
                                                                 Alineacion::Izquierda, Alineacion::Derecha,
                                                                 Alineacion::Derecha, Alineacion::Derecha,
                                                                 Alineacion::Derecha, Alineacion::Derecha,
                                                                 Alineacion::Derecha}, false}) {
    // This layout has conBloque false, so leeBloque is not set and the PDF goes out without a
    // header block.
    llena(sqlf("select * from sconsultasaldoprestamosdgrupales(%li);", prestamo),
          {Formato::Fecha, Formato::Texto, Formato::Texto, Formato::Dinero, Formato::Dinero, Formato::Dinero,
           Formato::Dinero, Formato::Dinero},
          // Each total from the amounts as the server gave them, not read back from the texts shown.
          [](ReportRowArray& filas, const Resultado& r) {
              // Row i of the grid is matched with row i of the result, so the rows must still be
              // in the order read. Inserting at position 7 moves the balance to 8, under its own
              // column and export title.
              for (size_t i = 0; i < filas.size(); ++i)
                  filas[i].emplace(filas[i].begin() + 7,
                                   totalAbono([&](int c) { return r.value(static_cast<int>(i), c); }));
              });
}
