#include "dlgUsuarioGrid.h"

#include <wx/grid.h>

#include "Caches.h"
#include "dlgUsuario.h"

AbreLogAccesos gAbrirLogAccesos = nullptr;

dlgUsuarioGrid::dlgUsuarioGrid(wxWindow* parent) : ListaAdmin(parent, "Usuarios") {
    const int filas = gNumUsuarios;   // the grid starts with as many rows as the cache held
    construye(wxSize(600, 50),
              {{kIdNuevo, "Nuevo", "Nuevo", imagenNuevo()},
               {kIdEditar, "Editar", "Editar", imagenEditar()},
               {kIdLogAccesos, "Log Accesos", "Bitacora de Accesos", imagenBitacora()}},
              wxSize(600, 400), {{"Serie", 70}, {"UsuarioID", 200}, {"Nombre", 300}}, filas, kIdAyuda, kAyudaUsuarios);
    Bind(wxEVT_TOOL, &dlgUsuarioGrid::OnNuevo, this, kIdNuevo);
    Bind(wxEVT_TOOL, &dlgUsuarioGrid::OnEditar, this, kIdEditar);
    Bind(wxEVT_TOOL, &dlgUsuarioGrid::OnLogAccesos, this, kIdLogAccesos);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &dlgUsuarioGrid::OnCeldaDobleClick, this);
    loadUsuarios();
    FillGrid();
}

dlgUsuarioGrid::~dlgUsuarioGrid() = default;

void dlgUsuarioGrid::FillGrid() {
    grid->BeginBatch();
    reservaFilas(static_cast<int>(gMapUsuarios.size()));
    int r = 0;
    for (const auto& par : gMapUsuarios) {
        const Usuario& u = par.second;
        ponFila(r++, {fromLatin1(u.serie), fromLatin1(u.usuarioID), fromLatin1(u.nombre)});
    }
    grid->EndBatch();
    grid->ForceRefresh();
}

void dlgUsuarioGrid::AbreEditor(int posicion) {
    {
        dlgUsuario editor(this, posicion);
        editor.ShowModal();
        if (posicion != -1) escribeTraza("saliendo correctamente ");
    }
    FillGrid();
}

void dlgUsuarioGrid::OnNuevo(wxCommandEvent&) { AbreEditor(-1); }

void dlgUsuarioGrid::OnEditar(wxCommandEvent&) {
    escribeTraza("", fila);
    if (fila >= 0)
        AbreEditor(fila);
    else
        muestraError(this, "Seleccione el registro a Editar");
}

void dlgUsuarioGrid::OnCeldaDobleClick(wxGridEvent&) { AbreEditor(fila); }

void dlgUsuarioGrid::OnLogAccesos(wxCommandEvent&) {
    if (!hayFila()) return;
    const wxString laSerie = grid->GetCellValue(fila, 0);
    escribeTraza("Consultando el usuario--> " + toLatin1(laSerie));
    if (gAbrirLogAccesos) gAbrirLogAccesos(this, laSerie);
}
