#include "Anchos.h"

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Room around a cell's or a title's text: the grid draws it inside the cell less a few pixels.
constexpr int kMargenCelda = 10;

// A font's widths, measured once each and kept for the program's life: each character's advance
// and what each pair of characters adds to or takes from the two (kerning). A line's width is
// then their sum, within a pixel of what the toolkit measures (its rounding, and the rare
// character drawn otherwise than alone), without asking the toolkit for each text: a grid of
// thousands of cells costs what a few of them cost to measure.
class AnchosFuente {
public:
    explicit AnchosFuente(const wxFont& fuente) : fuente_(fuente) {
        avances_.fill(std::numeric_limits<double>::quiet_NaN());
    }

    // A width no line of the text exceeds: the sum of its characters and pairs, plus the room
    // that sum may miss. False (nothing estimated) when the text holds a character the sum does
    // not model (beyond ISO-8859-1, or a control other than the line end): that text is measured.
    bool cota(const wxWindow* ventana, const wxString& texto, double& ancho) {
        auto letra = texto.begin();
        return cotaDe(ventana, ancho, [&](unsigned& c) {
            if (letra == texto.end()) return false;
            c = (*letra++).GetValue();
            return true;
        });
    }
    // The same from a cell's bytes.
    bool cota(const wxWindow* ventana, std::string_view bytes, bool latin1, double& ancho) {
        size_t i = 0;
        return cotaDe(ventana, ancho, [&](unsigned& c) {
            if (i >= bytes.size()) return false;
            c = static_cast<unsigned char>(bytes[i++]);
            if (latin1 || c < 0x80) return true;
            // Two bytes hold every character up to U+00FF; a longer one is not modelled.
            if ((c & 0xE0) != 0xC0 || i >= bytes.size() || (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) {
                c = 0x100;
                return true;
            }
            c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(bytes[i++]) & 0x3F);
            return true;
        });
    }

    // The width of the widest line of a text as the toolkit measures it. The texts measured are
    // kept (a few thousand at most): a grid filled again measures none of them again.
    int medida(const wxWindow* ventana, const wxString& texto) {
        auto hay = medidas_.find(texto);
        if (hay != medidas_.end()) return hay->second;
        if (medidas_.size() >= kMedidasGuardadas) medidas_.clear();
        int ancho = 0;
        for (const wxString& linea : wxSplit(texto, '\n', '\0')) ancho = std::max(ancho, mide(ventana, linea));
        medidas_.emplace(texto, ancho);
        return ancho;
    }

private:
    static constexpr size_t kMedidasGuardadas = 4096;

