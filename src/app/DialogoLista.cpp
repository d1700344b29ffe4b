/*
 * Runs a dialog with a toolbar over a grid of records and passes the user's actions to functions
 * that the derived list supplies. construye has to run before anything else, since it creates the
 * grid and its table. A click stores the row in fila, and editing, double click and deletion start
 * from that number. Adding and editing end in a refill through LlenaGrid, while a deletion takes
 * out just its own row. The cell texts stay in the table as Latin-1 bytes.
 */
#include "DialogoLista.h"

#include "Anchos.h"

#include <wx/grid.h>

#include <algorithm>
#include <vector>

#include "Ayuda.h"
#include "Imagenes.h"
#include "RejillaReporte.h"

// The rows of a list as the grid's table: the records' texts as they come, kept once; a cell
// becomes the toolkit's text only when the grid draws or reads it.
class TablaLista : public TablaTitulada, public BytesDeCeldas {
public:
    explicit TablaLista(int columnas) : TablaTitulada(static_cast<size_t>(columnas)), columnas_(columnas) {}

    int GetNumberRows() override { return static_cast<int>(filas_.size()); }
    // A cell outside the table reads as empty text, and a write to one is ignored.
    wxString GetValue(int row, int col) override { return enRango(row, col) ? fromLatin1(celda(row, col)) : wxString(); }
    void SetValue(int row, int col, const wxString& valor) override {
        if (enRango(row, col)) celda(row, col) = toLatin1(valor);
    }
    // The view points into the stored string, so it holds only until that cell is rewritten or
    // rows are added or removed.
    std::string_view bytesCelda(int row, int col, bool& latin1) override {
        latin1 = true;
        return enRango(row, col) ? std::string_view(celda(row, col)) : std::string_view();
    }
    bool IsEmptyCell(int row, int col) override { return !enRango(row, col) || celda(row, col).empty(); }

    bool AppendRows(size_t n) override {
        // Each new row gets its full set of empty strings, which lets celda index by column
        // without a further check.
        filas_.resize(filas_.size() + n, std::vector<std::string>(static_cast<size_t>(columnas_)));
        // wxGrid keeps its own row count and learns of a change only through this message; there
        // is no view until SetTable has attached the table.
        if (GetView()) {
            wxGridTableMessage mensaje(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(n));
            GetView()->ProcessTableMessage(mensaje);
        }
        return true;
    }
    bool DeleteRows(size_t pos, size_t n) override {
        if (pos >= filas_.size()) return false;
        // The count is cut to the rows that exist: with 5 rows, pos 3 and n 10, n becomes 2, rows
        // 3 and 4 go, and the grid is told 2.
        n = std::min(n, filas_.size() - pos);
        filas_.erase(filas_.begin() + static_cast<long>(pos), filas_.begin() + static_cast<long>(pos + n));
        if (GetView()) {
            wxGridTableMessage mensaje(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(pos), static_cast<int>(n));
            GetView()->ProcessTableMessage(mensaje);
        }
        return true;
    }

    // Writes the texts of a row that exists.
    void pon(int row, std::initializer_list<std::string> textos) {
        // The row is not checked here; ponFila makes sure it exists before calling.
        auto& fila = filas_[static_cast<size_t>(row)];
        size_t c = 0;
        // Texts beyond the last column are dropped, and cells beyond the last text keep what they
        // held.
        for (const std::string& t : textos)
            if (c < fila.size()) fila[c++] = t;
    }

private:
    bool enRango(int row, int col) const {
        return row >= 0 && col >= 0 && static_cast<size_t>(row) < filas_.size() && col < columnas_;
    }
    std::string& celda(int row, int col) { return filas_[static_cast<size_t>(row)][static_cast<size_t>(col)]; }

    int columnas_;
    std::vector<std::vector<std::string>> filas_;
};

// Makes the bare window; grid and tabla_ stay null until construye is called.
DialogoLista::DialogoLista(wxWindow* parent, const wxString& titulo)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {}

