/*
 * Lists what a client's loans owe today and opens the movements of the one double-clicked. It
 * works like the savings inquiry: LlenaGrid runs the query from consultaSaldosPrestamos and shows
 * its rows, or one blank row through filasOVacia, and OnDobleClic takes the loan number back from
 * the row's first cell.
 */
#include "dlgConsultaPR.h"

#include "Anchos.h"

#include <wx/sizer.h>

#include "Forma.h"
#include "Registro.h"
#include "ReglasCaja.h"
#include "SaldosPrestamos.h"
#include "Sesion.h"
#include "Valores.h"
#include "dlgConsultaH.h"
#include "dlgConsultaPRD.h"

dlgConsultaPR::dlgConsultaPR(wxWindow* parent, long cliente)
    : wxDialog(parent, wxID_ANY, "Consulta de Saldos de Prestamos", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      cliente_(cliente) {
    teclasDialogo(this, false);   // Escape closes, as the close box does
    const wxColour amarillo(255, 255, 0), rojo(255, 0, 0);
    auto dinero = [&](const char* titulo) {
        return ColumnaRejilla{titulo, 100, Formato::Dinero, true, amarillo, rojo};
    };
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    rejilla = new RejillaReporte(this, kIdRejilla, wxDefaultSize,
                                 {{"ID", 0}, {"Referencia", 100}, {"Entrega", 100},
                                  {"Vencimiento", 100, Formato::Fecha, true, wxNullColour, wxNullColour, true, Alineacion::Derecha},
                                  {"TP", 50}, {L"Descripción", 250}, dinero("Capital"), dinero("Interes"),
                                  dinero("Moratorio"), dinero("Iva"), dinero("Total")});
    // Needed for the ID column to keep its width of 0; its cells hold the loan number that a
    // double click reads.
    rejilla->SetColMinimalAcceptableWidth(0);
    sizer->Add(rejilla, 1, wxEXPAND);
    // Filled before SetSizerAndFit, so the window's first size takes the rows into account.
    LlenaGrid();
    SetSizerAndFit(sizer);
    ajustaAlMostrar(this);
    Centre();
    rejilla->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgConsultaPR::OnDobleClic, this);
}

void dlgConsultaPR::LlenaGrid() {
    Trazar("Llena Grid");
    leerSinError(consultaSaldosPrestamos(cliente_));
    // Eleven formats for the eleven grid columns, ID included: a column added to the grid needs
    // its format here and a higher count in the filasOVacia call.
    const std::vector<Formato> formatos = {Formato::Texto,  Formato::Texto,  Formato::Fecha,  Formato::Fecha,
                                           Formato::Texto,  Formato::Texto,  Formato::Dinero, Formato::Dinero,
                                           Formato::Dinero, Formato::Dinero, Formato::Dinero};
    rejilla->Mostrar(filasOVacia(gResultado.fallo() ? ReportRowArray() : FilasDeResultado(gResultado, formatos), 11));
    gResultado.clear();
}

void dlgConsultaPR::OnDobleClic(wxGridEvent& event) {
    const wxString texto = rejilla->GetCellValue(event.GetRow(), 0);
    // Set before the modal window opens and not reset afterwards, so it goes on holding the last
    // loan opened.
    prestamoAbierto = caja::leeCuenta(toLatin1(texto));
    Trazar("tipo de movimiento " + toLatin1(texto));
    Trazar("prestamoid ", prestamoAbierto);
    dlgConsultaPRD d(this, prestamoAbierto);
    d.ShowModal();
}
