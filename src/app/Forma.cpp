/*
 * Gives the program's dialogs their common behaviour: keys, field limits, messages, toolbars and
 * framed rows of labelled fields. A global modal hook records which dialogs are open and which
 * window was in use before each; when a dialog ends it raises that window again. Message helpers
 * go through muestraMensaje, which asks ventanaEnUso for a parent when given none, and that
 * function reads the hook's stack. The field helpers attach handlers or validators to a control
 * that already exists, and MarcoCampos combines several of them while it fills its grid cell by
 * cell.
 */
#include "Forma.h"

#include "Anchos.h"

#include <wx/display.h>
#include <wx/accel.h>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/checkbox.h>
#include <wx/clntdata.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/valtext.h>
#include <wx/weakref.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Archivos.h"
#include "Imagenes.h"
#include "SelectorReporte.h"

namespace {

// After a modal window closes (a message, a child window, the print dialog), the window the user
// was in when it opened is made active again. Left to itself the window manager activates the
// window it picks (after a click, openbox picks the main window, whose menu F10 then opens), and
// the editor's keys (F10, Insert, Delete) no longer reach the editor. Every modal window of the
// program goes through here, whatever its parent.
class VuelveALaVentana : public wxModalDialogHook {
public:
    VuelveALaVentana() { Register(); }
    ~VuelveALaVentana() override { Unregister(); }
    // A copy would not be registered by the constructor, yet its destructor would unregister it.
    VuelveALaVentana(const VuelveALaVentana&) = delete;
    VuelveALaVentana& operator=(const VuelveALaVentana&) = delete;

    // The modal windows shown now, the innermost last.
    std::vector<wxDialog*> abiertas() const {
        std::vector<wxDialog*> v;
        // A dialog destroyed without passing through Exit leaves a null weak reference, which is
        // left out here.
        for (const auto& m : modales_)
            if (m.get() != nullptr) v.push_back(m.get());
        return v;
    }

protected:
    // Runs before the dialog is shown, while the focus is still in the window the user was working
    // in. With no focus, or with the focus already in the dialog, the top-level window of the
    // dialog's parent is remembered instead.
    int Enter(wxDialog* dialogo) override {
        wxWindow* activa = wxGetTopLevelParent(wxWindow::FindFocus());
        if (activa == nullptr || activa == dialogo) activa = wxGetTopLevelParent(dialogo->GetParent());
        previas_[dialogo] = activa;
        modales_.emplace_back(dialogo);
        // wxID_NONE lets the dialog open normally; another value would be returned by ShowModal
        // without showing it.
        return wxID_NONE;
    }
    // Drops the dialog from the stack, along with references already dead, then raises the window
    // remembered by Enter.
    void Exit(wxDialog* dialogo) override {
        modales_.erase(std::remove_if(modales_.begin(), modales_.end(),
                                      [dialogo](const wxWeakRef<wxDialog>& m) { return m.get() == nullptr || m.get() == dialogo; }),
                       modales_.end());
        const auto previa = previas_.find(dialogo);
        if (previa == previas_.end()) return;
        // The pointer is taken out before its entry is erased. It is null if the window was
        // destroyed meanwhile, and activaDeNuevo then does nothing.
        wxWindow* ventana = previa->second.get();
        previas_.erase(previa);
        if (ventana != dialogo) activaDeNuevo(ventana);
    }

private:
    // Keyed by the dialog's address; the weak reference turns null if the remembered window dies
    // while the dialog is open.
    std::map<const wxDialog*, wxWeakRef<wxWindow>> previas_;
    std::vector<wxWeakRef<wxDialog>> modales_;
};

VuelveALaVentana gVuelveALaVentana;

}  // namespace

void Trazar(const std::string& texto) {
    std::printf("%s\n", to7Bit(texto).c_str());
    // Flushed line by line, because stdout is buffered when it goes to a file or a pipe and a
    // trace could otherwise arrive late or be lost in a crash.
    std::fflush(stdout);
}

void Trazar(const std::string& texto, long valor) { Trazar(texto + std::to_string(valor)); }