    template <class Siguiente>
    bool cotaDe(const wxWindow* ventana, double& ancho, Siguiente&& siguiente) {
        double linea = 0, mayor = 0;
        unsigned antes = 0;   // the line's previous character; 0 at its start
        unsigned c = 0;
        while (siguiente(c)) {
            if (c == '\n') {
                mayor = std::max(mayor, linea);
                linea = 0;
                antes = 0;
                continue;
            }
            if (c > 0xFF || c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
            linea += avance(ventana, c) + kHolguraLetra;
            if (antes) linea += par(ventana, antes, c);
            antes = c;
        }
        ancho = std::max(mayor, linea) + kHolgura;
        return true;
    }

    // What the sum may fall short of the toolkit's measure: within one pixel over random lines
    // of forty characters in the desktop's fonts; twice that, and a little more per character.
    // A pair measured whole is rounded to the pixel: where one of its characters advances by a
    // fraction of a pixel, the pair counts half a pixel more, so that such errors never add up
    // to less than the line.
    static constexpr double kHolgura = 2, kHolguraLetra = 0.05, kHolguraFraccion = 0.5;

    int mide(const wxWindow* ventana, const wxString& texto) const {
        int x = 0, y = 0;
        ventana->GetTextExtent(texto, &x, &y, nullptr, nullptr, &fuente_);
        return x;
    }
    double avance(const wxWindow* ventana, unsigned c) {
        // Thirty-two of it in a row: the advance to a thirty-second of a pixel.
        if (std::isnan(avances_[c])) avances_[c] = mide(ventana, wxString(wxUniChar(c), 32)) / 32.0;
        return avances_[c];
    }
    double par(const wxWindow* ventana, unsigned a, unsigned b) {
        if (pares_.empty()) pares_.assign(256 * 256, std::numeric_limits<float>::quiet_NaN());
        float& k = pares_[a * 256 + b];
        if (std::isnan(k)) {
            wxString dos(wxUniChar(a), 1);
            dos += wxUniChar(b);
            const double avances = avance(ventana, a) + avance(ventana, b);
            k = static_cast<float>(mide(ventana, dos) - avances);
            if (avances != std::floor(avances)) k += static_cast<float>(kHolguraFraccion);
        }
        return k;
    }

    wxFont fuente_;
    std::unordered_map<wxString, int> medidas_;
    std::array<double, 256> avances_;
    std::vector<float> pares_;   // 256 x 256, measured as they come
};

// The widths of each font the grids have used, by its description.
AnchosFuente& anchosDe(const wxFont& fuente) {
    static std::map<wxString, std::unique_ptr<AnchosFuente>> fuentes;
    std::unique_ptr<AnchosFuente>& f = fuentes[fuente.GetNativeFontInfoDesc()];
    if (!f) f = std::make_unique<AnchosFuente>(fuente);
    return *f;
}

// Texts of a column measured whole at most, those whose bound is largest: past them, each other
// text counts as its bound (a column then a pixel or two wider than its texts, never narrower).
constexpr size_t kMedidasPorColumna = 8;

// The width of the widest line of a text in a window's font.
int anchoLineas(const wxWindow* ventana, const wxString& texto) {
    int ancho = 0;
    for (const wxString& linea : wxSplit(texto, '\n', '\0')) ancho = std::max(ancho, ventana->GetTextExtent(linea).x);
    return ancho;
}

// The width of the widest entry of a selector and of the text it shows.
int anchoEntradas(const wxWindow* ventana, const wxItemContainerImmutable* entradas, const wxString& valor) {
    int ancho = ventana->GetTextExtent(valor).x;
    for (unsigned i = 0; i < entradas->GetCount(); ++i) ancho = std::max(ancho, ventana->GetTextExtent(entradas->GetString(i)).x);
    return ancho;
}

// A field's or a selector's width for a text of `texto` pixels: the text plus the frame the toolkit
// draws around it (measured on a text wider than any smallest width the toolkit gives a field).
// A field aligned otherwise than left is measured as a left-aligned one: the toolkit counts the
// room its alignment leaves as part of the frame.
int conMarco(const wxControl* control, int texto) {
    if (auto* campo = wxDynamicCast(control, wxTextCtrl); campo && campo->HasFlag(wxTE_RIGHT | wxTE_CENTRE)) {
        auto* igual = new wxTextCtrl(campo->GetParent(), wxID_ANY);
        igual->Hide();
        igual->SetFont(campo->GetFont());
        const int ancho = conMarco(igual, texto);
        igual->Destroy();
        return ancho;
    }
    return texto + control->GetSizeFromTextSize(2000).x - 2000;
}

// The width a control needs to show its whole content; 0 for a window the kit does not size
// (one whose children are sized one by one instead).
int anchoNecesario(wxWindow* w) {
    if (auto* fecha = wxDynamicCast(w, wxDatePickerCtrl)) {
        fecha->InvalidateBestSize();
        return fecha->GetBestSize().x;
    }
    if (auto* combo = wxDynamicCast(w, wxComboCtrl)) {
        const auto* entradas = dynamic_cast<const wxItemContainerImmutable*>(w);
        const int texto = entradas ? anchoEntradas(w, entradas, combo->GetValue()) : w->GetTextExtent(combo->GetValue()).x;
        return conMarco(combo, texto);
    }
    if (auto* choice = wxDynamicCast(w, wxChoice)) return conMarco(choice, anchoEntradas(w, choice, choice->GetStringSelection()));
    if (auto* texto = wxDynamicCast(w, wxTextCtrl)) {
        if (texto->IsMultiLine() || texto->GetValue().empty()) return 0;
        return conMarco(texto, w->GetTextExtent(texto->GetValue()).x);
    }
    if (auto* etiqueta = wxDynamicCast(w, wxStaticText)) return anchoLineas(w, etiqueta->GetLabelText());
    if (wxDynamicCast(w, wxCheckBox) || wxDynamicCast(w, wxRadioButton) || wxDynamicCast(w, wxButton)) {
        w->InvalidateBestSize();
        return w->GetBestSize().x;
    }
    if (auto* caja = wxDynamicCast(w, wxStaticBox)) {
        caja->InvalidateBestSize();
        return caja->GetLabelText().empty() ? 0 : caja->GetBestSize().x;
    }
    return 0;
}

// Whether a window is one whose parts the kit leaves alone (they are sized with it).
bool sinPartes(const wxWindow* w) {
    return wxDynamicCast(w, wxDatePickerCtrl) || wxDynamicCast(w, wxComboCtrl) || wxDynamicCast(w, wxChoice) ||
           wxDynamicCast(w, wxTextCtrl) || wxDynamicCast(w, wxToolBar);
}

// Grows one window to `ancho` (its minimum, its maximum when it had one, and its size when no
// sizer lays it out); whether it grew.
bool crece(wxWindow* w, int ancho) {
    if (ancho <= 0) return false;
    const wxSize minimo = w->GetMinSize();
    const int tiene = std::max(minimo.x, minimo.x > 0 ? 0 : w->GetBestSize().x);
    bool crecio = false;
    if (tiene < ancho || (w->GetContainingSizer() == nullptr && w->GetSize().x < ancho)) {
        w->SetMinSize(wxSize(ancho, minimo.y));
        crecio = true;
    }
    const wxSize maximo = w->GetMaxSize();
    if (maximo.x > 0 && maximo.x < ancho) {
        w->SetMaxSize(wxSize(ancho, maximo.y));
        crecio = true;
    }
    if (w->GetContainingSizer() == nullptr && w->GetSize().x < ancho) w->SetSize(wxSize(ancho, w->GetSize().y));
    return crecio;
}

// The width the content of each column of a grid needs, kept with the grid.
class MinimosColumnas : public wxClientData {
public:
    std::vector<int> anchos;
};

MinimosColumnas* minimosDe(wxGrid* grid) {
    if (auto* propios = dynamic_cast<MinimosColumnas*>(grid->GetClientObject())) return propios;
    if (grid->GetClientObject()) return nullptr;   // the grid's client object is someone else's
    auto* nuevos = new MinimosColumnas;
    grid->SetClientObject(nuevos);
    return nuevos;
}

// Grows a grid to show all its columns when they fit on the screen (else they scroll, and its
// window would cut the last ones where no scrolling is expected); whether it grew.
bool creceRejilla(wxGrid* grid) {
    int columnas = grid->GetRowLabelSize();
    for (int c = 0; c < grid->GetNumberCols(); ++c) columnas += std::max(grid->GetColSize(c), 0);
    // Room for the vertical scroll bar when the rows pass the grid's height (it may come only
    // once the rows are drawn), and for the grid's own border.
    const int alto = grid->GetGridWindow()->GetClientSize().y;
    int filas = 0;
    for (int r = 0; r < grid->GetNumberRows() && filas <= alto; ++r) filas += grid->GetRowSize(r);
    const bool baja = filas > alto;
    const int necesita = columnas + (baja ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid) : 0) +
                         grid->GetSize().x - grid->GetClientSize().x;
    const int falta = std::max(necesita - grid->GetSize().x,
                               columnas - grid->GetRowLabelSize() - grid->GetGridWindow()->GetClientSize().x);
    if (falta <= 0) return false;
    // Nine tenths of the screen at most: the rest is the window's around the grid. (Asked only
    // now: the screen's work area is a round trip to the display server.)
    if (columnas > wxDisplay(grid).GetClientArea().width * 9 / 10) return false;
    // Its best size already counts the columns: the laid-out size is what falls short.
    const wxSize minimo = grid->GetMinSize();
    grid->SetMinSize(wxSize(grid->GetSize().x + falta, minimo.y));
    if (grid->GetMaxSize().x > 0 && grid->GetMaxSize().x < grid->GetSize().x + falta)
        grid->SetMaxSize(wxSize(grid->GetSize().x + falta, grid->GetMaxSize().y));
    if (!grid->GetContainingSizer()) grid->SetSize(wxSize(grid->GetSize().x + falta, grid->GetSize().y));
    return true;
}

