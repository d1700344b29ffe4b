/*
 * Shows a client's contracts with today's balances and opens the movements of the one
 * double-clicked. LlenaGrid reads them through the shared gResultado and turns them into grid
 * rows; OnDobleClic takes the contract number and the product back from the cells of the row, so
 * the column order of the query, the formats and the grid must agree.
 */
#include "dlgConsultaH.h"

#include "Anchos.h"

#include <wx/sizer.h>

#include "Forma.h"
#include "Registro.h"
#include "ReglasCaja.h"
#include "Sesion.h"
#include "Valores.h"
#include "dlgConsultaHD.h"

// Takes the rows by value and returns them unchanged unless there are none; `columnas` must then
// match the grid's column count, 4 here and 11 for the loans.
ReportRowArray filasOVacia(ReportRowArray filas, size_t columnas) {
    if (filas.empty()) filas.push_back(ReportRow(columnas));
    return filas;
}

dlgConsultaH::dlgConsultaH(wxWindow* parent, long cliente)
    : wxDialog(parent, wxID_ANY, "Consulta de Haberes", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      cliente_(cliente) {
    teclasDialogo(this, false);   // Escape closes, as the close box does
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    rejilla = new RejillaReporte(this, kIdRejilla, wxDefaultSize,
                                 {{"ID", 0}, {"TP", 50}, {L"Descripción", 300},
                                  {"Saldo", 120, Formato::Dinero, true, wxColour(255, 255, 255), wxColour(0, 0, 255)}});
    // wxGrid holds columns to a minimum width; lowering it to 0 lets the ID column stay at width 0
    // while its cells can still be read.
    rejilla->SetColMinimalAcceptableWidth(0);
    sizer->Add(rejilla, 1, wxEXPAND);
    LlenaGrid();
    SetSizerAndFit(sizer);
    ajustaAlMostrar(this);
    Centre();
    rejilla->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgConsultaH::OnDobleClic, this);
}

void dlgConsultaH::LlenaGrid() {
    Trazar("Llena Grid");
    leerSinError(sqlf("select * from sconsultasaldo(%li,'%s');", cliente_, hoyConsulta().c_str()));
    // A failed read gives an empty array, so it shows the same single blank row as a client with
    // no contracts.
    rejilla->Mostrar(filasOVacia(gResultado.fallo() ? ReportRowArray()
                                                    : FilasDeResultado(gResultado, {Formato::Texto, Formato::Texto,
                                                                                    Formato::Texto, Formato::Dinero}),
                                 4));
    gResultado.clear();
}

void dlgConsultaH::OnDobleClic(wxGridEvent& event) {
    const int fila = event.GetRow();
    const std::string producto = toLatin1(rejilla->GetCellValue(fila, 1));
    Trazar("tipo de movimiento " + producto);
    Trazar("clienteid ", cliente_);
    // The contract number comes from the zero-width column 0, which the teller does not see.
    const long contrato = caja::leeCuenta(toLatin1(rejilla->GetCellValue(fila, 0)));
    dlgConsultaHD d(this, cliente_, producto, contrato);
    d.ShowModal();
}
