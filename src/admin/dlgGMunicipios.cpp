#include "dlgGMunicipios.h"

#include <wx/grid.h>

#include <cstdlib>

#include "Ayuda.h"
#include "BarraHerramientas.h"
#include "Caches.h"
#include "Imagenes.h"
#include "dlgMunicipio.h"

dlgGMunicipios::dlgGMunicipios(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Catalogo de municipios", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    wxToolBar* barra = CrearBarra(this, {{kIdActualizar, " F2-Actualizar", "Actualizar", actualizar_xpm}});
    barra->AddTool(kIdNuevo, " Nuevo", imagenNuevo(), "Agregar Municipio");
    barra->AddTool(kIdEditar, " Editar", imagenEditar(), "Editar Municipio");
    barra->Realize();
    sizer->Add(barra, 0, wxEXPAND, 0);

    MarcoCampos marco(this, sizer);
    estado = marco.selector("Estado :", kIdEstado, 300);
    llenaSelector(estado, gMapEstados, [](const Estado& e) { return fromLatin1(e.nombre); });

    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(430, 400));
    grid->CreateGrid(0, 2);
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetColMinimalAcceptableWidth(0);
    grid->SetColLabelValue(0, wxString());
    grid->SetColSize(0, 0);
    grid->SetColLabelValue(1, "Nombre Municipio");
    grid->SetColSize(1, 400);
    sizer->Add(grid, 1, wxEXPAND, 0);

    Bind(wxEVT_TOOL, &dlgGMunicipios::OnActualizar, this, kIdActualizar);
    Bind(wxEVT_TOOL, &dlgGMunicipios::OnNuevo, this, kIdNuevo);
    Bind(wxEVT_TOOL, &dlgGMunicipios::OnEditar, this, kIdEditar);
    Bind(wxEVT_MENU, &dlgGMunicipios::OnAyuda, this, kIdAyuda);
    Bind(wxEVT_COMBOBOX, &dlgGMunicipios::OnEstado, this, kIdEstado);
    grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgGMunicipios::OnCeldaClick, this);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgGMunicipios::OnCeldaDobleClick, this);
    grid->Bind(wxEVT_KEY_DOWN, &dlgGMunicipios::OnTecla, this);
    poneTeclas(this, {{WXK_F1, kIdAyuda}, {WXK_F2, kIdActualizar}});

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    grid->SetFocus();
}

dlgGMunicipios::~dlgGMunicipios() = default;

void dlgGMunicipios::LlenaGrid() {
    escribeTraza("Llena Grid");
    grid->BeginBatch();
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    leerSinError(sqlf("select * from smunicipio(%li) order by nombremunicipio;", static_cast<long>(estadoElegido)));
    const int filas = gResultado.rows();
    if (filas > 0) grid->AppendRows(filas);
    for (int i = 0; i < filas; ++i) {
        grid->SetCellValue(i, 0, fromLatin1(gResultado.value(i, 0)));
        grid->SetCellValue(i, 1, fromLatin1(gResultado.value(i, 2)));
    }
    gResultado.clear();
    grid->EnableEditing(false);
    grid->EndBatch();
    grid->ForceRefresh();
}

void dlgGMunicipios::OnActualizar(wxCommandEvent&) { LlenaGrid(); }

void dlgGMunicipios::OnEstado(wxCommandEvent& event) {
    const int n = event.GetSelection();
    escribeTraza("", n);
    auto e = enPosicion(gMapEstados, n);
    if (e != gMapEstados.end()) {
        escribeTraza("Estado ", e->first);
        estadoElegido = e->first;
    }
    LlenaGrid();
}

void dlgGMunicipios::OnNuevo(wxCommandEvent&) {
    escribeTraza("", fila);
    if (estadoElegido == 0) {
        muestraError(this, "Seleccione el Estado");
        return;
    }
    {
        dlgMunicipio editor(this, -1, estadoElegido);
        editor.ShowModal();
    }
    LlenaGrid();
}

void dlgGMunicipios::Editar(bool trazaId) {
    escribeTraza("", fila);
    if (fila < 0 || fila >= grid->GetNumberRows()) {
        muestraError(this, "Seleccione el Registro");
        return;
    }
    const int id = static_cast<int>(std::strtol(toLatin1(grid->GetCellValue(fila, 0)).c_str(), nullptr, 10));
    if (trazaId) escribeTraza("", id);
    {
        dlgMunicipio editor(this, id, estadoElegido);
        editor.ShowModal();
    }
    LlenaGrid();
}

void dlgGMunicipios::OnEditar(wxCommandEvent&) { Editar(true); }

void dlgGMunicipios::OnCeldaDobleClick(wxGridEvent&) { Editar(false); }

void dlgGMunicipios::OnCeldaClick(wxGridEvent& event) {
    fila = event.GetRow();
    event.Skip();
}

void dlgGMunicipios::OnTecla(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) escribeTraza("return presionado");
    event.Skip();
}

void dlgGMunicipios::OnAyuda(wxCommandEvent&) { MostrarAyuda(kAyudaMunicipios); }