// Grows a window and every window in it; whether any grew.
bool creceConPartes(wxWindow* w) {
    if (!w->IsShown()) return false;
    if (auto* grid = wxDynamicCast(w, wxGrid)) {
        ajustaColumnas(grid);
        return creceRejilla(grid);
    }
    bool crecio = crece(w, anchoNecesario(w));
    if (sinPartes(w)) return crecio;
    for (wxWindow* hijo : w->GetChildren())
        if (!hijo->IsTopLevel() && creceConPartes(hijo)) crecio = true;
    return crecio;
}

}  // namespace

void ajustaColumnas(wxGrid* grid) {
    wxGridTableBase* tabla = grid->GetTable();
    if (!tabla) return;
    const wxFont titulos = grid->GetLabelFont(), celdas = grid->GetDefaultCellFont();
    AnchosFuente& anchosTitulos = anchosDe(titulos);
    AnchosFuente& anchosCeldas = anchosDe(celdas);
    const int filas = grid->GetNumberRows();
    MinimosColumnas* minimos = minimosDe(grid);
    auto* bytes = dynamic_cast<BytesDeCeldas*>(tabla);
    struct Cota {
        double ancho;
        int fila;   // -1: the title
    };
    std::vector<Cota> cotas;
    for (int c = 0; c < grid->GetNumberCols(); ++c) {
        const int ancho = grid->GetColSize(c);
        if (ancho <= 0) continue;   // hidden
        // A bound of each text's width, the title's too; a text without one is measured.
        int necesario = 0;
        cotas.clear();
        const wxString titulo = grid->GetColLabelValue(c);
        double cota = 0;
        if (anchosTitulos.cota(grid, titulo, cota))
            cotas.push_back({cota, -1});
        else
            necesario = anchosTitulos.medida(grid, titulo);
        for (int r = 0; r < filas; ++r) {
            if (bytes) {
                bool latin1 = false;
                const std::string_view texto = bytes->bytesCelda(r, c, latin1);
                if (texto.empty()) continue;
                if (anchosCeldas.cota(grid, texto, latin1, cota)) {
                    cotas.push_back({cota, r});
                    continue;
                }
            }
            const wxString texto = tabla->GetValue(r, c);
            if (texto.empty()) continue;
            if (anchosCeldas.cota(grid, texto, cota))
                cotas.push_back({cota, r});
            else
                necesario = std::max(necesario, anchosCeldas.medida(grid, texto));
        }
        // The largest bounds first: a text whose bound could pass what the column holds is
        // measured, until the next bound is no more than what is known to be needed; the rest
        // count as their bounds, which the column already holds or which it grows to.
        const auto mayorPrimero = [](const Cota& a, const Cota& b) { return a.ancho > b.ancho; };
        const size_t primeros = std::min(cotas.size(), kMedidasPorColumna + 1);
        std::partial_sort(cotas.begin(), cotas.begin() + static_cast<long>(primeros), cotas.end(), mayorPrimero);
        const int cabe = ancho - kMargenCelda;
        for (size_t i = 0; i < primeros; ++i) {
            const double hasta = cotas[i].ancho;
            if (hasta <= necesario) break;
            if (hasta <= cabe || i == kMedidasPorColumna) {
                necesario = std::max(necesario, static_cast<int>(std::ceil(hasta)));
                break;
            }
            necesario = std::max(necesario, cotas[i].fila < 0 ? anchosTitulos.medida(grid, titulo)
                                                             : anchosCeldas.medida(grid, tabla->GetValue(cotas[i].fila, c)));
        }
        necesario += kMargenCelda;
        if (minimos) {
            if (minimos->anchos.size() <= static_cast<size_t>(c)) minimos->anchos.resize(static_cast<size_t>(c) + 1, 0);
            minimos->anchos[static_cast<size_t>(c)] = std::max(minimos->anchos[static_cast<size_t>(c)], necesario);
        }
        if (ancho < necesario) grid->SetColSize(c, necesario);
    }
}

