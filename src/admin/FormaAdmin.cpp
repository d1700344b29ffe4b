/*
 * Provides the common pieces of the administration windows: text conversion, message boxes, a
 * builder for framed field grids and a base dialog for lists. MarcoCampos fills its grid cell by
 * cell in call order, so the calls decide the layout. ListaAdmin gets its toolbar, grid and help
 * key from construye, which has to run before the row methods, since they use the grid it creates.
 * The clicked row is kept in fila, and hayFila tells whether it still points into the grid.
 */
#include "FormaAdmin.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Ayuda.h"
#include "Imagenes.h"

// Flushes after each line so that a program reading the output through a pipe sees it at once.
void escribeTraza(const std::string& texto) {
    std::printf("%s\n", to7Bit(texto).c_str());
    std::fflush(stdout);
}

// The number follows with no separator; any blank has to be part of the text.
void escribeTraza(const std::string& texto, long valor) { escribeTraza(texto + std::to_string(valor)); }

// Changes only a to z and leaves accented letters and ñ alone, whatever the locale: "año" becomes
// "AñO".
wxString mayusculasAZ(const wxString& texto) {
    wxString out;
    out.reserve(texto.length());
    for (wxUniChar c : texto) {
        const wxUniChar::value_type v = c.GetValue();
        out += (v >= 'a' && v <= 'z') ? wxUniChar(v - 'a' + 'A') : c;
    }
    return out;
}

std::string textoMayusculas(const wxTextCtrl* campo) { return toLatin1(mayusculasAZ(campo->GetValue())); }

// Reads the leading number: "12abc" gives 12, and empty or non-numeric text gives 0. Where long is
// wider than int, larger values are held to the int limits, so the result can be stored in an int.
long enteroDe(const wxString& texto) {
    long v = std::strtol(toLatin1(texto).c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return v;
}

// Width in pixels of that many zeros, used to size fields by digits: with a zero 8 pixels wide, 10
// gives 80.
int anchoCeros(int ceros) {
    int cero = gAnchoCero;
    if (cero <= 0) {
        // Before the main window measured it (tests): the width of "0" in the Swiss font.
        static int medido = 0;
        // Measured on the first call and kept. The memory DC needs a bitmap selected into it to
        // measure text, hence the 1 by 1 one; 8 stands in if the measure comes back as zero.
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

// A maximum of zero or less means no limit. Single-line fields let the control enforce it;
// multi-line ones are cut after each change, because SetMaxLength is not available for them on
// every platform.
void limitaLargo(wxTextCtrl* campo, int maximo) {
    if (maximo <= 0) return;
    if (!campo->IsMultiLine()) {
        campo->SetMaxLength(maximo);
        return;
    }
    campo->Bind(wxEVT_TEXT, [campo, maximo](wxCommandEvent& event) {
        const wxString valor = campo->GetValue();
        if (static_cast<int>(valor.length()) > maximo) {
            // The caret is read before the text is replaced and then put back, no further than the
            // new end: with a maximum of 10, a caret at 12 goes to 10.
            long punto = campo->GetInsertionPoint();
            // ChangeValue sends no text event, so this handler does not call itself; SetValue
            // would.
            campo->ChangeValue(valor.Left(maximo));
            campo->SetInsertionPoint(std::min<long>(punto, maximo));
            wxBell();
        }
        // Lets other handlers of the same event run too.
        event.Skip();
    });
}

// Only "Yes" gives true. With noPorOmision the "No" button is the default, so a stray Enter does
// not confirm.
bool preguntaSi(wxWindow* padre, const wxString& texto, const wxString& titulo, bool noPorOmision) {
    long estilo = wxYES_NO | wxICON_QUESTION;
    if (noPorOmision) estilo |= wxNO_DEFAULT;
    wxMessageDialog dlg(padre, texto, titulo, estilo);
    return dlg.ShowModal() == wxID_YES;
}

void avisaRegistroExitoso(wxWindow* padre) {
    wxMessageDialog dlg(padre, "Registro Exitoso", L"Información", wxOK | wxICON_NONE);
    dlg.ShowModal();
}

void muestraError(wxWindow* padre, const wxString& texto) {
    wxMessageDialog dlg(padre, texto, "Error", wxOK | wxICON_ERROR);
    dlg.ShowModal();
}

void muestraFallo(wxWindow* padre, const ErrorZafre& error) {
    // Comes before the message because ShowModal waits for the user, and the transaction would
    // stay open until the box was closed.
    rollbackTransaction();
    muestraError(padre, fromLatin1(error.what()));
}

// Each pair is a key and the command id it sends as a menu event. The new table replaces the
// window's earlier one: a list that calls this after construye has to include F1 again, or the
// help key is lost.
void poneTeclas(wxWindow* ventana, std::initializer_list<std::pair<int, int>> teclas) {
    std::vector<wxAcceleratorEntry> entradas;
    for (const auto& t : teclas) entradas.emplace_back(wxACCEL_NORMAL, t.first, t.second);
    ventana->SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entradas.size()), entradas.data()));
}

