/*
 * Lists due investments in a grid and settles the ticked ones, using the grid itself as the
 * working data. LlenaGrid runs once, from the constructor, and copies the server's listing into
 * cells; Procesar later walks the rows, and SentenciaRetiro rebuilds each statement from the cell
 * texts. The column positions therefore tie together the heading table, the result mapping and the
 * statement, and have to change together.
 */
#include "dlgProcesaInv.h"

#include "Anchos.h"

#include <wx/grid.h>
#include <wx/sizer.h>

#include "Forma.h"
#include "Imagenes.h"
#include "RejillaReporte.h"
#include "Sesion.h"
#include "Valores.h"

namespace {

struct Columna {
    const char* titulo;
    int ancho;
};
// Titles and widths by grid column, in the order of the column constants of the class. The ID
// column has width 0: the user does not see it, but SentenciaRetiro takes the contract id from it.
const Columna kColumnas[dlgProcesaInv::kColumnas] = {
    {"ID", 0},          {"Clave", 100},     {"Contrato", 80},  {"TP", 40},     {"Inicio", 100},
    {"Vencimiento", 100}, {"Ult. Pago Int.", 100}, {"Tasa", 50}, {"Monto", 100}, {"Dias T.", 60},
    {"Dias P.", 60},    {"Int. Bruto", 100}, {"ISR", 70},      {"Int. Neto", 100}, {"Promotor", 80},
    {"*P", 30},         {"*R", 30},         {"Prestamos", 100}};

std::string textoDe(const wxGrid* grid, int fila, int col) { return toLatin1(grid->GetCellValue(fila, col)); }

}  // namespace

dlgProcesaInv::dlgProcesaInv(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Procesar vencimientos", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CrearBarra(this, {{kIdGuardar, "  F-10 Guardar", " F10-Guardar", guardar_xpm}}, EstiloBarra::TextoAbajo),
               0, wxEXPAND, 0);
    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(1330, 500));
    grid->CreateGrid(0, kColumnas);
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    for (int c = 0; c < kColumnas; ++c) {
        // Inside the class, plain kColumnas is the enumerator 18; the leading :: reaches the table
        // of the same name in the unnamed namespace.
        grid->SetColLabelValue(c, ::kColumnas[c].titulo);
        grid->SetColSize(c, ::kColumnas[c].ancho);
    }
    sizer->Add(grid, 1, wxEXPAND, 0);
    SetSizerAndFit(sizer);
    ajustaAlMostrar(this);
    SetMinSize(GetSize());
    Centre();
    teclasDialogo(this);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { Procesar(); }, kIdGuardar);
    LlenaGrid();
}

