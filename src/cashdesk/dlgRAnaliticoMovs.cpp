/*
 * Gives DialogoBloques the names of the three queries behind its blocks, the export name and the
 * help section, and builds the PDF title from the chosen dates.
 */
#include "dlgRAnaliticoMovs.h"

#include "Ayuda.h"
#include "SelectorReporte.h"

dlgRAnaliticoMovs::dlgRAnaliticoMovs(wxWindow* parent)
    : DialogoBloques(parent, "Analitico de movimientos",
                     {true, false, kAyudaAnaliticoMovs, "analiticomovs", "ranaliticomovsresumen",
                      "ranaliticomovstabulacion", "ranaliticomovsdetalle"}) {}

wxString dlgRAnaliticoMovs::TituloPdf() const {
    return "ANALITICO DE MOVIMIENTOS DEL  " + FechaTitulo(desde) + " AL " + FechaTitulo(hasta) + " ";
}
