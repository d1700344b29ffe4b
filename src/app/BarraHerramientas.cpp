/*
 * Turns a list of tool descriptions into a finished toolbar, keeping the order given.
 */
#include "BarraHerramientas.h"

#include <wx/bitmap.h>

wxToolBar* CrearBarra(wxWindow* padre, std::initializer_list<Herramienta> herramientas) {
    auto* barra = new wxToolBar(padre, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTB_HORIZONTAL | wxTB_FLAT | wxTB_HORZ_TEXT, "toolbar");
    for (const Herramienta& h : herramientas) {
        if (h.id == wxID_SEPARATOR) {
            barra->AddSeparator();
            continue;
        }
        barra->AddTool(h.id, h.caption, wxBitmap(h.xpm), h.ayuda);
    }
    // Realize comes last, since wxWidgets lays out the tools added before it.
    barra->Realize();
    return barra;
}
