/*
 * Looks up a client by key, lists the contracts in a grid and opens the contract editor or the
 * filled note for the chosen one. A search goes through OnBuscar to Busca, which sets clienteID
 * and fills the grid; a click then sets fila and contratoID, and the other commands work from
 * these members. After the editor closes, Refresca runs Busca again without resetting the choice.
 * Query results pass through the shared gResultado, so values are copied out before the next
 * query.
 */
#include "dlgApertura.h"

#include "Anchos.h"

#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Archivos.h"
#include "Ayuda.h"
#include "Caches.h"
#include "Contrato.h"
#include "Forma.h"
#include "Imagenes.h"
#include "dlgBusqueda.h"
#include "dlgContrato.h"

namespace {

// Blank rows that a new lookup starts with; Busca appends more when a client has over ten
// contracts.
constexpr int kFilasVacias = 10;

// A date of the server as the list shows it: day first, a blank for a zero date.
wxString fechaLista(const std::string& texto) {
    return fromLatin1(blankZeroDate(Fecha::Parse(texto).texto()));
}

}  // namespace

dlgApertura::dlgApertura(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Apertura de Cuentas", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    auto* caja = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString());
    caja->Add(new wxStaticText(caja->GetStaticBox(), kIdCampo, "Clave:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
              0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    clave = new wxTextCtrl(caja->GetStaticBox(), kIdCampo, wxString(), wxDefaultPosition, wxSize(120, -1));
    // The server knows keys of at most 20 characters.
    limitaLargo(clave, kLargoClave);
    caja->Add(clave, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    nombre = new wxTextCtrl(caja->GetStaticBox(), kIdCampo, wxString(), wxDefaultPosition, wxSize(350, -1));
    nombre->SetEditable(false);
    caja->Add(nombre, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(caja, 0, wxEXPAND | wxALL, 5);

    sizer->Add(CrearBarra(this, {{kIdBuscar, "F3-Buscar", "Buscar", buscar_xpm},
                                 separadorBarra(),
                                 {kIdNuevo, "F4-Nuevo", "Nuevo", imagenNuevo()},
                                 {kIdEditar, "F5-Editar", "Editar", imagenEditar()},
                                 {kIdContrato, "F6-Contrato", "Contrato", pdf_xpm}}),
               0, wxEXPAND, 0);

    grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(710, 300));
    grid->CreateGrid(0, 7);
    grid->SetRowLabelSize(0);
    grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid->SetColMinimalAcceptableWidth(0);
    // The ID column has width 0: it stays out of sight, yet OnCeldaClick reads the contract id
    // from it.
    const struct {
        const char* titulo;
        int ancho;
    } columnas[] = {{"ID", 0},          {"Tipo", 100},  {"Contrato", 120}, {"Inicio", 120},
                    {"Vencimiento", 120}, {"Saldo", 120}, {"Estatus", 100}};
    for (int c = 0; c < 7; ++c) {
        grid->SetColLabelValue(c, columnas[c].titulo);
        grid->SetColSize(c, columnas[c].ancho);
        // SetColAttr takes over the reference to the attribute, so each column gets a new one and
        // nothing is released here.
        auto* atributo = new wxGridCellAttr;
        atributo->SetReadOnly();
        if (c == 5) atributo->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
        grid->SetColAttr(c, atributo);
    }
    grid->EnableEditing(false);
    sizer->Add(grid, 1, wxEXPAND, 0);

    // wxEVT_TOOL is the same event type as wxEVT_MENU, so a menu command with one of these ids,
    // such as one from an accelerator key, runs the same handler as the button.
    Bind(wxEVT_TOOL, &dlgApertura::OnBuscar, this, kIdBuscar);
    Bind(wxEVT_TOOL, &dlgApertura::OnNuevo, this, kIdNuevo);
    Bind(wxEVT_TOOL, &dlgApertura::OnEditar, this, kIdEditar);
    Bind(wxEVT_TOOL, &dlgApertura::OnContrato, this, kIdContrato);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { MostrarAyuda(kAyudaApertura); }, kIdAyuda);
    grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &dlgApertura::OnCeldaClick, this);
    // A double click arrives after the left click on the same cell, so OnCeldaClick has already
    // set fila and contratoID when OnEditar reads them.
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent&) {
        wxCommandEvent e;
        OnEditar(e);
    });
    teclasDialogo(this);
    poneTeclas(this, {{WXK_F3, kIdBuscar}, {WXK_F4, kIdNuevo}, {WXK_F5, kIdEditar}, {WXK_F6, kIdContrato},
                      {WXK_F1, kIdAyuda}});

    sizer->Fit(this);
    ajustaAlMostrar(this);
    CentreOnScreen(wxBOTH);
    clave->SetFocus();
}

// With an empty key the search dialog runs first, and the client is then taken from the globals
// gClaveCliente and gNombreCompletoCliente. Either way Busca queries by the key field and
// overwrites the name with what the query gives.
void dlgApertura::OnBuscar(wxCommandEvent&) {
    Trazar("Busca cliente");
    Trazar(toLatin1(clave->GetValue()));
    Trazar("Buscar cliente en base a la captura ");
    if (clave->GetValue().empty()) {
        Trazar("Presentar dialogo y seleccionar ");
        {
            dlgBusqueda busqueda(this);
            busqueda.ShowModal();
        }
        clave->ChangeValue(gClaveCliente.Left(kLargoClave));
        nombre->ChangeValue(gNombreCompletoCliente);
    }
    Busca(true);
}

void dlgApertura::Refresca() { Busca(false); }

