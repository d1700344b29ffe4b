#include "dlgEjercicio.h"

#include <wx/grid.h>

#include "Ayuda.h"
#include "CamposContables.h"
#include "Imagenes.h"
#include "RejillaPeriodos.h"

dlgEjercicio::dlgEjercicio(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Ejercicio", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, {{kIdActualizar, " F2-Actualizar", " Actualizar", actualizar_xpm},
                                 separadorBarra(),
                                 {kIdCerrar, " Cerrar", " Cerrar", guardar_xpm}}),
               0, wxEXPAND, 0);
    MarcoCampos marco(this, sizer, 4);
    cuenta = campoCuenta(marco, "Cuenta:", kIdCuenta, -1, kIdBuscar);
    ejercicio = marco.texto("     Ejercicio:", kIdEjercicio, 11, 10);
    ejercicio->ChangeValue(wxString::Format("%i", Fecha::Today().anio()));
    grid = creaRejillaPeriodos(this);
    sizer->Add(grid, 1, wxEXPAND, 0);
    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    teclasDialogo(this);
    poneTeclas(this, {{WXK_F2, kIdActualizar}, {WXK_F1, kIdAyuda}});
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { LlenaGrid(); }, kIdActualizar);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { LlenaGrid(); }, kIdActualizar);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { MostrarAyuda(kAyudaPeriodos); }, kIdAyuda);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Trazar(toLatin1(cuenta->GetValue())); }, kIdCuenta);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { buscaCuenta(this, cuenta); }, kIdBuscar);
    Bind(wxEVT_TOOL, &dlgEjercicio::OnCerrar, this, kIdCerrar);
    LlenaGrid();
}

void dlgEjercicio::LlenaGrid() {
    llenaRejillaPeriodos(grid, sqlf("select * from speriodocierreejercicio(%i);",
                                    static_cast<int>(enteroDe(ejercicio->GetValue()))));
}

void dlgEjercicio::OnCerrar(wxCommandEvent&) {
    if (!preguntaSi(this, "Cerrar ejercicio ?")) return;
    try {
        BloqueTransaccion bloque;
        // Every ticked row sends the same call: the server closes each branch once.
        const size_t marcadas = filasMarcadas(grid).size();
        for (size_t i = 0; i < marcadas; ++i) {
            Trazar("Cerrando ejercicio de sucursal");
            ejecutar(sqlf("select * from pcierraejercicio('%s', '%s', %i);", q(cuentaDeTexto(cuenta->GetValue())).c_str(),
                          q(gSerieUsuario).c_str(), static_cast<int>(enteroDe(ejercicio->GetValue()))));
            gResultado.clear();
        }
        bloque.commit();
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
        return;
    }
    avisaRegistroExitoso(this);
    Close(true);
}
