// The program's pictures: the tool pictures of the dialogs (XPM data) and the pictures drawn by
// code (the splash, the About picture and the window icon).
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

extern const char* const guardar_xpm[];
// The reprint of receipts.
extern const char* const imprimir_xpm[];
extern const char* const editar_xpm[];
extern const char* const sesion_xpm[];
extern const char* const actualizar_xpm[];
extern const char* const buscar_xpm[];
// Reports: the PDF and CSV exports; the button of the drop-down lists (normal, pressed, under the pointer).
extern const char* const pdf_xpm[];
extern const char* const csv_xpm[];
extern const char* const combo_xpm[];
extern const char* const combo_presionado_xpm[];
extern const char* const combo_encima_xpm[];

// The ZAFRE cover: name, description and version over a blue gradient, at any size
// (800 x 394 for the splash, 294 x 151 for the About box).
wxBitmap DibujarPortada(int ancho, int alto);

// The splash picture: "splash.png" of the working directory when it exists and loads,
// otherwise the cover drawn at 800 x 394.
wxBitmap ImagenSplash();

// The window icon: a white Z on the cover's blue.
wxIcon IconoZafre();
