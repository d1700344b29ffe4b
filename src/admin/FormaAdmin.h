// What the administration editors and lists share: their trace lines, the capitals of typed
// texts, the frames of labels and fields, the selectors fed from the caches, the questions and
// messages, the toolbar and grid of the lists, and the help sections of the area.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/string.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "Sesion.h"
#include "Valores.h"

class wxGrid;
class wxGridEvent;

// Sections of the help book that the dialogs of this area open with F1.
enum SeccionAyudaAdmin {
    kAyudaSucursales = 12,        // branch list and editor
    kAyudaUsuarios = 13,          // user list and editor
    kAyudaEmpresas = 23,          // company list and editor
    kAyudaColonias = 43,          // colonia catalogue and editor
    kAyudaMunicipios = 44,        // municipality catalogue and editor
    kAyudaInhabiles = 45,         // non-working days list and editor
    kAyudaCambioPassword = 46,    // password change
};

// Ids every editor of the area gives its labels and its text fields.
constexpr int kIdEtiquetaAdmin = 10004;
constexpr int kIdTextoAdmin = 10005;

// One diagnostic line to standard output, in 7-bit text.
void escribeTraza(const std::string& texto);
void escribeTraza(const std::string& texto, long valor);

// The capitals of a typed text: only the letters a to z change; accented letters and ñ stay as typed.
wxString mayusculasAZ(const wxString& texto);
// A field's text in those capitals, as the 8-bit text the records hold.
std::string textoMayusculas(const wxTextCtrl* campo);
// A field's text read as an integer by the C library (0 when it does not start with a number).
long enteroDe(const wxString& texto);

// The pixel width of a number of "0" of the program's font.
int anchoCeros(int ceros);
// Limits what the user may type in a field; also in multi-line fields, which the toolkit does
// not limit by itself on every platform.
void limitaLargo(wxTextCtrl* campo, int maximo);

// Questions and messages. The question answers true only for Yes.
bool preguntaSi(wxWindow* padre, const wxString& texto, const wxString& titulo = "Pregunta", bool noPorOmision = false);
void avisaRegistroExitoso(wxWindow* padre);
void muestraError(wxWindow* padre, const wxString& texto);
// A refused save: rolls back the transaction, then shows the text (ISO-8859-1) under "Error".
void muestraFallo(wxWindow* padre, const ErrorZafre& error);

// The accelerator table of a dialog: each key (without modifiers) fires its command id.
void poneTeclas(wxWindow* ventana, std::initializer_list<std::pair<int, int>> teclas);

// Pictures of the list tools; the same action has the same picture in every dialog.
wxBitmap imagenNuevo();
wxBitmap imagenEditar();
wxBitmap imagenEliminar();
wxBitmap imagenBitacora();

// A frame without caption around a grid of labels and fields, added to `destino`.
class MarcoCampos {
public:
    MarcoCampos(wxWindow* padre, wxSizer* destino, int columnas = 2, int proporcion = 0, int flags = wxALL | wxEXPAND);

    wxStaticBox* caja() const { return caja_; }
    wxFlexGridSizer* rejilla() const { return rejilla_; }

    void etiqueta(const wxString& texto);
    // A text field `ceros` widths of "0" wide (minimum and maximum), typing at most `maximo`
    // characters (0: no limit), after its label.
    wxTextCtrl* texto(const wxString& etiqueta, int id, int ceros, int maximo, long estilo = 0);
    // A read-only drop-down list `pixeles` wide after its label, sorted or in the order filled.
    wxOwnerDrawnComboBox* selector(const wxString& etiqueta, int id, int pixeles, bool ordenado = false);
    void agrega(wxWindow* control);
    void agrega(wxSizer* sizer);
    void vacio(int celdas = 1);
    void filaVacia();

private:
    wxStaticBox* caja_;
    wxFlexGridSizer* rejilla_;
    int columnas_;
};

// A field the user cannot type in, grey with dark blue text (a value the form fills itself).
void campoCalculado(wxTextCtrl* campo);

// The entry at a position of an ordered map, counted in key order; end() when there is none.
template <class M>
auto enPosicion(M& mapa, int posicion) -> decltype(mapa.begin()) {
    if (posicion < 0 || static_cast<size_t>(posicion) >= mapa.size()) return mapa.end();
    auto it = mapa.begin();
    std::advance(it, posicion);
    return it;
}

// The position of a key in an ordered map, or -1.
template <class M, class K>
int posicionDe(const M& mapa, const K& clave) {
    auto it = mapa.find(clave);
    if (it == mapa.end()) return -1;
    return static_cast<int>(std::distance(mapa.begin(), it));
}

// Empties a selector and fills it with one text per map entry, in key order.
template <class M, class F>
void llenaSelector(wxOwnerDrawnComboBox* selector, const M& mapa, F texto) {
    wxArrayString textos;
    for (const auto& par : mapa) textos.Add(texto(par.second));
    selector->Set(textos);
}

// Shows a text in a selector (its entry selected when the list holds it).
void muestraEnSelector(wxOwnerDrawnComboBox* selector, const wxString& texto);
// Empties a selector: no entries, nothing shown.
void vaciaSelector(wxOwnerDrawnComboBox* selector);

// The lists of the area: a toolbar whose captions stand under the pictures, a grid whose first
// column holds the key hidden, the row of the last cell clicked, and F1.
struct HerramientaLista {
    int id;
    wxString caption;
    wxString ayuda;
    wxBitmap imagen;
};

class ListaAdmin : public wxDialog {
public:
    // The row of the last cell clicked; -1 until a cell is clicked.
    int fila = -1;
    wxGrid* grid = nullptr;

    // A cell clicked: its row is remembered; the click goes on to the grid.
    void OnCeldaClick(wxGridEvent& event);
    // Enter writes a trace line; the key goes on.
    void OnTecla(wxKeyEvent& event);

    // Whether the remembered row is a row of the grid.
    bool hayFila() const;

protected:
    ListaAdmin(wxWindow* parent, const wxString& titulo);
    // Builds the toolbar (`tamano` pixels, separators between the tools) and the grid
    // (`tamanoGrid` pixels, the given columns, `filas` empty rows); F1 fires `idAyuda`, which opens
    // `seccion`. The grid takes the focus.
    void construye(wxSize tamano, std::initializer_list<HerramientaLista> herramientas, wxSize tamanoGrid,
                   std::initializer_list<std::pair<wxString, int>> columnas, int filas, int idAyuda, int seccion);
    // Grows the grid to at least `filas` rows in one step (a row at a time costs the grid a
    // relayout per row), before the rows are written.
    void reservaFilas(int filas);
    // Writes the texts of a row, appending it when the grid has no row there; the cells are read-only.
    void ponFila(int r, std::initializer_list<wxString> textos);
};
