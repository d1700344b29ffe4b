// The list shape: a toolbar, an optional frame of filters, a grid whose first column holds the
// key (hidden or not), the row of the last cell clicked, F1 and Enter's trace. A list says its
// tools, its columns, how it fills the grid, which editor it opens and how a record is deleted;
// the kit does the rest: "Nuevo", "Editar" (with "Seleccione ..." when no row is chosen), the
// double click, "Eliminar" after its question, "F2-Actualizar", and the refill after an editor.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <initializer_list>
#include <vector>

#include "Forma.h"

class TablaLista;
class wxGrid;
class wxGridEvent;

class DialogoLista : public wxDialog {
public:
    // What a tool does: the kit's own actions, or the list's (bound by the list).
    enum class Accion { Nuevo, Editar, Eliminar, Actualizar, Propia };

    struct HerramientaLista {
        int id;
        wxString caption;
        wxString ayuda;
        wxBitmap imagen;
        Accion accion = Accion::Propia;
    };

    struct Columna {
        wxString titulo;
        int ancho;   // pixels; 0 hides the column
    };

    // How "Editar" and the double click find what to edit.
    enum class Edicion {
        PorPosicion,   // the row's position (the cache's order); "Seleccione el registro a Editar"
        PorClave,      // the integer of the row's first cell; "Seleccione el Registro"
    };

    struct Descripcion {
        wxSize tamanoBarra = wxDefaultSize;
        EstiloBarra estilo = EstiloBarra::TextoAbajo;
        std::vector<HerramientaLista> herramientas;
        wxSize tamanoGrid;
        std::vector<Columna> columnas;
        int filas = 0;   // empty rows the grid starts with
        int idAyuda;
        int seccion;
        int idActualizar = -1;   // F2 fires it when set
        Edicion edicion = Edicion::PorPosicion;
        // The row is forgotten (-1) on every fill and after a delete, so that no action reaches a
        // row that moved or is gone.
        bool olvidaFila = false;
    };

    // Texts of a deletion: "Eliminando <objeto>--> <key>", the question, "Eliminando <borrando> ".
    struct TextosEliminar {
        std::string objeto;
        wxString pregunta;
        std::string borrando;
    };

    // The row of the last cell clicked; -1 until a cell is clicked.
    int fila = -1;
    wxGrid* grid = nullptr;

    // Fills the grid (the list's own fill, through the kit's row writers).
    void LlenaGrid();
    bool hayFila() const;

    void OnNuevo(wxCommandEvent& event);
    void OnEditar(wxCommandEvent& event);
    void OnEliminar(wxCommandEvent& event);
    void OnActualizar(wxCommandEvent& event);
    void OnCeldaClick(wxGridEvent& event);
    void OnCeldaDobleClick(wxGridEvent& event);

protected:
    DialogoLista(wxWindow* parent, const wxString& titulo);

    // Builds the toolbar, the filters (`filtros` adds its frame to the dialog's sizer), the grid,
    // the keys and the bindings of the kit's actions; fits and centres the dialog; the grid takes
    // the focus.
    void construye(const Descripcion& d, const std::function<void(wxSizer*)>& filtros = {});

    // The list's own part.
    virtual void Llenar() = 0;
    // Opens the editor modally for a position or key; -1 for a new record.
    virtual void AbrirEditor(int posicion) = 0;
    // Whether a new record may be made now (the list shows why not).
    virtual bool PuedeAgregar() { return true; }
    // Deletes the record of a key on the server and from its cache; throws ErrorZafre.
    virtual void Borrar(int /*clave*/) {}
    // The same for the text of the row's first cell (ISO-8859-1); by default its integer.
    virtual void BorrarClave(const std::string& clave) { Borrar(static_cast<int>(enteroDe(fromLatin1(clave)))); }

    TextosEliminar eliminar;

    // The three tools of a cache list: "Nuevo" (0), "Editar" (1) and "Eliminar" (2).
    static std::vector<HerramientaLista> herramientasRegistro();
    // The three tools of a catalogue read from the server: " F2-Actualizar" (0), " Nuevo" (1)
    // and " Editar" (2), whose short help names what the catalogue holds.
    static std::vector<HerramientaLista> herramientasCatalogo(const wxString& que);

    // Row writers, with the records' own ISO-8859-1 texts: the grid turns a cell into the
    // toolkit's text only when it draws or reads it. A cache list grows the grid in one step and
    // never shrinks it; a query list replaces every row. The cells are read-only.
    void reservaFilas(int filas);
    void ponFila(int r, std::initializer_list<std::string> textos);
    void reemplazaFilas(int filas);
    // A query list's read: the result is left in gResultado. A refusal of the server (a period
    // that is not one, a branch that is not there) empties the list and is shown with the
    // server's words, never an empty list without a word; then false.
    bool leeLista(const std::string& sql);

private:
    void Editar(bool trazaClave);
    TablaLista* tabla_ = nullptr;   // owned by the grid
    Edicion edicion_ = Edicion::PorPosicion;
    bool olvidaFila_ = false;
};

// A record deleted by its key: read, deleted on the server, then out of its cache and count.
template <class R, class M>
void borraRegistro(int id, M& mapa, int& cuenta, std::string R::*nombre, const std::string& etiqueta) {
    R registro;
    registro.id = id;
    registro.Select();
    registro.Delete();
    quitaDeCache(mapa, cuenta, id, nombre, etiqueta);
}