void DialogoLista::construye(const Descripcion& d, const std::function<void(wxSizer*)>& filtros) {
    edicion_ = d.edicion;
    olvidaFila_ = d.olvidaFila;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    wxToolBar* barra = CrearBarra(this, {}, d.estilo, d.tamanoBarra);
    bool primera = true;
    for (const HerramientaLista& h : d.herramientas) {
        // Separators go between tools, so the first tool has none before it.
        if (d.estilo == EstiloBarra::TextoAbajo && !primera) barra->AddSeparator();
        primera = false;
        barra->AddTool(h.id, h.caption, h.imagen, h.ayuda);
        switch (h.accion) {
        case Accion::Nuevo: Bind(wxEVT_TOOL, &DialogoLista::OnNuevo, this, h.id); break;
        case Accion::Editar: Bind(wxEVT_TOOL, &DialogoLista::OnEditar, this, h.id); break;
        case Accion::Eliminar: Bind(wxEVT_TOOL, &DialogoLista::OnEliminar, this, h.id); break;
        case Accion::Actualizar: Bind(wxEVT_TOOL, &DialogoLista::OnActualizar, this, h.id); break;
        case Accion::Propia: break;
        }
    }
    // Tools added to a wxToolBar take their place only when it is realized.
    barra->Realize();
    if (d.estilo == EstiloBarra::TextoAbajo) sinSeparadoresSiNoCabe(barra, d.tamanoBarra.x);
    sizer->Add(barra, 0, wxEXPAND, 0);
    if (filtros) filtros(sizer);

    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, d.tamanoGrid);
    tabla_ = new TablaLista(static_cast<int>(d.columnas.size()));
    // The true makes the grid delete the table. The table must be attached before the titles and
    // widths below, which refer to its columns.
    grid->SetTable(tabla_, true);
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    // Lets a width go down to 0, which is how a list hides a column such as its key.
    grid->SetColMinimalAcceptableWidth(0);
    int c = 0;
    for (const Columna& col : d.columnas) {
        grid->SetColLabelValue(c, col.titulo);
        grid->SetColSize(c, col.ancho);
        // Read-only by column: one attribute, not one per cell written.
        auto* soloLectura = new wxGridCellAttr;
        soloLectura->SetReadOnly();
        // SetColAttr takes over the reference it is given, hence a new attribute for each column.
        grid->SetColAttr(c, soloLectura);
        ++c;
    }
    grid->EnableEditing(false);
    ajustaColumnas(grid);   // the titles, before any row
    estiraUltimaColumna(grid);
    if (d.filas > 0) grid->AppendRows(d.filas);
    sizer->Add(grid, 1, wxEXPAND, 0);

    grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &DialogoLista::OnCeldaClick, this);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &DialogoLista::OnCeldaDobleClick, this);
    teclasDialogo(this);
    // Copied for the lambda, which runs on F1 when the description may no longer exist.
    const int seccion = d.seccion;
    Bind(wxEVT_MENU, [seccion](wxCommandEvent&) { MostrarAyuda(seccion); }, d.idAyuda);
    if (d.idActualizar >= 0) {
        Bind(wxEVT_MENU, &DialogoLista::OnActualizar, this, d.idActualizar);
        poneTeclas(this, {{WXK_F1, d.idAyuda}, {WXK_F2, d.idActualizar}});
    } else {
        poneTeclas(this, {{WXK_F1, d.idAyuda}});
    }

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    ajustaAlMostrar(this);
    grid->SetFocus();
}

std::vector<DialogoLista::HerramientaLista> DialogoLista::herramientasRegistro() {
    return {{0, "Nuevo", "Nuevo", imagenNuevo(), Accion::Nuevo},
            {1, "Editar", "Editar", imagenEditar(), Accion::Editar},
            {2, "Eliminar", "Eliminar", imagenEliminar(), Accion::Eliminar}};
}

std::vector<DialogoLista::HerramientaLista> DialogoLista::herramientasCatalogo(const wxString& que) {
    return {{0, " F2-Actualizar", "Actualizar", actualizar_xpm, Accion::Actualizar},
            {1, " Nuevo", "Agregar " + que, imagenNuevo(), Accion::Nuevo},
            {2, " Editar", "Editar " + que, imagenEditar(), Accion::Editar}};
}