// The grid under `ventana` whose cell is being edited, or nullptr.
static wxGrid* celdaEnEdicion(const wxWindow* ventana) {
    for (wxWindow* w : ventana->GetChildren()) {
        // Child dialogs also appear among a window's children, but they handle their own keys, so
        // the search does not enter them.
        if (w->IsTopLevel()) continue;
        if (auto* g = wxDynamicCast(w, wxGrid); g && g->IsCellEditControlShown()) return g;
        if (wxGrid* g = celdaEnEdicion(w)) return g;
    }
    return nullptr;
}

wxComboCtrl* listaAbierta(const wxWindow* ventana) {
    // Depth-first search for a combo whose popup is showing; as in celdaEnEdicion, other top-level
    // windows are passed over.
    for (wxWindow* w : ventana->GetChildren()) {
        if (w->IsTopLevel()) continue;
        if (auto* c = wxDynamicCast(w, wxComboCtrl); c && c->IsPopupShown()) return c;
        if (wxComboCtrl* c = listaAbierta(w)) return c;
    }
    return nullptr;
}

void teclasDialogo(wxDialog* dialogo, bool trazaEnter) {
    // The char hook reaches the dialog before the focused control sees the key, so Escape can be
    // decided here: an open list first, then a cell being edited, and only then the dialog itself.
    dialogo->Bind(wxEVT_CHAR_HOOK, [dialogo, trazaEnter](wxKeyEvent& ev) {
        if (ev.GetKeyCode() == WXK_ESCAPE && !ev.HasAnyModifiers()) {
            // Escape in an open list closes the list only.
            if (wxComboCtrl* lista = listaAbierta(dialogo)) {
                lista->Dismiss();
                return;
            }
            // Escape in a cell being edited gives up the edit only: the grid's editor takes it.
            if (celdaEnEdicion(dialogo)) {
                ev.Skip();
                return;
            }
            // Close sends the close event instead of ending the dialog directly, so a handler such
            // as the one set by preguntaAntesDeCerrar can still veto it.
            dialogo->Close();
            return;
        }
        if (trazaEnter && (ev.GetKeyCode() == WXK_RETURN || ev.GetKeyCode() == WXK_NUMPAD_ENTER))
            Trazar("return presionado");
        // Without Skip the key would stop here; Enter, traced or not, still has to reach the
        // control or the default button.
        ev.Skip();
    });
}

std::string textoMayusculas(const wxTextCtrl* campo) { return MayusculasAZ(toLatin1(campo->GetValue())); }

// Works byte by byte, so the text must already be ISO-8859-1, where a letter and its capital are
// 0x20 apart: ñ (0xF1) becomes Ñ (0xD1).
std::string MayusculasLatin1(const std::string& texto) {
    std::string t = texto;
    for (char& c : t) {
        // Plain char may be signed, and then the accented letters would be negative and fail the
        // comparison with 0xE0.
        const unsigned char u = static_cast<unsigned char>(c);
        // a-z, and à-þ but ÷ (ß and ÿ have no capital in ISO-8859-1).
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = static_cast<char>(u - 0x20);
    }
    return t;
}

std::string textoMayusculasLatin1(const wxTextCtrl* campo) { return MayusculasLatin1(toLatin1(campo->GetValue())); }

