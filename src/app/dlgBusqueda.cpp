/*
 * Lets the user search for clients and pick one from a grid. The toolbar button and F2 both reach
 * OnActualizar, which empties the grid and calls FillGrid; that method runs the query and copies
 * the shared gResultado into the cells. A double click copies the row into the global result texts
 * and closes the dialog, so callers read those globals after it returns.
 */
#include "dlgBusqueda.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>

#include "Forma.h"
#include "Imagenes.h"
#include "Registro.h"
#include "Sesion.h"
#include "Valores.h"

wxString gClaveCliente;
wxString gNombreCompletoCliente;
wxString gNombresCliente;
wxString gPaternoCliente;
wxString gMaternoCliente;
wxString gGrupoCliente;

namespace {

// Trim changes the string it is called on, so it works on a copy and the caller's text stays as it
// was.
wxString sinBlancosFinales(const wxString& texto) {
    wxString t = texto;
    return t.Trim(true);
}

}  // namespace

dlgBusqueda::dlgBusqueda(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Busqueda", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    gClaveCliente.clear();
    gNombreCompletoCliente.clear();
    gNombresCliente.clear();
    gPaternoCliente.clear();
    gMaternoCliente.clear();
    gGrupoCliente.clear();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    auto* caja = new wxStaticBox(this, wxID_ANY, wxString());
    auto* cajaSizer = new wxStaticBoxSizer(caja, wxVERTICAL);
    sizer->Add(cajaSizer, 0, wxALL, 5);
    auto* rejilla = new wxFlexGridSizer(4, 2, 0, 0);
    cajaSizer->Add(rejilla, 0, wxALL, 0);
    auto campo = [&](const wxString& etiqueta, int ancho) {
        rejilla->Add(new wxStaticText(caja, wxID_ANY, etiqueta), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* texto = new wxTextCtrl(caja, wxID_ANY, wxString(), wxDefaultPosition, wxSize(ancho, -1));
        rejilla->Add(texto, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return texto;
    };
    clave = campo(L"Clave ó Grupo:", 120);
    nombre = campo("Nombre:", 350);
    paterno = campo("Paterno:", 350);
    materno = campo("Materno:", 350);
    // The key field starts with the branch prefix, which HayBusqueda therefore does not count as
    // something typed.
    ponPrefijo(clave, fromLatin1(gHomoclave));

    sizer->Add(CrearBarra(this, {{kIdActualizar, " F2 Actualizar", "Actualizar", actualizar_xpm}}), 0, wxEXPAND, 0);

    auto* filaGrid = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(filaGrid, 1, wxEXPAND, 0);
    grid = new wxGrid(this, wxID_ANY);
    grid->CreateGrid(10, 5);
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    const struct {
        const char* titulo;
        int ancho;
    } columnas[] = {{"Clave", 120}, {"Nombre", 150}, {"Paterno", 150}, {"Materno", 150}, {"Grupo", 150}};
    for (int c = 0; c < 5; ++c) {
        grid->SetColLabelValue(c, columnas[c].titulo);
        grid->SetColSize(c, columnas[c].ancho);
    }
    filaGrid->Add(grid, 1, wxEXPAND, 0);

    Bind(wxEVT_TOOL, &dlgBusqueda::OnActualizar, this, kIdActualizar);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgBusqueda::OnCellLeftDClick, this);
    teclasDialogo(this, false);   // Escape closes; Enter has its own trace
    poneTeclas(this, {{WXK_F2, kIdActualizar}});

    sizer->Fit(this);
    CentreOnScreen(wxBOTH);
}

dlgBusqueda::~dlgBusqueda() = default;

bool dlgBusqueda::HayBusqueda() const {
    // With "AB" as gHomoclave, "AB" and "AB  " are no search, while "AB7" is. Any nonblank name is
    // enough by itself, whatever the key.
    const wxString laClave = sinBlancosFinales(clave->GetValue());
    if (!laClave.empty() && laClave != sinBlancosFinales(fromLatin1(gHomoclave))) return true;
    return !sinBlancosFinales(nombre->GetValue()).empty() || !sinBlancosFinales(paterno->GetValue()).empty() ||
           !sinBlancosFinales(materno->GetValue()).empty();
}

void dlgBusqueda::OnActualizar(wxCommandEvent&) {
    Trazar("Actualizar");
    // Nothing to search for: the grid stays as it is.
    if (!HayBusqueda()) return;
    // FillGrid adds missing rows but removes none, so without this a shorter result would leave
    // rows of the previous search below it.
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    FillGrid();
}

void dlgBusqueda::FillGrid() {
    Trazar("Llena Grid");
    if (!HayBusqueda()) return;
    std::string sql;
    // Only the building of the query text is guarded here; on ErrorZafre the method leaves before
    // it touches the grid.
    try {
        sql = sqlf("select * from sbusquedacliente('%s','%s','%s','%s');", q(toLatin1(clave->GetValue())).c_str(),
                   q(toLatin1(nombre->GetValue())).c_str(), q(toLatin1(paterno->GetValue())).c_str(),
                   q(toLatin1(materno->GetValue())).c_str());
    } catch (const ErrorZafre&) {
        return;   // no connection: nothing found
    }
    leerSinError(sql);
    const int filas = gResultado.rows();
    grid->BeginBatch();
    // After OnActualizar the grid has no rows, so 12 clients append 12. Called directly on the 10
    // rows of a new dialog, a result of 3 appends none and leaves 7 blank.
    if (grid->GetNumberRows() < filas) grid->AppendRows(filas - grid->GetNumberRows());
    for (int i = 0; i < filas; ++i)
        for (int c = 0; c < 5; ++c) grid->SetCellValue(i, c, fromLatin1(gResultado.value(i, c)));
    // Released only after the loop, because the cells are filled straight from this shared result.
    gResultado.clear();
    grid->EnableEditing(false);
    grid->EndBatch();
    grid->ForceRefresh();
}

void dlgBusqueda::OnCellLeftDClick(wxGridEvent& event) {
    const int r = event.GetRow();
    auto celda = [&](int c) { return grid->GetCellValue(r, c); };
    Trazar(toLatin1(celda(0)));
    gClaveCliente = celda(0);
    // Grid columns run key, given name, first surname, second surname, group, so the order 2, 3, 1
    // puts the surnames first. A blank row gives an empty key but two blanks here, so the key is
    // the text to test for a choice.
    gNombreCompletoCliente = celda(2) + " " + celda(3) + " " + celda(1);
    gPaternoCliente = celda(2);
    gMaternoCliente = celda(3);
    gNombresCliente = celda(1);
    gGrupoCliente = celda(4);
    Close();
}
