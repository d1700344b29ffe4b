#include "dlgCorteCaja.h"

#include "Ayuda.h"
#include "SelectorReporte.h"

namespace {
DialogoBloques::Descripcion corte() {
    DialogoBloques::Descripcion d;
    d.concepto = true;
    d.seccion = kAyudaCorteCaja;
    d.archivo = "cortecaja";
    d.resumen = "rcortecajaresumen";
    d.tabulacion = "rcortecajatabulacion";
    d.detalle = "rcortecajadetalle";
    return d;
}
}  // namespace

dlgCorteCaja::dlgCorteCaja(wxWindow* parent) : DialogoBloques(parent, "Corte de Caja", corte()) { LlenaGrid(); }

wxString dlgCorteCaja::TituloPdf() const { return "CORTE DE CAJA AL " + FechaTitulo(desde); }
