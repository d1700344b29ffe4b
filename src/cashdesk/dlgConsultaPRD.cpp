/*
 * Gives DetalleMovimientos what a loan's movements need: eight columns, the export layout, the
 * query and a header block with the client and the loan key. The grid is filled during
 * construction, while the header data is read only when a PDF first asks for it.
 */
#include "dlgConsultaPRD.h"

#include "Cliente.h"
#include "Prestamo.h"
#include "Registro.h"
#include "Sesion.h"
#include "Valores.h"

dlgConsultaPRD::dlgConsultaPRD(wxWindow* parent, long prestamo)
    : DetalleMovimientos(parent, "Analitico de Prestamo", wxSize(750, 300),
                         {{"Fecha", 100}, {"Serie", 50}, {"Folio", 70}, columnaDinero("Capital"), columnaDinero("Interes"),
                          columnaDinero("Moratorio"), columnaDinero("IVA"), columnaDinero("Saldo")},
                         false,
                         {"detalleprestamos", "ANALITICO DE MOVIMIENTOS DE PRESTAMOS",
                          {"FECHA", "SERIE", "FOLIO", "CAPITAL", "INTERES", "MORATORIO", "IVA", "SALDO"},
                          {25, 25, 25, 25, 25, 25, 20, 25}, {Alineacion::Izquierda, Alineacion::Izquierda,
                                                             Alineacion::Izquierda, Alineacion::Derecha,
                                                             Alineacion::Derecha, Alineacion::Derecha,
                                                             Alineacion::Derecha, Alineacion::Derecha}, true}) {
    leeBloque = [this, prestamo] {
        Prestamo p;
        p.prestamoid = static_cast<int>(prestamo);
        Cliente c;
        c.Clear();
        // A loan number below 1 is not looked up, and the block is built with the client as
        // Clear() left it.
        if (prestamo >= 1) {
            try {
                p.Select();
                // The client's id is known only from the loan just read, so this order cannot
                // change. If the client is then not found, the loan key still appears in the
                // block.
                c.id = p.cliente;
                c.Select();
            } catch (const ErrorZafre&) {
                // A loan or client not found leaves its header texts empty.
                gResultado.clear();
            }
        }
        bloqueCliente(c, "PRESTAMO:", fromLatin1(p.clave));
    };
    // One format per grid column: the date, two texts and five amounts, the last being the
    // balance.
    llena(sqlf("select * from sconsultasaldoprestamosd(%li);", prestamo),
          {Formato::Fecha, Formato::Texto, Formato::Texto, Formato::Dinero, Formato::Dinero, Formato::Dinero,
           Formato::Dinero, Formato::Dinero});
}
