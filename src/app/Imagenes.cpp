/*
 * Draws the program's cover and window icon in memory and brings in the XPM data of the tool
 * pictures. The cover and the icon share the same blues and the same font helper. The splash is a
 * picture from disk when one loads, and falls back to the drawn cover, so a caller gets a picture
 * either way.
 */
#include "Imagenes.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "Sesion.h"

#include "imagenes/actualizar.xpm"
#include "imagenes/buscar.xpm"
#include "imagenes/combo.xpm"
#include "imagenes/combo_encima.xpm"
#include "imagenes/combo_presionado.xpm"
#include "imagenes/csv.xpm"
#include "imagenes/editar.xpm"
#include "imagenes/guardar.xpm"
#include "imagenes/imprimir.xpm"
#include "imagenes/pdf.xpm"
#include "imagenes/sesion.xpm"

namespace {

const wxColour kAzulOscuro(16, 42, 92);
const wxColour kAzulClaro(44, 112, 176);
const wxColour kDorado(232, 192, 48);

// A font of `alto` pixels of the Swiss family.
wxFont fuente(int alto, bool negrita) {
    // Width 0 lets the toolkit pick the character width that suits the height.
    wxFont f(wxFontInfo(wxSize(0, alto)).Family(wxFONTFAMILY_SWISS).Bold(negrita));
    return f;
}

}  // namespace

wxBitmap DibujarPortada(int ancho, int alto) {
    wxBitmap bmp(ancho, alto, 24);
    wxMemoryDC dc(bmp);
    dc.GradientFillLinear(wxRect(0, 0, ancho, alto), kAzulOscuro, kAzulClaro, wxEAST);

    // A gold band under the name and three rising bars: savings that grow.
    const double k = alto / 394.0;
    // Positions are laid out for a height of 394 and scaled by height alone, rounded to the
    // nearest pixel: at height 151, px(48) is 18.4, so 18.
    auto px = [k](double v) { return static_cast<int>(v * k + 0.5); };
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kDorado));
    dc.DrawRectangle(px(48), px(212), ancho - px(96), std::max(2, px(6)));
    dc.SetBrush(wxBrush(wxColour(88, 146, 204)));
    for (int i = 0; i < 3; ++i) {
        // At 800 x 394 the bars are 60, 105 and 150 high, start at x 570, 632 and 694, and all
        // stand on y 196.
        int h = px(60 + 45 * i);
        dc.DrawRectangle(ancho - px(230) + px(62) * i, px(196) - h, px(44), h);
    }

    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(fuente(px(110), true));
    dc.DrawText("ZAFRE", px(44), px(70));
    dc.SetFont(fuente(px(34), false));
    dc.DrawText(L"Sistema de Gestión Financiera", px(48), px(236));
    dc.SetTextForeground(kDorado);
    dc.SetFont(fuente(px(24), false));
    dc.DrawText(wxString::Format(L"Versión %s", gVersion), px(48), px(300));
    // The bitmap is released from the DC before it is handed out.
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

wxBitmap ImagenSplash() {
    if (wxFileName::FileExists("splash.png")) {
        wxImage img;
        if (img.LoadFile("splash.png", wxBITMAP_TYPE_PNG) && img.IsOk()) return wxBitmap(img);
    }
    return DibujarPortada(800, 394);
}

wxIcon IconoZafre() {
    wxBitmap bmp(32, 32, 24);
    {
        wxMemoryDC dc(bmp);
        dc.GradientFillLinear(wxRect(0, 0, 32, 32), kAzulOscuro, kAzulClaro, wxSOUTH);
        dc.SetTextForeground(*wxWHITE);
        dc.SetFont(fuente(28, true));
        wxSize t = dc.GetTextExtent("Z");
        dc.DrawText("Z", (32 - t.x) / 2, (32 - t.y) / 2);
        dc.SelectObject(wxNullBitmap);
    }
    wxIcon icono;
    icono.CopyFromBitmap(bmp);
    return icono;
}
