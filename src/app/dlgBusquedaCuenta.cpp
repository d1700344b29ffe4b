/*
 * Lets the user look up an account in the catalogue and returns its number in gCuentaContable.
 * OnBuscar asks for a text and passes it to FillGrid, which has loadCatalogoLike fill
 * gMapCatalogoBusqueda and then rebuilds the grid from that map. Single clicks record the row in
 * fila, and a double click uses it to make the choice and close.
 */
#include "dlgBusquedaCuenta.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>

#include <cstdio>

#include "Ayuda.h"
#include "Forma.h"
#include "Caches.h"
#include "Imagenes.h"
#include "Sesion.h"
#include "Valores.h"

wxString gCuentaContable;

dlgBusquedaCuenta::dlgBusquedaCuenta(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Cuentas", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    auto* filaBarra = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(filaBarra, 0, wxEXPAND, 0);
    wxToolBar* barra = CrearBarra(this, {{kIdBuscar, "Buscar", "Buscar", buscar_xpm}});
    barra->SetMinSize(wxSize(800, 50));
    filaBarra->Add(barra, 1, wxEXPAND, 0);

    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(800, 400));
    // The grid opens with gNumCatalogo blank rows; accounts appear only after a search.
    grid->CreateGrid(gNumCatalogo, 3);
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    const struct {
        const char* titulo;
        int ancho;
    } columnas[] = {{"Cuenta", 200}, {"A", 20}, {"Nombre", 560}};
    for (int c = 0; c < 3; ++c) {
        grid->SetColLabelValue(c, columnas[c].titulo);
        grid->SetColSize(c, columnas[c].ancho);
    }
    sizer->Add(grid, 1, wxEXPAND, 0);

    Bind(wxEVT_TOOL, &dlgBusquedaCuenta::OnBuscar, this, kIdBuscar);
    Bind(wxEVT_MENU, &dlgBusquedaCuenta::OnAyuda, this, kIdAyuda);
    grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgBusquedaCuenta::OnCellLeftClick, this);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgBusquedaCuenta::OnCellLeftDClick, this);
    grid->Bind(wxEVT_KEY_DOWN, &dlgBusquedaCuenta::OnKeyDown, this);
    teclasDialogo(this, false);   // Escape closes; Enter has its own trace
    poneTeclas(this, {{WXK_F1, kIdAyuda}});

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
    grid->SetFocus();
}

dlgBusquedaCuenta::~dlgBusquedaCuenta() = default;

void dlgBusquedaCuenta::OnBuscar(wxCommandEvent&) {
    wxTextEntryDialog pregunta(this, "Texto a Buscar:", "Busqueda", wxString(), wxOK | wxCANCEL);
    Trazar("Buscar");
    // Cancelling keeps the rows of the previous search.
    if (pregunta.ShowModal() != wxID_OK) return;
    const std::string texto = toLatin1(pregunta.GetValue());
    Trazar(texto);
    FillGrid(texto);
}

void dlgBusquedaCuenta::FillGrid(const std::string& patron) {
    Trazar("Llena Grid");
    loadCatalogoLike(patron);
    grid->BeginBatch();
    // Rows are dropped and added again to match the map exactly, so no match leaves an empty grid.
    // The batch around it holds back repainting until the cells are filled.
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    grid->AppendRows(static_cast<int>(gMapCatalogoBusqueda.size()));
    int a = 0;
    for (const auto& par : gMapCatalogoBusqueda) {
        const Catalogo& c = par.second;
        grid->SetCellValue(a, 0, fromLatin1(c.cuenta));
        grid->SetCellValue(a, 1, c.afectable == 1 ? "*" : " ");
        grid->SetCellValue(a, 2, fromLatin1(c.nombre));
        ++a;
    }
    grid->EnableEditing(false);
    grid->EndBatch();
    grid->ForceRefresh();
}

void dlgBusquedaCuenta::OnAyuda(wxCommandEvent&) { MostrarAyuda(kAyudaBusquedaCuenta); }

void dlgBusquedaCuenta::OnCellLeftClick(wxGridEvent& event) {
    fila = event.GetRow();
    // Skip lets the grid still handle the click itself, such as moving its cursor.
    event.Skip();
}

void dlgBusquedaCuenta::OnCellLeftDClick(wxGridEvent& event) {
    // The row recorded by the last click wins over the event's own, which serves only while fila
    // is negative. Since a search can shrink the grid, the row is checked against the current
    // count: row 20 with 5 rows left yields an empty account instead of an invalid cell access.
    const int r = fila >= 0 ? fila : event.GetRow();
    gCuentaContable = r < grid->GetNumberRows() ? grid->GetCellValue(r, 0) : wxString();
    Trazar(toLatin1(gCuentaContable));
    Close();
}

// Enter is only traced here; Skip passes every key on, so the grid keeps its normal navigation.
void dlgBusquedaCuenta::OnKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) Trazar("return presionado");
    event.Skip();
}