// Reads the leading number and stops at the first character that does not belong to it: "12a"
// gives 12, and an empty text or "abc" gives 0. The result fits in an int even where long is
// wider: "3000000000" gives 2147483647.
long enteroDe(const wxString& texto) {
    long v = std::strtol(toLatin1(texto).c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return v;
}

// Pixels taken by `ceros` digits: with a zero 8 pixels wide, 10 digits give 80.
int anchoCeros(int ceros) {
    int cero = gAnchoCero;
    if (cero <= 0) {
        // Before the main window measured it (tests): the width of "0" in the Swiss font.
        static int medido = 0;
        // Measured on the first call and kept; the DC needs a bitmap selected to measure text, and
        // 1x1 is enough.
        if (medido == 0) {
            wxBitmap bmp(1, 1);
            wxMemoryDC dc(bmp);
            dc.SetFont(*wxSWISS_FONT);
            medido = dc.GetTextExtent("0").GetWidth();
            if (medido <= 0) medido = 8;
        }
        cero = medido;
    }
    return ceros * cero;
}

void anchoParaCeros(wxTextCtrl* campo, int ceros) {
    // Adds the control's own borders and margins to the width of the text. Equal minimum and
    // maximum widths keep a sizer from stretching or shrinking the field, while -1 leaves the
    // height free.
    const wxSize tamano = campo->GetSizeFromTextSize(anchoCeros(ceros));
    campo->SetMinSize(wxSize(tamano.x, -1));
    campo->SetMaxSize(wxSize(tamano.x, -1));
    campo->SetSize(wxSize(tamano.x, -1));
}

void limitaLargo(wxTextCtrl* campo, int maximo) {
    // Zero or a negative maximum means no limit.
    if (maximo <= 0) return;
    if (!campo->IsMultiLine()) {
        campo->SetMaxLength(maximo);
        campo->Bind(wxEVT_TEXT_MAXLEN, [](wxCommandEvent&) { wxBell(); });
        return;
    }
    // A multi-line field is cut after the change instead. Typing in the middle of a full text
    // therefore pushes out its end: with a maximum of 5, an X after the b of "abcde" leaves
    // "abXcd".
    campo->Bind(wxEVT_TEXT, [campo, maximo](wxCommandEvent& event) {
        const wxString valor = campo->GetValue();
        if (static_cast<int>(valor.length()) > maximo) {
            long punto = campo->GetInsertionPoint();
            // ChangeValue sends no text event, so this handler does not call itself. It does move
            // the caret, which is put back below, at the end of the cut text at most.
            campo->ChangeValue(valor.Left(maximo));
            campo->SetInsertionPoint(std::min<long>(punto, maximo));
            wxBell();
        }
        event.Skip();
    });
}

void soloNumeros(wxTextCtrl* campo, Numero tipo) {
    // The filter looks at single characters, not at the shape of the number: for a type other than
    // Entero, "1-2," passes. SetValidator keeps its own copy, so a local object is enough.
    wxTextValidator validador(wxFILTER_INCLUDE_CHAR_LIST);
    validador.SetCharIncludes(tipo == Numero::Entero ? "0123456789" : "0123456789-.,");
    campo->SetValidator(validador);
}

wxTextCtrl* numeroInvalido(wxWindow* ventana) {
    // Returns the first field, in depth-first child order, whose text its validator refuses;
    // IsValid gives an error message, empty when the text is good. Fields without a text validator
    // are passed over.
    for (wxWindow* hijo : ventana->GetChildren()) {
        auto* campo = dynamic_cast<wxTextCtrl*>(hijo);
        auto* validador = campo ? dynamic_cast<wxTextValidator*>(campo->GetValidator()) : nullptr;
        if (validador && !validador->IsValid(campo->GetValue()).empty()) return campo;
        if (wxTextCtrl* dentro = numeroInvalido(hijo)) return dentro;
    }
    return nullptr;
}

void campoCalculado(wxTextCtrl* campo) {
    // Read-only rather than disabled, so the text can still be selected and copied and keeps the
    // colours set here; Tab skips the field.
    campo->SetEditable(false);
    campo->DisableFocusFromKeyboard();
    campo->SetBackgroundColour(wxColour(180, 180, 180));
    campo->SetForegroundColour(wxColour(0, 0, 150));
}

namespace {

// The prefix a field was preset with (its client object).
struct PrefijoCampo : wxClientData {
    // Compared with the field's value when it gets the focus: if they are equal, nothing has been
    // added to the prefix.
    wxString texto;
};

}  // namespace

// May be called again on the same field: the first call attaches the record and the focus handler,
// and later ones only change the prefix, so the handler is not bound twice.
void ponPrefijo(wxTextCtrl* campo, const wxString& prefijo) {
    // The toolkit leaves the caret before a text it sets.
    campo->ChangeValue(prefijo);
    campo->SetInsertionPointEnd();
    if (auto* propio = dynamic_cast<PrefijoCampo*>(campo->GetClientObject())) {
        propio->texto = prefijo;
        return;
    }
    if (campo->GetClientObject() != nullptr) return;   // the field's client object is someone else's
    auto* propio = new PrefijoCampo;
    propio->texto = prefijo;
    // The control owns the record from here on and deletes it.
    campo->SetClientObject(propio);
    // The focus brought by the dialog's opening or by Tab selects the whole text, which the first
    // key typed would replace: a field still holding only its prefix keeps the caret after it.
    campo->Bind(wxEVT_SET_FOCUS, [campo](wxFocusEvent& ev) {
        ev.Skip();
        // Deferred until the current event is over, because the toolkit's selection of the text
        // would otherwise undo the caret position.
        campo->CallAfter([campo] {
            const auto* p = dynamic_cast<const PrefijoCampo*>(campo->GetClientObject());
            if (p != nullptr && campo->GetValue() == p->texto) campo->SetInsertionPointEnd();
        });
    });
}

void estiraUltimaColumna(wxGrid* grid) {
    // The column's index and declared width are captured once, so the columns must exist and have
    // their widths before this call.
    const int ultima = grid->GetNumberCols() - 1;
    if (ultima < 0) return;
    const int declarado = grid->GetColSize(ultima);
    grid->Bind(wxEVT_SIZE, [grid, ultima, declarado](wxSizeEvent& ev) {
        ev.Skip();
        if (!grid->IsShownOnScreen()) return;
        int otras = grid->GetRowLabelSize();
        for (int c = 0; c < ultima; ++c) otras += grid->GetColSize(c);
        // The column never gets narrower than its declared width or its content. With 800 pixels
        // of client width and 540 taken by the row labels and other columns it gets 260; with 600
        // only 60 are left, so a declared 100 wins and the grid scrolls.
        const int minimo = std::max(declarado, anchoContenido(grid, ultima));
        grid->SetColSize(ultima, std::max(minimo, grid->GetClientSize().x - otras));
    });
}

namespace {

// A top-level window a message may open over.
bool puedeSerPadre(const wxWindow* ventana) {
    // A window behind a modal dialog is disabled, and one being deleted would take its message
    // with it; neither can be a parent.
    return ventana != nullptr && ventana->IsShown() && ventana->IsEnabled() && !ventana->IsBeingDeleted();
}

// A message box over the window given or, given none, over the window in use.
int muestraMensaje(wxWindow* padre, const wxString& texto, const wxString& titulo, long estilo) {
    wxMessageDialog dlg(padre != nullptr ? padre : ventanaEnUso(), texto, titulo, estilo);
    return dlg.ShowModal();
}

}  // namespace

// Tries the window with the focus, then the open modal dialogs from the innermost outwards, then
// the main window. Returns nullptr when none can be a parent, and the message then opens without
// one.
wxWindow* ventanaEnUso() {
    wxWindow* activa = wxGetTopLevelParent(wxWindow::FindFocus());
    if (puedeSerPadre(activa)) return activa;
    const std::vector<wxDialog*> modales = gVuelveALaVentana.abiertas();
    for (auto m = modales.rbegin(); m != modales.rend(); ++m)
        if (puedeSerPadre(*m)) return *m;
    wxWindow* principal = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    return puedeSerPadre(principal) ? principal : nullptr;
}

void activaDeNuevo(wxWindow* ventana) {
    // The cast gives null for a null pointer or a window that is not top-level, so both are
    // ignored.
    auto* tlw = wxDynamicCast(ventana, wxTopLevelWindow);
    if (tlw != nullptr && tlw->IsShown() && !tlw->IsBeingDeleted()) tlw->Raise();
}

bool preguntaSi(wxWindow* padre, const wxString& texto, const wxString& titulo, bool noPorOmision) {
    long estilo = wxYES_NO | wxICON_QUESTION;
    // Makes "No" the default button, so a stray Enter does not confirm.
    if (noPorOmision) estilo |= wxNO_DEFAULT;
    return muestraMensaje(padre, texto, titulo, estilo) == wxID_YES;
}

void preguntaAntesDeCerrar(wxDialog* dialogo, std::function<bool()> sePierde) {
    // The handler keeps a copy of `sePierde` and calls it on each close that can be vetoed, so
    // whatever it refers to must live as long as the dialog. A forced close is not questioned,
    // since it could not be stopped.
    dialogo->Bind(wxEVT_CLOSE_WINDOW, [dialogo, sePierde](wxCloseEvent& ev) {
        if (ev.CanVeto() && sePierde() &&
            !preguntaSi(dialogo, L"Los cambios no se han guardado. ¿Desea cerrar sin guardarlos?", "Pregunta", true)) {
            ev.Veto();
            return;
        }
        ev.Skip();
    });
}

void avisaRegistroExitoso(wxWindow* padre) { muestraMensaje(padre, "Registro Exitoso", L"Información", wxOK | wxICON_NONE); }

void avisa(wxWindow* padre, const wxString& texto, const wxString& titulo, long icono) {
    muestraMensaje(padre, texto, titulo, wxOK | icono);
}

void muestraError(wxWindow* padre, const wxString& texto) { muestraMensaje(padre, texto, "Error", wxOK | wxICON_ERROR); }

void muestraFallo(wxWindow* padre, const ErrorZafre& error) {
    // Rolled back before the message, which waits for the user; the transaction would stay open
    // all that time.
    rollbackTransaction();
    muestraError(padre, fromLatin1(error.what()));
}

void abreOAvisa(const wxString& archivo) {
    if (abrirArchivo(archivo)) return;
    avisaGuardado(archivo);
}

void avisaGuardado(const wxString& archivo) {
    wxFileName ruta(archivo);
    // A bare file name is resolved against the working directory, so the message can name the
    // folder.
    ruta.MakeAbsolute();
    muestraMensaje(nullptr, wxString::Format(L"Se guardó %s en %s", ruta.GetFullName(), ruta.GetPath()),
                   L"Información", wxOK | wxICON_INFORMATION);
}

void poneTeclas(wxWindow* ventana, std::initializer_list<std::pair<int, int>> teclas) {
    std::vector<wxAcceleratorEntry> entradas;
    // Each pair is a key code and the command id it sends. Setting a table replaces the window's
    // previous one, so all the keys of a window go in a single call.
    for (const auto& t : teclas) entradas.emplace_back(wxACCEL_NORMAL, t.first, t.second);
    ventana->SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entradas.size()), entradas.data()));
}