wxBitmap imagenNuevo() { return wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, wxSize(16, 16)); }
wxBitmap imagenEditar() { return wxBitmap(editar_xpm); }
wxBitmap imagenEliminar() { return wxArtProvider::GetBitmap(wxART_DELETE, wxART_TOOLBAR, wxSize(16, 16)); }
wxBitmap imagenBitacora() { return wxArtProvider::GetBitmap(wxART_REPORT_VIEW, wxART_TOOLBAR, wxSize(16, 16)); }

// --- MarcoCampos ---------------------------------------------------------------------------------

MarcoCampos::MarcoCampos(wxWindow* padre, wxSizer* destino, int columnas, int proporcion, int flags)
    : caja_(new wxStaticBox(padre, wxID_ANY, wxString())), rejilla_(new wxFlexGridSizer(columnas, 0, 0)),
      columnas_(columnas) {
    // The controls are created as children of caja_, the static box, while rejilla_ lays them out
    // inside it.
    auto* cajaSizer = new wxStaticBoxSizer(caja_, wxVERTICAL);
    cajaSizer->Add(rejilla_, 1, wxALL | wxEXPAND, 5);
    destino->Add(cajaSizer, proporcion, flags, 5);
}

// Takes one cell of the grid. texto and selector therefore use two each, so four columns hold two
// labelled fields per row.
void MarcoCampos::etiqueta(const wxString& texto) {
    rejilla_->Add(new wxStaticText(caja_, kIdEtiquetaAdmin, texto), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

wxTextCtrl* MarcoCampos::texto(const wxString& etiquetaTexto, int id, int ceros, int maximo, long estilo) {
    etiqueta(etiquetaTexto);
    const int ancho = anchoCeros(ceros);
    auto* campo = new wxTextCtrl(caja_, id, wxString(), wxDefaultPosition, wxSize(ancho, -1), estilo);
    // Equal minimum and maximum widths keep the field from growing or shrinking with the layout.
    campo->SetMinSize(wxSize(ancho, -1));
    campo->SetMaxSize(wxSize(ancho, -1));
    limitaLargo(campo, maximo);
    rejilla_->Add(campo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return campo;
}

wxOwnerDrawnComboBox* MarcoCampos::selector(const wxString& etiquetaTexto, int id, int pixeles, bool ordenado) {
    etiqueta(etiquetaTexto);
    // Read-only: the user picks from the list and cannot type. With ordenado the control sorts its
    // items, so an item's index need not follow the order of insertion.
    auto* combo = new wxOwnerDrawnComboBox(caja_, id, wxString(), wxDefaultPosition, wxSize(pixeles, -1), 0, nullptr,
                                           wxCB_READONLY | (ordenado ? wxCB_SORT : 0));
    combo->SetMinSize(wxSize(pixeles, -1));
    rejilla_->Add(combo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return combo;
}

void MarcoCampos::agrega(wxWindow* control) { rejilla_->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5); }

// No border here, unlike for a single control; the spacing is left to the items of the sizer.
void MarcoCampos::agrega(wxSizer* sizer) { rejilla_->Add(sizer, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0); }

// Fills cells that have no control, so that the following ones stay in their columns.
void MarcoCampos::vacio(int celdas) {
    for (int i = 0; i < celdas; ++i) rejilla_->AddSpacer(5);
}

// Leaves a blank row only when the current row is complete; called in mid-row, it shifts what
// follows by the cells already used.
void MarcoCampos::filaVacia() { vacio(columnas_); }

void campoCalculado(wxTextCtrl* campo) {
    // Blocks typing but does not disable the control, so its text can still be selected and the
    // program can still set it.
    campo->SetEditable(false);
    campo->SetBackgroundColour(wxColour(180, 180, 180));
    campo->SetForegroundColour(wxColour(0, 0, 150));
}

void muestraEnSelector(wxOwnerDrawnComboBox* selector, const wxString& texto) {
    // The comparison is case-sensitive: "NORTE" does not find "Norte".
    int i = selector->FindString(texto, true);
    if (i != wxNOT_FOUND)
        selector->SetSelection(i);
    else
        selector->SetValue(texto);
}

void vaciaSelector(wxOwnerDrawnComboBox* selector) {
    selector->Clear();
    selector->SetValue(wxString());
}

// --- ListaAdmin ----------------------------------------------------------------------------------

ListaAdmin::ListaAdmin(wxWindow* parent, const wxString& titulo)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {}

// Call once per dialog. The order matters: the grid needs its columns before labels and widths are
// set, and the window is fitted and centred only when everything is in the sizer.
void ListaAdmin::construye(wxSize tamano, std::initializer_list<HerramientaLista> herramientas, wxSize tamanoGrid,
                           std::initializer_list<std::pair<wxString, int>> columnas, int filas, int idAyuda,
                           int seccion) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    auto* barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, tamano,
                                wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxBORDER_NONE, "toolbar");
    bool primera = true;
    for (const HerramientaLista& h : herramientas) {
        // Separators go between tools, so none comes before the first.
        if (!primera) barra->AddSeparator();
        primera = false;
        barra->AddTool(h.id, h.caption, h.imagen, h.ayuda);
    }
    barra->Realize();
    sizer->Add(barra, 0, wxEXPAND, 0);

    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, tamanoGrid);
    grid->CreateGrid(0, static_cast<int>(columnas.size()));
    // Width 0 hides the row labels.
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    // Set before the widths below so that a column may be as narrow as 0 pixels, which hides it.
    grid->SetColMinimalAcceptableWidth(0);
    int c = 0;
    for (const auto& col : columnas) {
        grid->SetColLabelValue(c, col.first);
        grid->SetColSize(c, col.second);
        ++c;
    }
    if (filas > 0) grid->AppendRows(filas);
    sizer->Add(grid, 1, wxEXPAND, 0);

    grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &ListaAdmin::OnCeldaClick, this);
    grid->Bind(wxEVT_KEY_DOWN, &ListaAdmin::OnTecla, this);
    // seccion is captured by value because the handler runs long after construye has returned.
    Bind(wxEVT_MENU, [seccion](wxCommandEvent&) { MostrarAyuda(seccion); }, idAyuda);
    poneTeclas(this, {{WXK_F1, idAyuda}});

    // Fit comes before centring, which depends on the final size.
    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    grid->SetFocus();
}

