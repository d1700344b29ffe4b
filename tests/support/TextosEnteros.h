// What the screen cuts of a window, for the dialog tests: every label, field, selector, caption,
// frame title, tool bar and grid column (title and every cell) narrower than what it shows.
#pragma once

#include <cxxabi.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace prueba {

// What the screen cuts of a dialog: each control or grid column narrower than its content or
// caption, with the content, the width it needs and the width it has. The widths needed are the
// text's extent in the control's own font, plus the frame the toolkit draws around it.
class Anchos {
public:
    // Looks at every window shown under `ventana` (grids: every column shown, its title and cells).
    void revisa(const wxWindow* ventana) {
        for (const wxWindow* w : ventana->GetChildren()) {
            if (w->IsTopLevel() || !w->IsShown()) continue;
            if (revisaControl(w)) continue;
            revisa(w);
        }
    }
    // Whether the dialog fits the screen (1280x1024 under the tests' X server).
    void cabe(const wxWindow* dialogo) {
        const wxRect pantalla = wxDisplay(dialogo).GetGeometry();
        const wxSize tamano = dialogo->GetSize();
        if (tamano.x > pantalla.width || tamano.y > pantalla.height)
            cortes_.push_back("la ventana mide " + std::to_string(tamano.x) + "x" + std::to_string(tamano.y) +
                              ", más que la pantalla de " + std::to_string(pantalla.width) + "x" +
                              std::to_string(pantalla.height));
    }