wxToolBar* CrearBarra(wxWindow* padre, std::initializer_list<Herramienta> herramientas, EstiloBarra estilo,
                      wxSize tamano) {
    const bool abajo = estilo == EstiloBarra::TextoAbajo;
    auto* barra = new wxToolBar(padre, wxID_ANY, wxDefaultPosition, tamano,
                                abajo ? wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxBORDER_NONE
                                      : wxTB_HORIZONTAL | wxTB_FLAT | wxTB_HORZ_TEXT,
                                "toolbar");
    bool primera = true;
    for (const Herramienta& h : herramientas) {
        if (h.id == wxID_SEPARATOR) {
            barra->AddSeparator();
            continue;
        }
        // With the text below, a separator goes before each tool but the first; in the other style
        // only those listed by the caller appear.
        if (abajo && !primera) barra->AddSeparator();
        primera = false;
        barra->AddTool(h.id, h.caption, h.imagen, h.ayuda);
    }
    // Tools added to a bar are not laid out until Realize is called.
    barra->Realize();
    if (abajo) sinSeparadoresSiNoCabe(barra, tamano.x);
    return barra;
}

void sinSeparadoresSiNoCabe(wxToolBar* barra, int sitio) {
    // A bar without a given width is measured against the usable width of its display.
    if (sitio <= 0) sitio = wxDisplay(barra).GetClientArea().width;
    if (barra->GetBestSize().x <= sitio) return;
    // Goes backwards because deleting a tool shifts the positions of those after it.
    for (int i = static_cast<int>(barra->GetToolsCount()) - 1; i >= 0; --i)
        if (barra->GetToolByPos(i)->IsSeparator()) barra->DeleteToolByPos(static_cast<size_t>(i));
    barra->Realize();
}