void dlgProcesaInv::LlenaGrid() {
    Trazar("Llena Grid");
    Resultado r;
    try {
        ejecutar("select * from sprocesarvencimientos(0);");
        // Takes the rows out of the shared gResultado, which the next statement run would reuse.
        r = std::move(gResultado);
    } catch (const ErrorZafre&) {
        return;   // a failing listing leaves the grid empty
    }
    // Column 16 is the highest one read below, so a result with fewer than 17 columns is treated
    // as having no rows.
    const int filas = r.cols() >= 17 ? r.rows() : 0;
    grid->AppendRows(filas);
    Trazar("Filas", filas);
    // Result columns 0 to 14 fill cells 0 to 14 and column 16 cell 17; column 15 only decides "*R".
    const auto T = Formato::Texto, F = Formato::Fecha, D = Formato::Dinero;
    // Sixteen formats paired with sixteen source columns. Since column 15 is skipped, the last
    // text, fila[15], comes from result column 16 and goes to cell 17.
    const ReportRowArray textos = FilasDeResultado(r, {T, T, T, T, F, F, F, T, D, T, T, D, D, D, T, D},
                                                   {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16});
    const wxColour gris(237, 236, 235);
    for (int f = 0; f < filas; ++f) {
        const auto& fila = textos[static_cast<size_t>(f)];
        for (int c = 0; c <= 14; ++c) grid->SetCellValue(f, c, fila[static_cast<size_t>(c)].wx());
        grid->SetCellValue(f, 17, fila[15].wx());
        // Only a 3 in result column 15 lets the row be reinvested: its "*R" starts ticked and can
        // be edited. Any other value leaves it at 0, read-only and grey.
        const bool reinvierte = r.intValue(f, 15) == 3;
        grid->SetCellValue(f, kColProcesa, "1");
        grid->SetCellValue(f, kColReinvierte, reinvierte ? "1" : "0");
        for (int c = 0; c < kColumnas; ++c) grid->SetReadOnly(f, c, c != kColProcesa && !(c == kColReinvierte && reinvierte));
        for (int c : {static_cast<int>(kColProcesa), static_cast<int>(kColReinvierte)}) {
            grid->SetCellRenderer(f, c, new wxGridCellBoolRenderer);
            grid->SetCellEditor(f, c, new wxGridCellBoolEditor);
        }
        if (!reinvierte) grid->SetCellBackgroundColour(f, kColReinvierte, gris);
    }
    for (int c : {7, 8, 11, 12, 13, 17}) {
        // The grid takes over the reference to the attribute it is given, so each column gets a
        // new one.
        auto* a = new wxGridCellAttr;
        a->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
        grid->SetColAttr(c, a);
    }
    for (int c : {2, 9, 10}) {
        auto* a = new wxGridCellAttr;
        a->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        grid->SetColAttr(c, a);
    }
    grid->ForceRefresh();
}

// Amounts go back from their displayed text to numbers through parseMoney, so the server receives
// them as rounded by the money format. The last argument is the "*R" tick as the user left it.
std::string dlgProcesaInv::SentenciaRetiro(int f) const {
    return sqlf("select * from fretiroinversion('%s',%li,'%s','%s','%s',%f,%f,%f,%i,%i);",
                esc(textoDe(grid, f, kColClave)).c_str(), static_cast<long>(enteroDe(grid->GetCellValue(f, kColId))),
                esc(gSerieUsuario).c_str(), Fecha::Today().texto().c_str(), esc(textoDe(grid, f, kColTipo)).c_str(),
                parseMoney(textoDe(grid, f, kColMonto)), parseMoney(textoDe(grid, f, kColNeto)),
                parseMoney(textoDe(grid, f, kColIsr)), static_cast<int>(enteroDe(grid->GetCellValue(f, kColDiasP))),
                static_cast<int>(enteroDe(grid->GetCellValue(f, kColReinvierte))));
}

void dlgProcesaInv::Procesar() {
    Trazar("Procesando inversiones");
    if (!preguntaSi(this, "Procesar vencimientos ?")) return;
    bool procesada = false;
    // A settled row leaves the grid at once: the row after it takes its place.
    for (int f = 0; f < grid->GetNumberRows();) {
        // Only a skipped row advances f. With rows A, B, C and B unticked, A is settled and
        // deleted at 0, B moves to 0 and is skipped, and C is settled at 1; the loop ends with B
        // alone in the grid.
        if (enteroDe(grid->GetCellValue(f, kColProcesa)) != 1) {
            ++f;
            continue;
        }
        procesada = true;
        try {
            BloqueTransaccion transaccion;
            Trazar("Procesando " + textoDe(grid, f, kColId));
            ejecutar(SentenciaRetiro(f));
            gResultado.clear();
            transaccion.commit();
        } catch (const ErrorZafre& e) {
            muestraFallo(this, e);
            // Stops at the first failure and keeps the window open. Rows settled earlier in this
            // pass are already committed and gone from the grid.
            return;
        }
        // Reached only once the commit has returned, so a row that failed stays visible.
        grid->DeleteRows(f);
    }
    if (!procesada) {
        rollbackTransaction();
        muestraError(this, "Seleccione el registro");
        return;
    }
    avisaRegistroExitoso(this);
    // EndModal may be called only on a dialog shown with ShowModal; one shown otherwise is closed.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Close();
}
