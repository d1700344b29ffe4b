/*
 * Shows the lines of the voucher in gMapMoviPoliza and lets the user add, edit and delete them.
 * The map is the data and the grid only a picture of it: the actions change the map, directly or
 * through dlgMoviPoliza, and Llenar then draws everything again. A click stores the row in
 * filaActual, filaConPartida tells whether a line is there, and claveDeFila turns the row into a
 * map key. Llenar and claveDeFila must skip the same lines in the same order, or an action would
 * reach a different line from the one shown.
 */
#include "PartidasPoliza.h"

#include <wx/grid.h>
#include <wx/stattext.h>

#include "CamposContables.h"
#include "Catalogo.h"
#include "Forma.h"
#include "Imagenes.h"
#include "dlgMoviPoliza.h"

namespace {

struct ColumnaPartida {
    const char* titulo;
    int ancho;
    int alineacion;   // horizontal; -1 the grid's default
};
// The order here is the column order Llenar writes by number. The first column, of width 0, is
// hidden and holds the row number.
const ColumnaPartida kColumnas[] = {{"", 0, -1},           {"Cuenta", 140, -1},       {"Nombre", 240, wxALIGN_LEFT},
                                    {"Debe", 120, wxALIGN_RIGHT}, {"Haber", 120, wxALIGN_RIGHT},
                                    {"Referencia", 110, wxALIGN_LEFT}, {"Concepto", 160, wxALIGN_LEFT}};
constexpr int kNumColumnas = 7;

wxTextCtrl* total(wxWindow* padre) {
    auto* campo = new wxTextCtrl(padre, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
    campo->SetMaxLength(12);
    anchoParaCeros(campo, 13);
    campoFijo(campo);
    return campo;
}

}  // namespace

PartidasPoliza::PartidasPoliza(wxDialog* dialogo, wxSizer* destino, Poliza& poliza) : dialogo_(dialogo), poliza_(poliza) {
    auto* caja = new wxStaticBoxSizer(wxVERTICAL, dialogo);
    // The controls are children of the static box, not of the dialog, as wxStaticBoxSizer expects
    // for what it encloses.
    wxWindow* padre = caja->GetStaticBox();
    caja->Add(CrearBarra(padre,
                         {{kIdNuevo, " Nuevo", " Nuevo", imagenNuevo()},
                          {kIdEditar, " Editar", " Editar", imagenEditar()},
                          {kIdEliminar, " Eliminar", " Eliminar", imagenEliminar()}},
                         EstiloBarra::TextoAlLado, wxSize(920, 30)),
              0, wxEXPAND, 0);

    grid = new wxGrid(padre, wxID_ANY, wxDefaultPosition, wxSize(950, 400), wxWANTS_CHARS);
    grid->CreateGrid(kFilasMinimas, kNumColumnas);
    grid->EnableEditing(false);
    grid->SetRowLabelSize(35);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetColMinimalAcceptableWidth(0);
    for (int c = 0; c < kNumColumnas; ++c) {
        grid->SetColLabelValue(c, kColumnas[c].titulo);
        grid->SetColSize(c, kColumnas[c].ancho);
    }
    caja->Add(grid, 1, wxEXPAND, 0);

    auto* pie = new wxBoxSizer(wxHORIZONTAL);
    pie->Add(new wxStaticText(padre, wxID_ANY, " <INS> Agregar"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    pie->Add(new wxStaticText(padre, wxID_ANY, " <SUPR> Eliminar"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    pie->Add(new wxStaticText(padre, wxID_ANY, "Sumas: ", wxDefaultPosition, wxSize(490, -1), wxALIGN_RIGHT), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 3);
    totalCargos = total(padre);
    totalAbonos = total(padre);
    pie->Add(totalCargos, 0, wxALL, 3);
    pie->Add(totalAbonos, 0, wxALL, 3);
    caja->Add(pie, 0, wxEXPAND, 0);
    destino->Add(caja, 1, wxALL | wxEXPAND, 3);

    // The bindings keep this pointer, and the class is not an event handler that unbinds itself,
    // so the object must stay at its address while the dialog and grid can send events.
    dialogo->Bind(wxEVT_TOOL, &PartidasPoliza::OnNuevo, this, kIdNuevo);
    dialogo->Bind(wxEVT_MENU, &PartidasPoliza::OnNuevo, this, kIdNuevo);
    dialogo->Bind(wxEVT_TOOL, &PartidasPoliza::OnEditar, this, kIdEditar);
    dialogo->Bind(wxEVT_TOOL, &PartidasPoliza::OnEliminar, this, kIdEliminar);
    dialogo->Bind(wxEVT_MENU, &PartidasPoliza::OnEliminar, this, kIdEliminar);
    grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &PartidasPoliza::OnCeldaClick, this);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &PartidasPoliza::OnCeldaDobleClick, this);
    grid->Bind(wxEVT_KEY_DOWN, &PartidasPoliza::OnTecla, this);
}

// Counts only the lines not deleted. With keys 1, 2 (deleted) and 5, row 0 gives 1, row 1 gives 5
// and row 2 gives -1.
int PartidasPoliza::claveDeFila(int fila) {
    if (fila < 0) return -1;
    int r = 0;
    for (const auto& [clave, linea] : gMapMoviPoliza) {
        if (linea.deleted) continue;
        if (r++ == fila) return clave;
    }
    return -1;
}

void PartidasPoliza::Llenar() {
    grid->BeginBatch();
    // All rows go first, so no text or colour of an earlier filling stays behind when there are
    // fewer lines now.
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    double cargos = 0, abonos = 0;
    Trazar("partidas de poliza ", static_cast<long>(gMapMoviPoliza.size()));
    const wxColour verde(150, 225, 190);
    int r = 0;
    for (const auto& [clave, linea] : gMapMoviPoliza) {
        if (linea.deleted) continue;
        if (grid->GetNumberRows() < r + 1) grid->AppendRows(1);
        grid->SetCellValue(r, 0, wxString::Format("%i", r));
        grid->SetCellValue(r, 1, fromLatin1(linea.cuenta));
        char llave[48];
        // The account cache is searched with the number padded with blanks, or cut, to 40
        // characters: "1101" is followed by 36 blanks. The buffer has room for those and the
        // terminator.
        std::snprintf(llave, sizeof llave, "%-40.40s", linea.cuenta.c_str());
        auto cuenta = gMapCatalogo.find(llave);
        grid->SetCellValue(r, 2, cuenta == gMapCatalogo.end() ? wxString() : fromLatin1(cuenta->second.nombre));
        grid->SetCellValue(r, 3, formatMoney(linea.cargo));
        grid->SetCellValue(r, 4, formatMoney(linea.abono));
        grid->SetCellValue(r, 5, fromLatin1(linea.referencia));
        grid->SetCellValue(r, 6, fromLatin1(linea.concepto));
        for (int c = 2; c < kNumColumnas; ++c) {
            grid->SetCellAlignment(r, c, kColumnas[c].alineacion, wxALIGN_CENTRE);
            grid->SetReadOnly(r, c);
        }
        cargos += linea.cargo;
        abonos += linea.abono;
        if (r % 2 == 0)
            for (int c = 0; c < kNumColumnas; ++c) grid->SetCellBackgroundColour(r, c, verde);
        ++r;
    }
    // Blank rows fill the grid up to its minimum: 3 lines leave 11 of them. Their column 0 stays
    // empty, which is how filaConPartida tells them from lines.
    if (grid->GetNumberRows() < kFilasMinimas) grid->AppendRows(kFilasMinimas - grid->GetNumberRows());
    // ChangeValue sets the text without sending a text event.
    totalCargos->ChangeValue(formatMoney(cargos));
    totalAbonos->ChangeValue(formatMoney(abonos));
    grid->EndBatch();
}

bool PartidasPoliza::filaConPartida() const {
    // filaActual is not reset when the grid is filled again, so it is checked against the present
    // rows before column 0 is read.
    return filaActual >= 0 && filaActual < grid->GetNumberRows() && !grid->GetCellValue(filaActual, 0).empty();
}

void PartidasPoliza::abreEditor(int fila) {
    {
        dlgMoviPoliza editor(dialogo_, &poliza_, fila);
        editor.ShowModal();
    }
    // Done whatever the editor's result, since the map may have changed.
    Llenar();
}

void PartidasPoliza::OnNuevo(wxCommandEvent&) {
    Trazar("Nueva Partida");
    abreEditor(-1);
}

void PartidasPoliza::OnEditar(wxCommandEvent&) {
    if (!filaConPartida()) {
        muestraError(dialogo_, "Seleccione el registro");
        return;
    }
    Trazar("Editar", filaActual);
    abreEditor(filaActual);
}

void PartidasPoliza::OnCeldaDobleClick(wxGridEvent&) {
    // A double click on a blank row starts a new line, where the " Editar" tool would show an
    // error.
    if (!filaConPartida()) {
        Trazar("Nueva Partida");
        abreEditor(-1);
        return;
    }
    Trazar("Editar ..  ", filaActual);
    abreEditor(filaActual);
}

void PartidasPoliza::OnTecla(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
        Trazar("return presionado");
        // The handler does not look at its event, so an empty one is enough for Return to act as a
        // double click on the current row.
        wxGridEvent dobleClic;
        OnCeldaDobleClick(dobleClic);
    }
    event.Skip();
}

void PartidasPoliza::OnEliminar(wxCommandEvent&) {
    if (!filaConPartida()) {
        muestraError(dialogo_, "Seleccione el registro");
        return;
    }
    Trazar("Borrar   ", filaActual);
    // A line without an account number is left alone, with no message.
    if (grid->GetCellValue(filaActual, 1).empty()) return;
    const int clave = claveDeFila(filaActual);
    // The test for clave >= 0 keeps a row without a line (-1) from matching a claveFija of -1,
    // which means that no line is protected.
    if (clave >= 0 && clave == claveFija) {
        muestraError(dialogo_, wxString::FromUTF8("La partida de la cuenta de banco no puede eliminarse"));
        return;
    }
    if (!preguntaSi(dialogo_, "Eliminar Partida ?")) return;
    // The line is only marked and stays in the map under its key; the rows below it move up one
    // when the grid is filled again.
    gMapMoviPoliza[clave].deleted = true;
    poliza_.modified = true;
    Llenar();
}

void PartidasPoliza::OnCeldaClick(wxGridEvent& event) {
    filaActual = event.GetRow();
    columnaActual = event.GetCol();
    Trazar("iCurrentRecord ", filaActual);
    Trazar("iCurrentCol ", columnaActual);
    // Skip lets the grid handle the click too, moving its cursor to the cell.
    event.Skip();
}