// Runs two queries: the key gives the client's id and name, and the id gives the contracts. An
// ErrorZafre from either one ends in a message.
void dlgApertura::Busca(bool nuevaBusqueda) {
    try {
        leerSinError(sqlf("SELECT * from fclientexclave('%s');", q(toLatin1(clave->GetValue())).c_str()));
        if (gResultado.rows() == 0) {
            gResultado.clear();
            nombre->ChangeValue("NO ENCONTRADO");
            // Nobody is current: no contract is opened or edited for the client found before.
            clienteID = 0;
            fila = -1;
            contratoID = 0;
            grid->BeginBatch();
            if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
            grid->AppendRows(kFilasVacias);
            grid->EndBatch();
            return;
        }
        // Both values are taken before the clear, since the contract query below uses gResultado
        // again.
        clienteID = static_cast<long>(gResultado.longValue(0, 0));
        nombre->ChangeValue(fromLatin1(gResultado.value(0, 1)));
        gResultado.clear();

        grid->BeginBatch();
        // A refresh skips this block, so the chosen row and contract survive the editor and the
        // rows are overwritten in place.
        if (nuevaBusqueda) {
            fila = -1;
            contratoID = 0;
            if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
            grid->AppendRows(kFilasVacias);
        }
        leerSinError(sqlf("SELECT * from scontratoxcliente(%li);", clienteID));
        for (int r = 0; r < gResultado.rows(); ++r) {
            Trazar(gResultado.value(r, 3));
            // Rows are added one by one once the blank ones run out: with ten rows, the eleventh
            // contract (r = 10) finds 10 < 11 and appends.
            if (grid->GetNumberRows() < r + 1) grid->AppendRows(1);
            grid->SetCellValue(r, 0, fromLatin1(gResultado.value(r, 0)));
            grid->SetCellValue(r, 1, fromLatin1(gResultado.value(r, 3)));
            grid->SetCellValue(r, 2, fromLatin1(gResultado.value(r, 8)));
            grid->SetCellValue(r, 3, fechaLista(gResultado.value(r, 9)));
            grid->SetCellValue(r, 4, fechaLista(gResultado.value(r, 10)));
            grid->SetCellValue(r, 5, fromLatin1(gResultado.value(r, 11)));
            // Looked up with find because operator[] would insert an empty status into the shared
            // cache for an unknown key; such a contract gets a blank cell.
            auto e = gMapEstatusContrato.find(static_cast<int>(gResultado.longValue(r, 18)));
            grid->SetCellValue(r, 6, e == gMapEstatusContrato.end() ? wxString() : fromLatin1(e->second.descripcion));
        }
        gResultado.clear();
        grid->EnableEditing(false);
        grid->EndBatch();
        grid->ForceRefresh();
    } catch (const ErrorZafre& e) {
        muestraError(this, fromLatin1(e.what()));
    }
}

void dlgApertura::OnCeldaClick(wxGridEvent& event) {
    fila = event.GetRow();
    contratoID = enteroDe(grid->GetCellValue(fila, 0));
    Trazar("ContratoID ", contratoID);
    // Lets wxGrid go on with its own handling of the click, such as moving the cursor.
    event.Skip();
}

// Opens the editor for a contract, 0 for a new one. dlgContrato works on its own copy of registro
// and branches on that record's isNew flag, not on the id. If the read fails, the editor does not
// open.
void dlgApertura::AbreEditor(long contrato) {
    Contrato registro;
    registro.Clear();
    registro.contratoid = contrato;
    try {
        registro.Select();
    } catch (const ErrorZafre& e) {
        muestraError(this, fromLatin1(e.what()));
        return;
    }
    {
        // The block destroys the editor before the refresh. The list is read again whatever way
        // the dialog was closed.
        dlgContrato editor(this, clienteID, contrato, registro);
        editor.ShowModal();
    }
    Refresca();
}

void dlgApertura::OnNuevo(wxCommandEvent&) {
    Trazar("Nuevo");
    contratoID = 0;
    if (clienteID < 1) {
        muestraError(this, "Debe seleccionar primeramente al cliente !!!");
        return;
    }
    Trazar("ClienteID ---> ", clienteID);
    AbreEditor(0);
}

void dlgApertura::OnEditar(wxCommandEvent&) {
    Trazar("Editar");
    // fila is -1 until a row is clicked and after each new lookup; the cell read further down
    // needs a valid row.
    if (fila < 0) {
        muestraError(this, "Seleccione el registro a Editar");
        return;
    }
    if (clienteID < 1) {
        muestraError(this, "Debe seleccionar primeramente al cliente !!!");
        return;
    }
    Trazar(toLatin1(grid->GetCellValue(fila, 0)));
    AbreEditor(contratoID);   // an empty row: a new contract of the client
}

void dlgApertura::OnContrato(wxCommandEvent&) {
    Trazar("Contrato");
    if (contratoID < 1) {
        muestraError(this, "Seleccione el registro");
        return;
    }
    // Removed first, so that a fill that produces no file cannot end in opening the note of a
    // contract chosen earlier.
    for (const char* viejo : {"pagaresofom.fdf", "pagaresofomf.pdf"})
        quitarArchivo(viejo);
    try {
        leerSinError(sqlf("SELECT * FROM fpagaresofom(%li);", contratoID));
        // The form data is the first column of the first row, copied before the clear. Without a
        // row an empty string is still passed on to llenarFormulario.
        const wxString fdf = gResultado.rows() > 0 ? fromLatin1(gResultado.value(0, 0)) : wxString();
        gResultado.clear();
        llenarFormulario("pagaresofom.pdf", "pagaresofom.fdf", fdf, "pagaresofomf.pdf");
    } catch (const ErrorZafre& e) {
        muestraError(this, fromLatin1(e.what()));
        return;
    }
    abreOAvisa("pagaresofomf.pdf");
}
