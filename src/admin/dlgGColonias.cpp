#include "dlgGColonias.h"

#include <wx/grid.h>

#include <cstdlib>

#include "Ayuda.h"
#include "BarraHerramientas.h"
#include "Caches.h"
#include "Imagenes.h"
#include "dlgColonia.h"

dlgGColonias::dlgGColonias(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Catalogo de colonias", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    wxToolBar* barra = CrearBarra(this, {{kIdActualizar, " F2-Actualizar", "Actualizar", actualizar_xpm}});
    barra->AddTool(kIdNuevo, " Nuevo", imagenNuevo(), "Agregar Colonia");
    barra->AddTool(kIdEditar, " Editar", imagenEditar(), "Editar Colonia");
    barra->Realize();
    sizer->Add(barra, 0, wxEXPAND, 0);

    MarcoCampos marco(this, sizer);
    municipio = marco.selector("Municipio:", kIdMunicipio, 400);
    estado = marco.selector("Estado :", kIdEstado, 300);
    llenaSelector(estado, gMapEstados, [](const Estado& e) { return fromLatin1(e.nombre); });

    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(530, 400));
    grid->CreateGrid(0, 2);
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetColMinimalAcceptableWidth(0);
    grid->SetColLabelValue(0, wxString());
    grid->SetColSize(0, 0);
    grid->SetColLabelValue(1, "Nombre Colonia");
    grid->SetColSize(1, 500);
    sizer->Add(grid, 1, wxEXPAND, 0);

    Bind(wxEVT_TOOL, &dlgGColonias::OnActualizar, this, kIdActualizar);
    Bind(wxEVT_TOOL, &dlgGColonias::OnNuevo, this, kIdNuevo);
    Bind(wxEVT_TOOL, &dlgGColonias::OnEditar, this, kIdEditar);
    Bind(wxEVT_MENU, &dlgGColonias::OnAyuda, this, kIdAyuda);
    Bind(wxEVT_COMBOBOX, &dlgGColonias::OnEstado, this, kIdEstado);
    Bind(wxEVT_COMBOBOX, &dlgGColonias::OnMunicipio, this, kIdMunicipio);
    grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgGColonias::OnCeldaClick, this);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgGColonias::OnCeldaDobleClick, this);
    grid->Bind(wxEVT_KEY_DOWN, &dlgGColonias::OnTecla, this);
    poneTeclas(this, {{WXK_F1, kIdAyuda}, {WXK_F2, kIdActualizar}});

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    grid->SetFocus();
}

dlgGColonias::~dlgGColonias() = default;

void dlgGColonias::LlenaGrid() {
    escribeTraza("Llena Grid");
    grid->BeginBatch();
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    leerSinError(sqlf("select * from scolonia(%li) order by nombrecolonia;", municipioElegido));
    const int filas = gResultado.rows();
    if (filas > 0) grid->AppendRows(filas);
    for (int i = 0; i < filas; ++i) {
        grid->SetCellValue(i, 0, fromLatin1(gResultado.value(i, 0)));
        grid->SetCellValue(i, 1, fromLatin1(gResultado.value(i, 3)));
    }
    gResultado.clear();
    grid->EnableEditing(false);
    grid->EndBatch();
    grid->ForceRefresh();
}

void dlgGColonias::OnActualizar(wxCommandEvent&) { LlenaGrid(); }

void dlgGColonias::OnEstado(wxCommandEvent& event) {
    const int n = event.GetSelection();
    escribeTraza("", n);
    estadoElegido = 0;
    municipioElegido = 0;
    auto e = enPosicion(gMapEstados, n);
    if (e == gMapEstados.end()) return;
    escribeTraza("Estado ", e->first);
    estadoElegido = e->first;
    loadMunicipios(e->first);
    llenaSelector(municipio, gMapMunicipios, [](const Municipio& m) { return fromLatin1(m.nombre); });
    municipio->SetValue(wxString());
}

void dlgGColonias::OnMunicipio(wxCommandEvent& event) {
    const int n = event.GetSelection();
    escribeTraza("", n);
    municipioElegido = 0;
    auto m = enPosicion(gMapMunicipios, n);
    if (m != gMapMunicipios.end()) {
        escribeTraza("Municipio ", m->first);
        municipioElegido = m->first;
    }
    LlenaGrid();
}

void dlgGColonias::OnNuevo(wxCommandEvent&) {
    escribeTraza("", fila);
    if (estadoElegido == 0) {
        muestraError(this, "Seleccione el Estado");
        return;
    }
    if (municipioElegido == 0) {
        muestraError(this, "Seleccione el Municipio");
        return;
    }
    {
        dlgColonia editor(this, -1, municipioElegido);
        editor.ShowModal();
    }
    LlenaGrid();
}

void dlgGColonias::Editar(bool trazaId) {
    escribeTraza("", fila);
    if (fila < 0 || fila >= grid->GetNumberRows()) {
        muestraError(this, "Seleccione el Registro");
        return;
    }
    const int id = static_cast<int>(std::strtol(toLatin1(grid->GetCellValue(fila, 0)).c_str(), nullptr, 10));
    if (trazaId) escribeTraza("", id);
    {
        dlgColonia editor(this, id, municipioElegido);
        editor.ShowModal();
    }
    LlenaGrid();
}

void dlgGColonias::OnEditar(wxCommandEvent&) { Editar(true); }

void dlgGColonias::OnCeldaDobleClick(wxGridEvent&) { Editar(false); }

void dlgGColonias::OnCeldaClick(wxGridEvent& event) {
    fila = event.GetRow();
    event.Skip();
}

void dlgGColonias::OnTecla(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) escribeTraza("return presionado");
    event.Skip();
}

void dlgGColonias::OnAyuda(wxCommandEvent&) { MostrarAyuda(kAyudaColonias); }
