#include "dlgConexionesActivasGrid.h"

#include <wx/accel.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "Ayuda.h"
#include "BarraHerramientas.h"
#include "Imagenes.h"
#include "RejillaReporte.h"
#include "Registro.h"
#include "Valores.h"

dlgConexionesActivasGrid::dlgConexionesActivasGrid(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Conexiones activas", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    wxToolBar* barra = CrearBarra(this, {{kIdActualizar, "Actualizar", "Actualizar", actualizar_xpm},
                                         {wxID_SEPARATOR, "", "", nullptr}});
    barra->SetMinSize(wxSize(600, 50));
    sizer->Add(barra, 0, wxEXPAND, 0);
    grid = new RejillaReporte(this, wxID_ANY, wxSize(600, 400), {{"Usuario", 200}, {"Direccion IP", 290}}, true);
    sizer->Add(grid, 1, wxEXPAND, 0);

    Bind(wxEVT_TOOL, &dlgConexionesActivasGrid::OnActualizar, this, kIdActualizar);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { MostrarAyuda(kAyudaConexionesActivas); }, kIdAyuda);
    TrazarEnter(this);
    wxAcceleratorEntry teclas[] = {wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F1, kIdAyuda)};
    SetAcceleratorTable(wxAcceleratorTable(1, teclas));

    FillGrid();
    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
}

dlgConexionesActivasGrid::~dlgConexionesActivasGrid() = default;

void dlgConexionesActivasGrid::OnActualizar(wxCommandEvent&) {
    FillGrid();
    Trazar("Actualizando conexiones activas");
}

void dlgConexionesActivasGrid::FillGrid() {
    Trazar("Llena Grid");
    ReportRowArray filas;
    try {
        leerSinError(sqlf("select usename, client_addr from sconexionesactivas('%s');", q(gBD).c_str()));
        filas = FilasDeResultado(gResultado, {Formato::Texto, Formato::Texto});
        gResultado.clear();
    } catch (const ErrorZafre&) {
        filas.clear();   // no connection: nobody to show
    }
    grid->Mostrar(std::move(filas));
}
