#include "dlgRAnaliticoMovs.h"

#include "Ayuda.h"
#include "SelectorReporte.h"

namespace {
DialogoBloques::Descripcion analitico() {
    DialogoBloques::Descripcion d;
    d.rango = true;
    d.seccion = kAyudaAnaliticoMovs;
    d.archivo = "analiticomovs";
    d.resumen = "ranaliticomovsresumen";
    d.tabulacion = "ranaliticomovstabulacion";
    d.detalle = "ranaliticomovsdetalle";
    return d;
}
}  // namespace

dlgRAnaliticoMovs::dlgRAnaliticoMovs(wxWindow* parent)
    : DialogoBloques(parent, "Analitico de movimientos", analitico()) {}

wxString dlgRAnaliticoMovs::TituloPdf() const {
    return "ANALITICO DE MOVIMIENTOS DEL  " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta) + " ";
}