    const std::vector<std::string>& cortes() const { return cortes_; }
    void olvida() { cortes_.clear(); }
    int controles = 0, columnas = 0, celdas = 0;

private:
    static std::string nombre(const wxWindow* w) {
        int estado = 0;
        char* n = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &estado);
        std::string clase = estado == 0 ? n : typeid(*w).name();
        std::free(n);
        return clase + " #" + std::to_string(w->GetId());
    }
    void corte(const std::string& que, const wxString& contenido, int necesita, int tiene) {
        cortes_.push_back(que + " \"" + contenido.utf8_string() + "\" necesita " + std::to_string(necesita) +
                          " px y mide " + std::to_string(tiene));
    }
    // The width of the widest line of a text in a window's font.
    static int ancho(const wxWindow* w, const wxString& texto, const wxFont& fuente = wxNullFont) {
        int mayor = 0;
        for (const wxString& linea : wxSplit(texto, '\n', '\0')) {
            int x = 0, y = 0;
            w->GetTextExtent(linea, &x, &y, nullptr, nullptr, fuente.IsOk() ? &fuente : nullptr);
            mayor = std::max(mayor, x);
        }
        return mayor;
    }
    // The frame a field or a selector draws around its text (the toolkit's measure of a text far
    // wider than any field's smallest width, less that text).
    // A right-aligned or centred field is measured as a left-aligned one: the toolkit counts the
    // room its alignment leaves as frame.
    static int marco(const wxControl* w) {
        if (w->HasFlag(wxTE_RIGHT | wxTE_CENTRE) && wxDynamicCast(w, wxTextCtrl)) {
            auto* igual = new wxTextCtrl(w->GetParent(), wxID_ANY);
            igual->Hide();
            igual->SetFont(w->GetFont());
            const int m = marco(igual);
            igual->Destroy();
            return m;
        }
        return w->GetSizeFromTextSize(2000).x - 2000;
    }
    // A selector: its entries and the text it shows, each whole beside the button.
    void revisaEntradas(const wxControl* w, const wxItemContainerImmutable* entradas, const wxString& valor) {
        std::vector<wxString> textos{valor};
        for (unsigned i = 0; entradas && i < entradas->GetCount(); ++i) textos.push_back(entradas->GetString(i));
        const wxString* largo = nullptr;
        int mayor = 0;
        for (const wxString& t : textos)
            if (ancho(w, t) > mayor) mayor = ancho(w, t), largo = &t;
        if (!largo) return;
        const int necesita = mayor + marco(w);
        if (necesita > w->GetSize().x) corte(nombre(w), *largo, necesita, w->GetSize().x);
    }
    // Whether `w` was looked at as a whole (its parts are not looked at one by one).
    bool revisaControl(const wxWindow* w) {
        if (auto* g = wxDynamicCast(w, wxGrid)) {
            revisaRejilla(g);
            return true;
        }
        if (auto* barra = wxDynamicCast(w, wxToolBar)) {
            revisaBarra(barra);
            return true;
        }
        if (auto* c = wxDynamicCast(w, wxComboCtrl)) {
            ++controles;
            revisaEntradas(c, dynamic_cast<const wxItemContainerImmutable*>(w), c->GetValue());
            return true;
        }
        if (auto* c = wxDynamicCast(w, wxChoice)) {
            ++controles;
            revisaEntradas(c, c, c->GetStringSelection());
            return true;
        }
        if (auto* t = wxDynamicCast(w, wxTextCtrl)) {
            ++controles;
            if (!t->IsMultiLine() && !t->GetValue().empty()) {
                const int necesita = ancho(w, t->GetValue()) + marco(t);
                if (necesita > w->GetSize().x) corte(nombre(w), t->GetValue(), necesita, w->GetSize().x);
            }
            return true;
        }
        if (auto* e = wxDynamicCast(w, wxStaticText)) {
            ++controles;
            const int necesita = ancho(w, e->GetLabelText());
            if (necesita > w->GetSize().x) corte("la etiqueta", e->GetLabelText(), necesita, w->GetSize().x);
            return true;
        }
        if (wxDynamicCast(w, wxCheckBox) || wxDynamicCast(w, wxRadioButton) || wxDynamicCast(w, wxButton)) {
            ++controles;
            auto* b = const_cast<wxControl*>(static_cast<const wxControl*>(w));
            b->InvalidateBestSize();
            const int necesita = std::max(b->GetBestSize().x, ancho(w, b->GetLabelText()));
            if (necesita > w->GetSize().x) corte(nombre(w), b->GetLabelText(), necesita, w->GetSize().x);
            return true;
        }
        if (auto* caja = wxDynamicCast(w, wxStaticBox)) {
            ++controles;
            const int necesita = caja->GetLabelText().empty() ? 0 : ancho(w, caja->GetLabelText()) + 8;
            if (necesita > w->GetSize().x) corte("el marco", caja->GetLabelText(), necesita, w->GetSize().x);
            return false;   // its fields are looked at too
        }
        return false;
    }
    // A tool bar as wide as its tools: a narrower one hides the last behind its overflow arrow.
    void revisaBarra(const wxToolBar* b) {
        ++controles;
        auto* barra = const_cast<wxToolBar*>(b);
        barra->InvalidateBestSize();
        const int necesita = barra->GetBestSize().x;
        if (necesita > barra->GetSize().x) {
            const wxToolBarToolBase* ultima = barra->GetToolsCount() ? barra->GetToolByPos(
                                                  static_cast<int>(barra->GetToolsCount()) - 1) : nullptr;
            corte("la barra de herramientas", ultima ? ultima->GetLabel() : wxString(), necesita, barra->GetSize().x);
        }
    }
    // Every column shown: its title in the label font and each cell's text in the cell's font,
    // with the few pixels the grid leaves on each side; and, when the columns fit on the screen
    // (nine tenths of it, the rest for the window around the grid), the grid wide enough to show
    // them all (else its window cuts the last ones).
    void revisaRejilla(const wxGrid* g) {
        auto* grid = const_cast<wxGrid*>(g);
        // Up to the last column shown, its text only: the grid stretches that one to its edge.
        int total = grid->GetRowLabelSize(), ultimaTiene = 0, ultimaNecesita = 0;
        for (int c = 0; c < grid->GetNumberCols(); ++c) {
            const int tiene = grid->GetColSize(c);
            if (tiene <= 0) continue;   // a hidden column
            ++columnas;
            const wxString titulo = grid->GetColLabelValue(c);
            int necesita = ancho(grid, titulo, grid->GetLabelFont()) + 4;
            if (necesita > tiene) corte("el título de la columna " + std::to_string(c), titulo, necesita, tiene);
            int mayor = 0;
            wxString largo;
            for (int r = 0; r < grid->GetNumberRows(); ++r) {
                const wxString texto = grid->GetCellValue(r, c);
                if (texto.empty()) continue;
                ++celdas;
                const int a = ancho(grid, texto, grid->GetCellFont(r, c)) + 4;
                if (a > mayor) mayor = a, largo = texto;
            }
            if (mayor > tiene) corte("la columna " + std::to_string(c) + " \"" + titulo.utf8_string() + "\"", largo, mayor, tiene);
            total += tiene;
            ultimaTiene = tiene;
            ultimaNecesita = std::max(necesita, mayor);
        }
        total -= ultimaTiene - std::min(ultimaTiene, ultimaNecesita);
        const int pantalla = wxDisplay(grid).GetClientArea().width;
        const int visible = grid->GetGridWindow()->GetClientSize().x + grid->GetRowLabelSize();
        if (total <= pantalla * 9 / 10 && total > visible)
            corte("la rejilla", grid->GetNumberCols() ? grid->GetColLabelValue(grid->GetNumberCols() - 1) : wxString(),
                  total, visible);
    }

    std::vector<std::string> cortes_;
};

inline std::string juntos(const std::vector<std::string>& lineas) {
    std::ostringstream s;
    for (const std::string& l : lineas) s << "\n  " << l;
    return s.str();
}

}  // namespace prueba