void DialogoLista::LlenaGrid() {
    grid->BeginBatch();
    // Without olvidaFila_ the chosen position survives the refill.
    if (olvidaFila_) fila = -1;
    Llenar();
    ajustaAlContenido(grid);
    grid->EndBatch();   // the last EndBatch lays the grid out and repaints it
}

bool DialogoLista::leeLista(const std::string& sql) {
    try {
        ejecutar(sql);
        return true;
    } catch (const ErrorZafre& e) {
        // The old rows go as well; left in view, they would pass for the answer to the refused
        // query.
        gResultado.clear();
        reemplazaFilas(0);
        muestraError(this, fromLatin1(e.what()));
        return false;
    }
}

// The upper limit matters after a deletion: with 5 rows and fila at 4, deleting leaves 4 rows, and
// position 4 no longer counts as a row.
bool DialogoLista::hayFila() const { return fila >= 0 && fila < grid->GetNumberRows(); }

void DialogoLista::reservaFilas(int filas) {
    // With 10 rows, a request for 12 appends 2 and a request for 8 does nothing.
    if (grid->GetNumberRows() < filas) grid->AppendRows(filas - grid->GetNumberRows());
}

void DialogoLista::ponFila(int r, std::initializer_list<std::string> textos) {
    // Positions start at 0, so writing row 7 needs 8 rows.
    reservaFilas(r + 1);
    tabla_->pon(r, textos);
}

void DialogoLista::reemplazaFilas(int filas) {
    // Every row is removed and blank ones are added, so no text of the previous fill shows through
    // where the new one writes less.
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    if (filas > 0) grid->AppendRows(filas);
}

void DialogoLista::OnCeldaClick(wxGridEvent& event) {
    fila = event.GetRow();
    // Skipping lets the grid do its own work for the click, such as moving the cursor.
    event.Skip();
}

void DialogoLista::OnActualizar(wxCommandEvent&) { LlenaGrid(); }

void DialogoLista::OnNuevo(wxCommandEvent&) {
    if (!PuedeAgregar()) return;
    AbrirEditor(-1);
    // The refill happens however the editor was closed, since AbrirEditor reports nothing back.
    LlenaGrid();
}

void DialogoLista::OnEditar(wxCommandEvent&) { Editar(true); }

// The row comes from fila, set by the click that precedes the double click, and not from this
// event.
void DialogoLista::OnCeldaDobleClick(wxGridEvent&) {
    if (edicion_ == Edicion::PorClave) {
        Editar(false);
        return;
    }
    AbrirEditor(fila);   // no row clicked yet: a new record
    LlenaGrid();
}

void DialogoLista::Editar(bool trazaClave) {
    Trazar("", fila);
    if (edicion_ == Edicion::PorPosicion) {
        if (fila < 0) {
            muestraError(this, "Seleccione el registro a Editar");
            return;
        }
        AbrirEditor(fila);
    } else {
        if (!hayFila()) {
            muestraError(this, "Seleccione el Registro");
            return;
        }
        // A first cell with "37" opens record 37 wherever its row stands, so here the grid's order
        // need not match that of a cache.
        const int clave = static_cast<int>(enteroDe(grid->GetCellValue(fila, 0)));
        if (trazaClave) Trazar("", clave);
        AbrirEditor(clave);
    }
    LlenaGrid();
}

void DialogoLista::OnEliminar(wxCommandEvent&) {
    if (!hayFila()) return;
    const wxString texto = grid->GetCellValue(fila, 0);
    Trazar("Eliminando " + eliminar.objeto + "--> " + toLatin1(texto));
    if (!preguntaSi(this, eliminar.pregunta, "Eliminar", true)) return;
    Trazar("Eliminando " + eliminar.borrando + " ");
    try {
        // The record goes before its row: if this throws, the row stays in the grid and the error
        // is shown.
        BorrarClave(toLatin1(texto));
        // The rows below move up by one, so an unchanged fila would now point at the next record.
        grid->DeleteRows(fila);
        if (olvidaFila_) fila = -1;
        grid->ForceRefresh();
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
    }
}
