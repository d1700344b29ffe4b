// The toolbar every dialog puts at its top: tools with their picture and, beside it, a caption
// that carries the tool's key (" F10-Guardar", " F2-Actualizar").
#pragma once

#include <wx/toolbar.h>

#include <initializer_list>

struct Herramienta {
    int id;                   // wxID_SEPARATOR for a separator
    wxString caption;
    wxString ayuda;           // short help
    const char* const* xpm;   // the picture
};

// Builds a horizontal toolbar named "toolbar" with the captions beside the pictures, realised.
// The tools send wxEVT_TOOL with their id to the dialog.
wxToolBar* CrearBarra(wxWindow* padre, std::initializer_list<Herramienta> herramientas);
