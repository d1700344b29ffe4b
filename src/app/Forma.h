// What every dialog of the program shares: the trace, the capitals of typed texts, the questions
// and messages, the key table, the toolbar, the frames of labels and fields and the selectors fed
// from the caches. The three shapes (DialogoLista, DialogoEditor, DialogoReporte) build on it.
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
#include <functional>
#include <string>
#include <utility>

#include "Sesion.h"
#include "Valores.h"

class wxCheckBox;
class wxGrid;

// Ids the editors give their labels and their text fields.
constexpr int kIdEtiqueta = 10004;
constexpr int kIdTexto = 10005;

// --- Trace --------------------------------------------------------------------------------------

// One diagnostic line to standard output, in 7-bit text; the second form appends the number.
void Trazar(const std::string& texto);
void Trazar(const std::string& texto, long valor);
// The keys every dialog answers the same: Enter or the keypad's Enter traces "return presionado"
// and goes on as usual; Escape closes the dialog as its close box does (a modal one ends with
// wxID_CANCEL, nothing saved).
// An open drop-down list takes the Escape instead: it closes and the dialog stays; so does a grid
// cell being edited, which gives up its edit.
// A dialog whose Enter has a trace of its own keeps only the Escape part (`trazaEnter` false).
void teclasDialogo(wxDialog* dialogo, bool trazaEnter = true);
// The drop-down list open under `ventana`, or nullptr.
wxComboCtrl* listaAbierta(const wxWindow* ventana);

// --- Typed texts --------------------------------------------------------------------------------

// A field's text in the capitals of MayusculasAZ, as the 8-bit text the records hold: for keys,
// series and logins, which the login and the lookups capitalise a to z alone. Names and free
// texts take textoMayusculasLatin1.
std::string textoMayusculas(const wxTextCtrl* campo);
// A field's text in capitals letter by letter in ISO-8859-1, accents and ñ included (the client
// files: "pérez núñez" is stored "PÉREZ NÚÑEZ"), as the 8-bit text the records hold.
std::string MayusculasLatin1(const std::string& texto);
std::string textoMayusculasLatin1(const wxTextCtrl* campo);
// A field's text read as an integer by the C library (0 when it does not start with a number).
long enteroDe(const wxString& texto);

// The pixel width of a number of "0" of the program's font.
int anchoCeros(int ceros);
// Sizes a field to show `ceros` characters "0" whole: the text's width plus the control's own
// border, as the toolkit measures it (minimum and maximum).
void anchoParaCeros(wxTextCtrl* campo, int ceros);
// Limits what the user may type in a field; also in multi-line fields, which the toolkit does
// not limit by itself on every platform. A key past the limit rings the bell: nothing is cut in
// silence.
void limitaLargo(wxTextCtrl* campo, int maximo);

// What a number field accepts: digits; or digits, sign, decimal point and thousands commas.
enum class Numero { Entero, Importe };
// A field that holds a number: a letter cannot be typed in it.
void soloNumeros(wxTextCtrl* campo, Numero tipo);
// The first number field under `ventana` whose text is not a number of its kind (pasted text),
// or null.
wxTextCtrl* numeroInvalido(wxWindow* ventana);
// A field the user cannot type in, grey with dark blue text (a value the form fills itself). Tab
// passes it by, so that what the user types after Tab reaches the next field they can type in; a
// click still puts the caret in it to copy its text.
void campoCalculado(wxTextCtrl* campo);
// A field preset with a prefix the user completes (a client key's homoclave): the prefix, with the
// caret after it, so that what the user types follows the prefix.
void ponPrefijo(wxTextCtrl* campo, const wxString& prefijo);

// A grid whose last column takes the width the window gives beyond the declared ones, once the
// window is on the screen (maximised or made wider); never narrower than declared.
void estiraUltimaColumna(wxGrid* grid);

// --- Questions and messages ---------------------------------------------------------------------

// The messages below open over the window given, or, given none, over the window in use: the
// top-level window that has the focus, else the innermost modal window shown (the focus is nowhere
// for a moment after a message or a run's window closes), else the main window.
wxWindow* ventanaEnUso();
// Makes a top-level window still shown the active one again, after a window of the program over it
// went away: left to itself the window manager may activate another (the main window), which the
// user's keys (Escape, F10) would then reach.
void activaDeNuevo(wxWindow* ventana);

// The question answers true only for Yes.
bool preguntaSi(wxWindow* padre, const wxString& texto, const wxString& titulo = "Pregunta", bool noPorOmision = false);
// Escape and the close box of a window laid out by hand ask the editors' question before closing
// while `sePierde` says something typed would be lost; No keeps the window as it is.
void preguntaAntesDeCerrar(wxDialog* dialogo, std::function<bool()> sePierde);
void avisaRegistroExitoso(wxWindow* padre);
// A message with an OK button under its caption, without icon unless one is given (the key of a new
// authorisation, a client's notice at the cash desk).
void avisa(wxWindow* padre, const wxString& texto, const wxString& titulo, long icono = wxICON_NONE);
// The error box: the text under "Error" with the stop icon.
void muestraError(wxWindow* padre, const wxString& texto);
// A refused operation: rolls back the transaction, then shows the text (ISO-8859-1) under "Error".
void muestraFallo(wxWindow* padre, const ErrorZafre& error);

