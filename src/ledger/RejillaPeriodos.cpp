/*
 * Provides the grid of accounting periods with a tick per row, and the dialog base that holds it.
 * creaRejillaPeriodos makes the empty grid, llenaRejillaPeriodos fills it from a query, and
 * filasMarcadas reads back the ticked rows. A dialog calls construye once to lay out its tools,
 * fields and grid; from then on its refresh tool and F2 call LlenaGrid.
 */
#include "RejillaPeriodos.h"

#include "Anchos.h"

#include <wx/grid.h>

#include "Ayuda.h"
#include "Forma.h"
#include "Registro.h"

namespace {

struct ColumnaRejilla {
    const char* titulo;
    int ancho;
};
// The positions must agree with the kCol constants and with the query, whose columns are copied to
// the grid under the same number.
const ColumnaRejilla kColumnas[] = {{"ID.", 0},      {"Sucursal", 100}, {"PeriodoID", 0},  {"Ejercicio", 100},
                                    {"Periodo", 100}, {"Estatus", 100},  {"Procesar", 100}};
constexpr int kNumColumnas = 7;

}  // namespace

wxGrid* creaRejillaPeriodos(wxWindow* padre) {
    auto* grid = new wxGrid(padre, wxID_ANY, wxDefaultPosition, wxSize(530, 300));
    grid->CreateGrid(0, kNumColumnas);
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetColMinimalAcceptableWidth(0);
    for (int c = 0; c < kNumColumnas; ++c) {
        grid->SetColLabelValue(c, kColumnas[c].titulo);
        grid->SetColSize(c, kColumnas[c].ancho);
        // Each column needs its own attribute, because SetColAttr takes ownership of the one it is
        // given.
        auto* atributo = new wxGridCellAttr;
        if (c == kColProcesar) {
            atributo->SetRenderer(new wxGridCellBoolRenderer);
            atributo->SetEditor(new wxGridCellBoolEditor);
        } else {
            atributo->SetReadOnly();
            atributo->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        }
        grid->SetColAttr(c, atributo);
    }
    return grid;
}

void llenaRejillaPeriodos(wxGrid* grid, const std::string& sql) {
    leerSinError(sql);
    // The rows are moved out of the shared gResultado, so another query cannot replace them during
    // the filling.
    Resultado r = std::move(gResultado);
    grid->BeginBatch();
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    // A result with fewer than six columns counts as empty: the grid is cleared and no missing
    // column is read.
    const int filas = r.cols() >= 6 ? r.rows() : 0;
    if (filas > 0) grid->AppendRows(filas);
    for (int i = 0; i < filas; ++i) {
        for (int c = kColSucursal; c < kColEstatus; ++c) grid->SetCellValue(i, c, fromLatin1(r.value(i, c)));
        // Only status 1 is open; any other number shows as "CERRADO".
        grid->SetCellValue(i, kColEstatus, r.intValue(i, kColEstatus) == 1 ? "ABIERTO" : "CERRADO");
        // Every row starts unticked, so a refresh loses the ticks made before. The checkbox editor
        // writes "1" when ticked, the value filasMarcadas looks for.
        grid->SetCellValue(i, kColProcesar, "0");
    }
    grid->EndBatch();
    grid->ForceRefresh();
}

int enteroCelda(wxGrid* grid, int fila, int columna) {
    return static_cast<int>(enteroDe(grid->GetCellValue(fila, columna)));
}

// The row numbers come in ascending order and hold only until the grid is filled again.
std::vector<int> filasMarcadas(wxGrid* grid) {
    std::vector<int> filas;
    for (int r = 0; r < grid->GetNumberRows(); ++r)
        if (enteroCelda(grid, r, kColProcesar) == 1) filas.push_back(r);
    return filas;
}

DialogoPeriodos::DialogoPeriodos(wxWindow* parent, const wxString& titulo)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {}

void DialogoPeriodos::construye(std::initializer_list<Herramienta> herramientas, int idActualizar, int idAyuda,
                                const std::function<void(MarcoCampos&)>& campos) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(CrearBarra(this, herramientas), 0, wxEXPAND, 0);
    MarcoCampos marco(this, sizer, 4);
    // The fields are added between the toolbar and the grid. The grid is not created yet, so the
    // callback must not use it.
    campos(marco);
    grid = creaRejillaPeriodos(this);
    sizer->Add(grid, 1, wxEXPAND, 0);
    // Fit measures what the sizer holds, so it comes after the last control is added.
    sizer->Fit(this);
    ajustaAlMostrar(this);
    CentreOnScreen(wxBOTH);
    teclasDialogo(this);
    poneTeclas(this, {{WXK_F2, idActualizar}, {WXK_F1, idAyuda}});
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { LlenaGrid(); }, idActualizar);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { LlenaGrid(); }, idActualizar);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { MostrarAyuda(kAyudaPeriodos); }, idAyuda);
}
