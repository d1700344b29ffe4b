#include "dlgConsultaPRDGrupal.h"

#include "Forma.h"
#include "Registro.h"
#include "Sesion.h"
#include "Valores.h"

ReportRow conTotalAbono(const ReportRow& fila) {
    ReportRow r(fila.begin(), fila.begin() + 7);
    double total = 0;
    for (int c = 3; c <= 6; ++c) total += parseMoney(toLatin1(fila[static_cast<size_t>(c)].wx()));
    r.emplace_back(formatMoney(total));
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
                          {20, 20, 20, 20, 20, 20, 20, 20, 20}, {0, 0, 0, 2, 2, 2, 2, 2, 2}, false}) {
    llena(sqlf("select * from sconsultasaldoprestamosdgrupales(%li);", prestamo),
          {Formato::Fecha, Formato::Texto, Formato::Texto, Formato::Dinero, Formato::Dinero, Formato::Dinero,
           Formato::Dinero, Formato::Dinero},
          conTotalAbono);
}