void ListaAdmin::OnCeldaClick(wxGridEvent& event) {
    // Follows left clicks on cells only; moving the cursor with the arrow keys does not come
    // through here.
    fila = event.GetRow();
    // Without Skip the grid would not move its own cursor to the clicked cell.
    event.Skip();
}

void ListaAdmin::OnTecla(wxKeyEvent& event) {
    // Enter, on the main keys or the keypad, just leaves a trace line; Skip then lets the grid
    // handle the key as usual.
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) escribeTraza("return presionado");
    event.Skip();
}

// Check this before using fila: it may lie beyond the end once the grid has fewer rows.
bool ListaAdmin::hayFila() const { return fila >= 0 && fila < grid->GetNumberRows(); }

// Only adds rows. Surplus ones stay, with whatever text they hold.
void ListaAdmin::reservaFilas(int filas) {
    if (grid->GetNumberRows() < filas) grid->AppendRows(filas - grid->GetNumberRows());
}

void ListaAdmin::ponFila(int r, std::initializer_list<wxString> textos) {
    // Grows the grid up to row r: with 3 rows and r = 5 it adds 3, so that index 5 exists.
    if (grid->GetNumberRows() < r + 1) grid->AppendRows(r + 1 - grid->GetNumberRows());
    int c = 0;
    for (const wxString& t : textos) {
        grid->SetCellValue(r, c, t);
        // Read-only is set cell by cell, so cells that receive no text here, such as spare rows,
        // keep the grid's default. textos must not have more entries than there are columns.
        grid->SetReadOnly(r, c);
        ++c;
    }
}
