/*
 * Lists the clients' risk levels and opens the editor on them. The base class's fill reaches
 * Llenar, which picks one of two queries by porClave_, and llenaCon runs it and replaces the rows.
 * A search sets that flag for a single fill, using the key that dlgBusqueda left in gClaveCliente.
 */
#include "dlgClientePLDGrid.h"

#include <wx/grid.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Ayuda.h"
#include "Imagenes.h"
#include "Registro.h"
#include "SelectorReporte.h"
#include "dlgBusqueda.h"
#include "dlgClientePLD.h"

dlgClientePLDGrid::dlgClientePLDGrid(wxWindow* parent) : DialogoLista(parent, "Conoce a tus clientes") {
    Descripcion d;
    d.tamanoBarra = wxSize(680, 50);
    d.herramientas = {{kIdActualizar, " F2-Actualizar", "Actualizar", wxBitmap(actualizar_xpm), Accion::Actualizar},
                      {kIdBuscar, "F3-Buscar", "Buscar", wxBitmap(buscar_xpm)},
                      {kIdNuevo, "Nuevo", "Nuevo", imagenNuevo(), Accion::Nuevo},
                      {kIdEditar, "Editar", "Editar", imagenEditar(), Accion::Editar}};
    d.tamanoGrid = wxSize(680, 400);
    d.columnas = {{"ID", 0}, {"Clave", 150}, {"Nombre", 300}, {"Nivel de riesgo", 200}};
    d.idAyuda = kIdAyuda;
    d.seccion = kAyudaRiesgoClientes;
    d.idActualizar = kIdActualizar;
    construye(d, [this](wxSizer* sizer) {
        auto* caja = new wxStaticBox(this, wxID_ANY, wxString());
        auto* fila = new wxStaticBoxSizer(caja, wxHORIZONTAL);
        fila->Add(new wxStaticText(caja, 4, "   Sucursal:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        fila->Add(CrearSelectorSucursal(caja, kIdSucursal), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        sizer->Add(fila, 0, wxALL, 5);
    });
    Bind(wxEVT_TOOL, &dlgClientePLDGrid::OnBuscar, this, kIdBuscar);
    poneTeclas(this, {{WXK_F1, kIdAyuda}, {WXK_F2, kIdActualizar}, {WXK_F3, kIdBuscar}});
    // This comes last because filling needs the grid that construye creates.
    LlenaGrid();
}

void dlgClientePLDGrid::llenaCon(const std::string& sql) {
    try {
        ejecutar(sql);
    } catch (const ErrorZafre& e) {
        // The old rows are removed before the message, so they cannot be taken for the answer to
        // the refused query.
        reemplazaFilas(0);
        muestraError(this, fromLatin1(e.what()));
        return;
    }
    const int n = gResultado.rows();
    reemplazaFilas(n);
    for (int r = 0; r < n; ++r)
        ponFila(r, {gResultado.value(r, 0), gResultado.value(r, 1), gResultado.value(r, 2), gResultado.value(r, 3)});
    gResultado.clear();
}

void dlgClientePLDGrid::Llenar() {
    if (porClave_) {
        // The flag is lowered before the query, so the next refresh reads the full list again even
        // if this search fails.
        porClave_ = false;
        llenaCon(sqlf("select * from sclientepldgrid('%s');", q(toLatin1(gClaveCliente)).c_str()));
    } else {
        llenaCon("select * from sclientepldgrid();");
    }
}

void dlgClientePLDGrid::LlenaGridPorClave() {
    porClave_ = true;
    LlenaGrid();
}

void dlgClientePLDGrid::OnBuscar(wxCommandEvent&) {
    {
        dlgBusqueda busqueda(this);
        busqueda.ShowModal();
    }
    LlenaGridPorClave();
}

void dlgClientePLDGrid::AbrirEditor(int posicion) {
    // A negative position means a new entry and becomes the editor's -1. Otherwise the id is read
    // from column 0, which has zero width but still holds its text.
    const int id = posicion < 0 ? -1 : static_cast<int>(enteroDe(grid->GetCellValue(posicion, 0)));
    dlgClientePLD editor(this, id);
    editor.ShowModal();
}
