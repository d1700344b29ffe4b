/*
 * Sets up DialogoBloques for the cash count, fills it as its last construction step, and dates the
 * PDF title from `desde`.
 */
#include "dlgCorteCaja.h"

#include "Ayuda.h"
#include "SelectorReporte.h"

dlgCorteCaja::dlgCorteCaja(wxWindow* parent)
    : DialogoBloques(parent, "Corte de Caja",
                     {false, true, kAyudaCorteCaja, "cortecaja", "rcortecajaresumen", "rcortecajatabulacion",
                      "rcortecajadetalle"}) {
    LlenaGrid();
}

wxString dlgCorteCaja::TituloPdf() const { return "CORTE DE CAJA AL " + FechaTitulo(desde); }