int anchoContenido(const wxGrid* grid, int col) {
    const auto* minimos = dynamic_cast<const MinimosColumnas*>(grid->GetClientObject());
    if (!minimos || col < 0 || static_cast<size_t>(col) >= minimos->anchos.size()) return 0;
    return minimos->anchos[static_cast<size_t>(col)];
}

void ajustaAlContenido(wxWindow* ventana) {
    if (!creceConPartes(ventana)) return;
    wxWindow* arriba = wxGetTopLevelParent(ventana);
    if (!arriba || !arriba->GetSizer()) return;
    // As large as the content needs, never smaller than it is, never beyond the screen.
    const wxSize ajuste = arriba->GetSizer()->ComputeFittingWindowSize(arriba);
    const wxRect pantalla = wxDisplay(arriba).GetClientArea();
    const wxSize antes = arriba->GetSize();
    const wxSize nuevo(std::min(std::max(antes.x, ajuste.x), pantalla.width),
                       std::min(std::max(antes.y, ajuste.y), pantalla.height));
    if (nuevo != antes) {
        arriba->SetSize(nuevo);
        if (!arriba->IsShown()) arriba->Centre(wxBOTH);
        // A window that grew past the screen's edge comes back inside it.
        wxRect r = arriba->GetRect();
        if (r.GetRight() > pantalla.GetRight()) r.x = std::max(pantalla.x, pantalla.GetRight() - r.width + 1);
        if (r.GetBottom() > pantalla.GetBottom()) r.y = std::max(pantalla.y, pantalla.GetBottom() - r.height + 1);
        arriba->Move(r.GetPosition());
    }
    arriba->Layout();
}

void ajustaAlMostrar(wxDialog* dialogo) {
    dialogo->Bind(wxEVT_INIT_DIALOG, [dialogo](wxInitDialogEvent& ev) {
        ajustaAlContenido(dialogo);
        ev.Skip();
    });
}

