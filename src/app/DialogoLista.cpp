#include "DialogoLista.h"

#include <wx/grid.h>

#include "Ayuda.h"
#include "Imagenes.h"

DialogoLista::DialogoLista(wxWindow* parent, const wxString& titulo)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {}

void DialogoLista::construye(const Descripcion& d, const std::function<void(wxSizer*)>& filtros) {
    edicion_ = d.edicion;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    wxToolBar* barra = CrearBarra(this, {}, d.estilo, d.tamanoBarra);
    bool primera = true;
    for (const HerramientaLista& h : d.herramientas) {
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
    barra->Realize();
    sizer->Add(barra, 0, wxEXPAND, 0);
    if (filtros) filtros(sizer);

    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, d.tamanoGrid);
    grid->CreateGrid(0, static_cast<int>(d.columnas.size()));
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetColMinimalAcceptableWidth(0);
    int c = 0;
    for (const Columna& col : d.columnas) {
        grid->SetColLabelValue(c, col.titulo);
        grid->SetColSize(c, col.ancho);
        // Read-only by column: one attribute, not one per cell written.
        auto* soloLectura = new wxGridCellAttr;
        soloLectura->SetReadOnly();
        grid->SetColAttr(c, soloLectura);
        ++c;
    }
    grid->EnableEditing(false);
    estiraUltimaColumna(grid);
    if (d.filas > 0) grid->AppendRows(d.filas);
    sizer->Add(grid, 1, wxEXPAND, 0);

    grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &DialogoLista::OnCeldaClick, this);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &DialogoLista::OnCeldaDobleClick, this);
    teclasDialogo(this);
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
    Llenar();
    grid->EndBatch();
    grid->ForceRefresh();
}

bool DialogoLista::hayFila() const { return fila >= 0 && fila < grid->GetNumberRows(); }

void DialogoLista::reservaFilas(int filas) {
    if (grid->GetNumberRows() < filas) grid->AppendRows(filas - grid->GetNumberRows());
}

void DialogoLista::ponFila(int r, std::initializer_list<wxString> textos) {
    reservaFilas(r + 1);
    int c = 0;
    for (const wxString& t : textos) grid->SetCellValue(r, c++, t);
}

void DialogoLista::reemplazaFilas(int filas) {
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    if (filas > 0) grid->AppendRows(filas);
}

void DialogoLista::OnCeldaClick(wxGridEvent& event) {
    fila = event.GetRow();
    event.Skip();
}

void DialogoLista::OnActualizar(wxCommandEvent&) { LlenaGrid(); }

void DialogoLista::OnNuevo(wxCommandEvent&) {
    if (!PuedeAgregar()) return;
    AbrirEditor(-1);
    LlenaGrid();
}

void DialogoLista::OnEditar(wxCommandEvent&) { Editar(true); }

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
        Borrar(static_cast<int>(enteroDe(texto)));
        grid->DeleteRows(fila);
        grid->ForceRefresh();
    } catch (const ErrorZafre& e) {
        muestraFallo(this, e);
    }
}
