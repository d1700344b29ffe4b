#include "dlgEdoResultadosEj.h"

#include <wx/checkbox.h>
#include <wx/odcombo.h>

#include "Ayuda.h"
#include "BloquesColumnas.h"
#include "CuentasEstado.h"
#include "SelectorReporte.h"

namespace {
constexpr int kBloques = 13;   // the twelve months and the year's close
}

dlgEdoResultadosEj::dlgEdoResultadosEj(wxWindow* parent) : DialogoReporte(parent, "Estado de Resultados x Ejercicio") {
    Descripcion d;
    d.ids(kIdActualizar, kIdPdf, kIdCsv, kIdAyuda);
    d.seccion = kAyudaResultadosEjercicio;
    d.apaisadoL2 = true;
    d.muestraRechazo = true;
    d.archivos("edoresultados_ej");
    d.trazaActualizar = "Actualizando Datos";
    d.selectores(6, {{Selector::Sucursal, "Sucursal:", kIdSucursal},
                     {Selector::Ejercicio, "  Ejercicio:", kIdEjercicio},
                     {Selector::Casilla, "  En Miles:", kIdMiles}});
    d.rejilla(wxSize(900, 500), columnasEjercicio());
    construye(d);
    grid->SetFocus();
}

ReportRowArray dlgEdoResultadosEj::Leer() {
    // The branch named byte for byte in ISO-8859-1, the first in id order.
    const int sucursalID = SucursalPorNombre(sucursal->GetValue());
    const Resultado& r = ejecutar(sqlf("select * from redoresultados_ej(%i,%i,%i);", sucursalID, ejercicioElegido(),
                                       casillas[kIdMiles]->GetValue() ? 1 : 0));
    ReportRowArray filas;
    filas.reserve(static_cast<size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i) filas.push_back({TextoReporte(r.value(i, 0)), importeBalance(r, i, 1)});
    // A result that is not a whole number of blocks loses its tail; one shorter than a block, none.
    return RepartirBloques(filas, kBloques);
}

wxString dlgEdoResultadosEj::TituloPdf() const {
    return wxString::Format("ESTADO DE RESULTADOS x EJERCICIO %i", ejercicioElegido());
}