// Opens a file the program wrote with the desktop's program for it; when none opens it, tells the
// user where it is: "Se guardó <file> en <folder>" under "Información".
void abreOAvisa(const wxString& archivo);
// Tells the user where a file the program wrote and does not open is: the same message.
void avisaGuardado(const wxString& archivo);

// --- Keys and toolbar ---------------------------------------------------------------------------

// The accelerator table of a window: each key (without modifiers) fires its command id.
void poneTeclas(wxWindow* ventana, std::initializer_list<std::pair<int, int>> teclas);

struct Herramienta {
    int id;            // wxID_SEPARATOR for a separator
    wxString caption;
    wxString ayuda;    // short help
    wxBitmap imagen;
};

// A separator between tools.
inline Herramienta separadorBarra() { return {wxID_SEPARATOR, wxString(), wxString(), wxBitmap()}; }

enum class EstiloBarra {
    TextoAlLado,   // captions beside the pictures, the toolbar as wide as its tools
    TextoAbajo,    // captions under the pictures, separators between the tools (the lists)
};

// Builds a horizontal toolbar named "toolbar", realised; its tools send wxEVT_TOOL with their id.
wxToolBar* CrearBarra(wxWindow* padre, std::initializer_list<Herramienta> herramientas,
                      EstiloBarra estilo = EstiloBarra::TextoAlLado, wxSize tamano = wxDefaultSize);
// A bar with its texts below keeps a separator between tools while it fits the room it has
// (`sitio`, the screen's width when 0 or less); wider, it drops them: else its last tools hide
// behind the overflow arrow.
void sinSeparadoresSiNoCabe(wxToolBar* barra, int sitio);

// Pictures of the tools; the same action has the same picture in every dialog.
wxBitmap imagenNuevo();
wxBitmap imagenEditar();
wxBitmap imagenEliminar();
wxBitmap imagenBitacora();

// --- Frames of labels and fields ----------------------------------------------------------------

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
    // The same for a number of its kind (right-aligned unless told otherwise).
    wxTextCtrl* numero(const wxString& etiqueta, int id, int ceros, int maximo, Numero tipo, long estilo = wxTE_RIGHT);
    // A read-only drop-down list `pixeles` wide after its label, sorted or in the order filled.
    wxOwnerDrawnComboBox* selector(const wxString& etiqueta, int id, int pixeles, bool ordenado = false);
    // The same with the program's drop-down button pictures (normal, pressed, under the pointer);
    // -1 pixels: the toolkit's width.
    wxOwnerDrawnComboBox* lista(const wxString& etiqueta, int id, int pixeles);
    // The " Solo en BD local" check of a catalogue editor (written to the session's branch only),
    // in a row of its own and followed by an empty row.
    wxCheckBox* soloLocal(int id);
    void agrega(wxWindow* control);
    void agrega(wxSizer* sizer);
    void vacio(int celdas = 1);
    void filaVacia();

private:
    wxStaticBox* caja_;
    wxFlexGridSizer* rejilla_;
    int columnas_;
};

// --- Selectors over the caches ------------------------------------------------------------------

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

// Gives a selector the drop-down button pictures (normal, pressed, under the pointer).
void botonesSelector(wxOwnerDrawnComboBox* selector);
// Shows a text in a selector (its entry selected when the list holds it).
void muestraEnSelector(wxOwnerDrawnComboBox* selector, const wxString& texto);
// Empties a selector: no entries, nothing shown.
void vaciaSelector(wxOwnerDrawnComboBox* selector);

// --- The caches an editor or a list keeps -------------------------------------------------------

// A record written: a new one joins its cache and the cache's count; a changed one replaces the
// cached copy.
template <class M, class R>
void guardaEnCache(M& mapa, int& cuenta, const R& registro, bool nuevo) {
    if (nuevo) {
        mapa[registro.id] = registro;
        ++cuenta;
    } else {
        mapa.erase(registro.id);
        mapa.emplace(registro.id, registro);
    }
}

// A record deleted: its cached copy (when cached with a name) leaves the cache and its count,
// with the traces "Eliminando <etiqueta> <name>" and "borre de map ok".
template <class M, class R>
void quitaDeCache(M& mapa, int& cuenta, int id, std::string R::*nombre, const std::string& etiqueta) {
    auto it = mapa.find(id);
    if (it == mapa.end() || (it->second.*nombre).empty()) return;
    Trazar("Eliminando " + etiqueta + " " + it->second.*nombre);
    mapa.erase(it);
    Trazar("borre de map ok");
    --cuenta;
}