wxBitmap imagenNuevo() { return wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, wxSize(16, 16)); }
wxBitmap imagenEditar() { return wxBitmap(editar_xpm); }
wxBitmap imagenEliminar() { return wxArtProvider::GetBitmap(wxART_DELETE, wxART_TOOLBAR, wxSize(16, 16)); }
wxBitmap imagenBitacora() { return wxArtProvider::GetBitmap(wxART_REPORT_VIEW, wxART_TOOLBAR, wxSize(16, 16)); }

// --- MarcoCampos ---------------------------------------------------------------------------------

MarcoCampos::MarcoCampos(wxWindow* padre, wxSizer* destino, int columnas, int proporcion, int flags)
    : caja_(new wxStaticBox(padre, wxID_ANY, wxString())), rejilla_(new wxFlexGridSizer(columnas, 0, 0)),
      columnas_(columnas) {
    // The controls are children of the static box and the sizer places them, filling cells left to
    // right and row by row: the order of the calls is the layout. `destino` takes over the box
    // sizer, and with it the grid inside.
    auto* cajaSizer = new wxStaticBoxSizer(caja_, wxVERTICAL);
    cajaSizer->Add(rejilla_, 1, wxALL | wxEXPAND, 5);
    destino->Add(cajaSizer, proporcion, flags, 5);
}

