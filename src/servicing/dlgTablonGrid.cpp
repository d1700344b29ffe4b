/*
 * Finds a client by key, lists that client's notices and opens the editor on one of them. OnBuscar
 * settles the key, and Llenar runs two queries, the client first and then the notices of the id it
 * returned. clienteID links the methods: Llenar sets it, PuedeAgregar refuses a new notice while
 * it is 0, and AbrirEditor hands it to the editor.
 */
#include "dlgTablonGrid.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Ayuda.h"
#include "Registro.h"
#include "Caches.h"
#include "Imagenes.h"
#include "dlgBusqueda.h"
#include "dlgTablon.h"

namespace {
// A date of ftablon as the grid shows it: dd/mm/yyyy, a blank for an empty date.
std::string fechaMostrada(const std::string& valor) { return blankZeroDate(Fecha::Parse(valor).texto()); }
}  // namespace

dlgTablonGrid::dlgTablonGrid(wxWindow* parent) : DialogoLista(parent, L"Tablón de Avisos") {
    Descripcion d;
    // New and edit carry an Accion for the base class to act on; the search has none, so it is
    // bound by hand below.
    d.herramientas = {{kIdBuscar, "F3-Buscar", "Buscar", wxBitmap(buscar_xpm)},
                      {kIdNuevo, "F4-Nuevo", "Nuevo", imagenNuevo(), Accion::Nuevo},
                      {kIdEditar, "F5-Editar", "Editar", imagenEditar(), Accion::Editar}};
    d.tamanoGrid = wxSize(740, 300);
    // The id column has no width, but it must stay first because AbrirEditor reads the notice's id
    // from column 0.
    d.columnas = {{"ID", 0}, {"Serie", 100}, {"Fecha", 120}, {L"Descripción", 270}, {"Vencimiento", 120},
                  {"Estatus", 100}};
    d.idAyuda = kIdAyuda;
    d.seccion = kAyudaTablon;
    d.olvidaFila = true;
    // This function creates txtClave and txtNombre and has to run within construye, since the
    // constructor sets the focus on txtClave at its end.
    construye(d, [this](wxSizer* sizer) {
        auto* caja = new wxStaticBox(this, wxID_ANY, wxString());
        auto* cajaSizer = new wxStaticBoxSizer(caja, wxVERTICAL);
        auto* fila = new wxFlexGridSizer(1, 6, 0, 0);
        fila->Add(new wxStaticText(caja, kIdCampo, "Clave:"), 0, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 5);
        txtClave = new wxTextCtrl(caja, kIdCampo, wxString(), wxDefaultPosition, wxSize(120, -1));
        limitaLargo(txtClave, 23);
        fila->Add(txtClave, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        txtNombre = new wxTextCtrl(caja, kIdCampo, wxString(), wxDefaultPosition, wxSize(350, -1));
        fila->Add(txtNombre, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        cajaSizer->Add(fila, 0, wxALL, 5);
        sizer->Add(cajaSizer, 0, wxALL | wxEXPAND, 5);
    });
    Bind(wxEVT_TOOL, &dlgTablonGrid::OnBuscar, this, kIdBuscar);
    // The keys send the same ids as the tools, so a key and its button reach the same handler.
    poneTeclas(this, {{WXK_F1, kIdAyuda}, {WXK_F3, kIdBuscar}, {WXK_F4, kIdNuevo}, {WXK_F5, kIdEditar}});
    txtClave->SetFocus();
}

// With an empty key the search dialog is shown first, and its choice comes back through the
// globals gClaveCliente and gNombreCompletoCliente, read once the dialog has closed. A typed key
// goes straight to the lookup.
void dlgTablonGrid::OnBuscar(wxCommandEvent&) {
    Trazar("Busca cliente");
    Trazar(textoMayusculas(txtClave));
    if (txtClave->GetValue().empty()) {
        Trazar("Presentar dialogo y seleccionar ");
        dlgBusqueda busqueda(this);
        busqueda.ShowModal();
        txtClave->ChangeValue(gClaveCliente);
        txtNombre->ChangeValue(gNombreCompletoCliente);
    }
    LlenaGrid();
}

void dlgTablonGrid::Llenar() {
    Trazar("Buscar cliente en base a la captura ");
    // A failed lookup leaves no client and no notices: nothing can be added to or edited for the
    // client listed before.
    clienteID = 0;
    reemplazaFilas(0);
    try {
        // The key is sent in upper case, whatever was typed, and passes through q because it
        // stands between quotes in the SQL.
        ejecutar(sqlf("SELECT * from fclientexclave('%s');", q(textoMayusculas(txtClave)).c_str()));
        if (gResultado.rows() == 0) {
            gResultado.clear();
            txtNombre->ChangeValue("NO ENCONTRADO");
            return;
        }
        // The id and name are taken now because the query for the notices replaces the contents of
        // gResultado.
        clienteID = gResultado.intValue(0, 0);
        txtNombre->ChangeValue(fromLatin1(gResultado.value(0, 1)));
        gResultado.clear();
        ejecutar(sqlf("SELECT * from ftablon(%li);", clienteID));
        const int n = gResultado.rows();
        reemplazaFilas(n);
        for (int r = 0; r < n; ++r) {
            Trazar(gResultado.value(r, 0));
            // The values follow the order of the columns in the constructor; the dates, result
            // columns 2 and 4, are reformatted on the way.
            ponFila(r, {gResultado.value(r, 0), gResultado.value(r, 1), fechaMostrada(gResultado.value(r, 2)),
                        gResultado.value(r, 3), fechaMostrada(gResultado.value(r, 4)), gResultado.value(r, 5)});
        }
        gResultado.clear();
    } catch (const ErrorZafre& e) {
        gResultado.clear();
        txtNombre->ChangeValue("NO ENCONTRADO");
        muestraError(this, fromLatin1(e.what()));
    }
}

bool dlgTablonGrid::PuedeAgregar() {
    if (clienteID > 0) return true;
    muestraError(this, "Debe seleccionar primeramente al cliente !!!");
    return false;
}

// A negative position means a new notice: with -1 the id stays 0, nothing is read, and the editor
// gets a notice as first built.
void dlgTablonGrid::AbrirEditor(int posicion) {
    Tablon tablon;
    int tablonID = 0;   // a new notice
    if (posicion >= 0) {
        tablonID = static_cast<int>(enteroDe(grid->GetCellValue(posicion, 0)));
        Trazar(toLatin1(grid->GetCellValue(posicion, 0)));
        tablon.id = tablonID;
        // The whole notice is read from the server, as the grid holds only some texts of it. The
        // id has to be set before, because Select takes no argument.
        if (tablonID > 0) tablon.Select();
    }
    dlgTablon editor(this, clienteID, tablonID, tablon);
    editor.ShowModal();
}
