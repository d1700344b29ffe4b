#include "dlgPeriodo.h"

#include <wx/grid.h>

#include "Ayuda.h"
#include "Forma.h"
#include "Imagenes.h"
#include "Periodo.h"
#include "RejillaPeriodos.h"

dlgPeriodo::dlgPeriodo(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Periodos", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdActualizar, " F2-Actualizar", " Actualizar", actualizar_xpm},
                                 separadorBarra(),
                                 {kIdAbrir, " Abrir", " Abrir", guardar_xpm},
                                 separadorBarra(),
                                 {kIdCerrar, " Cerrar", " Cerrar", guardar_xpm}}),
               0, wxEXPAND, 0);
    MarcoCampos marco(this, sizer, 4);
    ejercicio = marco.texto("     Ejercicio:", kIdEjercicio, 11, 10);
    ejercicio->ChangeValue(wxString::Format("%i", Fecha::Today().anio()));
    periodo = marco.texto("     Periodo:", kIdPeriodo, 6, 5);
    periodo->ChangeValue(wxString::Format("%i", Fecha::Today().mes()));
    grid = creaRejillaPeriodos(this);
    sizer->Add(grid, 1, wxEXPAND, 0);
    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    teclasDialogo(this);
    poneTeclas(this, {{WXK_F2, kIdActualizar}, {WXK_F1, kIdAyuda}});
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { LlenaGrid(); }, kIdActualizar);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { LlenaGrid(); }, kIdActualizar);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { MostrarAyuda(kAyudaPeriodos); }, kIdAyuda);
    Bind(wxEVT_TOOL, &dlgPeriodo::OnAbrir, this, kIdAbrir);
    Bind(wxEVT_TOOL, &dlgPeriodo::OnCerrar, this, kIdCerrar);
    LlenaGrid();
}

void dlgPeriodo::LlenaGrid() {
    llenaRejillaPeriodos(grid, sqlf("select * from speriodos(%i, %i);", static_cast<int>(enteroDe(ejercicio->GetValue())),
                                    static_cast<int>(enteroDe(periodo->GetValue()))));
}

bool dlgPeriodo::procesa(bool abrir) {
    for (int r : filasMarcadas(grid)) {
        Periodo p;
        p.sucursal = enteroCelda(grid, r, kColSucursal);
        // The row's own year and month: those listed for its branch, whatever was typed since.
        p.ejercicio = enteroCelda(grid, r, kColEjercicio);
        p.periodo = enteroCelda(grid, r, kColPeriodo);
        p.SetUsuario(gSerieUsuario);
        try {
            abrir ? p.Open() : p.Close();
        } catch (const ErrorZafre& e) {
            muestraFallo(this, e);
            return false;
        }
    }
    avisaRegistroExitoso(this);
    return true;
}

void dlgPeriodo::OnAbrir(wxCommandEvent&) {
    if (!preguntaSi(this, "Abrir periodos ?")) return;
    if (procesa(true)) Close(true);
}

void dlgPeriodo::OnCerrar(wxCommandEvent&) {
    if (!preguntaSi(this, "Cerrar periodos ?")) return;
    if (procesa(false)) LlenaGrid();
}