void MarcoCampos::etiqueta(const wxString& texto) {
    // Takes one cell, right-aligned so that the label sits against the control added next.
    rejilla_->Add(new wxStaticText(caja_, kIdEtiqueta, texto), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

wxTextCtrl* MarcoCampos::texto(const wxString& etiquetaTexto, int id, int ceros, int maximo, long estilo) {
    // The label and the field take two cells, so the column count has to allow for both.
    etiqueta(etiquetaTexto);
    auto* campo = new wxTextCtrl(caja_, id, wxString(), wxDefaultPosition, wxDefaultSize, estilo);
    anchoParaCeros(campo, ceros);
    limitaLargo(campo, maximo);
    rejilla_->Add(campo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return campo;
}

wxTextCtrl* MarcoCampos::numero(const wxString& etiquetaTexto, int id, int ceros, int maximo, Numero tipo, long estilo) {
    wxTextCtrl* campo = texto(etiquetaTexto, id, ceros, maximo, estilo);
    soloNumeros(campo, tipo);
    return campo;
}

wxOwnerDrawnComboBox* MarcoCampos::selector(const wxString& etiquetaTexto, int id, int pixeles, bool ordenado) {
    etiqueta(etiquetaTexto);
    auto* combo = new wxOwnerDrawnComboBox(caja_, id, wxString(), wxDefaultPosition, wxSize(pixeles, -1), 0, nullptr,
                                           wxCB_READONLY | (ordenado ? wxCB_SORT : 0));
    // Keeps the sizer from shrinking the selector below the requested width.
    combo->SetMinSize(wxSize(pixeles, -1));
    rejilla_->Add(combo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return combo;
}

wxOwnerDrawnComboBox* MarcoCampos::lista(const wxString& etiquetaTexto, int id, int pixeles) {
    etiqueta(etiquetaTexto);
    wxOwnerDrawnComboBox* combo = CrearLista(caja_, id, pixeles, wxArrayString());
    combo->SetMinSize(wxSize(pixeles, -1));
    rejilla_->Add(combo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return combo;
}

// Fills the rest of its row and a blank one after it: in a 4-column frame, 1 + 3 + 4 = 8 cells. It
// has to be called at the start of a row for the next field to begin in the first column.
wxCheckBox* MarcoCampos::soloLocal(int id) {
    auto* casilla = new wxCheckBox(caja_, id, " Solo en BD local");
    agrega(casilla);
    vacio(columnas_ - 1);
    filaVacia();
    return casilla;
}

void MarcoCampos::agrega(wxWindow* control) { rejilla_->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5); }

// No border here, unlike a single control; the spacing is left to the sizer's own contents.
void MarcoCampos::agrega(wxSizer* sizer) { rejilla_->Add(sizer, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0); }

// Spacers occupy cells, which keeps the controls that follow in their columns.
void MarcoCampos::vacio(int celdas) {
    for (int i = 0; i < celdas; ++i) rejilla_->AddSpacer(5);
}

void MarcoCampos::filaVacia() { vacio(columnas_); }

void muestraEnSelector(wxOwnerDrawnComboBox* selector, const wxString& texto) {
    // The comparison is case-sensitive: "Centro" does not choose an entry "CENTRO" and is shown as
    // plain text instead.
    int i = selector->FindString(texto, true);
    if (i != wxNOT_FOUND)
        selector->SetSelection(i);
    else
        selector->SetText(texto);   // a read-only list ignores SetValue of a text it does not hold
    ajustaAlContenido(selector);
}

void botonesSelector(wxOwnerDrawnComboBox* selector) {
    // The true draws the normal button face behind the bitmaps, which stand for the idle, pressed
    // and hovered states.
    selector->SetButtonBitmaps(wxBitmap(combo_xpm), true, wxBitmap(combo_presionado_xpm), wxBitmap(combo_encima_xpm));
}

void vaciaSelector(wxOwnerDrawnComboBox* selector) {
    // Removes the entries and the text shown, so the selector is blank until it is filled again.
    selector->Clear();
    selector->SetValue(wxString());
}
